/*
 * Tests the spreadsheet import of goods, customers, suppliers, employees and opening stock. A
 * sheet's header is matched to fields by caption, then ImportPlan checks each row against the
 * shop's stored data and gives it a status and, when refused, a reason. ImportWriter writes a plan
 * through the data's session and reports counts, bills and any failure in an ImportSummary. Each
 * test starts from a fresh TestEnv, usually filled by the shop fixture, and either inspects the
 * plan or writes it and queries the tables. The window tests drive TfrmDataImport from loading a
 * CSV file through remapping a column to importing, reading the message box text through
 * MessageRecorder.
 */
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

#include "app/Data.h"
#include "app/Database.h"
#include "imports/DataImport.h"
#include "imports/ImportPlan.h"
#include "imports/ImportWriter.h"
#include "engine/ShopOptionsStore.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

// Registers the row list and the import kind with QMetaType, so QTest data tables can hold them as
// columns.
Q_DECLARE_METATYPE(QList<QStringList>)
Q_DECLARE_METATYPE(ImportKind)

namespace {

// A shop with a little catalogue: colours 白色/黑色/红色 (01-03), sizes
// S/M/L (codes 1-3), kind 上装, brand 优选, depot 总仓, goods G1 in 白色 M
// with barcode 690001, customer 1001, supplier 2001, employee E01.
void shop(Database& db) {
    Fixtures::addColor(db, "01", "白色", 1);
    Fixtures::addColor(db, "02", "黑色", 2);
    Fixtures::addColor(db, "03", "红色", 3);
    Fixtures::addSize(db, "1", "S", 1, 1);
    Fixtures::addSize(db, "2", "M", 1, 2);
    Fixtures::addSize(db, "3", "L", 1, 3);
    Fixtures::addDepot(db, "01", "总仓");
    db.exec("INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', '01', '上装')");
    db.exec("INSERT INTO Dict_brand (brandCode, brandName, position) VALUES ('01', '优选', 1)");
    // G1 gets only colour 01 and size 2, with purchase price 40 and retail price 99; later tests
    // expect exactly these values to survive updates that do not give them.
    Fixtures::addGoods(db, "G1", "旧衬衫", {"01"}, {"2"}, 40, 99);
    // The remark, brand, kind and trade price are fields that no import file in these tests
    // supplies, so updatesKeepOtherFields can see they are left alone.
    db.exec("UPDATE tGoods SET remark = '留着', brandName = '优选', typeName = '上装', tradePrice = 70 WHERE goodsCode = 'G1'");
    // The only stored barcode, for G1 in 白色 M. New rows may not reuse it, and the cancel test
    // expects this single entry to remain.
    db.exec("INSERT INTO tGoodsEntry (entryCode, goodsCode, colorCode, sizeCode) VALUES ('690001', 'G1', '01', '2')");
    // The discount 0.9 and remark of customer 1001 must survive an update that gives only the
    // phone.
    db.exec("INSERT INTO tCustom (customCode, customName, customDiscount, phone, remark, isStop) VALUES ('1001', '老客户', 0.9, '111', '常来', 0)");
    db.exec("INSERT INTO tProvider (providerCode, providerName, providerDiscount, stop) VALUES ('2001', '老厂', 1, 0)");
    db.exec("INSERT INTO tEmployee (empCode, empName, empSex, job) VALUES ('E01', '小王', '女', '店长')");
}

// Every plan built in these tests uses the same decimal rules, so values are checked the same way
// in each test.
ValueRules::Decimals decimals() {
    return {2, 0, 2};
}

// The plan of a sheet, its columns matched by caption.
ImportPlan planOf(Database& db, ImportKind kind, const QStringList& header, const QList<QStringList>& rows) {
    ImportPlan plan(db, decimals());
    // matchColumns gives, for each field of the kind, the index of the header column whose caption
    // matches it, or -1 when none does. A test's header text therefore decides which field each
    // cell feeds.
    plan.build(kind, Sheet{header, rows}, ImportKinds::matchColumns(ImportKinds::of(kind), header));
    return plan;
}

ImportSummary importAll(TestEnv& env, const ImportPlan& plan, const std::function<bool(int, int)>& progress = {}) {
    // A new writer is made on the test database and the data's session for each call. An empty
    // progress function is passed when the test does not cancel.
    return ImportWriter(env.db(), env.data().session()).write(plan, progress);
}

int count(Database& db, const QString& sql) {
    // Takes the first value of the query's result as an integer, for count(*) checks.
    return db.scalar(sql).toInt();
}

const QStringList kGoodsHeader = {"货品编号", "货品名称", "货品类型", "品牌名称", "颜色", "尺码", "进货价", "零售价", "条码"};
// Two goods, one in four variants with barcodes (one row a variant), one
// in colours and sizes listed in one row.
const QList<QStringList> kGoodsRows = {
    {"A1", "衬衫", "上装", "优选", "白色", "S", "50", "120", "700001"},
    {"A1", "", "", "", "白色", "M", "", "", "700002"},
    {"A1", "衬衫", "", "", "02", "S", "", "", "700003"},
    {"A1", "", "", "", "黑色", "2", "", "", "700004"},
    {"A2", "长裤", "", "", "白色、红色", "M,L", "60.5", "150", ""}};

}  // namespace

