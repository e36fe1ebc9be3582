/*
 * Tests the goods picker dialog TfrmSelectGoods against a small seeded catalogue. Each case builds
 * its own TestEnv, fills it with addGoods and then drives the picker through its public methods
 * (search(), entry(), recompute(), confirm(), addGoods()) rather than through mouse clicks. Lookup
 * modes hand back a code or name and close accepted, while a bill mode fills its price fields,
 * emits picked and stays open. A confirm with nothing selected warns, and adding goods is refused
 * when the operator lacks the right.
 */
#include <QComboBox>
#include <QLineEdit>

#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "masters/SearchList.h"
#include "masters/SelectGoods.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// Seeds one kind chain and four goods. A002 has stop = 1, so it is not offered, which leaves three
// rows in the search. C%1 carries a literal percent sign for the literal-search case. B001 has a
// type name missing from tKind.
void addGoods(Database& db) {
    db.exec(
        "INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', '01', '上装'), ('goodsKind', '0101', "
        "'衬衫')");
    db.exec(
        "INSERT INTO tGoods (goodsCode, goodsName, typeName, buyPrice, tradePrice, sellPrice, stop) VALUES"
        " ('A001', '纯棉衬衫', '衬衫', 50, 80, 120, 0), ('A002', '停产衬衫', '衬衫', 1, 1, 1, 1),"
        " ('B001', '牛仔裤', '下装', 60, 90, 150, 0), ('C%1', '百分号款', '', 1, 1, 1, 0)");
}
}  // namespace

class TestSelectGoods : public QObject {
    Q_OBJECT
private slots:
    void lookupModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("chosen");
        // Each row gives a mode id for GoodsPickerMode::find and the text chosenText() must return
        // for source row 0: mode 1 gives A001's code, and modes 29 and 47 give its name.
        QTest::newRow("1: code") << 1 << "A001";
        QTest::newRow("29: name") << 29 << "纯棉衬衫";
        QTest::newRow("47: statistics filter by name") << 47 << "纯棉衬衫";
    }
    void lookupModes() {
        QFETCH(int, mode);
        QFETCH(QString, chosen);
        TestEnv env;
        addGoods(env.db());
        // The mode must be registered, because find's result is dereferenced without a check.
        TfrmSelectGoods picker(env.data(), *GoodsPickerMode::find(mode));
        QCOMPARE(picker.windowTitle(), QString("请选择货品"));
        QVERIFY(!picker.entry("edtPrice")->isVisibleTo(&picker));  // lookups hide the entry fields
        QCOMPARE(picker.search()->model().rowCount(), 3);          // stopped goods are not offered
        picker.search()->grid()->setCurrentSourceRow(0);
        picker.confirm();
        QCOMPARE(picker.chosenText(), chosen);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
    }

    void searchIsLiteralAndFollowsTyping() {
        TestEnv env;
        addGoods(env.db());
        TfrmSelectGoods picker(env.data(), *GoodsPickerMode::find(1));
        picker.search()->fieldList()->setCurrentText("编号");
        // Typing key by key makes the list follow the keyword. Only C%1 matches, so % is compared
        // as a plain character, not as a wildcard that would match all three offered goods.
        QTest::keyClicks(picker.search()->keyword(), "%");
        QCOMPARE(picker.search()->model().rowCount(), 1);
        QCOMPARE(picker.search()->model().value(0, "goodsCode").toString(), QString("C%1"));
    }

    void billModeHandsOverALine() {
        TestEnv env;
        addGoods(env.db());
        // Registers mode 9001 at run time so that the picker works in add-lines mode with the
        // trade price.
        GoodsPickerMode::add({9001, GoodsPickerMode::Use::AddLines, GoodsPickerMode::Price::Trade, false});
        TfrmSelectGoods picker(env.data(), *GoodsPickerMode::find(9001));
        picker.search()->grid()->setCurrentSourceRow(0);
        // Price::Trade takes A001's tradePrice of 80 rather than its buy price of 50 or its sell
        // price of 120.
        QCOMPARE(picker.entry("edtPrice")->text(), QString("80"));
        picker.entry("edtNumber")->setText("3");
        picker.entry("edtDiscount")->setText("0.5");
        // Real price is 80 × 0.5 = 40, and money is 40 × 3 = 120.
        picker.recompute();
        QCOMPARE(picker.entry("edtRealPrice")->text(), QString("40"));
        QCOMPARE(picker.entry("edtMoney")->text(), QString("120"));
        QList<GoodsPick> picks;
        connect(&picker, &TfrmSelectGoods::picked, this, [&](const GoodsPick& p) { picks << p; });
        picker.confirm();
        QCOMPARE(picks.size(), 1);
        QCOMPARE(picks[0].goodsName, QString("纯棉衬衫"));
        QCOMPARE(picks[0].money, 120.0);
        QVERIFY(picker.result() != QDialog::Accepted);  // adding lines keeps the picker open
    }

    void okWithoutGoodsWarns() {
        TestEnv env;
        // No goods are seeded, so nothing is selected when confirm runs.
        TfrmSelectGoods picker(env.data(), *GoodsPickerMode::find(1));
        MessageRecorder messages;
        picker.confirm();
        const auto box = messages.take();
        QCOMPARE(box.text, QString("请先选择一个货品再保存！"));
        QCOMPARE(box.icon, MessageService::Icon::Warning);
    }

    // The picker's 新增 is 货品信息's work: an operator without its right is
    // refused and no goods editor opens.
    void addingGoodsNeedsTheCatalogueRight() {
        TestEnv env;
        env.data().session().rights[12] = false;  // 货品信息
        TfrmSelectGoods picker(env.data(), *GoodsPickerMode::find(1));
        int opened = 0;
        // The previous runner comes back from setModalRunner. The replacement counts each modal
        // window it is asked to run and returns 0 at once. It is restored before the checks
        // because a failing QCOMPARE returns early.
        const auto previous = Windows::setModalRunner([&](QWidget*) { return ++opened, 0; });
        MessageRecorder messages;
        picker.addGoods();
        Windows::setModalRunner(previous);
        QCOMPARE(messages.take().text, QStringLiteral("您没有使用此功能的权限！"));
        QCOMPARE(opened, 0);
    }
};

TARLO_TEST_MAIN(TestSelectGoods)
#include "tst_selectgoods.moc"
