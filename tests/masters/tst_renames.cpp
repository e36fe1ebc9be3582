/*
 * Builds one demonstration shop database per test run and gives each test its own copy of it; the
 * shop holds synthetic trading plus one bill of every registered kind naming a fixed depot,
 * partners, employee, goods, colour and size. The tests check the bill references that BillStore
 * reports for each record kind. They also rename a record through its list window's editor, as a
 * user would, and check that every text cell holding the old value now holds the new one. A code
 * or name that is already taken must be refused with nothing written. Stock, FIFO value,
 * statistics and the lot ledger must read the same except for the name.
 */
#include <QFile>
#include <QTemporaryDir>

#include "app/Data.h"
#include "app/FifoStock.h"
#include "app/LotLedger.h"
#include "app/Transaction.h"
#include "common/DataGrid.h"
#include "engine/BillKindDef.h"
#include "engine/BillStore.h"
#include "maintenance/SyntheticShop.h"
#include "masters/Custom.h"
#include "masters/Depot.h"
#include "masters/Dictionary.h"
#include "masters/DictionaryDef.h"
#include "masters/Employee.h"
#include "masters/Goods.h"
#include "masters/Provider.h"
#include "masters/SizeStore.h"
#include "masters/Sizes.h"
#include "reports/StockReport.h"
#include "schema/BillKinds.h"
#include "statistics/StatisticsStore.h"
#include "support/EditorDriver.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

// Registered as a metatype so QTest data columns can hold MasterRecord values.
Q_DECLARE_METATYPE(MasterRecord)

