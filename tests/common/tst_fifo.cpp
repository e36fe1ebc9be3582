/*
 * Tests buildFifoStock, which fills the work table tTempDepotCount with what is left of each
 * received lot under first-in-first-out valuation. Small built cases check worked numbers, a depot
 * filter, codes that join into the same text and the refusal of a bad comparison operator. Seeded
 * random shops check that the routine leaves exactly the table that referenceFifo's six statements
 * leave, under seven filters. They also check that the FifoSummary gathered on the way equals the
 * work table grouped by goods, and by colour and size when asked. Every test starts from a fresh
 * TestEnv database.
 */
#include <QRandomGenerator>

#include "app/Data.h"
#include "app/Transaction.h"
#include "app/FifoStock.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// The six statements as the valuation rule states them, run one by one: the
// reference the fast routine must match row for row.
void referenceFifo(Database& db, const StockFilter& filter) {
    // filter.sql returns a condition that is appended after each WHERE below and adds its bound
    // values to params, so the two selects that take it share the same values.
    QVariantList params;
    const QString f = filter.sql(db, params);
    // Each statement below appends, so the four tables are emptied first; without this a second
    // run would add to the rows of the first.
    for (const char* table : {"tTempCountIn", "tTempIn", "tTempOut", "tTempDepotCount"})
        db.exec(QString("DELETE FROM ") + table);
    // Receipts (sign 1) go in one row per lot, ordered by variant, date and detail id; the later
    // statements order and compare by tTempIn.id, so they rely on it following this insertion
    // order.
    db.exec(
        "INSERT INTO tTempIn (idCode, goodscode, number, price, colorName, sizeName)"
        " SELECT goodsCode || colorCode || sizeCode, goodsCode, number, price, colorName, sizeName FROM "
        "sCount"
        " WHERE sign = 1" +
            f + " ORDER BY goodsCode || colorCode || sizeCode, makerDate, billDetailId",
        params);
    // Issues (sign -1) are summed to one total per variant, keyed by the same joined code as the
    // lots.
    db.exec(
        "INSERT INTO tTempOut (idcode, goodscode, colorName, sizeName, totalnumber, totalmoney)"
        " SELECT goodsCode || colorCode || sizeCode, goodsCode, colorName, sizeName, SUM(number), SUM(money)"
        " FROM v_BillDetailxjxc WHERE sign = -1" +
            f + " GROUP BY goodsCode || colorCode || sizeCode, goodsCode, colorName, sizeName",
        params);
    // Adds to each lot the running total of its variant's lots up to and including it: lots of 10,
    // 10 and 10 give 10, 20 and 30.
    db.exec(
        "INSERT INTO tTempCountIn (idcode, goodscode, colorName, sizeName, number, price, totalnumber)"
        " SELECT a.idCode, a.goodscode, a.colorName, a.sizeName, a.number, a.price,"
        " (SELECT SUM(b.number) FROM tTempIn b WHERE b.idCode = a.idCode AND b.id <= a.id)"
        " FROM tTempIn a ORDER BY a.id");
    // Keeps only lots whose running total reaches the issued total, with depotnumber set to the
    // running total less the issued total. With 15 issued against 10, 20 and 30, the first lot is
    // dropped and the others get 5 and 15. A variant with no issues keeps every lot, since
    // COALESCE counts zero issued.
    db.exec(
        "INSERT INTO tTempDepotCount (goodscode, number, depotnumber, price, ColorName, SizeName)"
        " SELECT c.goodscode, c.number, c.totalnumber - COALESCE(o.totalnumber, 0), c.price, c.colorName,"
        " c.sizeName FROM tTempCountIn c LEFT JOIN tTempOut o ON o.idcode = c.idcode"
        " WHERE c.totalnumber >= COALESCE(o.totalnumber, 0) ORDER BY c.id");
    // Only the first kept lot of each variant can be partly used, so its number becomes what is
    // left of it: in the example above the second lot's 10 becomes 5, and later lots keep their
    // full number.
    db.exec(
        "UPDATE tTempDepotCount SET number = depotnumber WHERE id IN"
        " (SELECT MIN(id) FROM tTempDepotCount GROUP BY goodscode, ColorName, SizeName)");
}

