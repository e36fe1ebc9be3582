/*
 * Exercises WorkingLines, the editable set of a bill's goods lines, on its own against a test
 * database. Each test builds a set for the purchase kind and checks its columns and the order of
 * stored lines after load. It also checks that money follows each edit of number, price or
 * discount, that repeated barcode scans merge into one line at the requested price kind, and that
 * unknown, stopped or blank barcodes are refused.
 */
#include "app/Data.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "trading/StockBill.h"
#include "trading/WorkingLines.h"

namespace {
// A1 comes in sizes S and M, costing 50, retailing at 120 and wholesaling at 80. B1 is stopped.
// Barcodes 6901 and 6902 name A1 in S and M, and 6909 names B1. The insert relies on tGoodsEntry's
// column order.
void addShop(Database& db) {
    Fixtures::addColor(db, "01", "红");
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S", "M"}, 50, 120);
    db.exec("UPDATE tGoods SET tradePrice = 80 WHERE goodsCode = 'A1'");
    Fixtures::addGoods(db, "B1", "停产款", {"01"}, {"S"});
    db.exec("UPDATE tGoods SET stop = 1 WHERE goodsCode = 'B1'");
    db.exec(
        "INSERT INTO tGoodsEntry VALUES ('6901', 'A1', '01', 'S'), ('6902', 'A1', '01', 'M'), ('6909', 'B1', "
        "'01', 'S')");
}
}  // namespace

class TestWorkingLines : public QObject {
    Q_OBJECT
private slots:
    void emptySetHasTheColumnsAndLoadKeepsOrder() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        WorkingLines lines(db, purchaseBillKind());
        QCOMPARE(lines.count(), 0);
        for (const char* column :
             {"goodsCode", "goodsName", "colorName", "sizeName", "number", "price", "discount", "money"})
            QVERIFY2(lines.model().recordSet().hasColumn(column), column);
        // Kind 1 with lines stored M first, then S. After load, row 0 is M, so lines keep their
        // stored order rather than being sorted by size.
        Fixtures::addBill(db, {1,
                               "JH-1",
                               "2026-12-01",
                               "总仓",
                               {},
                               {},
                               true,
                               {{"A1", "01", "M", 2, 50}, {"A1", "01", "S", 1, 50}}});
        lines.load("JH-1");
        QCOMPARE(lines.count(), 2);
        QCOMPARE(lines.model().value(0, "sizeName").toString(), QString("M"));
        // The goods name is filled in from the goods table, since the bill's lines carry only
        // codes.
        QCOMPARE(lines.model().value(0, "goodsName").toString(), QString("衬衫"));
    }

    void amountFollowsEveryEdit_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("money");
        // The base line is 2 × 50 × 0.9 = 90. Number 4 gives 180, price 60 gives 108, and discount
        // 0.5 gives 50.
        QTest::newRow("number") << "number" << 4.0 << 4 * 50 * 0.9;
        QTest::newRow("price") << "price" << 60.0 << 2 * 60 * 0.9;
        QTest::newRow("discount") << "discount" << 0.5 << 2 * 50 * 0.5;
    }
    void amountFollowsEveryEdit() {
        QFETCH(QString, column);
        QFETCH(double, value);
        QFETCH(double, money);
        TestEnv env;
        WorkingLines lines(env.db(), purchaseBillKind());
        lines.append({"A1", "红", "S", 2, 0.9, 50, 0}, "衬衫");
        QCOMPARE(lines.model().value(0, "money").toDouble(), 90.0);
        const QModelIndex cell = lines.model().index(0, lines.model().recordSet().columnIndex(column));
        // The edit goes through the model's setData, and both the line's money and goodsTotal must
        // follow it.
        QVERIFY(lines.model().setData(cell, value));  // as the grid's editor does
        QCOMPARE(lines.model().value(0, "money").toDouble(), money);
        QCOMPARE(lines.goodsTotal(), money);
    }

    void scanningTheSameBarcodeRaisesOneLine() {
        TestEnv env;
        addShop(env.db());
        WorkingLines lines(env.db(), purchaseBillKind());
        int changes = 0;
        connect(&lines, &WorkingLines::changed, this, [&] { ++changes; });
        // Three scans of 6901 at quantity 1 raise one line to 3, with money 3 × 50 = 150. Each
        // scan emits changed at least once.
        for (int i = 0; i < 3; ++i)
            QVERIFY(lines.scanBarcode(nullptr, "6901", 1, GoodsPickerMode::Price::Buy));
        QCOMPARE(lines.count(), 1);
        QCOMPARE(lines.model().value(0, "number").toDouble(), 3.0);
        QCOMPARE(lines.model().value(0, "money").toDouble(), 150.0);
        QVERIFY(changes >= 3);
        // (a blank quantity is the barcode panel's 1; a typed 0 adds nothing)
        QVERIFY(lines.scanBarcode(nullptr, "6902", 1, GoodsPickerMode::Price::Trade));
        QCOMPARE(lines.count(), 2);
        QCOMPARE(lines.model().value(1, "price").toDouble(), 80.0);
        QCOMPARE(lines.model().value(1, "sizeName").toString(), QString("M"));
        const QList<BillLine> stored = lines.lines();
        QCOMPARE(stored[1].number, 1.0);
        QCOMPARE(stored[0].money, 150.0);
    }

    void unknownOrStoppedBarcodesAreRefused_data() {
        QTest::addColumn<QString>("barcode");
        QTest::newRow("stopped goods") << "6909";
        QTest::newRow("unknown") << "0000";
    }
    void unknownOrStoppedBarcodesAreRefused() {
        QFETCH(QString, barcode);
        TestEnv env;
        addShop(env.db());
        WorkingLines lines(env.db(), purchaseBillKind());
        MessageRecorder messages;
        QVERIFY(!lines.scanBarcode(nullptr, barcode, 1, GoodsPickerMode::Price::Buy));
        QCOMPARE(messages.take().text, QString("不存在此条码对应的货品或者此货品已停用，请重新输入！"));
        QCOMPARE(lines.count(), 0);
        // A blank barcode returns false without adding a line.
        QVERIFY(!lines.scanBarcode(nullptr, "  ", 1, GoodsPickerMode::Price::Buy));  // empty: nothing happens
    }
};

TARLO_TEST_MAIN(TestWorkingLines)
#include "tst_workinglines.moc"
