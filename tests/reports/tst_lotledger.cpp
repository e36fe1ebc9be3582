#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>

#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/FifoStock.h"
#include "app/LedgerRows.h"
#include "app/LineFeed.h"
#include "app/LotCoder.h"
#include "app/LotLedger.h"
#include "app/Transaction.h"
#include "maintenance/MaintenanceStore.h"
#include "masters/DepotStore.h"
#include "masters/DictionaryDef.h"
#include "masters/DictionaryStore.h"
#include "masters/GoodsStore.h"
#include "reports/StockReport.h"
#include "schema/BillKinds.h"
#include "schema/LedgerSql.h"
#include "schema/NewDatabaseRows.h"
#include "support/Fixtures.h"
#include "support/RandomShop.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "engine/BillService.h"
#include "engine/BillStorages.h"
#include "engine/BillStore.h"
#include "schema/SchemaSql.h"

namespace {

QStringList workTable(Database& db) {
    QStringList rows;
    const RecordSet rs =
        db.query("SELECT goodscode, ColorName, SizeName, number, depotnumber, price FROM tTempDepotCount ORDER BY id");
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) cells << rs.value(r, c).toString();
        rows << cells.join('|');
    }
    return rows;
}

QStringList summaryRows(const RecordSet& rs) {
    QStringList rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) {
            // Sums of fractions to twelve digits: the order in which an
            // engine hands the same rows over moves only the last bit.
            const QVariant v = rs.value(r, c);
            cells << (v.typeId() == QMetaType::Double      ? QString::number(v.toDouble(), 'g', 12)
                      : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                            : v.toString());
        }
        rows << cells.join('|');
    }
    return rows;
}

// Stock per variant and depot as the lines sum it, and as the ledger's view has it.
QStringList stockFromLines(Database& db) {
    return summaryRows(db.query(
        "SELECT lower(goodsCode), lower(colorCode), lower(sizeCode), lower(depotName), SUM(number * sign), count(*)"
        " FROM sCount GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"));
}
QStringList stockFromLedger(Database& db) {
    LotLedger::applyPending(db);
    return summaryRows(db.query(
        "SELECT lower(goodsCode), lower(colorCode), lower(sizeCode), lower(depotName), received - issued, lines"
        " FROM tLotScope WHERE allDepots = 0 ORDER BY 1, 2, 3, 4"));
}

// Rows as text with codes and names folded (a group may show either
// spelling of a code).
QStringList folded(const RecordSet& rs) {
    QStringList rows;
    for (const QString& row : summaryRows(rs)) rows << row.toLower();
    return rows;
}

// Every ledger row as text (for "nothing changed").
QStringList ledgerRows(Database& db) {
    return summaryRows(db.query("SELECT * FROM tLotScope ORDER BY scopeId"));
}


// A file as an earlier version of the program left it: a new shop with the
// catalogue, which `age` then turns into that version's layout.
void writeOlderFile(const QString& path, int pageSize, const std::function<void(Database&)>& age) {
    Database old;
    old.create(path, TfrmData::kDefaultDatabaseKey, pageSize);
    DatabaseSetup::populate(old);
    RandomShop::addCatalogue(old);
    age(old);
}



// The ledger's work table and totals against the one-pass routine's.
void compareWithRoutine(Database& db, const StockFilter& filter, const QString& context) {
    FifoSummary fromLines(true, true), fromLedger(true, true);
    buildFifoStock(db, filter, &fromLines);
    const QStringList expected = workTable(db);
    LotLedger::fillStock(db, filter, &fromLedger);
    const QStringList actual = workTable(db);
    if (actual != expected)
        QFAIL(qPrintable(context + "\nroutine:\n" + expected.join('\n') + "\nledger:\n" + actual.join('\n')));
    QCOMPARE(summaryRows(fromLedger.rows(db)), summaryRows(fromLines.rows(db)));
    // the totals kept per scope give the same rows without reading lots,
    // on hand as the stock query asks: with the same variants short
    for (const auto& [colour, size] : {std::pair{true, true}, {false, false}, {true, false}}) {
        FifoSummary lines(colour, size, true), kept(colour, size, true);
        buildFifoStock(db, filter, &lines);
        LotLedger::stockSummary(db, filter, kept);
        QCOMPARE(summaryRows(kept.rows(db)), summaryRows(lines.rows(db)));
    }
}

// Every scope as kept, without its id (a rebuild numbers them afresh).
QStringList scopesAsKept(Database& db) {
    return summaryRows(db.query(
        "SELECT variantKey, depotKey, received, issued, lines, lotCount, stockQty, stockValue, firstGoods,"
        " lots FROM tLotScope ORDER BY variantKey, depotKey"));
}