// Rows as "id|goods|colour|size|number|depotnumber|price" in id order, so a comparison also covers
// ids and row order.
QStringList workTable(Database& db) {
    QStringList rows;
    const RecordSet rs = db.query(
        "SELECT id, goodscode, ColorName, SizeName, number, depotnumber, price FROM tTempDepotCount ORDER BY "
        "id");
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) cells << rs.value(r, c).toString();
        rows << cells.join('|');
    }
    return rows;
}

// Rows as text, numbers to 6 places (sums may differ in the last bits).
QStringList summaryRows(const RecordSet& rs) {
    QStringList rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant v = rs.value(r, c);
            // Only doubles are rounded; every other value is compared as its text.
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 6) : v.toString());
        }
        rows << cells.join('|');
    }
    return rows;
}

// Stock and value of one goods item (colour / size names optional).
QPair<double, double> stockAndValue(Database& db, const QString& goods) {
    // COALESCE makes a goods item with no rows give 0 and 0 rather than nulls; the value sums
    // number times price row by row.
    const RecordSet rs = db.query(
        "SELECT COALESCE(SUM(number), 0), COALESCE(SUM(number * price), 0) FROM tTempDepotCount WHERE "
        "goodscode = ?",
        {goods});
    return {rs.value(0, 0).toDouble(), rs.value(0, 1).toDouble()};
}

// Gives three depots, kinds 01 (with child 0101) and 02, and five goods, each in colours 01 and 02
// and sizes S, M and L: G1 and G2 are in 衬衫, G3 in 上装, G4 and G5 in 下装.
void addCatalogue(Database& db) {
    Fixtures::addColor(db, "01", "红");
    Fixtures::addColor(db, "02", "蓝");
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    Fixtures::addSize(db, "L", "L", 1, 3);
    for (const char* depot : {"总仓", "门店", "二店"}) Fixtures::addDepot(db, depot, depot);
    db.exec(
        "INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', '01', '上装'), ('goodsKind', '0101', "
        "'衬衫'),"
        " ('goodsKind', '02', '下装')");
    for (int g = 1; g <= 5; ++g) {
        Fixtures::addGoods(db, QString("G%1").arg(g), QString("货品%1").arg(g), {"01", "02"},
                           {"S", "M", "L"});
        db.exec("UPDATE tGoods SET typeName = ? WHERE goodsCode = ?", {g <= 2   ? "衬衫"
                                                                       : g == 3 ? "上装"
                                                                                : "下装",
                                                                       QString("G%1").arg(g)});
    }
}

}  // namespace

class TestFifo : public QObject {
    Q_OBJECT
private slots:
    // 10 at 5, 10 at 6, 10 at 7 received; 15 issued: 5 left of the second lot, all of the third.
    void workedExample() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "S", 10, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "总仓", {{"G1", "01", "S", 10, 6}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-03", "总仓", {{"G1", "01", "S", 10, 7}});
        Fixtures::addNumberedBill(db, BillKindId::Wholesale, "2026-01-04", "总仓",
                                  {{"G1", "01", "S", 15, 9}});
        buildFifoStock(db);
        QCOMPARE(workTable(db), QStringList({"1|G1|红|S|5|5|6", "2|G1|红|S|10|15|7"}));
        // 5 left of the lot at 6 and all 10 of the lot at 7: 15 in stock, worth 5 × 6 + 10 × 7 =
        // 100.
        QCOMPARE(stockAndValue(db, "G1"), qMakePair(15.0, 100.0));
    }

    void edgeCases_data() {
        QTest::addColumn<QList<double>>("received");  // lots of 10 at 5, 6, 7 ... as many as given
        QTest::addColumn<double>("issued");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("two lots, 15 sold") << QList<double>{10, 10} << 15.0 << QStringList{"G1|5|5|6"};
        // 25 issued is more than the 20 received, so no running total reaches it and the variant
        // leaves no rows.
        QTest::newRow("over-issued") << QList<double>{10, 10} << 25.0 << QStringList{};
        QTest::newRow("never issued")
            << QList<double>{10, 10} << 0.0 << QStringList{"G1|10|10|5", "G1|10|20|6"};
        // The first lot's running total of 10 equals the 10 issued, so it stays, with 0 in both
        // number and depotnumber.
        QTest::newRow("first lot used up exactly")
            << QList<double>{10, 10} << 10.0 << QStringList{"G1|0|0|5", "G1|10|10|6"};
    }
    void edgeCases() {
        QFETCH(QList<double>, received);
        QFETCH(double, issued);
        QFETCH(QStringList, rows);
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        for (int i = 0; i < received.size(); ++i)
            Fixtures::addNumberedBill(db, BillKindId::Purchase, QString("2026-01-0%1").arg(i + 1), "总仓",
                                      {{"G1", "01", "S", received[i], 5.0 + i}});
        // With nothing issued no issue bill is written, so the variant has no issue lines at all
        // rather than one of zero.
        if (issued > 0)
            Fixtures::addNumberedBill(db, BillKindId::Retail, "2026-02-01", "总仓",
                                      {{"G1", "01", "S", issued, 9}});
        buildFifoStock(db);
        QStringList got;
        // Keeps goods, number, depotnumber and price, dropping the id and the colour and size
        // names.
        for (const QString& row : workTable(db)) {
            const QStringList c = row.split('|');
            got << QStringList{c[1], c[4], c[5], c[6]}.join('|');
        }
        QCOMPARE(got, rows);
    }