namespace {

// The shop's own records the bills of every kind name (the demonstration
// shop's depot, partners and staff; a goods item, colour and size of codes
// nothing else holds).
const QString kDepot = QStringLiteral("门店"), kOtherDepot = QStringLiteral("总仓");
// The customer and supplier names sit on different lists, so each test row can tell which partner
// side a column was written for.
const QString kCustomer = QStringLiteral("广州王记服装店"), kSupplier = QStringLiteral("广州服饰厂");
const QString kEmployee = QStringLiteral("王明");
// goodsLine passes the colour and size by name, yet the rename rows expect the codes in the detail
// tables' colorCode and sizeCode columns too.
const QString kGoods = "RG901", kColour = "RC9", kColourName = QStringLiteral("改名色"), kSize = "RZ9",
              kSizeName = QStringLiteral("改名码");

// A kind's own head columns, each 0.
QVariantMap noExtras(Database& db, const BillStorage& s) {
    QVariantMap extra;
    for (const HeadColumn& c : s.head)
        if (c.field == HeadField::Extra) extra[c.column] = 0;
    // A posted settlement moves its money (none here) on one of the shop's accounts.
    if (extra.contains("balanceKind"))
        extra["balanceKind"] = db.scalar("SELECT bankName FROM Dict_bank ORDER BY id LIMIT 1");
    return extra;
}

// Builds one line of kGoods whose amount is number × price; for example, 5 at 32 gives 160, which
// is stored both as the money and as the mlqje extra, with number1 = number and number2 = 0.
BillLine goodsLine(double number, double price) {
    return BillLine{kGoods,
                    kColourName,
                    kSizeName,
                    number,
                    1,
                    Money(price),
                    Money(number * price),
                    {{"number1", number}, {"number2", 0}, {"mlqje", number * price}}};
}

// One bill of every kind of the registry naming the records wherever its
// storage keeps one (a kind that receives into a depot also once from the
// other depot into this one; a head column a kind names a partner in by
// side once per side), besides the opening stock, a barcode, a colour-size
// group and a customer's designated depot.
void addRecordsAndBills(Database& db) {
    // All inserts and saves share this transaction, which is committed only at the end, so the
    // copied shop file sees everything written here.
    Transaction tx(db);
    db.exec("INSERT INTO Dict_color (colorCode, colorName, position) VALUES (?, ?, 11)",
            {kColour, kColourName});
    SizeStore::addSize(db, kSize, kSizeName, 1, 6);
    SizeStore::sizesChanged(db);
    db.exec(
        "INSERT INTO tGoods (goodsCode, goodsName, buyPrice, sellPrice, tradePrice) VALUES (?, ?, 30, 80, "
        "50)",
        {kGoods, QStringLiteral("改名衬衫")});
    // The goods is linked to the new colour and size and also to colour '01' and size 'S', so
    // tGoodsColor and tGoodsSize hold the renamed codes alongside other ones.
    db.exec("INSERT INTO tGoodsColor (goodsCode, colorCode) VALUES (?, ?), (?, '01')",
            {kGoods, kColour, kGoods});
    db.exec("INSERT INTO tGoodsSize (goodsCode, sizeCode) VALUES (?, ?), (?, 'S')", {kGoods, kSize, kGoods});
    // This barcode row is where the goods, colour and size rename rows expect to find tGoodsEntry.
    db.exec("INSERT INTO tGoodsEntry (entryCode, goodsCode, colorCode, sizeCode) VALUES ('6909019', ?, ?, ?)",
            {kGoods, kColour, kSize});
    // A colour-size group naming the new colour and size, which the rows check as
    // tColors.colorCode and tSizes.sizeCode.
    db.exec("INSERT INTO tColorSizes (colorSizesCode, colorSizesName) VALUES ('RG', '改名组')");
    db.exec("INSERT INTO tColors (colorSizesCode, colorCode) VALUES ('RG', ?)", {kColour});
    db.exec("INSERT INTO tSizes (colorSizesCode, sizeCode) VALUES ('RG', ?)", {kSize});
    // Opening stock of 5 at 30 (money 150) in kDepot, so tStart holds the goods, colour, size and
    // depot.
    db.exec(
        "INSERT INTO tStart (goodsCode, colorCode, sizeCode, depotName, number, price, money)"
        " VALUES (?, ?, ?, ?, 5, 30, 150)",
        {kGoods, kColour, kSize, kDepot});
    // The customer's designated depot, which the depot row checks as tCustom.depot.
    db.exec("UPDATE tCustom SET depot = ? WHERE customName = ?", {kDepot, kCustomer});

    // Counts across all kinds, so the codes RN-1, RN-2, … stay distinct for every saved head,
    // including the extra ones.
    int n = 0;
    for (int id : KindRegistry::kindIds()) {
        const BillKindDef& kind = KindRegistry::kind(id);
        const BillStorage& s = kind.storage;
        BillHead head;
        // Each kind's bills fall on their own day, one day later per kind id.
        head.date = QDate(2026, 3, 5 + id);
        head.maker = "Admin";
        head.depot = kDepot;
        head.handler = kEmployee;
        head.extra = noExtras(db, s);
        // Only kinds that store a destination depot get kOtherDepot as their to-depot.
        if (!s.headColumn(HeadField::ToDepot).isEmpty()) head.toDepot = kOtherDepot;
        // The partner is the supplier when the kind's partnerKind is "provider"; otherwise it is
        // the customer.
        if (!s.headColumn(HeadField::Partner).isEmpty())
            head.partner = kind.partnerKind == "provider" ? kSupplier : kCustomer;
        QList<BillLine> lines;
        if (kind.hasGoodsLines()) {
            // The quantity cycles over 4 to 6 and the price is 30 + id; for id 2, that is 6 at 32
            // for 192.
            lines << goodsLine(4 + id % 3, 30 + id);
        } else {
            // For kinds without goods lines, each extra line column gets 10 if its name contains
            // "Money" and "01" otherwise.
            BillLine line;
            for (const LineColumn& c : s.lines)
                if (c.field == LineField::Extra)
                    line.extra[c.column] = c.column.contains("Money") ? QVariant(10) : "01";
            // A kind without lines (an opening debt) keeps its amount in the head.
            if (!line.extra.isEmpty()) lines << line;
        }
        QList<BillHead> heads{head};
        // The second head swaps depot and toDepot, so both depots appear as source and as
        // destination.
        if (!head.toDepot.isEmpty()) {  // goods also enter the depot
            BillHead in = head;
            std::swap(in.depot, in.toDepot);
            heads << in;
        }
        // Each head reference adds one more head that sets its condition column and names the
        // supplier or the customer in the referenced column, so a shared column is written once
        // per side.
        for (const HeadReference& r : kind.headReferences) {
            BillHead named = head;
            named.extra[r.whenColumn] = r.whenValue;
            named.extra[r.column] = r.record == MasterRecord::Supplier ? kSupplier : kCustomer;
            heads << named;
        }
        // h is a copy, so assigning the code does not change the entries in heads.
        for (BillHead h : heads) {
            h.code = QString("RN-%1").arg(++n);
            BillStore(db, s).save(h, lines, false, false, h.date);
        }
    }
    tx.commit();
}

// The demonstration shop with the records and bills above, made once.
QString shopFile() {
    // Both statics live until the program exits, so the lambda runs once; the shop is generated
    // and saved once and every Shop copies the same file.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("shop.mdb");
        TestEnv env;
        SyntheticShop::Size size;
        size.goods = 12;
        size.depots = 2;
        size.partners = 4;
        size.start = QDate(2026, 3, 1);
        size.days = 20;
        size.linesPerDay = 20;
        size.seed = 7;
        SyntheticShop::generate(env.db(), size);
        addRecordsAndBills(env.db());
        // The copy is taken after addRecordsAndBills has committed, and then the generating env is
        // destroyed.
        QFile::copy(env.databasePath(), file);
        return file;
    }();
    return path;
}