// The ledger agrees with the one-pass routine, and a rebuild gives the same.
void checkLedger(Database& db, const QString& context) {
    compareWithRoutine(db, {}, context);
    const QStringList kept = scopesAsKept(db);
    LotLedger::rebuild(db);
    QCOMPARE(scopesAsKept(db), kept);
}

// A1001 酒红 L (purchase price 150, retail 399) beside the catalogue, and
// 甲 as a customer too.
void addReturnsCatalogue(Database& db) {
    RandomShop::addCatalogue(db);
    Fixtures::addColor(db, "09", "酒红");
    Fixtures::addSize(db, "L", "L", 1, 3);
    Fixtures::addGoods(db, "A1001", "衬衫", {"09"}, {"L"}, 150, 399);
    Fixtures::addPartner(db, "custom", "C1", "甲");
}

// What A1001 酒红 L has in stock and what it is worth, as the stock query
// sums it from the ledger.
std::pair<double, double> stockOfA1001(Database& db) {
    FifoSummary summary(false, false);
    LotLedger::stockSummary(db, {}, summary);
    const RecordSet rows = summary.rows(db);
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.value(r, "goodsCode").toString() == "A1001")
            return {rows.value(r, "goodsNumber").toDouble(), rows.value(r, "totalmoney").toDouble()};
    return {0, 0};
}

// Each stored line's cost, "bill|goods|number|cost" in line order.
QStringList lineCosts(Database& db) {
    return summaryRows(db.query(
        "SELECT billCode, goodsCode, number, costPrice FROM tBillDetail WHERE costPrice IS NOT NULL UNION ALL"
        " SELECT billCode, goodsCode, number, costPrice FROM tRetailDetail WHERE costPrice IS NOT NULL"
        " ORDER BY 1, 2"));
}

// The line tables as a file of an earlier version has them: no cost
// column, no triggers that log it.
void withoutLineCosts(Database& db) {
    for (const QString& sql : LedgerSql::dropTriggerStatements()) db.exec(sql);
    const QStringList views = db.query("SELECT name FROM sqlite_master WHERE type = 'view'").texts(0);
    for (const QString& view : views) db.exec("DROP VIEW " + view);
    for (const char* table : {"tBillDetail", "tRetailDetail"}) {
        QStringList columns, names;
        for (const QString& c : SchemaSql::table(table)->columns) {
            if (c.startsWith("costPrice")) continue;
            columns << c;
            names << c.section(' ', 0, 0);
        }
        db.exec(QString("CREATE TABLE old_%1 (%2)").arg(table, columns.join(", ")));
        db.exec(QString("INSERT INTO old_%1 SELECT %2 FROM %1").arg(table, names.join(", ")));
        db.exec(QString("DROP TABLE %1").arg(table));
        db.exec(QString("ALTER TABLE old_%1 RENAME TO %1").arg(table));
        for (const QString& index : SchemaSql::indexStatements())
            if (index.contains(QString(" ON %1(").arg(table))) db.exec(index);
    }
    QList<int> positions;
    const RecordSet sizes = db.query(SchemaSql::sizePositionsQuery());
    for (int r = 0; r < sizes.rowCount(); ++r) positions << sizes.value(r, 0).toInt();
    for (const QString& sql : SchemaSql::viewStatements(positions)) db.exec(sql);
}

}  // namespace

