/*
 * Checks the database views that the bill windows and statistics read, using a fresh TestEnv
 * database per test that setupShop fills and Fixtures::addBill writes bills into. Drafts and bill
 * kinds that move no stock must leave every stock view empty. Posted purchases, transfers, retail
 * sales, returns and adjustments must give the expected quantities, and the pivoted size view and
 * detail views must expose their full column lists. The stock and rows helpers apply the lot
 * ledger's pending log before reading, while counted sums a view's lines directly, so each check
 * compares two independent readings of the same bills.
 */
#include "app/DatabaseSetup.h"
#include "app/Transaction.h"
#include "app/LotLedger.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

using Fixtures::Bill;

namespace {

const QString kDepotA = QStringLiteral("一号仓");
const QString kDepotB = QStringLiteral("二号仓");

// Two colours, sizes S M L in row 1 and XS under S, two depots, one goods item.
void setupShop(Database& db) {
    // The writes run in one Transaction, and rebuildSizeViews comes after every addSize because
    // the numbered columns of vSizeDepotDetail are built from the sizes present at rebuild time.
    Transaction tx(db);
    Fixtures::addColor(db, "01", "红", 1);
    Fixtures::addColor(db, "02", "蓝", 2);
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    Fixtures::addSize(db, "L", "L", 1, 3);
    // The last two arguments place a size by row and column: XS sits in row 2 under S's column 1,
    // so both fall into pivot column "1".
    Fixtures::addSize(db, "XS", "XS", 2, 1);
    Fixtures::addDepot(db, "A", kDepotA);
    Fixtures::addDepot(db, "B", kDepotB);
    // A1 carries sizes S, M and XS but not L, so column 3 (L's position) exists in the size view
    // yet holds nothing for this goods item.
    Fixtures::addGoods(db, "A1", "衬衫", {"01", "02"}, {"S", "M", "XS"}, 5, 20);
    DatabaseSetup::rebuildSizeViews(db);
    tx.commit();
}

Bill purchase(const QString& code, QList<Fixtures::Line> lines, bool draft = false) {
    // Every purchase goes into the first depot with no target depot and the same supplier; draft
    // defaults to false, so the bill is posted at once.
    return {BillKindId::Purchase, code, "2026-12-01", kDepotA, {}, "供货商甲", draft, std::move(lines)};
}

// Stock of one variant in one depot as the bill windows read it; 0 without a row.
// The lines below are written by hand, as another program would: the
// ledger's log is applied first, as every stock answer of the program does.
double stock(Database& db, const QString& colorName, const QString& sizeName, const QString& depot) {
    LotLedger::applyPending(db);
    return db
        .scalar(
            "SELECT number FROM vDepotDetail WHERE goodsCode = 'A1' AND colorName = ? AND sizeName = ? "
            "AND depotName = ?",
            {colorName, sizeName, depot})
        .toDouble();
}

// Stock per depot as the statistics sum it from a counted-lines view.
double counted(Database& db, const QString& view, const QString& depot) {
    // Multiplying by sign makes issues (sign -1) subtract and unposted lines (sign 0) add nothing;
    // COALESCE turns a depot with no lines into 0. Unlike stock and rows, this does not apply the
    // ledger's pending log.
    return db.scalar("SELECT COALESCE(SUM(number * sign), 0) FROM " + view + " WHERE depotName = ?", {depot})
        .toDouble();
}

int rows(Database& db, const QString& sql, const QVariantList& params = {}) {
    // Applying the pending log first means a view's row count includes bills written since the
    // last apply.
    LotLedger::applyPending(db);
    return db.query(sql, params).rowCount();
}

}  // namespace