struct Shop {
    TestEnv env{false};
    // Each test works on its own copy, so edits never reach the shared file.
    Shop() { QFile::copy(shopFile(), env.databasePath()); }
    Database& db() { return env.db(); }
};

// Each row becomes its cells joined with '|' after the prefix; for example, prefix "stock" and
// cells A, B give "stock|A|B", and an empty prefix still leaves a leading "|".
QStringList texts(const RecordSet& rs, const QString& prefix = {}) {
    QStringList rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells{prefix};
        for (int c = 0; c < rs.columnCount(); ++c) cells << rs.value(r, c).toString();
        rows << cells.join('|');
    }
    return rows;
}

// Every text cell of every table holding `value` (as the column compares),
// counted per table and column. The stock query's work tables are left
// out: they hold the last query's answer, written anew by every query.
QMap<QString, int> holders(Database& db, const QString& value) {
    // Lists the tables from sqlite_master, skipping the SQLite internal tables and the tTemp work
    // tables. Then, for each column, it counts the rows whose cell is stored as text and equals
    // value; typeof() keeps numeric cells from matching.
    QMap<QString, int> out;
    const QStringList tables =
        db.query(
              "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"
              " AND name NOT LIKE 'tTemp%'")
            .texts();
    for (const QString& table : tables) {
        // Names are double-quoted so table and column names that are SQL keywords still work.
        const RecordSet columns = db.query("PRAGMA table_info(\"" + table + "\")");
        for (int c = 0; c < columns.rowCount(); ++c) {
            const QString column = columns.value(c, "name").toString();
            const QString quoted = "\"" + column + "\"";
            const int n = db.scalar("SELECT count(*) FROM \"" + table + "\" WHERE typeof(" + quoted +
                                        ") = 'text' AND " + quoted + " = ?",
                                    {value})
                              .toInt();
            // Only nonzero counts are kept, so an empty map means no text cell anywhere holds the
            // value.
            if (n > 0) out[table + "." + column] = n;
        }
    }
    return out;
}

// What the shop answers about stock and sales: stock per depot and variant
// (the ledger's view), the stock query valued first in first out (all
// depots and each depot), every line statistic of a goods kind and the
// goods flow; sorted, so that a code's new place in an order does not count.
QStringList answers(Database& db) {
    LotLedger::applyPending(db);
    QStringList rows =
        texts(db.query("SELECT depotName, goodsCode, colorCode, colorName, sizeCode, sizeName, number"
                       " FROM vDepotDetail"),
              "stock");
    // The FIFO stock comes first over all depots (empty filter, prefix "fifo"), then once per
    // depot with the depot name as the prefix.
    rows << texts(StockReport::fifoStock(db, {}, true, true), "fifo");
    for (const QString& depot : db.query("SELECT depotName FROM tDepot").texts()) {
        StockFilter f;
        f.depot = depot;
        rows << texts(StockReport::fifoStock(db, f, true, true), depot);
    }
    StatisticsStore statistics(db);
    StatFilter f;
    f.from = QDate(2026, 1, 1);
    f.to = QDate(2026, 12, 31);
    for (int id : KindRegistry::kindIds()) {
        const BillKindDef& kind = KindRegistry::kind(id);
        // Kinds without goods lines or without a kind text are skipped; each remaining kind's
        // detail rows are prefixed with that text.
        if (!kind.hasGoodsLines() || kind.storage.kindText.isEmpty()) continue;
        f.billKind = kind.storage.kindText;
        rows << texts(statistics.kindDetail(f).rows, f.billKind);
    }
    // Clearing the kind makes the goods flow cover every kind within the same range.
    f.billKind.clear();
    rows << texts(statistics.goodsFlow(f).rows, "flow");
    rows.sort();
    return rows;
}