class TestLotLedger : public QObject {
    Q_OBJECT
private slots:
    void agreesWithTheOnePassRoutineThroughARandomShop_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {3u, 11u, 2026u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }
    void agreesWithTheOnePassRoutineThroughARandomShop() {
        QFETCH(quint32, seed);
        TestEnv env;
        Database& db = env.db();
        RandomShop::addCatalogue(db);
        DatabaseSetup::rebuildSizeViews(db);  // the view's size columns, as the size window makes them
        RandomShop shop(db, seed);
        QRandomGenerator pick(seed);
        int lots = 0, partlyUsed = 0, sharedNames = 0, overIssued = 0;
        for (int step = 0; step < 90; ++step) {
            const QString what = QString("step %1: ").arg(step) + shop.step();
            QCOMPARE(db.scalar("SELECT count(*) FROM tLotChange").toInt(), 0);
            QList<StockFilter> filters(4);
            filters[1].depot = shop.depots()[int(pick.bounded(shop.depots().size()))];
            filters[2].goodsCode = shop.goods()[int(pick.bounded(shop.goods().size()))].toLower();
            filters[3].kindName = "上装";
            if (step % 10 == 9) {  // the per-line conditions go to the routine
                filters << StockFilter{};
                filters.last().numberOp = ">";
                filters.last().number = 3;
            }
            for (const StockFilter& f : filters) compareWithRoutine(db, f, what);
            QCOMPARE(stockFromLedger(db), stockFromLines(db));
            if (step % 10 == 0) {  // the sizes-across rows pivoted in code are the view's
                QCOMPARE(folded(StockReport::sizeAcross(db, {})),
                         folded(db.query("SELECT * FROM vSizeDepotDetail ORDER BY depotName, goodsCode, colorCode")));
                QCOMPARE(folded(StockReport::sizeAcross(db, "上装")),
                         folded(db.query("SELECT * FROM vSizeDepotDetail WHERE typeName IN ('上装', '衬衫')"
                                         " ORDER BY depotName, goodsCode, colorCode")));
            }
            lots += db.scalar("SELECT SUM(lotCount) FROM tLotScope").toInt();
            overIssued += db.scalar("SELECT count(*) FROM tLotScope WHERE received < issued").toInt();
            sharedNames += db.scalar("SELECT count(*) FROM tLotScope WHERE colorCode LIKE '03%' AND lotCount > 0").toInt();
            buildFifoStock(db);
            partlyUsed += db.scalar("SELECT count(*) FROM tTempDepotCount WHERE number < depotnumber").toInt();
        }
        // the shop reached the cases that matter
        QVERIFY(lots > 100);
        QVERIFY(sharedNames > 0);
        QVERIFY(partlyUsed > 10);
        QVERIFY(overIssued > 10);
        // goods came back from customers, some within a sale
        QVERIFY(db.scalar("SELECT count(*) FROM tRetailDetail WHERE costPrice IS NOT NULL AND number < 0").toInt() > 0);
        QVERIFY(db.scalar("SELECT count(*) FROM tBillDetail WHERE costPrice IS NOT NULL").toInt() > 0);
        // and a rebuild of the whole ledger gives what the steps left
        const QStringList kept = scopesAsKept(db);
        LotLedger::rebuild(db);
        QCOMPARE(scopesAsKept(db), kept);
    }