class TestViews : public QObject {
    Q_OBJECT
private slots:
    void draftCountsNothingUntilPosted() {
        TestEnv env;
        Database& db = env.db();
        setupShop(db);
        const QString code = "JH-2026-12-01-0001";
        // The two draft lines are 10 red S at 5 and 4 blue M at 6.
        Fixtures::addBill(db, purchase(code, {{"A1", "01", "S", 10, 5}, {"A1", "02", "M", 4, 6}}, true));

        // While the bill is a draft, every stock and statistics view is empty, yet vBillDetail
        // still lists both lines, each with sign 0.
        QCOMPARE(rows(db, "SELECT * FROM vDepotDetail"), 0);
        QCOMPARE(rows(db, "SELECT * FROM sCount"), 0);
        QCOMPARE(rows(db, "SELECT * FROM v_BillDetailxjxc"), 0);
        QCOMPARE(rows(db, "SELECT * FROM vSizeDepotDetail"), 0);
        QCOMPARE(rows(db, "SELECT * FROM vBillDetail WHERE billCode = ? AND sign = 0", {code}), 2);

        // posting a draft: the head loses its draft mark, the lines take the kind's sign
        db.exec("UPDATE tBill SET isDraft = 0 WHERE billCode = ?", {code});
        // Both updates are needed: with only the head flag cleared, the lines would keep sign 0
        // and still add nothing to the counted views.
        db.exec("UPDATE tBillDetail SET sign = 1 WHERE billCode = ?", {code});

        QCOMPARE(stock(db, "红", "S", kDepotA), 10.0);
        QCOMPARE(stock(db, "蓝", "M", kDepotA), 4.0);
        QCOMPARE(stock(db, "红", "M", kDepotA), 0.0);  // no row: stock 0
        QCOMPARE(rows(db, "SELECT * FROM sCount WHERE sign = 1"), 2);
        // The two posted lines give 10 + 4 = 14 in the first depot.
        QCOMPARE(counted(db, "v_BillDetailxjxc", kDepotA), 14.0);
        const RecordSet line =
            db.query("SELECT * FROM vBillDetail WHERE billCode = ? AND colorCode = '01'", {code});
        QCOMPARE(line.value(0, "goodsName").toString(), QString("衬衫"));
        QCOMPARE(line.value(0, "colorName").toString(), QString("红"));
        QCOMPARE(line.value(0, "colPosition").toInt(), 1);
        QCOMPARE(line.value(0, "custName").toString(), QString("供货商甲"));
        // money is number times price: 10 × 5 = 50.
        QCOMPARE(line.value(0, "money").toDouble(), 50.0);
    }

    void transferMovesStockBetweenDepots() {
        TestEnv env;
        Database& db = env.db();
        setupShop(db);
        Fixtures::addBill(db, purchase("JH-2026-12-01-0001", {{"A1", "01", "S", 10, 5}}));
        // The transfer takes 5 of the 10 red S out of the first depot and puts them into the
        // second.
        Fixtures::addBill(db, {BillKindId::Transfer,
                               "DC-2026-12-02-0001",
                               "2026-12-02",
                               kDepotA,
                               kDepotB,
                               {},
                               false,
                               {{"A1", "01", "S", 5, 5}}});

        // The first depot keeps 10 − 5 = 5, and the second receives the other 5.
        QCOMPARE(stock(db, "红", "S", kDepotA), 5.0);
        QCOMPARE(stock(db, "红", "S", kDepotB), 5.0);
        // the point lookup agrees with the view
        QCOMPARE(LotLedger::stockOf(db, "A1", "01", "S", kDepotA), 5.0);
        QCOMPARE(LotLedger::stockOf(db, "A1", "01", "S", kDepotB), 5.0);
        // Blue S never reached the second depot, so the point lookup gives 0 rather than failing.
        QCOMPARE(LotLedger::stockOf(db, "A1", "02", "S", kDepotB), 0.0);
        for (const char* view : {"sCount", "v_BillDetailxjxc"}) {
            QCOMPARE(counted(db, view, kDepotA), 5.0);
            QCOMPARE(counted(db, view, kDepotB), 5.0);
        }
        // the entering side is a receipt (sign 1) and the leaving side an issue (sign -1)
        QCOMPARE(rows(db, "SELECT * FROM sCount WHERE sign = 1 AND depotName = ?", {kDepotB}), 1);
        QCOMPARE(rows(db, "SELECT * FROM v_BillDetailxjxc WHERE sign = -1 AND depotName = ?", {kDepotA}), 1);
        // Column "1" is quoted because its name is a number; it holds size S, whose column
        // position is 1.
        QCOMPARE(db.scalar("SELECT \"1\" FROM vSizeDepotDetail WHERE depotName = ?", {kDepotB}).toDouble(),
                 5.0);
    }

