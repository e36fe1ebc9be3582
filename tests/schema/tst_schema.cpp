/*
 * Checks what a freshly created database holds and how older database files are brought up to
 * date, using Qt Test. Most tests build a TestEnv, query tables through Database::query and
 * scalar, and compare the results with the program's own tables: NewDatabaseRows::kSchemaVersion,
 * SchemaSql::tables(), LayoutRows::shipped() and billKinds(). The upgrade tests first turn a
 * current file into an older one by dropping tables, rebuilding them with fewer columns or
 * rewriting DBVersion. They then run DatabaseSetup::upgrade or TfrmData::open and check both the
 * data and the version that result. StepRecorder captures the progress callbacks so that the exact
 * order of announced steps can be compared. Layout text parsing and the bill kind lookup are
 * checked without a database.
 */
#include <QRegularExpression>
#include <QSet>

#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/PasswordHash.h"
#include "app/SetupProgress.h"
#include "app/Transaction.h"
#include "schema/BillKinds.h"
#include "engine/ShopOptionsStore.h"
#include "schema/LedgerSql.h"
#include "schema/LayoutRows.h"
#include "schema/NewDatabaseRows.h"
#include "schema/SchemaSql.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// Splices the table name straight into the SQL text, so callers pass plain literal table names;
// the count comes back as the first column of the single result row.
int count(Database& db, const QString& table) {
    return db.scalar("SELECT count(*) FROM " + table).toInt();
}

// What opening a file told: each step once, as "stage what"; the counts of
// a counted step; how often the engine said it was working.
struct StepRecorder : SetupProgress {
    // A line equal to the previous one is not added again, so a step reported many times with
    // rising counts appears once; a line that returns after a different one is appended a second
    // time.
    QStringList steps;
    // Holds the done value of every call whose all is positive, in call order.
    QList<int> counted;
    // total keeps the last positive all seen; ticks counts working() calls.
    int total = 0, ticks = 0;
    // For example, calls ("S","x",0,3), ("S","x",1,3) and ("S","x",2,3) leave steps as {"S x"},
    // counted as {0,1,2} and total as 3.
    void step(const QString& stage, const QString& what, int done, int all) override {
        const QString line = stage + " " + what;
        if (steps.isEmpty() || steps.last() != line) steps << line;
        if (all > 0) {
            counted << done;
            total = all;
        }
    }
    void working() override { ++ticks; }
};
}  // namespace

