#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "masters/SizeStore.h"
#include "reports/GoodsDepot.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"

namespace {

// Two colours, three sizes on one size row, two depots, goods G1 (衬衫, under 上装) and G2 (裤子).
void addShop(Database& db) {
    Fixtures::addColor(db, "01", "红");
    Fixtures::addColor(db, "02", "蓝");
    SizeStore::addSize(db, "S", "S", 1, 1);
    SizeStore::addSize(db, "M", "M", 1, 2);
    SizeStore::addSize(db, "L", "L", 1, 3);
    SizeStore::addSize(db, "XL", "XL", 1, 4);
    SizeStore::sizesChanged(db);
    Fixtures::addDepot(db, "01", "总仓");
    Fixtures::addDepot(db, "02", "门店");
    Fixtures::addGoods(db, "G1", "衬衫甲", {"01", "02"}, {"S", "M", "L"});
    Fixtures::addGoods(db, "G2", "长裤乙", {"01"}, {"M"});
    db.exec(
        "INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', '01', '上装'), ('goodsKind', '0101', "
        "'衬衫'),"
        " ('goodsKind', '02', '下装')");
    db.exec("UPDATE tGoods SET typeName = CASE goodsCode WHEN 'G1' THEN '衬衫' ELSE '下装' END");
}

QStringList rows(RecordSetModel& model, const QStringList& columns) {
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (const QString& c : columns) cells << model.value(r, c).toString();
        out << cells.join('|');
    }
    return out;
}

void selectKind(TfrmGoodsDepot& window, const QString& name) {
    const auto found = window.kindTree()->findItems(name, Qt::MatchContains | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    window.kindTree()->setCurrentItem(found.first());
}
}  // namespace

