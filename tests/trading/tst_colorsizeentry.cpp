/*
 * Tests the colour-by-size quantity entry window. Each test seeds a fresh TestEnv database through
 * addShop, builds a TfrmColorSizeEntry for one goods code, and then works its entry grid, its
 * stock grid or the free function checkGridEntry. Rows follow the colour order and columns the
 * size order set up by the fixtures. save() must run before total() and result() are read. The two
 * data-driven tests feed the typed text and the expected messages through QTest columns.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <memory>
#include <QValidator>

#include "app/Data.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "trading/ColorSizeEntry.h"

namespace {
// Sets up colours 01 and 02 and sizes S and M. A1 carries both colours and both sizes, while B1
// lists both colours and an empty size list, which noSizesNoColumnsTotalZero depends on.
void addShop(Database& db) {
    Fixtures::addColor(db, "01", "红", 1);
    Fixtures::addColor(db, "02", "蓝", 2);
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    Fixtures::addGoods(db, "A1", "衬衫", {"01", "02"}, {"S", "M"});
    Fixtures::addGoods(db, "B1", "围巾", {"01", "02"}, {});
}
}  // namespace

class TestColorSizeEntry : public QObject {
    Q_OBJECT
private slots:
    void quantitiesRowByRow() {
        TestEnv env;
        addShop(env.db());
        // Here a depot is given and the last argument is 0; stockGridWithTotals passes 1, and
        // there the entry grid is hidden.
        TfrmColorSizeEntry window(env.data(), "stockBill", "总仓", "A1", "衬衫", 0);
        QCOMPARE(window.windowTitle(), QString("[A1]衬衫"));
        QCOMPARE(window.entryGrid()->findChild<QLabel*>("lblCorner")->text(), QString("色\\码"));
        QTableWidget* grid = window.entryGrid();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->columnCount(), 2);
        grid->setItem(1, 0, new QTableWidgetItem("4"));  // 蓝/S
        grid->setItem(0, 1, new QTableWidgetItem("2"));  // 红/M
        window.save();
        // The two filled cells give 4 + 2 = 6. result holds only filled cells, in row-then-column
        // order, so red/M (row 0) comes before blue/S (row 1) even though it was entered second.
        QCOMPARE(window.total(), 6);
        QCOMPARE(window.result().size(), 2);
        QCOMPARE(window.result()[0].colorName + window.result()[0].sizeName, QString("红M"));
        QCOMPARE(window.result()[1].colorName + window.result()[1].sizeName, QString("蓝S"));
        QCOMPARE(window.result()[1].quantity, 4);
    }

    // A cell takes a whole, non-negative number as typed; anything else is
    // refused with a message and the cell keeps what it had.
    void cellsTakeWholeNumbersOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        QTest::newRow("whole") << "12" << "" << "12";
        QTest::newRow("a fraction is not altered") << "2.5" << "数量必须是整数，请重新输入！" << "7";
        QTest::newRow("letters") << "abc" << "“数量”不是有效的数字，请重新输入！" << "7";
        QTest::newRow("negative") << "-3" << "数量不能为负数，请重新输入！" << "7";
        QTest::newRow("emptied") << "" << "" << "";
    }
    // The editor comes from the grid's own delegate, so typing and setModelData run the same
    // checks as editing in place. Every typed character stays in the line edit, so any refusal
    // comes from setModelData, which leaves the earlier value in the cell.
    void cellsTakeWholeNumbersOnly() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TestEnv env;
        addShop(env.db());
        TfrmColorSizeEntry window(env.data(), "stockBill", {}, "A1", "衬衫", 0);
        QTableWidget* grid = window.entryGrid();
        // The 7 is what a refused entry must leave behind; the emptied row shows that a blank
        // entry is accepted and clears the cell.
        grid->setItem(0, 0, new QTableWidgetItem("7"));
        const QModelIndex cell = grid->model()->index(0, 0);
        std::unique_ptr<QWidget> editor(grid->itemDelegate()->createEditor(grid->viewport(), {}, cell));
        auto* edit = qobject_cast<QLineEdit*>(editor.get());
        QVERIFY(edit);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);  // nothing dropped on the way in
        // Created after typing, so it records only what setModelData reports; accepted rows take
        // no message.
        MessageRecorder messages;
        grid->itemDelegate()->setModelData(edit, grid->model(), cell);
        if (!refusal.isEmpty()) QCOMPARE(messages.take().text, refusal);
        QCOMPARE(grid->item(0, 0)->text(), stored);
    }

    void noSizesNoColumnsTotalZero() {
        TestEnv env;
        addShop(env.db());
        // B1 has colours but no sizes, so there is one row per colour and no columns, and save
        // yields an empty result and a zero total instead of failing.
        TfrmColorSizeEntry window(env.data(), "stockBill", {}, "B1", "围巾", 0);
        QCOMPARE(window.entryGrid()->rowCount(), 2);
        QCOMPARE(window.entryGrid()->columnCount(), 0);
        window.save();
        QVERIFY(window.result().isEmpty());
        QCOMPARE(window.total(), 0);
    }

    void stockGridWithTotals() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        // The first bill puts 5 red/S and 3 blue/M in the depot the window is opened for; the
        // second puts 9 red/S in another depot, which the grid must leave out.
        Fixtures::addBill(db, {1,
                               "JH-1",
                               "2026-12-01",
                               "总仓",
                               {},
                               {},
                               false,
                               {{"A1", "01", "S", 5, 10}, {"A1", "02", "M", 3, 10}}});
        Fixtures::addBill(db, {1, "JH-2", "2026-12-01", "门店", {}, {}, false, {{"A1", "01", "S", 9, 10}}});
        TfrmColorSizeEntry window(env.data(), "stockBill", "总仓", "A1", "衬衫", 1);
        QTableWidget* stock = window.stockGrid();
        // Two colour rows plus a totals row, and two size columns plus a subtotal column. Row 0 is
        // red with 5, 0 and a subtotal of 5. Row 2 totals the columns: 0 + 3 = 3 for M and 5 + 3 =
        // 8 overall.
        QCOMPARE(stock->rowCount(), 3);
        QCOMPARE(stock->columnCount(), 3);
        QCOMPARE(stock->horizontalHeaderItem(2)->text(), QString("小计"));
        QCOMPARE(stock->item(0, 0)->text(), QString("5"));
        QCOMPARE(stock->item(0, 1)->text(), QString("0"));
        QCOMPARE(stock->item(0, 2)->text(), QString("5"));
        QCOMPARE(stock->item(2, 1)->text(), QString("3"));
        QCOMPARE(stock->item(2, 2)->text(), QString("8"));   // the other depot is not counted
        QVERIFY(!window.entryGrid()->isVisibleTo(&window));  // the stock peek shows only the stock
        QCOMPARE(window.height(), TfrmColorSizeEntry::kTallHeight);
    }

    void shortFormWithoutDepotOrWhenUnticked() {
        TestEnv env;
        addShop(env.db());
        TfrmColorSizeEntry noDepot(env.data(), "stockBill", {}, "A1", "衬衫", 0);
        QVERIFY(!noDepot.showStock()->isVisibleTo(&noDepot));
        // With no depot the stock toggle is hidden and the form uses the short height. With a
        // depot it starts tall, and unticking the box shrinks it at once.
        QCOMPARE(noDepot.height(), TfrmColorSizeEntry::kShortHeight);
        TfrmColorSizeEntry withDepot(env.data(), "stockBill", "总仓", "A1", "衬衫", 0);
        QCOMPARE(withDepot.height(), TfrmColorSizeEntry::kTallHeight);
        withDepot.showStock()->setChecked(false);
        QCOMPARE(withDepot.height(), TfrmColorSizeEntry::kShortHeight);
    }

    void checksBeforeOpening_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no goods") << " "
                                  << "请先选择货品！";
        QTest::newRow("unknown") << "ZZ"
                                 << "无效的货品代码，请重新选择货品！";
        QTest::newRow("stopped") << "B1"
                                 << "此货品已停用，请重新选择货品！";
    }
    void checksBeforeOpening() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        TestEnv env;
        addShop(env.db());
        env.db().exec("UPDATE tGoods SET stop = 1 WHERE goodsCode = 'B1'");
        MessageRecorder messages;
        // checkGridEntry returns the goods name, or an empty string after showing one message; a
        // blank code, an unknown code and the code marked stopped above each get their own
        // message.
        QVERIFY(checkGridEntry(nullptr, env.db(), code).isEmpty());
        QCOMPARE(messages.take().text, message);
        QVERIFY(
            checkGridEntry(nullptr, env.db(), code, false, false, false).isEmpty());  // switches off: silent
        QCOMPARE(checkGridEntry(nullptr, env.db(), "A1"), QString("衬衫"));
    }
};

TARLO_TEST_MAIN(TestColorSizeEntry)
#include "tst_colorsizeentry.moc"