    void aDepotFilterMakesItPerDepot() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "S", 10, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "门店", {{"G1", "01", "S", 10, 6}});
        Fixtures::addNumberedBill(db, BillKindId::Wholesale, "2026-01-03", "门店", {{"G1", "01", "S", 4, 9}});
        StockFilter f;
        f.depot = "门店";
        buildFifoStock(db, f);
        QCOMPARE(stockAndValue(db, "G1"), qMakePair(6.0, 36.0));  // the shop's own lot, not the older one
        // Without the filter the shop's issue of 4 takes from the older head-office lot first: 6
        // left at 5 and 10 at 6.
        buildFifoStock(db);
        QCOMPARE(stockAndValue(db, "G1"), qMakePair(16.0, 6.0 * 5 + 10 * 6.0));
    }

    // Codes that run together ("A1" + "11" and "A11" + "1") stay two variants.
    void variantsWhoseJoinedCodesCoincideStayApart() {
        TestEnv env;
        Database& db = env.db();
        Fixtures::addColor(db, "11", "黑");
        Fixtures::addColor(db, "1", "白");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addGoods(db, "A1", "甲", {"11"}, {"S"});
        Fixtures::addGoods(db, "A11", "乙", {"1"}, {"S"});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓",
                                  {{"A1", "11", "S", 10, 5}, {"A11", "1", "S", 10, 8}});
        Fixtures::addNumberedBill(db, BillKindId::Wholesale, "2026-01-02", "总仓",
                                  {{"A11", "1", "S", 10, 9}});
        buildFifoStock(db);
        // A1 keeps its 10 at 5; A11 sold all 10 it bought, so nothing is left of it.
        QCOMPARE(stockAndValue(db, "A1"), qMakePair(10.0, 50.0));
        QCOMPARE(stockAndValue(db, "A11"), qMakePair(0.0, 0.0));
    }

    void aBadOperatorIsRefused() {
        TestEnv env;
        StockFilter f;
        // The operator carries more SQL; the filter throws BadOperator instead of building it into
        // a statement.
        f.numberOp = "> 0 OR 1=1 --";
        QVERIFY_THROWS_EXCEPTION(StockFilter::BadOperator, buildFifoStock(env.db(), f));
    }

    // Generated shops: several variants, depots, transfers, returns,
    // retail, drafts, over-issue and exact use; the fast routine and the six
    // statements leave identical work tables, with and without filters.
    void matchesTheSixStatements_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 42u, 2026u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }
    void matchesTheSixStatements() {
        QFETCH(quint32, seed);
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        QRandomGenerator rng(seed);
        const QStringList depots = {"总仓", "门店", "二店"}, colours = {"01", "02"}, sizes = {"S", "M", "L"};
        // Purchase is listed twice, so it is drawn for about two bills in nine and receipts stay
        // common.
        const QList<int> kinds = {
            BillKindId::Purchase,        BillKindId::Purchase, BillKindId::PurchaseReturn,
            BillKindId::Wholesale,       BillKindId::Retail,   BillKindId::RetailReturn,
            BillKindId::WholesaleReturn, BillKindId::Transfer, BillKindId::Adjustment};
        {
            Transaction tx(db);
            for (int b = 0; b < 160; ++b) {
                // Each bill has 1 to 4 lines of goods G1 to G5, quantity 1 to 11 and price 3 to 8,
                // since the upper bound of bounded is excluded; the same seed gives the same shop
                // on every run.
                const int kind = kinds[rng.bounded(kinds.size())];
                QList<Fixtures::Line> lines;
                for (int l = rng.bounded(1, 5); l > 0; --l)
                    lines << Fixtures::Line{QString("G%1").arg(rng.bounded(1, 6)), colours[rng.bounded(2)],
                                            sizes[rng.bounded(3)], double(rng.bounded(1, 12)),
                                            double(rng.bounded(3, 9))};
                const QString depot = depots[rng.bounded(3)];
                // One bill in ten passes true as the sixth argument; a transfer names the next
                // depot in the list as its second depot, the last wrapping to the first.
                Fixtures::addNumberedBill(
                    db, kind, QString("2026-0%1-%2").arg(rng.bounded(1, 4)).arg(rng.bounded(10, 13)), depot,
                    lines, rng.bounded(10) == 0,
                    kind == BillKindId::Transfer ? depots[(depots.indexOf(depot) + 1) % 3] : "");
            }
            // one variant surely over-issued, one used up exactly
            Fixtures::addNumberedBill(db, BillKindId::Wholesale, "2026-04-01", "总仓",
                                      {{"G5", "02", "L", 500, 9}});
            Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-04-01", "二店",
                                      {{"G4", "01", "S", 7, 4}});
            Fixtures::addNumberedBill(db, BillKindId::Wholesale, "2026-04-02", "二店",
                                      {{"G4", "01", "S", 7, 9}});
            tx.commit();
        }
        // Filter 0 is empty; each of the others sets one field.
        QList<StockFilter> filters(7);
        filters[6].depot = "二店";
        filters[1].depot = "门店";
        filters[2].goodsCode = "g3";  // codes compare without regard to case
        filters[3].numberOp = ">";
        filters[3].number = 4;
        filters[4].moneyOp = "<=";
        filters[4].money = 30;
        filters[5].kindName = "上装";
        // Counts the work-table rows over all filters; the check after the loop needs more than
        // 20, so the comparisons did not all run on near-empty tables.
        int rows = 0;
        for (const StockFilter& f : filters) {
            referenceFifo(db, f);
            const QStringList expected = workTable(db);
            // Grouping by colour and by size, to match the grouped query below.
            FifoSummary summary(true, true);
            buildFifoStock(db, f, &summary);
            QCOMPARE(workTable(db), expected);
            rows += expected.size();
            // the totals gathered on the way are the grouped work table
            QCOMPARE(summaryRows(summary.rows(db)),
                     summaryRows(db.query("SELECT t.goodscode, MAX(g.goodsName), t.ColorName, t.SizeName,"
                                          " SUM(t.number), SUM(t.number * t.price) FROM tTempDepotCount t"
                                          " LEFT JOIN tGoods g ON g.goodsCode = t.goodscode"
                                          " GROUP BY t.goodscode, t.ColorName, t.SizeName"
                                          " ORDER BY t.goodscode, t.ColorName, t.SizeName")));
        }
        // The other three groupings: goods alone, goods with colour, goods with size.
        for (const auto& [colour, size] : {std::pair{false, false}, {true, false}, {false, true}}) {
            FifoSummary summary(colour, size);
            buildFifoStock(db, {}, &summary);
            QString group = "t.goodscode";
            if (colour) group += ", t.ColorName";
            if (size) group += ", t.SizeName";
            QCOMPARE(summaryRows(summary.rows(db)),
                     summaryRows(db.query("SELECT t.goodscode, MAX(g.goodsName)" +
                                          QString(colour ? ", t.ColorName" : "") +
                                          QString(size ? ", t.SizeName" : "") +
                                          ", SUM(t.number), SUM(t.number * t.price) FROM tTempDepotCount t"
                                          " LEFT JOIN tGoods g ON g.goodsCode = t.goodscode GROUP BY " +
                                          group + " ORDER BY " + group)));
        }
        QVERIFY(rows > 20);
        buildFifoStock(db);  // some lots are partly used
        // A lot after the first kept one has a depotnumber, the running remainder, above its own
        // number, as 10 against 15 in workedExample.
        QVERIFY(db.scalar("SELECT count(*) FROM tTempDepotCount WHERE number < depotnumber").toInt() > 0);
    }
};

TARLO_TEST_MAIN(TestFifo)
#include "tst_fifo.moc"