// What a new database holds.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    // Each settings table must hold exactly one row, and the version text must equal
    // kSchemaVersion written as a decimal number.
    void oneRowSettingsTables() {
        TestEnv env;
        Database& db = env.db();
        for (const char* table : {"tSoftMessage", "tCompany", "tPrint"}) QCOMPARE(count(db, table), 1);
        const RecordSet soft = db.query("SELECT * FROM tSoftMessage");
        QCOMPARE(soft.value(0, "DotPrice").toInt(), 2);
        QCOMPARE(soft.value(0, "DotNum").toInt(), 0);
        QCOMPARE(soft.value(0, "DotMon").toInt(), 2);
        QVERIFY(!soft.value(0, "SoftName").toString().isEmpty());
        QCOMPARE(soft.value(0, "DBVersion").toString(), QString::number(NewDatabaseRows::kSchemaVersion));
    }

    // A new shop asks about negative stock and settles at the checkout.
    void newShopOptions() {
        // The env is built with false, so this test creates and opens the file itself; the options
        // read back are the ones createDatabase wrote.
        TestEnv env(false);
        DatabaseSetup::createDatabase(env.databasePath(), TfrmData::kDefaultDatabaseKey);
        Database db;
        db.open(env.databasePath(), TfrmData::kDefaultDatabaseKey);
        const ShopOptions options = ShopOptionsStore(db).load();
        QVERIFY(options.asksNegativeStock);
        QVERIFY(options.checkoutSettles);
    }

    // There must be exactly one user, and its stored password must be an argon2id hash that
    // accepts the empty password and rejects any other. Its granted authority rows with values
    // from 1 to 16 must number sixteen.
    void adminHasEmptyPasswordAndEveryRight() {
        TestEnv env;
        Database& db = env.db();
        const RecordSet admin = db.query("SELECT * FROM tUser");
        QCOMPARE(admin.rowCount(), 1);
        QCOMPARE(admin.value(0, "Code").toString(), QString("Admin"));
        const QString stored = admin.value(0, "Password").toString();
        QVERIFY(stored.startsWith("$argon2id$"));
        QVERIFY(PasswordHash::verify(stored, ""));
        QVERIFY(!PasswordHash::verify(stored, "x"));
        QCOMPARE(db.scalar("SELECT count(*) FROM tUserAuthority WHERE UserCode = 'Admin' AND ifOK = 1 "
                           "AND Authority BETWEEN 1 AND 16")
                     .toInt(),
                 16);
    }

    // Ids must run 1..20 in order, and every billType must be two capital letters. The set size of
    // 20 proves that no prefix repeats; row index 3 is id 4, and so on.
    void billKindRows() {
        TestEnv env;
        const RecordSet kinds = env.db().query("SELECT id, caption, billType FROM tDictBill ORDER BY id");
        QCOMPARE(kinds.rowCount(), 20);
        QSet<QString> prefixes;
        // static, so the pattern is compiled once, not on every run of the test.
        static const QRegularExpression twoUpper("^[A-Z]{2}$");
        for (int i = 0; i < kinds.rowCount(); ++i) {
            QCOMPARE(kinds.value(i, "id").toInt(), i + 1);
            QVERIFY(!kinds.value(i, "caption").toString().isEmpty());
            const QString prefix = kinds.value(i, "billType").toString();
            QVERIFY2(twoUpper.match(prefix).hasMatch(), qPrintable(prefix));
            prefixes << prefix;
        }
        QCOMPARE(prefixes.size(), 20);
        QCOMPARE(kinds.value(3, "billType").toString(), QString("DC"));
        QCOMPARE(kinds.value(10, "billType").toString(), QString("JJ"));
        QCOMPARE(kinds.value(11, "billType").toString(), QString("XJ"));
        QCOMPARE(kinds.value(0, "caption").toString(), QString("进货单"));
    }

    // scalar yields null when sqlite_master has no matching row, so a null names a missing table
    // or view, and the QVERIFY2 message says which one.
    void everyTableAndViewExists() {
        TestEnv env;
        Database& db = env.db();
        for (const auto& table : SchemaSql::tables())
            QVERIFY2(!db.scalar("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", {table.name})
                          .isNull(),
                     qPrintable(table.name));
        for (const auto& view : SchemaSql::viewNames())
            QVERIFY2(!db.scalar("SELECT 1 FROM sqlite_master WHERE type='view' AND name=?", {view}).isNull(),
                     qPrintable(view));
    }

    // The user layout, ordered by showId, must start with Code carrying SumField 2, and its second
    // row must have showId 1.0.
    void shippedLayoutsAreStored() {
        TestEnv env;
        QCOMPARE(count(env.db(), "tFieldShow"), LayoutRows::shipped().size());
        const RecordSet user = env.db().query(
            "SELECT field, showId, SumField FROM tFieldShow "
            "WHERE TableName = 'user' ORDER BY showId");
        QCOMPARE(user.value(0, "field").toString(), QString("Code"));
        QCOMPARE(user.value(0, "SumField").toInt(), 2);
        QCOMPARE(user.value(1, "showId").toDouble(), 1.0);
    }

    // '#' lines are skipped and "[stock]" opens the section that the following rows belong to. Row
    // 0 "w=100 button" gives width 100 and showButton 1. Row 1 "qty sum" gives showId 1.0, dotSize
    // 2 and sumField 1. Row 2 keeps "尺码|S|XS" whole as its name, because only the first and last
    // separators split cells; id=38.1 sets showId and hidden clears show. Row 3 has no id, so it
    // follows on as 38.1 + 1 = 39.1.
    void layoutFileFormat() {
        const auto rows = LayoutRows::parse(
            "# comment\n[stock]\ngoodsCode | 货品代码 | w=100 button\n"
            "number | 数量 | qty sum\n"
            "1 | 尺码|S|XS | id=38.1 hidden\n"
            "money | 金额 | money cost\n");
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].width, 100);
        QCOMPARE(rows[0].showButton, 1);
        QCOMPARE(rows[1].showId, 1.0);
        QCOMPARE(rows[1].dotSize, 2);
        QCOMPARE(rows[1].sumField, 1);
        QCOMPARE(rows[2].name, QString("尺码|S|XS"));
        QCOMPARE(rows[2].showId, 38.1);
        QVERIFY(!rows[2].show);
        QCOMPARE(rows[3].showId, 39.1);
        QVERIFY(rows[3].showMoney);
    }

    // Each row is malformed text: a row before any [key] section, fewer than three cells, an
    // unknown option word, or a non-numeric option value.
    void layoutFileErrorsNameTheLine_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("column before key") << "a | b | w=1";
        QTest::newRow("too few cells") << "[k]\na | b";
        QTest::newRow("unknown option") << "[k]\na | b | wide";
        QTest::newRow("bad number") << "[k]\na | b | w=x";
    }
    // Each data row must make parse throw std::runtime_error.
    void layoutFileErrorsNameTheLine() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, LayoutRows::parse(text));
    }

    // Each initialisation step really empties its tables; settings,
    // operators, bill kinds and layouts stay.
    void clearStepsEmptyBusinessData() {
        // Fills business tables through the fixtures: a colour, a size, a depot, goods, a purchase
        // bill of 3 and a retail bill of 1.
        TestEnv env;
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addDepot(db, "01", "总仓");
        Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S"});
        Fixtures::addBill(db, {BillKindId::Purchase,
                               "JH-2026-12-01-0001",
                               "2026-12-01",
                               "总仓",
                               {},
                               "供货商甲",
                               false,
                               {{"A1", "01", "S", 3, 10}}});
        Fixtures::addBill(db, {BillKindId::Retail,
                               "LS-2026-12-01-0001",
                               "2026-12-01",
                               "总仓",
                               {},
                               {},
                               false,
                               {{"A1", "01", "S", 1, 20}}});
        db.exec("INSERT INTO tCashMove (billcode) VALUES ('XT-1')");
        // Adds one extra layout row with show 1 at showId 38.1; after clearing, it must still
        // exist but with show set to 0.
        db.exec(
            "INSERT INTO tFieldShow (TableName, field, name, show, showId) VALUES ('goodsDepotDetail', '1', "
            "'尺码|S', 1, 38.1)");

        // Only steps with F_Flag = 1 are run, in id order, and at least three must exist.
        const RecordSet steps = db.query("SELECT Action, SQL FROM tClearData WHERE F_Flag = 1 ORDER BY id");
        QVERIFY(steps.rowCount() >= 3);
        // Every statement of every step runs inside one transaction, which is committed only after
        // the loop finishes.
        Transaction tx(db);
        for (int i = 0; i < steps.rowCount(); ++i) {
            const QString sql = steps.value(i, "SQL").toString();
            // Each step's SQL must end in ';', so that the split below leaves an empty last piece
            // to drop.
            QVERIFY2(sql.endsWith(';'), qPrintable(steps.value(i, "Action").toString()));
            // Splitting "DELETE FROM a;DELETE FROM b;" gives "DELETE FROM a", "DELETE FROM b" and
            // "", and the empty last piece is removed before running.
            QStringList pieces = sql.split(';');
            pieces.removeLast();  // text after the last ";" is not run
            for (const QString& piece : pieces) db.exec(piece);
        }
        tx.commit();

        // Business data, including goods, depots, colours and sizes, must be fully emptied.
        for (const char* table : {"tBill", "tBillDetail", "tRetail", "tRetailDetail", "tCashMove", "tGoods",
                                  "tGoodsColor", "tDepot", "Dict_color", "Dict_size"})
            QVERIFY2(count(db, table) == 0, table);
        // Settings, users, rights, bill kinds and the clear steps themselves must keep their rows.
        for (const char* table :
             {"tSoftMessage", "tCompany", "tPrint", "tUser", "tUserAuthority", "tDictBill", "tClearData"})
            QVERIFY2(count(db, table) > 0, table);
        // The extra row survives the clear, so the layout count is the shipped count plus one.
        QCOMPARE(count(db, "tFieldShow"), LayoutRows::shipped().size() + 1);
        QCOMPARE(db.scalar("SELECT show FROM tFieldShow WHERE showId = 38.1").toInt(), 0);
    }

    // Imitates an older file inside a current database: tDepot without an id column, a one-column
    // vSizeDepotDetail, and a five-column tSoftMessage carrying version '1'.
    void olderFileIsUpgradedNewerIsRefused() {
        TestEnv env;
        Database& db = env.db();
        // a first-version depot table: no id
        db.exec("DROP TABLE tDepot");
        db.exec(
            "CREATE TABLE tDepot (depotCode TEXT, depotName TEXT, depotKind TEXT, linkMan TEXT, phone TEXT,"
            " mobile TEXT, manager TEXT, address TEXT, remark TEXT, stop INTEGER)");
        db.exec("INSERT INTO tDepot (depotCode, depotName) VALUES ('01', '总仓'), ('02', '门店')");
        // a second-version stock-by-size view joined the names to every line
        db.exec("DROP VIEW vSizeDepotDetail");
        db.exec("CREATE VIEW vSizeDepotDetail AS SELECT 'old' AS depotName");
        // a seventh-version settings row: no bill options
        db.exec("DROP TABLE tSoftMessage");
        db.exec("CREATE TABLE tSoftMessage (SoftName TEXT, DotPrice INTEGER, DotNum INTEGER, DotMon INTEGER,"
                " DBVersion TEXT)");
        db.exec("INSERT INTO tSoftMessage VALUES ('店', 2, 0, 2, '1')");
        // Catching DbError turns an upgrade failure into a test failure that shows both the
        // message and the failing SQL.
        try {
            DatabaseSetup::upgrade(db);
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.message() + " / " + e.sql()));
        }
        // Both depots must survive the rebuild, keep their order and gain a non-null id.
        const RecordSet depots = db.query("SELECT id, depotName FROM tDepot ORDER BY id");
        QCOMPARE(depots.rowCount(), 2);
        QCOMPARE(depots.value(1, "depotName").toString(), QString("门店"));
        QVERIFY(!depots.value(0, "id").isNull());
        // A second depot with code '01' must be rejected, so the rebuilt table enforces a unique
        // depotCode.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 db.exec("INSERT INTO tDepot (depotCode) VALUES ('01')"));  // key kept
        // The rebuilt view must expose colorName, which the one-column view lacked.
        QVERIFY(db.query("SELECT * FROM vSizeDepotDetail").hasColumn("colorName"));
        QCOMPARE(db.scalar("SELECT DBVersion FROM tSoftMessage").toInt(), NewDatabaseRows::kSchemaVersion);
        // a file kept so far asks about negative stock and leaves the
        // checkout's takings to the retail settlement, as it did
        const ShopOptions options = ShopOptionsStore(db).load();
        QVERIFY(options.asksNegativeStock);
        QVERIFY(!options.checkoutSettles);
        // The upgrade keeps the shop name that was already in the old settings row.
        QCOMPARE(db.scalar("SELECT SoftName FROM tSoftMessage").toString(), QStringLiteral("店"));
        // A version one above the current one must make upgrade refuse with DbError.
        db.exec("UPDATE tSoftMessage SET DBVersion = ?", {NewDatabaseRows::kSchemaVersion + 1});
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseSetup::upgrade(db));
    }

    // Opening an older file tells each step of its conversion and upgrade
    // as it begins; a current file tells nothing.
    void openingAnOlderFileTellsItsSteps_data() {
        // Each data row gives the page size to create the file with, the version to write into
        // DBVersion, and the exact list of steps expected.
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("steps");
        // Each prefix ends in the space that StepRecorder puts between the stage and the step
        // text.
        const QString up = QStringLiteral("正在升级数据库… "), conv = QStringLiteral("正在转换数据库文件… ");
        const QStringList fromSeven = {up + "正在为单据明细添加成本列…", up + "正在更新单据选项…",
                                       up + "正在计算退货的成本…",       up + "正在重建库存账…",
                                       up + "正在更新店铺设置…",         up + "正在建立销售汇总…",
                                       up + "正在建立操作日志…",         up + "正在保存升级后的数据库…"};
        // fromFour is fromSeven with two further steps inserted after its first one.
        const QStringList fromFour = QStringList{fromSeven[0], up + "正在更新尺码索引…", up + "正在建立库存账…"} +
                                     fromSeven.mid(1);
        // A current file with current pages must announce nothing.
        QTest::newRow("current") << int(Database::kPageSize) << NewDatabaseRows::kSchemaVersion << QStringList();
        QTest::newRow("version 11") << int(Database::kPageSize) << 11
                                    << QStringList{up + "正在建立销售汇总…", up + "正在建立操作日志…",
                                                   up + "正在保存升级后的数据库…"};
        QTest::newRow("version 9") << int(Database::kPageSize) << 9
                                   << QStringList{up + "正在更新店铺设置…", up + "正在建立销售汇总…",
                                                  up + "正在建立操作日志…", up + "正在保存升级后的数据库…"};
        // Version 6 matches fromFour except for its third step.
        QTest::newRow("version 6") << int(Database::kPageSize) << 6
                                   << QStringList{fromSeven[0], up + "正在更新尺码索引…", up + "正在更新库存账索引…"} +
                                          fromSeven.mid(1);
        QTest::newRow("version 1")
            << int(Database::kPageSize) << 1
            << QStringList{fromSeven[0], up + "正在整理仓库、账户和职员表…", up + "正在重建按尺码的库存视图…",
                           up + "正在建立单据日期索引…"} +
                   fromFour.mid(1);
        // Files with the old page size first announce five conversion steps, then the upgrade
        // steps for their version; a current version gets only the conversion.
        QTest::newRow("old pages, version 4")
            << int(Database::kOldPageSize) << 4
            << QStringList{conv + "正在写入新的数据库文件…", conv + "正在清点原文件的数据…",
                           conv + "正在检查新的数据库文件…", conv + "正在核对新文件中每张表的行数…",
                           conv + "正在用新文件替换原文件…"} +
                   fromFour;
        QTest::newRow("old pages, current") << int(Database::kOldPageSize) << NewDatabaseRows::kSchemaVersion
                                            << QStringList{conv + "正在写入新的数据库文件…", conv + "正在清点原文件的数据…",
                                                           conv + "正在检查新的数据库文件…",
                                                           conv + "正在核对新文件中每张表的行数…",
                                                           conv + "正在用新文件替换原文件…"};
    }
    // Builds the old file in an inner scope, so that the Database is closed before TfrmData opens
    // the same path. The file holds one purchase bill of quantity 3, which must survive, and
    // tMoveTotals must show 3 for A1 even where that table was dropped.
    void openingAnOlderFileTellsItsSteps() {
        QFETCH(int, pageSize);
        QFETCH(int, version);
        QFETCH(QStringList, steps);
        TestEnv env(false);
        {
            Database old;
            old.create(env.databasePath(), TfrmData::kDefaultDatabaseKey, pageSize);
            DatabaseSetup::populate(old);
            Fixtures::addBill(old, {BillKindId::Purchase, "P1", "2026-01-01", QStringLiteral("总仓"), {},
                                    QStringLiteral("甲"), false, {{"A1", "01", "S", 3, 10}}});
            // Only the version 1 and version 4 rows lose the ledger; the version 1 to 11 rows lose
            // tMoveTotals.
            if (version < 6)  // the ledger came with version 6
                for (const QString& sql : LedgerSql::dropStatements()) old.exec(sql);
            if (version < 12) old.exec("DROP TABLE tMoveTotals");  // the totals came with version 12
            old.exec("UPDATE tSoftMessage SET DBVersion = ?", {QString::number(version)});
        }
        StepRecorder told;
        TfrmData data(env.options());
        QVERIFY2(data.open(&told), qPrintable(data.lastError()));
        QCOMPARE(told.steps, steps);
        Database& db = data.conn();
        QCOMPARE(db.pageSize(), int(Database::kPageSize));
        QCOMPARE(db.scalar("SELECT DBVersion FROM tSoftMessage").toInt(), NewDatabaseRows::kSchemaVersion);
        QCOMPARE(count(db, "tBillDetail"), 1);
        QCOMPARE(db.scalar("SELECT qty FROM tMoveTotals WHERE goodsCode = 'A1'").toDouble(), 3.0);
        // With the old page size, the counted step must report done values 0..total-1 with no
        // gaps, cover at least every schema table, and call working() at least once.
        if (pageSize == Database::kOldPageSize) {
            // every table of the file counted, one after another, and the
            // engine heard from while it wrote and checked the new file
            QList<int> expected;
            // For example, a total of 5 expects {0,1,2,3,4}.
            for (int i = 0; i < told.total; ++i) expected << i;
            QCOMPARE(told.counted, expected);
            QVERIFY(told.total >= int(SchemaSql::tables().size()));
            QVERIFY(told.ticks > 0);
        } else {
            QVERIFY(told.counted.isEmpty());
        }
    }

    // Removes the goods layout and one balanceDetail column and changes one width, then reopens
    // the file. The missing rows must come back, the changed width of 333 must stay, and the count
    // must equal the shipped count again.
    void layoutsOfNewWindowsReachOlderFiles() {
        TestEnv env;
        Database& db = env.db();
        db.exec("DELETE FROM tFieldShow WHERE TableName = 'goods'");
        db.exec("DELETE FROM tFieldShow WHERE TableName = 'balanceDetail' AND field = 'balanceCode'");  // a new column
        db.exec("UPDATE tFieldShow SET width = 333 WHERE TableName = 'user' AND field = 'Code'");
        TfrmData reopened(env.options());
        QVERIFY(reopened.open());
        Database& again = reopened.conn();
        QVERIFY(again.scalar("SELECT count(*) FROM tFieldShow WHERE TableName = 'goods'").toInt() > 0);
        QCOMPARE(again.scalar("SELECT name FROM tFieldShow WHERE TableName = 'balanceDetail' AND field = 'balanceCode'")
                     .toString(),
                 QStringLiteral("结算单号"));
        QCOMPARE(
            again.scalar("SELECT width FROM tFieldShow WHERE TableName = 'user' AND field = 'Code'").toInt(),
            333);
        QCOMPARE(again.scalar("SELECT count(*) FROM tFieldShow").toInt(), LayoutRows::shipped().size());
    }

    // Checks the lookup table without a database: 20 kinds, the posting signs 1, -1 and 0, and the
    // head tables. billKindByText returns null for unknown text, and billKind(21) throws
    // out_of_range.
    void billKindTable() {
        QCOMPARE(billKinds().size(), 20);
        QCOMPARE(billKind(BillKindId::Purchase).postedSign, 1);
        QCOMPARE(billKind(BillKindId::OpeningStock).postedSign, 1);
        QCOMPARE(billKind(BillKindId::Transfer).postedSign, -1);
        QCOMPARE(billKind(BillKindId::PurchaseOrder).postedSign, 0);
        QCOMPARE(billKind(BillKindId::Stocktaking).postedSign, 0);
        QCOMPARE(billKind(BillKindId::RetailReturn).headTable, QString("tRetail"));
        QCOMPARE(billKindByText("批发退货单")->id, int(BillKindId::WholesaleReturn));
        QVERIFY(!billKindByText("没有"));
        QCOMPARE(billKind(BillKindId::OpeningAccount).headTable, QString("tCashMove"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, billKind(21));
    }
};

TARLO_TEST_MAIN(TestSchema)
#include "tst_schema.moc"