// Each slot builds its own environment, so no test depends on rows written by another.
class TestImport : public QObject {
    Q_OBJECT
private slots:
    // Each reason a row is refused, shown on the row (the spreadsheet's
    // row numbers: the header is row 1).
    void refusals_data() {
        QTest::addColumn<ImportKind>("kind");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("reason");  // of the last row
        const QStringList g = kGoodsHeader;
        // A valid new goods row. Using it twice, or next to a row that reuses its name, provokes
        // the duplicate refusals.
        const QStringList ok = {"N1", "新衣", "", "", "", "", "", "", ""};
        // Goods cases share the full goods header; only the rows and the expected reason of the
        // last row differ.
        auto goods = [&](const char* name, QList<QStringList> rows, const QString& reason) {
            QTest::newRow(name) << ImportKind::Goods << g << rows << reason;
        };
        goods("missing code", {{"", "新衣", "", "", "", "", "", "", ""}}, "货品代码不能为空！");
        goods("missing name", {{"N1", "", "", "", "", "", "", "", ""}}, "货品名称不能为空！");
        goods("unknown kind", {{"N1", "新衣", "外星", "", "", "", "", "", ""}},
              "货品类型“外星”不在列表中，请从列表中选择！");
        goods("unknown brand", {{"N1", "新衣", "", "无名", "", "", "", "", ""}},
              "品牌名称“无名”不在列表中，请从列表中选择！");
        goods("unknown colour", {{"N1", "新衣", "", "", "紫色", "", "", "", ""}}, "颜色“紫色”不存在！");
        goods("unknown size", {{"N1", "新衣", "", "", "", "S,XXL", "", "", ""}}, "尺码“XXL”不存在！");
        goods("price not a number", {{"N1", "新衣", "", "", "", "", "5元", "", ""}}, "进货价必须是数字！");
        goods("negative price", {{"N1", "新衣", "", "", "", "", "", "-1", ""}}, "零售价：单价不能为负数，请重新输入！");
        // The second row is refused and points back to row 2, the first data row, because the
        // header counts as row 1.
        goods("duplicate code", {ok, ok}, "货品编号与第2行重复！");
        goods("name of another row", {ok, {"N2", "新衣", "", "", "", "", "", "", ""}}, "名称“新衣”与第2行重复！");
        // 旧衬衫 is G1's stored name, so a new code may not take it.
        goods("name of a stored goods item", {{"N1", "旧衬衫", "", "", "", "", "", "", ""}}, "代码或名称重复，请重新输入！");
        // 690001 already belongs to G1 in 白色 M, and the refusal names that owner variant.
        goods("barcode of another variant", {{"N1", "新衣", "", "", "白色", "S", "", "", "690001"}},
              "条码“690001”已被货品“G1”（白色，M）使用！");
        goods("barcode twice in the file",
              {{"N1", "新衣", "", "", "白色", "S", "", "", "8001"}, {"N2", "新裤", "", "", "白色", "S", "", "", "8001"}},
              "条码“8001”与第2行重复！");
        // A barcode marks exactly one variant, so a row with a barcode must name a single colour
        // and a single size.
        goods("barcode of many variants", {{"N1", "新衣", "", "", "白色,黑色", "S", "", "", "8001"}},
              "填写条码时，颜色和尺码必须各填一个！");
        // By codes, 01/1 is 白色/S again, so the second row repeats the first row's variant.
        goods("variant twice with barcodes",
              {{"N1", "新衣", "", "", "白色", "S", "", "", "8001"}, {"N1", "", "", "", "01", "1", "", "", "8002"}},
              "颜色尺码与第2行重复！");
        // Later rows of the same code may leave a field empty, but a different value in that field
        // is refused.
        goods("rows of one goods item disagree",
              {{"N1", "新衣", "", "", "白色", "S", "", "", ""}, {"N1", "别名", "", "", "黑色", "S", "", "", ""}},
              "“货品名称”与第2行不一致！");
        // Renaming G1 away from 旧衬衫 in the same file does not free the name for G2: the name is
        // still refused.
        goods("renamed onto another goods item", {{"G1", "衬衫", "", "", "", "", "", "", ""}, {"G2", "旧衬衫", "", "", "", "", "", "", ""}},
              "代码或名称重复，请重新输入！");
        // The fixture stores no colour-size group, so any group name given is unknown.
        QTest::newRow("unknown group") << ImportKind::Goods << QStringList{"货品编号", "货品名称", "颜色尺码组"}
                                       << QList<QStringList>{{"N1", "新衣", "春装组"}} << "颜色尺码组“春装组”不存在！";
        QTest::newRow("stop neither yes nor no") << ImportKind::Goods << QStringList{"货品编号", "货品名称", "停用"}
                                                 << QList<QStringList>{{"N1", "新衣", "也许"}} << "停用只能填写“是”或“否”！";

        // A customer code must be all digits and the discount must lie between 0 and 1.
        const QStringList c = {"客户编号", "客户名称", "折扣"};
        QTest::newRow("customer code of letters") << ImportKind::Customers << c << QList<QStringList>{{"C1", "甲", "1"}}
                                                  << "客户编号只能由数字组成，请重新输入！";
        QTest::newRow("customer discount beyond 1") << ImportKind::Customers << c << QList<QStringList>{{"1002", "甲", "1.5"}}
                                                    << "折扣必须在0到1之间，请重新输入！";
        QTest::newRow("customer without name") << ImportKind::Customers << c << QList<QStringList>{{"1002", "", ""}}
                                               << "客户名不能为空！";
        QTest::newRow("customer code twice") << ImportKind::Customers << c
                                             << QList<QStringList>{{"1002", "甲", ""}, {"1002", "乙", ""}}
                                             << "客户编号与第2行重复！";
        // 老厂 is supplier 2001's stored name.
        QTest::newRow("supplier name of a stored one")
            << ImportKind::Suppliers << QStringList{"供货商代码", "供货商名称"} << QList<QStringList>{{"2002", "老厂"}}
            << "代码或名称重复，请重新输入！";
        QTest::newRow("employee birthday") << ImportKind::Employees << QStringList{"员工编号", "员工名称", "生日"}
                                           << QList<QStringList>{{"E02", "小李", "去年"}}
                                           << "生日不是有效的日期，请按“年-月-日”输入，如 1990-05-12！";
        QTest::newRow("employee sex") << ImportKind::Employees << QStringList{"员工编号", "员工名称", "性别"}
                                      << QList<QStringList>{{"E02", "小李", "未知"}} << "性别“未知”不在列表中，请从列表中选择！";

        // Stock rows name goods, colour, size and depot, each checked against the stored data and
        // against the goods' own colours and sizes.
        const QStringList s = {"货品编号", "颜色", "尺码", "仓库", "数量", "成本价"};
        auto stock = [&](const char* name, QList<QStringList> rows, const QString& reason) {
            QTest::newRow(name) << ImportKind::OpeningStock << s << rows << reason;
        };
        stock("stock of unknown goods", {{"X9", "白色", "M", "总仓", "5", "40"}}, "货品“X9”不存在！");
        stock("stock colour of none", {{"G1", "紫色", "M", "总仓", "5", "40"}}, "颜色“紫色”不存在！");
        // G1 has only 白色 and M, so a colour or size that exists in the shop but not on G1 is
        // refused.
        stock("stock colour the goods lack", {{"G1", "黑色", "M", "总仓", "5", "40"}}, "货品“G1”没有颜色“黑色”！");
        stock("stock size the goods lack", {{"G1", "白色", "L", "总仓", "5", "40"}}, "货品“G1”没有尺码“L”！");
        stock("stock unknown depot", {{"G1", "白色", "M", "分店", "5", "40"}}, "仓库“分店”不存在！");
        stock("stock quantity not a number", {{"G1", "白色", "M", "总仓", "五", "40"}}, "“数量”不是有效的数字，请重新输入！");
        stock("stock quantity not whole", {{"G1", "白色", "M", "总仓", "1.5", "40"}}, "数量必须是整数，请重新输入！");
        stock("stock cost not a number", {{"G1", "白色", "M", "总仓", "5", "四十"}}, "“成本价”不是有效的数字，请重新输入！");
        // 01/2 is 白色/M by codes, so both rows give the same goods, variant and depot.
        stock("stock twice", {{"G1", "01", "2", "总仓", "5", ""}, {"G1", "白色", "M", "总仓", "1", ""}}, "与第2行重复！");
    }
    void refusals() {
        QFETCH(ImportKind, kind);
        QFETCH(QStringList, header);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, reason);
        TestEnv env;
        shop(env.db());
        const ImportPlan plan = planOf(env.db(), kind, header, rows);
        // The columns matched, so the refusal being checked is a row refusal and not a mapping
        // refusal.
        QVERIFY(plan.mappingRefusal().isEmpty());
        QCOMPARE(plan.rows().last().reason, reason);
        QCOMPARE(plan.rows().last().status, RowStatus::Refused);
        // writable(false) means no refused row may be skipped; one refused row is then enough to
        // block the write.
        QVERIFY(!plan.writable(false));
    }

    // A file whose code column is not found cannot be checked at all.
    void codeColumnNeeded() {
        TestEnv env;
        // Without a 货品编号 caption the plan cannot key its rows, so the whole sheet is refused
        // before any row is checked.
        const ImportPlan plan = planOf(env.db(), ImportKind::Goods, {"名称"}, {{"x"}});
        QCOMPARE(plan.mappingRefusal(), QString("请指定“货品编号”所在的列！"));
        // Allowing refused rows to be skipped does not help, because no row is checked at all.
        QVERIFY(!plan.writable(true));
    }

    // A good goods file is written whole: goods, colours, sizes, barcodes.
    void goodsImportedWhole() {
        TestEnv env;
        Database& db = env.db();
        shop(db);
        const ImportPlan plan = planOf(db, ImportKind::Goods, kGoodsHeader, kGoodsRows);
        // Five rows are planned, each marked Add, while the summary counts goods added (2) and
        // barcodes written (4, since A2's row gives none).
        QCOMPARE(plan.count(RowStatus::Add), 5);
        QCOMPARE(plan.count(RowStatus::Refused), 0);
        const ImportSummary summary = importAll(env, plan);
        QVERIFY2(summary.written(), qPrintable(summary.failure));
        QCOMPARE(summary.added, 2);
        QCOMPARE(summary.barcodes, 4);
        const RecordSet a1 = db.query(
            "SELECT goodsName, typeName, brandName, buyPrice, sellPrice, tradePrice, stop, addTime FROM tGoods WHERE goodsCode = 'A1'");
        // A trade price the file does not give is stored as 0, and stop defaults to 0.
        QCOMPARE(a1.row(0).mid(0, 7), RecordSet::Row({"衬衫", "上装", "优选", 50.0, 120.0, 0.0, 0}));
        // addTime is stamped with today's date in ISO form.
        QCOMPARE(a1.value(0, "addTime").toString(), QDate::currentDate().toString(Qt::ISODate));
        // A1's colours are stored in the order they first appear in the file, and 02 is read as
        // 黑色's code.
        QCOMPARE(db.query("SELECT colorCode FROM tGoodsColor WHERE goodsCode = 'A1' ORDER BY rowid").texts(),
                 QStringList({"01", "02"}));
        QCOMPARE(db.query("SELECT sizeCode FROM tGoodsSize WHERE goodsCode = 'A2' ORDER BY rowid").texts(),
                 QStringList({"2", "3"}));
        // Barcodes 700001 to 700004 map in order to the four variants, each row's colour and size
        // resolved to codes.
        QCOMPARE(db.query("SELECT colorCode || '/' || sizeCode FROM tGoodsEntry WHERE goodsCode = 'A1' ORDER BY entryCode").texts(),
                 QStringList({"01/1", "01/2", "02/1", "02/2"}));
        QCOMPARE(db.scalar("SELECT buyPrice FROM tGoods WHERE goodsCode = 'A2'").toDouble(), 60.5);
    }

    // Customers, suppliers and staff are written as their editors write them.
    void partnersImported_data() {
        QTest::addColumn<ImportKind>("kind");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        QTest::newRow("customers") << ImportKind::Customers << QStringList{"客户编号", "客户名称", "折扣", "停用"}
                                   << QList<QStringList>{{"1002", "甲店", "0.95", "是"}, {"1003", "乙店", "", ""}}
                                   << "SELECT group_concat(customName || customDiscount || isStop, ';') FROM tCustom WHERE customCode > '1001'"
                                   << "甲店0.951;乙店1.00";
        QTest::newRow("suppliers") << ImportKind::Suppliers << QStringList{"供货商代码", "供货商名称", "联系人"}
                                   << QList<QStringList>{{"2002", "新厂", "老李"}}
                                   << "SELECT providerName || linkMan || providerDiscount FROM tProvider WHERE providerCode = '2002'"
                                   << "新厂老李1.0";
        QTest::newRow("staff") << ImportKind::Employees << QStringList{"员工编号", "员工名称", "性别", "生日"}
                               << QList<QStringList>{{"E02", "小李", "男", "1990/5/12"}}
                               << "SELECT empName || empSex || birthday FROM tEmployee WHERE empCode = 'E02'"
                               << "小李男1990-05-12";
    }
    void partnersImported() {
        QFETCH(ImportKind, kind);
        QFETCH(QStringList, header);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        TestEnv env;
        shop(env.db());
        const ImportSummary summary = importAll(env, planOf(env.db(), kind, header, rows));
        QVERIFY2(summary.written(), qPrintable(summary.failure));
        // Every row of each file is new, so added equals the row count.
        QCOMPARE(summary.added, rows.size());
        QCOMPARE(env.db().scalar(check).toString(), expected);
    }

    // One refused row: nothing may be written; skipping it writes the rest.
    void refusedRowStopsOrIsSkipped() {
        TestEnv env;
        Database& db = env.db();
        shop(db);
        QList<QStringList> rows = kGoodsRows;
        // Inserted as the third data row, between A1's rows; 紫色 is no stored colour.
        rows.insert(2, {"A3", "坏行", "", "", "紫色", "S", "", "", ""});
        const ImportPlan plan = planOf(db, ImportKind::Goods, kGoodsHeader, rows);
        QCOMPARE(plan.count(RowStatus::Refused), 1);
        QVERIFY(!plan.writable(false));
        // Only a write that skips refused rows is allowed.
        QVERIFY(plan.writable(true));
        const ImportSummary summary = importAll(env, plan);
        // The skipped count is rows, while the added count is goods.
        QCOMPARE(summary.skipped, 1);
        QCOMPARE(summary.added, 2);
        // G1 from the fixture plus A1 and A2; the refused A3 is not written.
        QCOMPARE(count(db, "SELECT count(*) FROM tGoods"), 3);
        QCOMPARE(count(db, "SELECT count(*) FROM tGoods WHERE goodsCode = 'A3'"), 0);
    }

    // Cancelled, or failing on its last statement, an import leaves nothing.
    void cancelOrFailureLeavesNothing_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("last barcode fails") << false;
    }
    void cancelOrFailureLeavesNothing() {
        QFETCH(bool, cancel);
        TestEnv env;
        Database& db = env.db();
        shop(db);
        QList<QStringList> rows = kGoodsRows;
        rows << QStringList{"G1", "", "", "", "红色", "L", "", "", "799999"};  // an update, last
        const ImportPlan plan = planOf(db, ImportKind::Goods, kGoodsHeader, rows);
        QVERIFY(plan.writable(false));
        if (!cancel)
            db.exec("CREATE TEMP TRIGGER failLast BEFORE INSERT ON tGoodsEntry WHEN NEW.entryCode = '799999'"
                    " BEGIN SELECT RAISE(ABORT, '写入失败'); END");
        // When cancelling, the progress function returns false only once done reaches total, so
        // cancellation also comes at the last step; otherwise it always continues.
        const ImportSummary summary = importAll(env, plan, [&](int done, int total) { return !cancel || done < total; });
        QVERIFY(!summary.written());
        QCOMPARE(summary.cancelled, cancel);
        if (!cancel) QVERIFY(summary.failure.contains("写入失败"));
        // These are the fixture's own counts. The new goods, barcodes and colours, and the size L
        // added to G1, are all gone.
        QCOMPARE(count(db, "SELECT count(*) FROM tGoods"), 1);
        QCOMPARE(count(db, "SELECT count(*) FROM tGoodsEntry"), 1);
        QCOMPARE(count(db, "SELECT count(*) FROM tGoodsColor"), 1);
        QCOMPARE(db.scalar("SELECT group_concat(sizeCode) FROM tGoodsSize WHERE goodsCode = 'G1'").toString(), QString("2"));
    }

    // Opening stock: one 期初库存单 per depot, dated on the shop's opening
    // day, its lines at their cost (the goods' purchase price when none is
    // given); with no opening day set the service refuses and nothing stays.
    void openingStockBillPerDepot_data() {
        QTest::addColumn<bool>("daySet");
        QTest::newRow("opening day set") << true;
        QTest::newRow("no opening day") << false;
    }
    void openingStockBillPerDepot() {
        QFETCH(bool, daySet);
        TestEnv env;
        Database& db = env.db();
        shop(db);
        // A second depot, so the stock rows split across two bills.
        Fixtures::addDepot(db, "02", "门店");
        // G2 has purchase price 60, used for the 门店 row that gives no cost.
        Fixtures::addGoods(db, "G2", "长裤", {"01", "02"}, {"2", "3"}, 60, 120);
        if (daySet) {
            ShopOptionsStore options(db);
            ShopOptions o = options.load();
            o.openingDay = QDate(2026, 11, 30);
            options.save(o);
        }
        const ImportPlan plan =
            planOf(db, ImportKind::OpeningStock, {"货品编号", "颜色", "尺码", "仓库", "数量", "成本价"},
                   {{"G1", "白色", "M", "总仓", "5", "38.5"},
                    {"G2", "黑色", "L", "门店", "2", ""},
                    {"G2", "01", "2", "总仓", "3", "55"}});
        // All three rows are valid; the missing opening day only shows up when the plan is
        // written.
        QCOMPARE(plan.count(RowStatus::Add), 3);
        const ImportSummary summary = importAll(env, plan);
        if (!daySet) {
            // The failure names the first depot whose bill could not be made, and no bill or
            // detail row remains.
            QCOMPARE(summary.failure, QString("仓库“总仓”：请先在“选项设置”中设定期初日期！"));
            QCOMPARE(count(db, "SELECT count(*) FROM tBill"), 0);
            QCOMPARE(count(db, "SELECT count(*) FROM tBillDetail"), 0);
            return;
        }
        QVERIFY2(summary.written(), qPrintable(summary.failure));
        // Two depots give two bills, and added counts the three lines.
        QCOMPARE(summary.bills.size(), 2);
        QCOMPARE(summary.added, 3);
        QCOMPARE(db.query("SELECT depotName || ' ' || makerDate FROM tBill WHERE billType = '期初库存单' ORDER BY depotName").texts(),
                 QStringList({"总仓 2026-11-30", "门店 2026-11-30"}));
        // Worked example: G2 黑色 L in 门店 has no cost, so its line reads G2023 2.0 60.0 at G2's
        // purchase price. Lines are sorted by goods code, then quantity.
        QCOMPARE(db.query("SELECT d.goodsCode || d.colorCode || d.sizeCode || ' ' || d.number || ' ' || d.price"
                          " FROM tBillDetail d JOIN tBill b ON b.billCode = d.billCode ORDER BY d.goodsCode, d.number")
                     .texts(),
                 QStringList({"G1012 5.0 38.5", "G2023 2.0 60.0", "G2012 3.0 55.0"}));
    }

    // An update writes what the file gives and keeps everything else.
    void updatesKeepOtherFields() {
        TestEnv env;
        Database& db = env.db();
        shop(db);
        // 黑色 M is a variant G1 lacks, so it adds colour 02 to G1; 白色 M is G1's stored variant, and
        // it takes barcode 690003.
        const ImportPlan goods = planOf(db, ImportKind::Goods, {"货品编号", "零售价", "颜色", "尺码", "条码"},
                                        {{"G1", "109", "黑色", "M", "690002"}, {"G1", "", "白色", "M", "690003"}});
        // G1 exists, so both of its rows are updates.
        QCOMPARE(goods.count(RowStatus::Update), 2);
        QVERIFY(importAll(env, goods).written());
        const RecordSet g = db.query(
            "SELECT goodsName, typeName, brandName, buyPrice, tradePrice, sellPrice, remark FROM tGoods WHERE goodsCode = 'G1'");
        // The retail price becomes 109 from the first row. The second row's empty price does not
        // clear it, and every other column keeps its fixture value.
        QCOMPARE(g.row(0), RecordSet::Row({"旧衬衫", "上装", "优选", 40.0, 70.0, 109.0, "留着"}));
        QCOMPARE(db.query("SELECT colorCode FROM tGoodsColor WHERE goodsCode = 'G1' ORDER BY rowid").texts(),
                 QStringList({"01", "02"}));
        // 690001 is gone: the variant 白色 M now carries 690003 in its place.
        QCOMPARE(db.query("SELECT entryCode FROM tGoodsEntry ORDER BY entryCode").texts(), QStringList({"690002", "690003"}));
        QCOMPARE(db.scalar("SELECT goodsCode || colorCode || sizeCode FROM tGoodsEntry WHERE entryCode = '690003'").toString(),
                 QString("G1012"));

        const ImportPlan customers = planOf(db, ImportKind::Customers, {"客户编号", "手机"}, {{"1001", "222"}});
        QCOMPARE(customers.count(RowStatus::Update), 1);
        QVERIFY(importAll(env, customers).written());
        // Only the phone changes, to 222; the name, discount 0.9 and remark stay.
        QCOMPARE(db.scalar("SELECT customName || phone || customDiscount || remark FROM tCustom").toString(),
                 QString("老客户2220.9常来"));
        const ImportPlan staff = planOf(db, ImportKind::Employees, {"员工编号", "员工名称"}, {{"E01", "王小"}});
        QVERIFY(importAll(env, staff).written());
        // Only the name changes; sex and job keep their fixture values.
        QCOMPARE(db.scalar("SELECT empName || empSex || job FROM tEmployee").toString(), QString("王小女店长"));
    }

    // The window: a file read, its columns matched, the rows shown with
    // their status, refused rows skipped on request.
    void windowPreviewsAndImports() {
        TestEnv env;
        shop(env.db());
        QTemporaryDir dir;
        QFile file(dir.filePath("货品.csv"));
        file.open(QIODevice::WriteOnly);
        // UTF-8 with a byte order mark. A1 is new, A2 is refused for its colour, and G1 is an
        // update that gives only a retail price of 88.
        file.write("\xEF\xBB\xBF货品编号,货品名称,颜色,尺码,零售价\nA1,衬衫,白色,S,100\nA2,裤子,紫色,S,100\nG1,,,,88\n");
        file.close();
        TfrmDataImport window(env.data());
        QVERIFY(window.loadFile(file.fileName()));
        // The counts label totals the data rows and splits them by status.
        QCOMPARE(window.counts()->text(), QString("共 3 行：新增 1 行，更新 1 行，拒绝 1 行"));
        // The refused row's reason is shown in the preview, in the second row's cell at column 2.
        QCOMPARE(window.preview()->model()->index(1, 2).data().toString(), QString("颜色“紫色”不存在！"));
        {
            MessageRecorder messages;
            // Without skipping, the import stops with a message and writes nothing, as the goods
            // count after the block shows.
            window.importRows();
            QCOMPARE(messages.take().text, QString("有 1 行被拒绝，请修改文件后重新选择，或选择“跳过被拒绝的行”！"));
        }
        QCOMPARE(count(env.db(), "SELECT count(*) FROM tGoods"), 1);
        window.mapField("sellPrice", -1);  // the price left as stored
        window.skipBox()->setChecked(true);
        MessageRecorder messages;
        QVERIFY(window.importRows().written());
        QCOMPARE(messages.take().text, QString("导入完成：新增 1 条，更新 1 条，跳过 1 行。"));
        // With the price field unmapped, G1 keeps its stored 99 instead of the file's 88.
        QCOMPARE(env.db().scalar("SELECT sellPrice FROM tGoods WHERE goodsCode = 'G1'").toDouble(), 99.0);
        // A1 was added and G1 updated; A2 was skipped.
        QCOMPARE(count(env.db(), "SELECT count(*) FROM tGoods"), 2);
    }

    // Each kind's template holds its headings, matched back to every field.
    void templatesMatchTheirFields() {
        TestEnv env;
        TfrmDataImport window(env.data());
        QTemporaryDir dir;
        // For each kind, the template is written, read back as a sheet with one example row, and
        // its headings must match every field of the kind.
        for (const ImportKindDef& def : ImportKinds::all()) {
            window.chooseKind(def.kind);
            const QString path = dir.filePath(def.templateName);
            QVERIFY(window.writeTemplate(path));
            const Sheet sheet = SheetReader::read(path);
            QCOMPARE(sheet.rows.size(), 1);
            const QList<int> mapping = ImportKinds::matchColumns(def, sheet.header);
            QVERIFY(!mapping.contains(-1));
        }
    }
};

TARLO_TEST_MAIN(TestImport)
#include "tst_import.moc"