class TestGoodsDepot : public QObject {
    Q_OBJECT
private slots:
    void twoLotsOfWhichFifteenSold() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "S", 10, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "总仓", {{"G1", "01", "S", 10, 6}});
        Fixtures::addNumberedBill(db, BillKindId::Wholesale, "2026-01-03", "总仓",
                                  {{"G1", "01", "S", 15, 9}});
        TfrmGoodsDepot window(env.data());
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"goodsCode", "goodsName", "goodsNumber", "totalmoney"}),
                 QStringList{"G1|衬衫甲|5|30"});
        QCOMPARE(window.stockGrid()->visibleFields(),
                 QStringList({"goodsCode", "goodsName", "goodsNumber", "totalmoney"}));
        QCOMPARE(window.stockGrid()->footerText(window.stockGrid()->columnOf("totalmoney")),
                 QString("30.00"));
    }

    // Lots in two colours and three sizes: six rows, each at its own lots' prices.
    void colourAndSizeTicked() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        QList<Fixtures::Line> cheap, dear;
        for (const char* c : {"01", "02"})
            for (const char* s : {"S", "M", "L"}) {
                cheap << Fixtures::Line{"G1", c, s, 2, 10};
                dear << Fixtures::Line{"G1", c, s, 2, 20};
            }
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", cheap);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "总仓", dear);
        Fixtures::addNumberedBill(db, BillKindId::Retail, "2026-01-03", "总仓",
                                  {{"G1", "01", "S", 3, 30}, {"G1", "02", "L", 1, 30}});
        TfrmGoodsDepot window(env.data());
        control<QCheckBox>(window, "cbColor")->setChecked(true);
        control<QCheckBox>(window, "cbSize")->setChecked(true);
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"colorName", "sizeName", "goodsNumber", "totalmoney"}),
                 QStringList({"红|L|4|60", "红|M|4|60", "红|S|1|20", "蓝|L|3|50", "蓝|M|4|60", "蓝|S|4|60"}));
        QCOMPARE(window.stockGrid()->visibleFields(), QStringList({"goodsCode", "goodsName", "colorName",
                                                                   "sizeName", "goodsNumber", "totalmoney"}));
        // a click shows that variant's movements, with net quantity and amount in the footer
        window.showMovements(2);
        QCOMPARE(window.movementModel().rowCount(), 3);
        QCOMPARE(window.movementGrid()->footerText(window.movementGrid()->columnOf("tNum")), QString("1"));
        QCOMPARE(window.movementGrid()->footerText(window.movementGrid()->columnOf("tMon")),
                 QString("-30.00"));
        // a new query empties the movements of the row shown before
        QVERIFY(window.query());
        QCOMPARE(window.movementModel().rowCount(), 0);
    }

    // Conditions apply to lines: "大于 5" keeps the 10-piece lot, not the 3-piece one.
    void conditionsApplyToLines() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "M", 3, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "门店",
                                  {{"G1", "01", "M", 10, 6}, {"G2", "01", "M", 8, 7}});
        TfrmGoodsDepot window(env.data());
        control<QComboBox>(window, "cmbNumber")->setCurrentIndex(1);  // 大于
        control(window, "edtNumber")->setText("5");
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"goodsCode", "goodsNumber"}), QStringList({"G1|10", "G2|8"}));
        control<QComboBox>(window, "cmbNumber")->setCurrentIndex(0);
        control<QComboBox>(window, "cmbDepot")->setCurrentText("总仓");
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"goodsCode", "goodsNumber"}), QStringList({"G1|3"}));
        control<QComboBox>(window, "cmbDepot")->setCurrentIndex(0);
        control(window, "RzBEGoodsCode")->setText("G2");
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"goodsCode", "goodsNumber"}), QStringList({"G2|8"}));
        control(window, "RzBEGoodsCode")->clear();
        selectKind(window, "上装");  // the kind and the kinds below it
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"goodsCode", "goodsNumber"}), QStringList({"G1|13"}));
    }

    void aValueThatIsNoNumberIsRefused_data() {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity") << "cmbNumber"
                                  << "edtNumber"
                                  << "“数量”不是有效的数字，请重新输入！";
        QTest::newRow("amount") << "cmbMoney"
                                << "edtMoney"
                                << "“金额”不是有效的数字，请重新输入！";
    }
    void aValueThatIsNoNumberIsRefused() {
        QFETCH(QString, combo);
        QFETCH(QString, edit);
        QFETCH(QString, message);
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "M", 3, 5}});
        TfrmGoodsDepot window(env.data());
        QVERIFY(window.query());
        control<QComboBox>(window, qPrintable(combo))->setCurrentIndex(5);
        control(window, qPrintable(edit))->setText("5 or 1=1");
        MessageRecorder messages;
        QVERIFY(!window.query());
        QCOMPARE(messages.take().text, message);
        QCOMPARE(window.stockModel().rowCount(), 1);  // the grid keeps what it showed
    }

    // Across: depot and goods code are ignored; only the used size columns show;
    // a row's movements are that colour's in that depot.
    void sizesAcross() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓",
                                  {{"G1", "01", "S", 4, 5}, {"G1", "01", "L", 2, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "门店",
                                  {{"G1", "01", "S", 7, 5}, {"G1", "02", "S", 1, 5}});
        TfrmGoodsDepot window(env.data());
        control<QComboBox>(window, "cmbDepot")->setCurrentText("门店");
        control(window, "RzBEGoodsCode")->setText("G2");
        control<QCheckBox>(window, "cbSizeHeng")->setChecked(true);
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"depotName", "colorName", "1", "3", "number"}),
                 QStringList({"总仓|红|4|2|6", "门店|红|7|0|7", "门店|蓝|1|0|1"}));
        const QStringList fields = window.stockGrid()->visibleFields();
        QVERIFY2(
            fields.contains("1") && fields.contains("3") && !fields.contains("2") && !fields.contains("4"),
            qPrintable(fields.join(',')));
        window.showMovements(1);
        QCOMPARE(rows(window.movementModel(), {"depotName", "colorName", "tNum"}),
                 QStringList({"门店|红|7"}));

        // A size first used after the last query gets its column, whether
        // its line is counted (M, spelled in lower case) or not (XL, a
        // draft); one no longer used loses it (L); a retail line is no bill
        // line (XXL).
        SizeStore::addSize(db, "XXL", "XXL", 1, 5);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "总仓", {{"G1", "01", "m", 3, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "总仓", {{"G1", "01", "XL", 3, 5}},
                                  true);
        Fixtures::addNumberedBill(db, BillKindId::Retail, "2026-01-02", "门店", {{"G1", "01", "XXL", 1, 5}});
        db.exec("DELETE FROM tBillDetail WHERE sizeCode = 'L'");
        QVERIFY(window.query());
        const QStringList after = window.stockGrid()->visibleFields();
        QVERIFY2(after.contains("1") && after.contains("2") && !after.contains("3") && after.contains("4") &&
                     !after.contains("5"),
                 qPrintable(after.join(',')));
    }
};

TARLO_TEST_MAIN(TestGoodsDepot)
#include "tst_goodsdepot.moc"