// Replaces only whole cells equal to from, so "x|old|y" becomes "x|new|y" while "x|older" is left
// alone; it sorts again because a renamed row can change its place.
QStringList renamed(QStringList rows, const QString& from, const QString& to) {
    for (QString& row : rows) {
        QStringList cells = row.split('|');
        for (QString& cell : cells)
            if (cell == from) cell = to;
        row = cells.join('|');
    }
    rows.sort();
    return rows;
}

// The ledger as it stands, and as a rebuild from the lines makes it.
QStringList ledger(Database& db) {
    // The lots are read as hex so their bytes compare as text, and the fixed ORDER BY makes the
    // stored ledger and the rebuilt one line up row for row.
    return texts(
        db.query("SELECT variantKey, depotKey, goodsCode, colorCode, sizeCode, depotName, received, issued,"
                 " lines, lotCount, stockQty, stockValue, firstGoods, hex(lots) FROM tLotScope"
                 " ORDER BY variantKey, depotKey"));
}

template <typename List>
bool editIn(List& list, const QString& codeColumn, const QString& code,
            const QMap<QString, QString>& values) {
    // Selects the last row whose code column matches; if none matches, the grid keeps whatever row
    // was current.
    for (int r = 0; r < list.model().rowCount(); ++r)
        if (list.model().value(r, codeColumn).toString() == code) list.grid()->setCurrentSourceRow(r);
    // The driver is created before editRecord so it can fill in and save the editor that this call
    // opens; saved reports whether the save went through.
    EditorDriver driver(values);
    list.editRecord();
    return driver.saved;
}

// Opens the record's editor from its list window, as the user does, sets
// the fields and saves.
bool edit(TfrmData& data, MasterRecord what, const QString& code, const QMap<QString, QString>& values) {
    // Each case opens that record kind's own list window and names its code column; the window is
    // destroyed when the case returns.
    switch (what) {
        case MasterRecord::Depot: {
            TfrmDepot list(data);
            return editIn(list, "depotCode", code, values);
        }
        case MasterRecord::Goods: {
            TfrmGoods list(data);
            return editIn(list, "goodsCode", code, values);
        }
        case MasterRecord::Colour: {
            TfrmDictionary list(data, DictionaryDef::colour());
            return editIn(list, "colorCode", code, values);
        }
        case MasterRecord::Size: {
            TfrmSizes list(data);
            return editIn(list, "sizeCode", code, values);
        }
        case MasterRecord::Customer: {
            TfrmCustom list(data);
            return editIn(list, "customCode", code, values);
        }
        case MasterRecord::Supplier: {
            TfrmProvider list(data);
            return editIn(list, "providerCode", code, values);
        }
        case MasterRecord::Employee: {
            TfrmEmployee list(data);
            return editIn(list, "empCode", code, values);
        }
    }
    // Reached only for a MasterRecord value that the switch does not list.
    return false;
}

}  // namespace