    // Goods back from a customer enter stock at what the variant cost when
    // it last left stock on or before the day they come back (else at the
    // goods' purchase price), never at the price charged. Bought 5 at 100 on
    // the 1st and 5 at 160 on the 2nd; sold 3 on the 3rd (at 100 each) and 4
    // on the 4th (2 at 100, 2 at 160: 130 each), at 399; 2 come back.
    void goodsBackFromACustomerEnterAtCost_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("number");  // as the bill's line holds it
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("sold");        // the two sales were made
        QTest::addColumn<bool>("draftFirst");  // saved as a draft, posted later
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("value");  // what the stock query gives the stock
        const int retailReturn = BillKindId::RetailReturn, wholesaleReturn = BillKindId::WholesaleReturn,
                  sale = BillKindId::Retail;
        // 3 at 160 left, and the 2 back at their cost
        QTest::newRow("retail return") << retailReturn << 2.0 << "2026-01-06" << true << false << 130.0 << 740.0;
        QTest::newRow("wholesale return") << wholesaleReturn << 2.0 << "2026-01-06" << true << false << 130.0 << 740.0;
        QTest::newRow("negative retail line") << sale << -2.0 << "2026-01-06" << true << false << 130.0 << 740.0;
        QTest::newRow("retail return posted from a draft")
            << retailReturn << 2.0 << "2026-01-06" << true << true << 130.0 << 740.0;
        QTest::newRow("dated between the sales") << wholesaleReturn << 2.0 << "2026-01-03" << true << false << 100.0
                                                 << 680.0;
        QTest::newRow("dated the day of the last sale")
            << retailReturn << 2.0 << "2026-01-04" << true << false << 130.0 << 740.0;
        // never left stock: the purchase price, beside 500 + 800 bought
        QTest::newRow("retail return, never sold") << retailReturn << 2.0 << "2026-01-06" << false << false << 150.0
                                                   << 1600.0;
        QTest::newRow("negative retail line, never sold")
            << sale << -2.0 << "2026-01-06" << false << false << 150.0 << 1600.0;
        QTest::newRow("dated before the first sale")
            << wholesaleReturn << 2.0 << "2026-01-02" << true << false << 150.0 << 780.0;
    }
    void goodsBackFromACustomerEnterAtCost() {
        QFETCH(int, kind);
        QFETCH(double, number);
        QFETCH(QString, date);
        QFETCH(bool, sold);
        QFETCH(bool, draftFirst);
        QFETCH(double, cost);
        QFETCH(double, value);
        TestEnv env;
        Database& db = env.db();
        addReturnsCatalogue(db);
        Fixtures::addBill(db, {BillKindId::Purchase, "P1", "2026-01-01", "总仓", {}, "甲", false,
                               {{"A1001", "09", "L", 5, 100}}});
        Fixtures::addBill(db, {BillKindId::Purchase, "P2", "2026-01-02", "门店", {}, "甲", false,
                               {{"A1001", "09", "L", 5, 160}}});
        if (sold) {
            Fixtures::addBill(db, {BillKindId::Wholesale, "S1", "2026-01-03", "总仓", {}, "甲", false,
                                   {{"A1001", "09", "L", 3, 399}}});
            Fixtures::addBill(db, {BillKindId::Retail, "S2", "2026-01-04", "门店", {}, "甲", false,
                                   {{"A1001", "09", "L", 4, 399}}});
        }
        BillDraft bill;
        bill.head.code = "R1";
        bill.head.partner = "甲";
        bill.head.depot = "门店";
        bill.head.date = QDate::fromString(date, Qt::ISODate);
        bill.head.maker = "Admin";
        bill.lines = {BillLine{"A1001", "酒红", "L", number, 1, 399, Money(399).times(number), {}}};
        const BillKindDef& def = KindRegistry::kind(kind);
        if (number < 0) {
            // the bill service takes no negative quantity: as an older file has it
            BillStore(db, def.storage).save(bill.head, bill.lines, false, false, QDate(2026, 4, 1));
        } else {
            BillService service(db, env.data().session(), QDate(2026, 4, 1));
            const BillOutcome saved = service.save(def, bill, draftFirst, false);
            QVERIFY2(saved.stored(), qPrintable(saved.refusal ? saved.refusal->message : QString()));
            QVERIFY(db.query(QString("SELECT costPrice FROM %1 WHERE billCode = 'R1'").arg(def.storage.lineTable))
                        .value(0, 0)
                        .isNull() == draftFirst);
            if (draftFirst) QVERIFY(service.post(def, bill).stored());
        }
        QCOMPARE(db.scalar(QString("SELECT costPrice FROM %1 WHERE billCode = 'R1'").arg(def.storage.lineTable))
                     .toDouble(),
                 cost);
        const double left = sold ? 5 : 12;
        QCOMPARE(stockOfA1001(db), std::make_pair(left, value));
        LotLedger::fillStock(db, {});
        QVERIFY2(workTable(db).contains(QString("A1001|酒红|L|2|%1|%2").arg(left).arg(cost)),
                 qPrintable(workTable(db).join('\n')));
        QCOMPARE(LotLedger::stockOf(db, "A1001", "09", "L", "门店"), sold ? 3.0 : 7.0);
        checkLedger(db, "a return at cost");
        // the sale's other lines are not goods coming back
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail WHERE costPrice IS NOT NULL AND billCode <> 'R1'").toInt()
                     + db.scalar("SELECT count(*) FROM tRetailDetail WHERE costPrice IS NOT NULL AND billCode <> 'R1'")
                           .toInt(),
                 0);
    }

    // A file from before lines kept their cost: its returns are costed as
    // they would have been when written, and the ledger is built with them.
    void anOlderFileCostsItsReturns_data() {
        QTest::addColumn<QString>("version");
        QTest::newRow("version 7") << "7";
        QTest::newRow("version 8") << "8";
    }
    void anOlderFileCostsItsReturns() {
        QFETCH(QString, version);
        TestEnv env(false);
        writeOlderFile(env.databasePath(), Database::kPageSize, [&version](Database& old) {
            Fixtures::addColor(old, "09", "酒红");
            Fixtures::addSize(old, "L", "L", 1, 3);
            Fixtures::addGoods(old, "A1001", "衬衫", {"09"}, {"L"}, 150, 399);
            old.exec("UPDATE tGoods SET buyPrice = 6 WHERE goodsCode = 'G3'");
            auto bill = [&old](int kind, const QString& code, const QString& date, const QList<Fixtures::Line>& lines,
                               bool draft = false) {
                Fixtures::addBill(old, {kind, code, date, "总仓", {}, "甲", draft, lines});
            };
            bill(BillKindId::Purchase, "P1", "2026-01-01", {{"A1001", "09", "L", 5, 100}, {"G3", "01", "S", 4, 7}});
            bill(BillKindId::Purchase, "P2", "2026-01-02", {{"A1001", "09", "L", 5, 160}});
            bill(BillKindId::Wholesale, "S1", "2026-01-03", {{"A1001", "09", "L", 3, 399}});
            bill(BillKindId::Retail, "S2", "2026-01-04", {{"A1001", "09", "L", 4, 399}});
            bill(BillKindId::RetailReturn, "R1", "2026-01-06", {{"A1001", "09", "L", 2, 399}});
            bill(BillKindId::WholesaleReturn, "R2", "2026-01-03", {{"A1001", "09", "L", 1, 399}});
            bill(BillKindId::Retail, "R3", "2026-01-08", {{"A1001", "09", "L", -1, 399}, {"G2", "01", "S", 1, 9}});
            bill(BillKindId::RetailReturn, "R4", "2026-01-08", {{"G3", "01", "S", 1, 9}});
            bill(BillKindId::RetailReturn, "R5", "2026-01-09", {{"A1001", "09", "L", 1, 399}}, true);  // a draft
            withoutLineCosts(old);
            old.exec("UPDATE tSoftMessage SET DBVersion = ?", {version});
        });
        TfrmData data(env.options());
        QVERIFY2(data.open(), qPrintable(data.lastError()));
        Database& db = data.conn();
        QCOMPARE(db.scalar("SELECT DBVersion FROM tSoftMessage").toInt(), NewDatabaseRows::kSchemaVersion);
        // the return dated the day of the first sale, at that sale's cost; G3
        // never left stock: its purchase price; the sale's other line (G2)
        // and the draft carry none
        QCOMPARE(lineCosts(db), QStringList({"R1|A1001|2|130", "R2|A1001|1|100", "R3|A1001|-1|130", "R4|G3|1|6"}));
        // 3 at 160, 1 at 100, 2 + 1 at 130
        QCOMPARE(stockOfA1001(db), std::make_pair(7.0, 970.0));
        checkLedger(db, "after the upgrade");
        // from now on the triggers log the cost: the draft posted comes in at 130
        data.session().rights[1] = true;  // retail bills
        BillService service(db, data.session(), QDate(2026, 4, 1));
        BillDraft draft;
        draft.head.code = "R5";
        QVERIFY(service.post(KindRegistry::kind(BillKindId::RetailReturn), draft).stored());
        QCOMPARE(stockOfA1001(db), std::make_pair(8.0, 1100.0));
        checkLedger(db, "a draft posted after the upgrade");
    }

    // A receipt dated before stock already sold, and an issue given back:
    // the variant is read again from its lines (its scopes are written
    // anew); its neighbours are not touched.
    void backDatedBillsRecomputeOnlyTheirVariants() {
        TestEnv env;
        Database& db = env.db();
        RandomShop::addCatalogue(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-02-01", "总仓",
                                  {{"G1", "01", "S", 10, 5}, {"G2", "01", "S", 10, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-02-02", "总仓", {{"G1", "01", "S", 10, 6}});
        Fixtures::addNumberedBill(db, BillKindId::Wholesale, "2026-02-10", "总仓", {{"G1", "01", "S", 12, 9}});
        auto scopeOf = [&](const char* goods) {
            return db.scalar("SELECT scopeId FROM tLotScope WHERE goodsCode = ? AND allDepots = 1", {QString(goods)})
                .toLongLong();
        };
        const qint64 g1 = scopeOf("G1"), g2 = scopeOf("G2");
        // 4 at 3 dated before all: it is used first, the first lot of 10 comes back in part
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-15", "总仓", {{"G1", "01", "S", 4, 3}});
        LotLedger::fillStock(db, {});
        QCOMPARE(workTable(db), QStringList({"G1|红|S|2|2|5", "G1|红|S|10|12|6", "G2|红|S|10|10|5"}));
        QVERIFY(scopeOf("G1") != g1);
        QCOMPARE(scopeOf("G2"), g2);
        // the sale taken away: every receipt is whole again
        db.exec("DELETE FROM tBill WHERE makerDate = '2026-02-10'");
        LotLedger::fillStock(db, {});
        QCOMPARE(workTable(db), QStringList({"G1|红|S|4|4|3", "G1|红|S|10|14|5", "G1|红|S|10|24|6", "G2|红|S|10|10|5"}));
        QCOMPARE(scopeOf("G2"), g2);
        compareWithRoutine(db, {}, "back-dated");
    }

    void aFailingLedgerWriteLeavesBillAndLedgerUnchanged_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("operation");
        QTest::newRow("lots and totals, save") << "UPDATE ON tLotScope" << "save";
        QTest::newRow("new variant, save") << "INSERT ON tLotScope" << "save a new variant";
        QTest::newRow("lots and totals, post") << "UPDATE ON tLotScope" << "post";
        QTest::newRow("scope gone, delete") << "DELETE ON tLotScope" << "remove";
    }
    void aFailingLedgerWriteLeavesBillAndLedgerUnchanged() {
        QFETCH(QString, failing);
        QFETCH(QString, operation);
        TestEnv env;
        Database& db = env.db();
        // The failure comes from a temporary trigger, which only the file's engine has.
        if (db.onServer()) QSKIP("a temporary trigger injects the failure: the file engine's alone");
        RandomShop::addCatalogue(db);
        BillStore purchases(db, BillStorages::goodsBill(BillKindId::Purchase));
        BillHead head;
        head.code = "P1";
        head.partner = "甲";
        head.depot = "总仓";
        head.date = QDate(2026, 1, 5);
        purchases.save(head, {BillLine{"G1", "红", "S", 10, 1, 5, 50}}, false, false);
        head.code = "P2";
        purchases.save(head, {BillLine{"G1", "红", "S", 6, 1, 7, 42}}, true, false);  // a draft
        const QStringList before = ledgerRows(db);
        const int lines = db.scalar("SELECT count(*) FROM tBillDetail").toInt();

        db.exec("CREATE TEMP TRIGGER injected BEFORE " + failing + " BEGIN SELECT RAISE(ABORT, 'injected'); END");
        head.code = "P3";
        head.date = QDate(2026, 1, 1);
        if (operation == "save")
            QVERIFY_THROWS_EXCEPTION(DbError, purchases.save(head, {BillLine{"G1", "红", "S", 3, 1, 4, 12}}, false, false));
        else if (operation == "save a new variant")
            QVERIFY_THROWS_EXCEPTION(DbError, purchases.save(head, {BillLine{"G2", "蓝", "M", 3, 1, 4, 12}}, false, false));
        else if (operation == "post")
            QVERIFY_THROWS_EXCEPTION(DbError, purchases.post("P2"));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, purchases.remove("P1"));
        QCOMPARE(ledgerRows(db), before);
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail").toInt(), lines);
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill").toInt(), 2);
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail WHERE sign <> 0").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM tLotChange").toInt(), 0);

        db.exec("DROP TRIGGER injected");
        purchases.post("P2");
        compareWithRoutine(db, {}, "after the failure");
        QCOMPARE(LotLedger::stockOf(db, "G1", "01", "S", "总仓"), 16.0);
    }

    // Data initialisation clears the bills without following each line; the
    // ledger is built again after them, and follows every bill from then on.
    void dataInitialisationLeavesAnEmptyLedger() {
        TestEnv env;
        Database& db = env.db();
        RandomShop::addCatalogue(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "S", 10, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Retail, "2026-01-02", "门店", {{"G2", "02", "M", 1, 9}});
        QVERIFY(db.scalar("SELECT count(*) FROM tLotScope").toInt() > 0);
        MaintenanceStore(db).initialise({QStringLiteral("清除进销存单据")});
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail").toInt(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM tLotScope").toInt(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM tLotChange").toInt(), 0);
        const QString triggers =
            db.onServer() ? "SELECT count(*) FROM information_schema.triggers WHERE lower(trigger_name) LIKE 'trlot%'"
                          : "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'trLot%'";
        QCOMPARE(db.scalar(triggers).toInt(), 12);  // the log follows bills again
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-02-01", "总仓", {{"G1", "01", "S", 3, 5}});
        QCOMPARE(LotLedger::stockOf(db, "G1", "01", "S", "总仓"), 3.0);
        compareWithRoutine(db, {}, "after data initialisation");
    }

    // A file of the previous version, with small pages and no ledger.
    void anOlderFileIsConvertedAndGainsItsLedger() {
        TestEnv env(false);
        const QString path = env.databasePath();
        writeOlderFile(path, Database::kOldPageSize, [](Database& old) {
            Fixtures::addNumberedBill(old, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "S", 10, 5}});
            Fixtures::addNumberedBill(old, BillKindId::Purchase, "2026-01-02", "总仓", {{"G1", "01", "S", 10, 6}});
            Fixtures::addNumberedBill(old, BillKindId::Retail, "2026-01-03", "总仓", {{"G1", "01", "S", 15, 9}});
            for (const QString& sql : LedgerSql::dropStatements()) old.exec(sql);
            old.exec("UPDATE tSoftMessage SET DBVersion = '4'");
            QCOMPARE(old.pageSize(), Database::kOldPageSize);
        });
        TfrmData data(env.options());
        QVERIFY2(data.open(), qPrintable(data.lastError()));
        Database& db = data.conn();
        QCOMPARE(db.pageSize(), Database::kPageSize);
        QCOMPARE(db.scalar("SELECT DBVersion FROM tSoftMessage").toInt(), NewDatabaseRows::kSchemaVersion);
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail").toInt(), 2);
        LotLedger::fillStock(db, {});
        QCOMPARE(workTable(db), QStringList({"G1|红|S|5|5|6"}));
        QVERIFY(!QFile::exists(path + ".old"));
        QVERIFY(!QFile::exists(path + ".converting"));
        // from now on the ledger follows every bill
        Fixtures::addNumberedBill(db, BillKindId::Retail, "2026-01-04", "总仓", {{"G1", "01", "S", 1, 9}});
        QCOMPARE(LotLedger::stockOf(db, "G1", "01", "S", "总仓"), 4.0);
    }

    // The previous ledger: constrained columns, scopes in the order they
    // came, and a change another program logged but never applied.
    void aVersionFiveLedgerIsBuiltAnew() {
        TestEnv env(false);
        const QString path = env.databasePath();
        writeOlderFile(path, Database::kPageSize, [](Database& old) {
            Fixtures::addNumberedBill(old, BillKindId::Purchase, "2026-01-01", "总仓", {{"G2", "02", "M", 4, 7}});
            Fixtures::addNumberedBill(old, BillKindId::Purchase, "2026-01-02", "总仓", {{"G1", "01", "S", 10, 5}});
            old.exec("DROP TABLE tLotChange");
            old.exec("CREATE TABLE tLotChange (id INTEGER PRIMARY KEY, dir INTEGER NOT NULL, source INTEGER,"
                     " lineId INTEGER, goodsCode TEXT, colorCode TEXT, sizeCode TEXT, number REAL, price REAL,"
                     " sign INTEGER, makerDate TEXT, depotName TEXT, transfer INTEGER, toDepot TEXT, billType TEXT,"
                     " custName TEXT, money REAL, linePrice REAL, costPrice REAL)");
            old.exec("UPDATE tBillDetail SET number = 6 WHERE goodsCode = 'G1'");  // logged, not applied
            old.exec("UPDATE tSoftMessage SET DBVersion = '5'");
        });
        TfrmData data(env.options());
        QVERIFY2(data.open(), qPrintable(data.lastError()));
        Database& db = data.conn();
        QCOMPARE(db.scalar("SELECT DBVersion FROM tSoftMessage").toInt(), NewDatabaseRows::kSchemaVersion);
        for (const char* table : {"tLotScope", "tLotChange"}) {
            const RecordSet columns = db.query(QString("PRAGMA table_info(%1)").arg(table));
            for (int r = 0; r < columns.rowCount(); ++r) QCOMPARE(columns.value(r, "notnull").toInt(), 0);
        }
        const RecordSet keys = db.query("SELECT variantKey, depotKey FROM tLotScope ORDER BY scopeId");
        QCOMPARE(keys.rowCount(), 4);
        for (int r = 1; r < keys.rowCount(); ++r)
            QVERIFY(keys.value(r - 1, 0).toByteArray() + '\x1f' + keys.value(r - 1, 1).toByteArray() <
                    keys.value(r, 0).toByteArray() + '\x1f' + keys.value(r, 1).toByteArray());
        QCOMPARE(LotLedger::stockOf(db, "G1", "01", "S", "总仓"), 6.0);
        compareWithRoutine(db, {}, "after the upgrade");
    }

    // Version 6 kept a size index over every line and one over the ledger
    // for the sizes-across view: both give way to smaller ones; the ledger
    // keeps what it holds (built again by the step to version 9, its scopes
    // numbered afresh), a leftover lot table of the first ledger goes.
    void aVersionSixFileSwapsItsSizeIndexes() {
        TestEnv env(false);
        const QString path = env.databasePath();
        QStringList before;
        writeOlderFile(path, Database::kPageSize, [&before](Database& old) {
            Fixtures::addNumberedBill(old, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "S", 4, 7}});
            LotLedger::applyPending(old);
            old.exec("DROP INDEX ixBillDetailSizeUncounted");
            old.exec("DROP INDEX ixLotScopeSize");
            old.exec("CREATE INDEX ixBillDetailSize ON tBillDetail(sizeCode)");
            old.exec("CREATE INDEX ixLotScopeAcross ON tLotScope(allDepots, depotName, goodsCode, colorCode)");
            // the first ledger's lot table, left behind by the step to version 6
            old.exec("CREATE TABLE tLot (lotId INTEGER PRIMARY KEY, scopeId INTEGER NOT NULL, goodsCode TEXT)");
            old.exec("CREATE INDEX ixLotScope ON tLot(scopeId)");
            old.exec("UPDATE tSoftMessage SET DBVersion = '6'");
            before = scopesAsKept(old);
        });
        TfrmData data(env.options());
        QVERIFY2(data.open(), qPrintable(data.lastError()));
        Database& db = data.conn();
        QCOMPARE(db.scalar("SELECT DBVersion FROM tSoftMessage").toInt(), NewDatabaseRows::kSchemaVersion);
        const RecordSet indexes = db.query(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND name IN ('ixBillDetailSize', 'ixLotScopeAcross',"
            " 'ixBillDetailSizeUncounted', 'ixLotScopeSize') ORDER BY name");
        QCOMPARE(indexes.texts(), QStringList({"ixBillDetailSizeUncounted", "ixLotScopeSize"}));
        QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE tbl_name = 'tLot'").toInt(), 0);
        QCOMPARE(scopesAsKept(db), before);
    }

    // The lots column keeps every lot as it was, however it is spelled,
    // dated or priced; a cut-off column is reported, not misread.
    void lotsAreKeptExactly() {
        using ledger::Lot;
        const QByteArray goods("A1001"), colour("01"), size("M");
        const std::vector<Lot> lots = {
            {goods, colour, size, "2026-03-09", 7, 1, 2, 15},
            {"a1001", colour, size, "2026-03-09", 8, 2, 1, 15.5},        // another spelling, retail
            {goods, "", size, QByteArray(), 9, 1, 0.25, -3},               // an empty code, no date
            {goods, colour, size, "2026-3-9", 10, 1, -4, 1e20},           // a date as typed, a huge price
            {goods, colour, size, "2026-03-09 08:30", 1LL << 40, 3, 1e15, 0.1},  // another line table
            {goods, colour, size, "", 12, 1, -0.0, 99999999.99},
        };
        const ledger::LotCoder::Codes scope{goods, colour, size};
        const QByteArray bytes = ledger::LotCoder::encode(lots, scope);
        const std::vector<Lot> back = ledger::LotCoder::decode(bytes, scope);
        QCOMPARE(back.size(), lots.size());
        for (size_t i = 0; i < lots.size(); ++i) {
            const Lot &a = lots[i], &b = back[i];
            QCOMPARE(b.goods, a.goods);
            QCOMPARE(b.colour, a.colour);
            QVERIFY(!b.colour.isNull());
            QCOMPARE(b.size, a.size);
            QCOMPARE(b.date, a.date);
            QCOMPARE(b.date.isNull(), a.date.isNull());
            QCOMPARE(b.lineId, a.lineId);
            QCOMPARE(b.source, a.source);
            QCOMPARE(b.number, a.number);
            QCOMPARE(std::signbit(b.number), std::signbit(a.number));
            QCOMPARE(b.price, a.price);
        }
        QVERIFY(ledger::LotCoder::encode({lots[0]}, scope).size() <= 12);  // the usual lot: a few bytes
        QVERIFY_THROWS_EXCEPTION(DbError, ledger::LotCoder::decode(bytes.left(bytes.size() - 1), scope));
    }

    // A rebuild that fails while reading lines leaves the feed unfinished:
    // its building thread stops instead of waiting for more.
    void anUnfinishedFeedStopsItsThread() {
        ledger::ScopeBuilder builder;
        const ledger::ScopeBuilder::Head head = builder.head("2026-01-01", "总仓", false, {});
        {
            ledger::LineFeed feed(builder);
            for (int i = 0; i < 100000; ++i) feed.add("G1", "01", "S", head, i, 1, 1, 5, 1);
        }
        QVERIFY(true);  // reached: nothing hangs
    }

    // The converted file cannot be written: the old file stays as it was and opens.
    void aFailedConversionKeepsTheOldFile() {
        TestEnv env(false);
        const QString path = env.databasePath();
        {
            Database old;
            old.create(path, TfrmData::kDefaultDatabaseKey, Database::kOldPageSize);
            DatabaseSetup::populate(old);
        }
        QDir().mkpath(path + ".converting/blocked");  // a folder where the new file would go
        TfrmData data(env.options());
        QVERIFY(!data.open());
        QVERIFY(!data.lastError().isEmpty());
        Database again;
        again.open(path, TfrmData::kDefaultDatabaseKey);
        QCOMPARE(again.pageSize(), Database::kOldPageSize);
        QCOMPARE(again.scalar("PRAGMA integrity_check").toString(), QString("ok"));
    }
};

TARLO_TEST_MAIN(TestLotLedger)
#include "tst_lotledger.moc"
