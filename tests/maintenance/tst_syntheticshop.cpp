/*
 * Builds the demonstration shop into a test database and checks it with SQL over the resulting
 * tables. The checks cover every bill kind and retail sales being present, orders and returns
 * linked as the program links them, well-formed bill codes, no negative stock and an entry row for
 * each colour and size of every goods item. Stock is then built with buildFifoStock from the same
 * data. Finally a second shop is generated in a fresh environment from the same size settings, and
 * its line count must match.
 */
#include "app/Data.h"
#include "app/FifoStock.h"
#include "maintenance/SyntheticShop.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

class TestSyntheticShop : public QObject {
    Q_OBJECT
private slots:
    // The demonstration shop is a shop a user could have made: every kind of
    // bill, drafts among them, codes of the program's form, stock never
    // below zero, barcodes for every variant, and the same shop for the same seed.
    void theDemonstrationShopIsConsistent() {
        TestEnv env;
        Database& db = env.db();
        SyntheticShop::Size size = SyntheticShop::demonstration();
        // Even at 30 days the shop must give more than 300 lines; generate returns the sum of bill
        // detail and retail detail rows.
        size.days = 30;
        const int lines = SyntheticShop::generate(db, size);
        QVERIFY(lines > 300);
        QCOMPARE(db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)")
                     .toInt(),
                 lines);
        // Each of the seven bill kinds has at least one bill; the kind name is the failure
        // message.
        for (const char* kind : {"进货单", "批发单", "调拨单", "进货订单", "批发订单", "进货退货单", "批发退货单"})
            QVERIFY2(db.scalar("SELECT count(*) FROM tBill WHERE billType = ?", {QString::fromUtf8(kind)})
                             .toInt() > 0,
                     kind);
        QVERIFY(db.scalar("SELECT count(*) FROM tRetail").toInt() > 0);
        // orders partly delivered, received and cancelled; returns name the bill they follow
        QVERIFY(db.scalar("SELECT count(*) FROM tBill WHERE billType LIKE '%订单' AND isReceive = 1").toInt() > 0);
        QVERIFY(db.scalar("SELECT count(*) FROM tBill WHERE billType LIKE '%订单' AND isCancel = 1").toInt() > 0);
        // An order not yet fully received that some bill names in GLbillcode is a partly delivered
        // order.
        QVERIFY(db.scalar("SELECT count(*) FROM tBill o WHERE o.billType LIKE '%订单' AND COALESCE(o.isReceive, 0) = 0"
                          " AND EXISTS (SELECT 1 FROM tBill b WHERE b.GLbillcode = o.billCode)")
                    .toInt() > 0);
        // Every purchase or wholesale return names, in GLbillcode, an existing bill of the
        // matching forward kind.
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill r WHERE r.billType IN ('进货退货单', '批发退货单')"
                           " AND NOT EXISTS (SELECT 1 FROM tBill s WHERE s.billCode = r.GLbillcode"
                           " AND s.billType = CASE r.billType WHEN '进货退货单' THEN '进货单' ELSE '批发单' END)")
                     .toInt(),
                 0);
        // Order lines carry sign 0, so they never move stock.
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail d JOIN tBill h ON h.billCode = d.billCode"
                           " WHERE h.billType LIKE '%订单' AND d.sign <> 0").toInt(),
                 0);
        QVERIFY(db.scalar("SELECT count(*) FROM tBill WHERE isDraft = 1").toInt() > 0);
        // Every bill code is two capitals, a dash, then groups of four, two, two and four digits.
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill WHERE billCode NOT GLOB "
                           "'[A-Z][A-Z]-[0-9][0-9][0-9][0-9]-[0-9][0-9]-"
                           "[0-9][0-9]-[0-9][0-9][0-9][0-9]'")
                     .toInt(),
                 0);
        // Per goods, colour, size and depot, the signed sum of sCount movements is never below
        // zero.
        QCOMPARE(db.scalar("SELECT count(*) FROM (SELECT SUM(number * sign) AS n FROM sCount"
                           " GROUP BY goodsCode, colorCode, sizeCode, depotName HAVING n < 0)")
                     .toInt(),
                 0);
        // Each pairing of a goods item's colours with its sizes has a tGoodsEntry row.
        QCOMPARE(
            db.scalar("SELECT count(*) FROM tGoodsColor gc JOIN tGoodsSize gs ON gs.goodsCode = gc.goodsCode"
                      " WHERE NOT EXISTS (SELECT 1 FROM tGoodsEntry e WHERE e.goodsCode = gc.goodsCode"
                      " AND e.colorCode = gc.colorCode AND e.sizeCode = gs.sizeCode)")
                .toInt(),
            0);
        // the stock list shows the sizes across
        QVERIFY(
            db.scalar("SELECT count(*) FROM tFieldShow WHERE TableName = 'goodsDepotDetail' AND showId >= 38"
                      " AND showId < 39 AND show = 1")
                .toInt() >= 5);
        // Building the FIFO stock from the generated movements must leave a positive total in
        // tTempDepotCount.
        buildFifoStock(db);
        QVERIFY(db.scalar("SELECT SUM(number) FROM tTempDepotCount").toDouble() > 0);

        // A fresh environment with the same size settings must produce the same line count.
        TestEnv again;
        QCOMPARE(SyntheticShop::generate(again.db(), size), lines);
    }
};

TARLO_TEST_MAIN(TestSyntheticShop)
#include "tst_syntheticshop.moc"