class TestRenames : public QObject {
    Q_OBJECT
private slots:
    // Where the bills keep each record, as the kinds say: one column names
    // customers on sales and suppliers on purchases, so those are kept on
    // the rows of the kinds whose partner is on that list.
    void theBillsKeepEachRecordHere_data() {
        // Each expected entry is "table.column", followed by " column=value" for each condition
        // the reference carries.
        QTest::addColumn<MasterRecord>("what");
        QTest::addColumn<QStringList>("columns");
        // Goods, colour and size are each kept in the same column of the three detail tables.
        auto lines = [](const QString& column) {
            return QStringList{"tBillDetail." + column, "tRetailDetail." + column,
                               "tYingKuiDetail." + column};
        };
        QTest::newRow("depot") << MasterRecord::Depot
                               << QStringList{"tBill.depotName", "tBill.DBdepotName", "tRetail.depotName",
                                              "tYingKui.depotName"};
        QTest::newRow("goods") << MasterRecord::Goods << lines("goodsCode");
        QTest::newRow("colour") << MasterRecord::Colour << lines("colorCode");
        QTest::newRow("size") << MasterRecord::Size << lines("sizeCode");
        QTest::newRow("employee") << MasterRecord::Employee
                                  << QStringList{"tBill.f_user", "tRetail.f_user", "tYingKui.f_user"};
        QTest::newRow("customer") << MasterRecord::Customer
                                  << QStringList{"tBill.custName billType=批发单",
                                                 "tBill.custName billType=批发订单",
                                                 "tBill.custName billType=批发退货单",
                                                 "tBill.custName billType=期初应收单",
                                                 "tRetail.custName billType=零售单",
                                                 "tRetail.custName billType=零售退货单",
                                                 "tBalance.connectUnit billType=销货结算单",
                                                 "tFeiYong.objectName chooseObject=客户"};
        QTest::newRow("supplier") << MasterRecord::Supplier
                                  << QStringList{"tBill.custName billType=进货单",
                                                 "tBill.custName billType=进货订单",
                                                 "tBill.custName billType=进货退货单",
                                                 "tBill.custName billType=期初应付单",
                                                 "tBalance.connectUnit billType=进货结算单",
                                                 "tFeiYong.objectName chooseObject=供应商"};
    }
    void theBillsKeepEachRecordHere() {
        QFETCH(MasterRecord, what);
        QFETCH(QStringList, columns);
        QStringList found;
        // Builds the same text form from BillStore::references, with conditions appended in their
        // stored order; both lists are sorted, so their order does not matter.
        for (const BillReference& r : BillStore::references(what)) {
            QString text = r.table + "." + r.column;
            for (const auto& [column, value] : r.when) text += " " + column + "=" + value;
            found << text;
        }
        found.sort();
        columns.sort();
        QCOMPARE(found, columns);
    }