    // Each row pairs a bill kind with a draft flag: three posted kinds that never count, and four
    // kinds that count when posted but are drafts here.
    void ordersStocktakingAndDraftsNeverCount_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("draft");
        QTest::newRow("purchase order") << int(BillKindId::PurchaseOrder) << false;
        QTest::newRow("wholesale order") << int(BillKindId::WholesaleOrder) << false;
        QTest::newRow("stocktaking") << int(BillKindId::Stocktaking) << false;
        QTest::newRow("stocktaking draft") << int(BillKindId::Stocktaking) << true;
        QTest::newRow("wholesale draft") << int(BillKindId::Wholesale) << true;
        QTest::newRow("retail draft") << int(BillKindId::Retail) << true;
        QTest::newRow("transfer draft") << int(BillKindId::Transfer) << true;
    }
    void ordersStocktakingAndDraftsNeverCount() {
        QFETCH(int, kind);
        QFETCH(bool, draft);
        TestEnv env;
        Database& db = env.db();
        setupShop(db);
        // Each bill names both depots and a customer, so whatever fields a kind reads are filled.
        Fixtures::addBill(db, {kind,
                               "XX-2026-12-01-0001",
                               "2026-12-01",
                               kDepotA,
                               kDepotB,
                               "客户乙",
                               draft,
                               {{"A1", "01", "S", 7, 5}}});
        // QVERIFY2 reports the name of the first view that still has rows.
        for (const char* view : {"vDepotDetail", "vSizeDepotDetail", "sCount", "v_BillDetailxjxc"})
            QVERIFY2(rows(db, QString("SELECT * FROM %1").arg(view)) == 0, view);
    }

    void retailLinesAreCounted() {
        TestEnv env;
        Database& db = env.db();
        setupShop(db);
        Fixtures::addBill(db, purchase("JH-2026-12-01-0001", {{"A1", "01", "S", 10, 5}}));
        // The sale takes 3 at 20 with a 0.9 discount.
        Fixtures::addBill(db, {BillKindId::Retail,
                               "LS-2026-12-03-0001",
                               "2026-12-03",
                               kDepotA,
                               {},
                               {},
                               false,
                               {{"A1", "01", "S", 3, 20, 0.9}}});
        Fixtures::addBill(db, {BillKindId::RetailReturn,
                               "LT-2026-12-04-0001",
                               "2026-12-04",
                               kDepotA,
                               {},
                               {},
                               false,
                               {{"A1", "01", "S", 1, 20}}});

        // Stock is 10 bought − 3 sold + 1 returned = 8.
        QCOMPARE(stock(db, "红", "S", kDepotA), 8.0);
        QCOMPARE(counted(db, "sCount", kDepotA), 8.0);
        QCOMPARE(counted(db, "v_BillDetailxjxc", kDepotA), 8.0);
        // The sale and its return share this billType prefix, giving one line each.
        QCOMPARE(rows(db, "SELECT * FROM vBillDetail WHERE billType LIKE '零售%'"), 2);
        const RecordSet retail =
            db.query("SELECT * FROM vRetailDetail WHERE billCode = 'LS-2026-12-03-0001'");
        QCOMPARE(retail.value(0, "billType").toString(), QString("零售单"));
        // mlqje is 3 × 20 × 0.9 = 54.
        QCOMPARE(retail.value(0, "mlqje").toDouble(), 54.0);
        QCOMPARE(retail.value(0, "sizeName").toString(), QString("S"));
    }

    void adjustmentWithNegativeDifferenceLowersStock() {
        TestEnv env;
        Database& db = env.db();
        setupShop(db);
        Fixtures::addBill(db, purchase("JH-2026-12-01-0001", {{"A1", "01", "S", 10, 5}}));
        // The adjustment keeps a positive kind sign and lowers stock through its −2 quantity: 10 −
        // 2 = 8.
        Fixtures::addBill(db, {BillKindId::Adjustment,
                               "TZ-2026-12-05-0001",
                               "2026-12-05",
                               kDepotA,
                               {},
                               {},
                               false,
                               {{"A1", "01", "S", -2, 5}}});
        QCOMPARE(stock(db, "红", "S", kDepotA), 8.0);
    }

    void sizeColumnsFollowColumnPositions() {
        TestEnv env;
        Database& db = env.db();
        setupShop(db);
        Fixtures::addBill(
            db, purchase("JH-2026-12-01-0001",
                         {{"A1", "01", "S", 10, 5}, {"A1", "01", "XS", 2, 5}, {"A1", "01", "M", 4, 5}}));
        const RecordSet across = db.query("SELECT * FROM vSizeDepotDetail");
        QCOMPARE(across.rowCount(), 1);
        for (const char* column : {"depotName", "goodsCode", "goodsName", "colorName", "1", "2", "3"})
            QVERIFY2(across.hasColumn(column), column);
        // Column 1 is 10 (S) + 2 (XS) = 12.
        QCOMPARE(across.value(0, "1").toDouble(), 12.0);  // S and XS share column 1
        QCOMPARE(across.value(0, "2").toDouble(), 4.0);
        // L is defined at position 3 but never bought, so the column exists and reads 0.
        QCOMPARE(across.value(0, "3").toDouble(), 0.0);

        // The new size takes column 5 of row 1; only after rebuildSizeViews does the view show
        // column "5".
        Transaction tx(db);
        Fixtures::addSize(db, "XL", "XL", 1, 5);
        DatabaseSetup::rebuildSizeViews(db);
        tx.commit();
        QVERIFY(db.query("SELECT * FROM vSizeDepotDetail").hasColumn("5"));
    }

    void emptyLineListHasAllColumns() {
        TestEnv env;
        Database& db = env.db();
        setupShop(db);
        Fixtures::addBill(db, purchase("JH-2026-12-01-0001", {{"A1", "01", "S", 10, 5}}));
        for (const QString& view : {QString("vOtherDetail"), QString("vYingKuiDetail")}) {
            // billCode ISNULL matches no line, so this reads only the column list that an empty
            // result must still carry.
            const RecordSet empty = db.query("SELECT * FROM " + view + " WHERE billCode ISNULL");
            QCOMPARE(empty.rowCount(), 0);
            for (const char* column : {"billCode", "goodsCode", "goodsName", "colorName", "sizeName",
                                       "number", "number1", "number2", "price", "money"})
                QVERIFY2(empty.hasColumn(column), column);
        }
        // Only vOtherDetail is required to have discount in addition to the shared columns.
        QVERIFY(db.query("SELECT * FROM vOtherDetail WHERE billCode ISNULL").hasColumn("discount"));
    }

    void viewNamesInAnyCase() {
        TestEnv env;
        Database& db = env.db();
        setupShop(db);
        Fixtures::addBill(db, purchase("JH-2026-12-01-0001", {{"A1", "01", "S", 10, 5}}));
        // The same views resolve under lower-case and upper-case names; the single purchase line
        // gives one row each.
        QCOMPARE(rows(db, "select * from vbillDetail where billType='进货单'"), 1);
        QCOMPARE(rows(db, "select * from v_billdetailxjxc where sign<>0"), 1);
        QCOMPARE(rows(db, "select * from VDEPOTDETAIL"), 1);
    }

    void goodsColoursAndSizes() {
        TestEnv env;
        Database& db = env.db();
        setupShop(db);
        const RecordSet colors =
            db.query("SELECT colorName FROM vGoodsColor WHERE goodsCode = 'A1' ORDER BY position");
        QCOMPARE(colors.rowCount(), 2);
        // With ORDER BY position, row 1 is the colour added at position 2.
        QCOMPARE(colors.value(1, 0).toString(), QString("蓝"));
        // The lower-case goods code still matches A1's three sizes S, M and XS.
        QCOMPARE(rows(db, "SELECT sizeName FROM vGoodsSize WHERE goodsCode = 'a1'"), 3);
    }

    void accountMovementsCountWhenPosted() {
        TestEnv env;
        Database& db = env.db();
        // This test needs no setupShop: it writes only a bank and two cash movements.
        db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', '现金')");
        db.exec("INSERT INTO tCashMove (billcode, makeDate, isDraft) VALUES ('XT-1', '2026-12-01', 0)");
        // The second movement is a draft carrying −30.
        db.exec("INSERT INTO tCashMove (billcode, makeDate, isDraft) VALUES ('XT-2', '2026-12-02', 1)");
        db.exec(
            "INSERT INTO tCashMoveDetail (moveCode, moveObjectCode, moveObjectName, moveMoney) "
            "VALUES ('XT-1', '01', '现金', 100)");
        db.exec(
            "INSERT INTO tCashMoveDetail (moveCode, moveObjectCode, moveObjectName, moveMoney) "
            "VALUES ('XT-2', '01', '现金', -30)");
        // Filtering on isDraft = 0 leaves out the draft's −30, so the sum is 100.
        QCOMPARE(
            db.scalar(
                  "SELECT SUM(moveMoney) FROM vCashMoveDetail WHERE isDraft = 0 AND moveObjectCode = '01'")
                .toDouble(),
            100.0);
        const RecordSet book = db.query("SELECT * FROM vWasteBook");
        // The waste book lists only the posted movement, with its bank name and its head's
        // makeDate.
        QCOMPARE(book.rowCount(), 1);
        QCOMPARE(book.value(0, "bankName").toString(), QString("现金"));
        QCOMPARE(book.value(0, "makeDate").toString(), QString("2026-12-01"));
    }
};

TARLO_TEST_MAIN(TestViews)
#include "tst_views.moc"