    void aRenameFollowsEverywhereAndATakenOneIsRefused_data() {
        QTest::addColumn<MasterRecord>("what");
        QTest::addColumn<QString>("code");      // the record's code
        QTest::addColumn<QString>("field");     // the field changed
        QTest::addColumn<QString>("old");       // the value kept elsewhere before
        QTest::addColumn<QString>("value");     // and after
        QTest::addColumn<QStringList>("kept");  // some of the places that keep it
        QTest::addColumn<QString>("takenField");
        QTest::addColumn<QString>("taken");  // another record's code or name
        QTest::addColumn<QString>("refusal");
        // Besides the bill columns, the depot is also expected in opening stock, in the customer's
        // designated depot and in the lot ledger.
        const QStringList depotBills = {"tBill.depotName",    "tBill.DBdepotName", "tRetail.depotName",
                                        "tYingKui.depotName", "tStart.depotName",  "tCustom.depot",
                                        "tLotScope.depotName"};
        const QStringList partnerBills = {"tBill.custName", "tBalance.connectUnit", "tFeiYong.objectName"};
        // The taken value is tried on takenField, which can differ from the renamed field; for
        // example, the colour row renames the code but tries a taken name.
        QTest::newRow("depot") << MasterRecord::Depot << "02"
                               << "depotName" << kDepot << QStringLiteral("一号店") << depotBills
                               << "depotName" << kOtherDepot
                               << QStringLiteral("代码或名称重复，请重新输入！");
        QTest::newRow("goods code") << MasterRecord::Goods << kGoods << "goodsCode" << kGoods << "RG902"
                                    << QStringList{"tBillDetail.goodsCode",    "tRetailDetail.goodsCode",
                                                   "tYingKuiDetail.goodsCode", "tStart.goodsCode",
                                                   "tGoodsEntry.goodsCode",    "tGoodsColor.goodsCode",
                                                   "tLotScope.goodsCode"}
                                    << "goodsCode"
                                    << "B1002" << QStringLiteral("货品代码或名称重复，请重新输入！");
        QTest::newRow("colour code") << MasterRecord::Colour << kColour << "colorCode" << kColour << "RC8"
                                     << QStringList{"tBillDetail.colorCode",    "tRetailDetail.colorCode",
                                                    "tYingKuiDetail.colorCode", "tStart.colorCode",
                                                    "tGoodsEntry.colorCode",    "tGoodsColor.colorCode",
                                                    "tColors.colorCode",        "tLotScope.colorCode"}
                                     << "colorName" << QStringLiteral("黑色")
                                     << QStringLiteral("代码或名称重复，请重新输入！");
        QTest::newRow("size code") << MasterRecord::Size << kSize << "sizeCode" << kSize << "RZ8"
                                   << QStringList{"tBillDetail.sizeCode",    "tRetailDetail.sizeCode",
                                                  "tYingKuiDetail.sizeCode", "tStart.sizeCode",
                                                  "tGoodsEntry.sizeCode",    "tGoodsSize.sizeCode",
                                                  "tSizes.sizeCode",         "tLotScope.sizeCode"}
                                   << "sizeCode"
                                   << "M" << QStringLiteral("代码或名称重复，请重新输入！");
        // The customer is also expected in retail bills, which the supplier row does not list.
        QTest::newRow("customer") << MasterRecord::Customer << "001"
                                  << "customName" << kCustomer << QStringLiteral("广州王氏服装店")
                                  << partnerBills + QStringList{"tRetail.custName"} << "customCode"
                                  << "002" << QStringLiteral("编号或名称重复，请重新输入！");
        QTest::newRow("supplier") << MasterRecord::Supplier << "001"
                                  << "providerName" << kSupplier << QStringLiteral("广州新服饰厂")
                                  << partnerBills << "providerName" << QStringLiteral("杭州服饰厂")
                                  << QStringLiteral("代码或名称重复，请重新输入！");
        QTest::newRow("employee") << MasterRecord::Employee << "E1"
                                  << "empName" << kEmployee << QStringLiteral("王明明")
                                  << QStringList{"tBill.f_user", "tRetail.f_user", "tYingKui.f_user"}
                                  << "empCode"
                                  << "E2" << QStringLiteral("代码或名称重复，请重新输入！");
    }
    void aRenameFollowsEverywhereAndATakenOneIsRefused() {
        QFETCH(MasterRecord, what);
        QFETCH(QString, code);
        QFETCH(QString, field);
        QFETCH(QString, old);
        QFETCH(QString, value);
        QFETCH(QStringList, kept);
        QFETCH(QString, takenField);
        QFETCH(QString, taken);
        QFETCH(QString, refusal);
        Shop shop;
        Database& db = shop.db();
        // All listed places must hold the old value, and the new value must be held nowhere, so
        // the map taken after the rename can be compared with this one.
        const QMap<QString, int> before = holders(db, old);
        for (const QString& place : kept) QVERIFY2(before.contains(place), qPrintable(place));
        QVERIFY(holders(db, value).isEmpty());
        const QStringList answered = answers(db);

        // another record's code or name is refused, and nothing is written
        {
            MessageRecorder messages;
            // A refused edit returns false with exactly the expected message, and the unchanged
            // holders map shows nothing was written.
            QVERIFY(!edit(shop.env.data(), what, code, {{takenField, taken}}));
            QCOMPARE(messages.take().text, refusal);
        }
        QCOMPARE(holders(db, old), before);

        QVERIFY(edit(shop.env.data(), what, code, {{field, value}}));
        // every row that kept the old value keeps the new one, and no other
        QVERIFY2(holders(db, old).isEmpty(), qPrintable(QStringList(holders(db, old).keys()).join(", ")));
        // The new value must be held in exactly the same table.column places, with the same
        // counts, that held the old one.
        QCOMPARE(holders(db, value), before);
        // stock, its value and the statistics read as before but for the name
        QCOMPARE(answers(db), renamed(answered, old, value));
        // The ledger as updated by the rename must equal what a full rebuild from the lines
        // produces.
        const QStringList kept_ = ledger(db);
        LotLedger::rebuild(db);
        QCOMPARE(ledger(db), kept_);
    }

    // One name on both lists: renaming the customer moves the customer's
    // bills (sales, retail, sales settlement, an expense for the customer);
    // the supplier's keep the name. Two customers of one name: renaming one
    // leaves the bills, which may be the other's.
    void aNameOnTwoListsMovesOnlyItsOwnBills() {
        TestEnv env;
        Database& db = env.db();
        // One customer and one supplier share a name, and the single account is there for the
        // settlement kinds' balanceKind.
        db.exec("INSERT INTO tDepot (depotCode, depotName) VALUES ('01', '总仓')");
        db.exec("INSERT INTO tCustom (customCode, customName) VALUES ('1', '同名商行')");
        db.exec("INSERT INTO tProvider (providerCode, providerName) VALUES ('1', '同名商行')");
        db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', '现金')");
        int n = 0;
        for (int id : KindRegistry::kindIds()) {
            const BillKindDef& kind = KindRegistry::kind(id);
            QList<BillHead> heads;
            BillHead head;
            head.date = QDate(2026, 3, 1);
            head.partner = "同名商行";
            head.extra = noExtras(db, kind.storage);
            // Only kinds with a partner head column get the plain head; bills have no lines here.
            if (!kind.storage.headColumn(HeadField::Partner).isEmpty()) heads << head;
            for (const HeadReference& r : kind.headReferences) {
                // head itself is changed, so each later reference's head also carries the columns
                // set for the earlier ones.
                head.extra[r.whenColumn] = r.whenValue;
                head.extra[r.column] = "同名商行";
                heads << head;
            }
            for (BillHead h : heads) {
                h.code = QString("N%1").arg(++n);
                BillStore(db, kind.storage).save(h, {}, false, false, h.date);
            }
        }
        // Counts the supplier-side places: the four purchase kinds in tBill, the purchase
        // settlement in tBalance and expenses chosen for a supplier.
        const QString ofSupplier =
            "SELECT count(*) FROM (SELECT custName AS n FROM tBill WHERE billType IN ('进货单', '进货订单', "
            "'进货退货单', '期初应付单')"
            " UNION ALL SELECT connectUnit FROM tBalance WHERE billType = ?"
            " UNION ALL SELECT objectName FROM tFeiYong WHERE chooseObject = '供应商') WHERE n = ?";
        const QString purchaseSettlement =
            KindRegistry::kind(BillKindId::PurchaseSettlement).storage.kindText;
        // 6 = four purchase bills + one purchase settlement + one supplier expense.
        QCOMPARE(db.scalar(ofSupplier, {purchaseSettlement, "同名商行"}).toInt(), 6);
        QVERIFY(edit(env.data(), MasterRecord::Customer, "1", {{"customName", "新商行"}}));
        QCOMPARE(db.scalar(ofSupplier, {purchaseSettlement, "同名商行"}).toInt(), 6);
        // The customer side moved: four tBill rows, two retail bills, one sales settlement and one
        // customer expense, plus the record itself.
        QCOMPARE(holders(db, "新商行"), (QMap<QString, int>{{"tCustom.customName", 1},
                                                            {"tBill.custName", 4},
                                                            {"tRetail.custName", 2},
                                                            {"tBalance.connectUnit", 1},
                                                            {"tFeiYong.objectName", 1}}));
        // The supplier side kept the old name: 4 + 1 + 1 bill places plus the provider record.
        QCOMPARE(holders(db, "同名商行"), (QMap<QString, int>{{"tProvider.providerName", 1},
                                                              {"tBill.custName", 4},
                                                              {"tBalance.connectUnit", 1},
                                                              {"tFeiYong.objectName", 1}}));

        // A second customer now bears the new name, so renaming customer 1 again leaves the four
        // tBill rows as they are.
        db.exec("INSERT INTO tCustom (customCode, customName) VALUES ('2', '新商行')");
        QVERIFY(edit(env.data(), MasterRecord::Customer, "1", {{"customName", "另一商行"}}));
        QCOMPARE(holders(db, "新商行").value("tBill.custName"), 4);
        // The record itself still takes the new name.
        QCOMPARE(db.scalar("SELECT customName FROM tCustom WHERE customCode = '1'").toString(),
                 QString("另一商行"));
    }
};

TARLO_TEST_MAIN(TestRenames)
#include "tst_renames.moc"
