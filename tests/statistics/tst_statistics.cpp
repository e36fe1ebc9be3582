// The statistics through their windows on one small shop, March 2024.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "common/DataGrid.h"
#include "common/ExcelExport.h"
#include "common/LayoutStore.h"
#include "engine/BillKindDef.h"
#include "engine/BillStore.h"
#include "engine/Money.h"
#include "masters/SearchList.h"
#include "masters/SelectGoods.h"
#include "schema/BillKinds.h"
#include "statistics/StatStatements.h"
#include "statistics/StatisticsKinds.h"
#include "statistics/StatisticsStore.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"

namespace {

using Fixtures::Bill;
using Fixtures::Line;

// Customer and depot names that the shop's bills refer to. addShop registers them with the codes
// 001/002 and 01/02, and the expected rows below show these names or codes.
const QString kJia = QStringLiteral("客户甲"), kYi = QStringLiteral("客户乙");
const QString kMain = QStringLiteral("总仓"), kShop = QStringLiteral("门店");

// Adds one bill through Fixtures under a made-up code S1, S2, and so on. toDepot is only filled
// for transfers here, and draft marks the bill that draftsCountInSummariesOnly expects to count in
// its kind's summary alone.
void addBill(Database& db, int kind, const QString& date, const QString& depot, const QString& partner,
             const QList<Line>& lines, const QString& toDepot = {}, bool draft = false) {
    // Shared by every call in the process and never reset. Codes therefore stay distinct even
    // though each test starts a new TestEnv, and a bill's code depends on how many bills earlier
    // test functions added.
    static int count = 0;
    // The aggregate's order is kind, code, date, from depot, to depot, partner, draft flag, lines.
    Fixtures::addBill(db, Bill{kind, QString("S%1").arg(++count), date, depot, toDepot, partner, draft, lines});
}

// Depots 总仓 01 and 门店 02; customers 客户甲 001 and 客户乙 002; goods G1
// 衬衫 (buy 20, trade 30, retail 50), G2 长裤 (40/60/90), G3 外套
// (100/150/200, never purchased), in 红 / 蓝 and M / L.
void addShop(Database& db) {
    // The colour codes 01 and 02 read as 红 and 蓝 in the expected rows, so a line written with
    // colour "02" shows up as 蓝.
    Fixtures::addColor(db, "01", QStringLiteral("红"), 1);
    Fixtures::addColor(db, "02", QStringLiteral("蓝"), 2);
    Fixtures::addSize(db, "M", "M", 1, 1);
    Fixtures::addSize(db, "L", "L", 1, 2);
    // The depot codes 01 and 02 name the depot comparison's columns: s011.tNum and s012.tSaleNum
    // for 总仓, s021 and s022 for 门店.
    Fixtures::addDepot(db, "01", kMain);
    Fixtures::addDepot(db, "02", kShop);
    Fixtures::addPartner(db, "custom", "001", kJia);
    Fixtures::addPartner(db, "custom", "002", kYi);
    Fixtures::addPartner(db, "provider", "P1", QStringLiteral("供应商"));
    // The two numbers are the purchase and retail prices. The catalogue purchase price is the cost
    // the default statistics charge, e.g. the 9 G1 sold wholesale on 2024-03-05 cost 9 × 20 = 180.
    Fixtures::addGoods(db, "G1", QStringLiteral("衬衫"), {"01", "02"}, {"M", "L"}, 20, 50);
    Fixtures::addGoods(db, "G2", QStringLiteral("长裤"), {"01", "02"}, {"M", "L"}, 40, 90);
    Fixtures::addGoods(db, "G3", QStringLiteral("外套"), {"01", "02"}, {"M", "L"}, 100, 200);
    // addGoods takes no trade price, so all three goods get theirs afterwards in one statement,
    // with G3 falling to the ELSE branch.
    db.exec("UPDATE tGoods SET tradePrice = CASE goodsCode WHEN 'G1' THEN 30 WHEN 'G2' THEN 60 ELSE 150 END");

    // The February bills fall before the default March period. They move stock and the average
    // purchase price but no March figure: G1's average cost comes out as (10 × 30 + 10 × 20) / 20
    // = 25, mixing February's purchase with March's.
    const QString supplier = QStringLiteral("供应商");
    addBill(db, BillKindId::Purchase, "2024-02-20", kMain, supplier, {{"G1", "02", "M", 10, 30}});
    // The adjustment gives 总仓 two G3 without a purchase. G3 has stock but no purchase price of its
    // own, and the expected costs charge it the catalogue 100 even when the average cost is
    // chosen.
    addBill(db, BillKindId::Adjustment, "2024-02-25", kMain, {}, {{"G3", "01", "M", 2, 100}});
    addBill(db, BillKindId::Wholesale, "2024-02-25", kMain, kJia, {{"G1", "02", "M", 2, 30}});
    addBill(db, BillKindId::Purchase, "2024-03-01", kMain, supplier,
            {{"G1", "01", "M", 10, 20}, {"G2", "01", "L", 10, 45}});
    // The transfer moves 4 G1 and 3 G2 from 总仓 to 门店. It changes each depot's stock but nets to
    // zero in the shop-wide goods flow.
    addBill(db, BillKindId::Transfer, "2024-03-02", kMain, {}, {{"G1", "01", "M", 4, 0}, {"G2", "01", "L", 3, 0}},
            kShop);
    // Net March purchases come to 200 + 450 − 90 = 560 in money, and 8 for G2. totalsAgree checks
    // this against the goods flow's buymey.
    addBill(db, BillKindId::PurchaseReturn, "2024-03-03", kMain, supplier, {{"G2", "01", "L", 2, 45}});
    // 2024-03-05 carries three bills: 客户甲 7 units (90 + 60 + 120), 客户乙 6 units (150 + 150) and
    // 客户甲's return of 1 G1 at 30. The day's net wholesale is therefore 12 units for 540.
    addBill(db, BillKindId::Wholesale, "2024-03-05", kMain, kJia,
            {{"G1", "01", "M", 3, 30}, {"G1", "02", "M", 2, 30}, {"G2", "01", "L", 2, 60}});
    addBill(db, BillKindId::Wholesale, "2024-03-05", kMain, kYi, {{"G1", "02", "M", 5, 30}, {"G3", "01", "M", 1, 150}});
    addBill(db, BillKindId::WholesaleReturn, "2024-03-05", kMain, kJia, {{"G1", "01", "M", 1, 30}});
    // Retail happens only at 门店: a net 1 G1 for 50 here (2 sold, 1 back), and 3 G2 for 270 on
    // 2024-03-20, 320 in all.
    addBill(db, BillKindId::Retail, "2024-03-06", kShop, {}, {{"G1", "01", "M", 2, 50}});
    addBill(db, BillKindId::RetailReturn, "2024-03-06", kShop, {}, {{"G1", "01", "M", 1, 50}});
    // G2 sold below its purchase price: 1 at 30 against a cost of 40, or 45 on average.
    addBill(db, BillKindId::Wholesale, "2024-03-12", kMain, kJia, {{"G2", "01", "L", 1, 30}});
    addBill(db, BillKindId::Retail, "2024-03-20", kShop, {}, {{"G2", "01", "L", 3, 90}});
}

// A statistics window of the shop over a period, run as the user runs it:
// dates set, the run button pressed.
struct Stat {
    // Owns the window; each Stat builds its own StatisticsWindow on the shared TfrmData.
    std::unique_ptr<StatisticsWindow> window;

    // Defaults to the whole of March 2024, so the February bills stay outside unless a test widens
    // the period.
    Stat(TfrmData& data, const StatisticsDefinition& def, const QString& from = "2024-03-01",
         const QString& to = "2024-03-31")
        : window(std::make_unique<StatisticsWindow>(data, def)) {
        setPeriod(from, to);
    }
    void setPeriod(const QString& from, const QString& to) {
        // The first filter part is taken to be the date range: objectName names the start editor
        // and objectName2 the end editor, both found among the window's children by object name.
        const FilterPart& p = window->definition().filters.first();
        window->findChild<QDateEdit*>(p.objectName)->setDate(QDate::fromString(from, Qt::ISODate));
        window->findChild<QDateEdit*>(p.objectName2)->setDate(QDate::fromString(to, Qt::ISODate));
    }
    // Clicks each button whose role is Query, in definition order. The Stat is returned so a check
    // can chain onto the run, and the model is read straight after the click.
    Stat& run() {
        for (const auto& b : window->definition().buttons)
            if (b.role == QueryWindowDefinition::Button::Role::Query)
                window->findChild<QPushButton*>(b.objectName)->click();
        return *this;
    }
    // Fills a filter control found by object name. The text only takes effect at the next run().
    Stat& type(const char* field, const QString& text) {
        control(*window, field)->setText(text);
        return *this;
    }
    Stat& choose(const char* list, const QString& text) {
        control<QComboBox>(*window, list)->setCurrentText(text);
        return *this;
    }
    Stat& tick(const char* box, bool on = true) {
        control<QCheckBox>(*window, box)->setChecked(on);
        return *this;
    }
    // Switches the cost kind to the average purchase price, so the next run charges each goods
    // item its average rather than its catalogue purchase price.
    Stat& averageCost() { return choose("cmbCostKind", QStringLiteral("进货均价")); }
    // Only the first result set and its grid are read; every window tested here shows its answer
    // on page 0.
    RecordSetModel& model() { return window->model(0); }
    DataGrid& grid() { return *window->grid(0); }
    // The footer text of the grid column bound to field, as the grid formats it, e.g. "600.00" for
    // money and "14" for a count.
    QString footer(const QString& field) { return grid().footerText(grid().columnOf(field)); }

    // Rows as "a|b|c" of these columns; numbers to two decimals without trailing zeros.
    QStringList rows(const QStringList& columns) {
        QStringList out;
        for (int r = 0; r < model().rowCount(); ++r) {
            QStringList cells;
            for (const QString& c : columns) {
                const QVariant v = model().value(r, c);
                const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                                    v.typeId() == QMetaType::Int;
                // Rounds to cents, then QString::number drops trailing zeros: 33.3333 gives
                // "33.33" and 200.0 gives "200". A value of no number type passes through as text,
                // so an empty cell reads "" (as in "G3|-1|1|-1|1||").
                cells << (number ? QString::number(qRound64(v.toDouble() * 100) / 100.0) : v.toString());
            }
            out << cells.join('|');
        }
        return out;
    }
    // Sums a column over the model's rows and rounds to cents, so totals such as 570.0 compare
    // exactly despite binary fractions.
    double sum(const QString& column) {
        double s = 0;
        for (int r = 0; r < model().rowCount(); ++r) s += model().value(r, column).toDouble();
        return qRound64(s * 100) / 100.0;
    }
};

}  // namespace

// Each test builds its own TestEnv and data. The only state carried between tests is addBill's
// code counter.
class TestStatistics : public QObject {
    Q_OBJECT
private slots:
    // Installed once, before the first test function runs.
    void initTestCase() { MessageRecorder::installStrictDefault(); }

    // The menu opens the summaries modally with the kind to report on.
    void registeredByClassName() {
        TestEnv env;
        // The statistics windows must be registered before WindowRegistry can create any of them
        // by class name.
        registerStatisticsWindows();
        // The argument list carries the kind name, and the window's title is that name with 统计
        // appended.
        std::unique_ptr<QWidget> dialog(
            WindowRegistry::create("TfrmStockCount", env.data(), {QStringLiteral("进货订单"), {}}));
        QCOMPARE(dialog->objectName(), QString("TfrmStockCount"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("进货订单统计"));
        QVERIFY(WindowRegistry::kind("TfrmStockDetail") == WindowRegistry::Kind::Modal);
        // Each of these opens as a document window rather than modally, and each is created with
        // no arguments.
        for (const char* name : {"TfrmJXC", "TfrmGain", "TfrmCustomGain", "TfrmXHMLTJ", "TfrmSaleTaxis", "TfrmCXHPTJ",
                                 "TfrmZXHPTJ", "TfrmXHZRTJ", "TfrmCKXCDBTJ", "TfrmXHAYFBTJ"}) {
            QVERIFY2(WindowRegistry::kind(name) == WindowRegistry::Kind::Document, name);
            std::unique_ptr<QWidget> window(WindowRegistry::create(name, env.data()));
            QCOMPARE(window->objectName(), QString(name));
            // the filter bar and its buttons fit a 1024-pixel screen
            QVERIFY2(window->minimumSizeHint().width() <= 1000,
                     qPrintable(QString("%1: %2").arg(name).arg(window->minimumSizeHint().width())));
        }
    }

    void kindSummariesAndDetail() {
        TestEnv env;
        addShop(env.db());
        TfrmData& data = env.data();
        Stat purchase(data, StatisticsKinds::kindSummary(data, QStringLiteral("进货单")));
        QCOMPARE(purchase.window->windowTitle(), QStringLiteral("进货单统计"));
        QCOMPARE(purchase.model().rowCount(), 0);  // nothing runs on show: the columns wait, empty
        QCOMPARE(purchase.grid().visibleFields(),
                 QStringList({"goodsCode", "goodsName", "colorName", "sizeName", "innum", "inmoney"}));
        // Only March purchases count: 10 G1 红 M at 20 and 10 G2 红 L at 45. The February purchase
        // of 蓝 G1 lies outside the period.
        QCOMPARE(purchase.run().rows({"goodsCode", "colorName", "sizeName", "innum", "inmoney"}),
                 QStringList({"G1|红|M|10|200", "G2|红|L|10|450"}));
        // a purchase return is a kind of its own
        purchase.type("Edit_Type", "G2").run();
        // With the code typed, only G2 remains. Its 2 returned on 2024-03-03 are not subtracted,
        // so innum stays 10.
        QCOMPARE(purchase.rows({"goodsCode", "innum"}), QStringList({"G2|10"}));

        Stat wholesale(data, StatisticsKinds::kindSummary(data, QStringLiteral("批发单")));
        wholesale.run();
        // The March wholesale lines give 3 + 2 + 2 + 5 + 1 + 1 = 14 units and 90 + 60 + 120 + 150
        // + 150 + 30 = 600. The return belongs to another kind and is not in this one.
        QCOMPARE(wholesale.footer("innum"), QString("14"));
        QCOMPARE(wholesale.footer("inmoney"), QString("600.00"));
        // 客户甲's three March bills give 3 + 2 + 2 + 1 = 8 units and 90 + 60 + 120 + 30 = 300.
        wholesale.type("Edit_GoodsName", kJia).run();  // a customer's name is typed
        QCOMPARE(wholesale.footer("innum"), QString("8"));
        QCOMPARE(wholesale.footer("inmoney"), QString("300.00"));

        Stat detail(data, StatisticsKinds::kindDetail(data, QStringLiteral("批发单")));
        QCOMPARE(detail.window->windowTitle(), QStringLiteral("批发单明细统计"));
        detail.run();
        // One row per bill line, so the six March wholesale lines give six rows.
        QCOMPARE(detail.model().rowCount(), 6);
        QCOMPARE(detail.model().value(0, "makerDate").toString(), QString("2024-03-12"));  // newest first
        QCOMPARE(detail.sum("money"), 600.0);
    }

    void goodsFlow() {
        TestEnv env;
        addShop(env.db());
        Stat flow(env.data(), StatisticsKinds::goodsFlow(env.data()));
        // For 红 G1 M, num is 10 in − 3 + 1 wholesale − 2 + 1 retail = 7. The sale columns hold the
        // net retail negated (−1, −50) and stay 0 for 蓝 G1, which was sold only wholesale. G2's
        // purchases net 10 − 2 = 8 for 450 − 90 = 360.
        QCOMPARE(flow.window->grid(0)->objectName(), QString("DBGEJXC"));
        // a transfer leaves one depot and enters the other: no net movement
        QCOMPARE(flow.run().rows({"goodsCode", "colorName", "sizeName", "num", "buynumber", "buymey", "salenumber",
                                  "salemey"}),
                 QStringList({"G1|红|M|7|10|200|-1|-50", "G1|蓝|M|-7|0|0|0|0", "G2|红|L|2|8|360|-3|-270",
                              "G3|红|M|-1|0|0|0|0"}));
    }

    void profit() {
        TestEnv env;
        addShop(env.db());
        TfrmData& data = env.data();
        Stat gain(data, StatisticsKinds::gainByDay(data));
        const QStringList dayColumns{"makerDate", "sellNumber", "sellMoney", "costMoney", "profit", "profitPercent"};
        // On 2024-03-05, 12 units are sold for 540 at catalogue cost 9 × 20 + 2 × 40 + 100 = 360,
        // a profit of 180, or 33.33 % of the money.
        QCOMPARE(gain.run().rows(dayColumns),
                 QStringList({"2024-03-05|12|540|360|180|33.33", "2024-03-12|1|30|40|0|0"}));
        // At average cost that day is 9 × 25 + 2 × 45 + 100 = 415, a profit of 125, or 125 / 540 =
        // 23.15 %. G3, never purchased, keeps its catalogue 100, and 2024-03-12's single G2 costs
        // 45.
        QCOMPARE(gain.averageCost().run().rows(dayColumns),
                 QStringList({"2024-03-05|12|540|415|125|23.15", "2024-03-12|1|30|45|0|0"}));
        QCOMPARE(gain.footer("profit"), QString("125.00"));

        Stat customers(data, StatisticsKinds::customerGain(data));
        customers.run();
        // One row per customer, goods item and price: 甲 G1 at 30, 甲 G2 at 60, 甲 G2 at 30, 乙 G1 at
        // 30 and 乙 G3 at 150. That gives 4 + 2 + 1 + 5 + 1 = 13 units, 540 + 30 = 570 in money and
        // 360 + 40 = 400 in cost.
        QCOMPARE(customers.model().rowCount(), 5);
        QCOMPARE(customers.footer("sellNumber"), QString("13"));
        QCOMPARE(customers.footer("sellMoney"), QString("570.00"));
        QCOMPARE(customers.footer("stockMoney"), QString("400.00"));
        QCOMPARE(customers.footer("gainMoney"), QString("180.00"));
        // 客户甲's G1 at 30 merges both colours and the return: 3 + 2 − 1 = 4.
        QCOMPARE(customers.rows({"customCode", "custName", "goodsCode", "price", "sellNumber"}).first(),
                 QString("001|客户甲|G1|30|4"));

        Stat depots(data, StatisticsKinds::sellProfit(data));
        const QStringList columns{"depotName", "goodsCode", "sellNumber", "sellMoney", "sellPrice", "profit",
                                  "profitPercent"};
        depots.run();
        // At 总仓, G2 sells 2 at 60 and 1 at 30: 3 units for 150 at a price of 50, against a cost of
        // 120, a profit of 30 (20 %). At 门店 the 3 retail G2 bring 270 against the same 120 cost.
        QVERIFY(depots.rows(columns).contains(QStringLiteral("总仓|G2|3|150|50|30|20")));
        QVERIFY(depots.rows(columns).contains(QStringLiteral("门店|G2|3|270|90|150|55.56")));
        // Wholesale 13 plus net retail 4 (G1 1, G2 3) makes 17 units. The money is 570 + 50 + 270
        // = 890, the cost 400 + 20 + 120 = 540 and the profit 350.
        QCOMPARE(depots.footer("sellNumber"), QString("17"));
        QCOMPARE(depots.footer("sellMoney"), QString("890.00"));
        QCOMPARE(depots.footer("costMoney"), QString("540.00"));
        QCOMPARE(depots.footer("profit"), QString("350.00"));
        // At average cost, wholesale costs 415 + 45 = 460 and 门店 costs 25 + 3 × 45 = 160, so the
        // total is 620 and the profit 270.
        depots.averageCost().run();
        QCOMPARE(depots.footer("costMoney"), QString("620.00"));
        QCOMPARE(depots.footer("profit"), QString("270.00"));
        // Choosing 门店 leaves only its net retail rows, under its code 02.
        depots.choose("cmbDepot", kShop).run();
        QCOMPARE(depots.rows({"depotCode", "goodsCode", "sellNumber"}), QStringList({"02|G1|1", "02|G2|3"}));
    }

    // Goods back from a customer cost what they came back at (the cost the
    // lot ledger takes them in at); the rest of the quantity costs the price
    // the user chose. G9 (catalogue 100): 5 bought at 150 and 5 at 170
    // (average 160); 4 sold wholesale at 300 (150 each), 1 back; 2 sold at
    // the counter at 400 (150 and 170: 160 each), 1 back.
    void returnsCostWhatTheyCameBackAt_data() {
        QTest::addColumn<QString>("statistic");
        QTest::addColumn<bool>("average");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("total");
        // wholesale: 4 × 100 − 150; 4 × 160 − 150
        QTest::newRow("gain by day") << "gainByDay" << false << "costMoney" << 250.0;
        QTest::newRow("gain by day, average") << "gainByDay" << true << "costMoney" << 490.0;
        QTest::newRow("customer gain") << "customerGain" << false << "stockMoney" << 250.0;
        QTest::newRow("customer gain, average") << "customerGain" << true << "stockMoney" << 490.0;
        // every sale: 6 × 100 − 150 − 160; 6 × 160 − 310
        QTest::newRow("sales profit") << "sellProfit" << false << "costMoney" << 290.0;
        QTest::newRow("sales profit, average") << "sellProfit" << true << "costMoney" << 650.0;
        // retail: 400 − (2 × 100 − 160)
        QTest::newRow("retail ranking") << "ranking" << false << "gain" << 360.0;
    }
    void returnsCostWhatTheyCameBackAt() {
        QFETCH(QString, statistic);
        QFETCH(bool, average);
        QFETCH(QString, column);
        QFETCH(double, total);
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        Fixtures::addGoods(db, "G9", QStringLiteral("风衣"), {"01"}, {"M"}, 100, 400);
        // Saves a single G9 line for 客户甲 at 总仓 through the BillStore of the kind's storage. The
        // colour is given by its name 红, the money is the price times the number, and the date is
        // passed again as the last argument.
        auto write = [&db](int kind, const QString& code, const QString& date, double number, double price) {
            BillHead head;
            head.code = code;
            head.partner = kJia;
            head.depot = kMain;
            head.date = QDate::fromString(date, Qt::ISODate);
            BillStore(db, KindRegistry::kind(kind).storage)
                .save(head, {BillLine{"G9", QStringLiteral("红"), "M", number, 1, price, Money(price).times(number), {}}},
                      false, false, head.date);
        };
        // Both purchases lie in February, outside the period, so only their costs reach the March
        // figures.
        write(BillKindId::Purchase, "G9-1", "2024-02-01", 5, 150);
        write(BillKindId::Purchase, "G9-2", "2024-02-02", 5, 170);
        write(BillKindId::Wholesale, "G9-3", "2024-03-10", 4, 300);
        write(BillKindId::WholesaleReturn, "G9-4", "2024-03-12", 1, 300);
        write(BillKindId::Retail, "G9-5", "2024-03-14", 2, 400);
        write(BillKindId::RetailReturn, "G9-6", "2024-03-15", 1, 400);

        // Restricting the filter to G9 keeps the shop's own March sales out of the sum.
        StatFilter f;
        f.from = QDate(2024, 3, 1);
        f.to = QDate(2024, 3, 31);
        f.goodsCode = "G9";
        f.averageCost = average;
        StatisticsStore store(db);
        // Any name other than the first three asks for the retail ranking.
        const StatAnswer answer = statistic == "gainByDay"      ? store.gainByDay(f)
                                  : statistic == "customerGain" ? store.customerGain(f)
                                  : statistic == "sellProfit"   ? store.sellProfit(f)
                                                                : store.ranking(f);
        double sum = 0;
        for (int r = 0; r < answer.rows.rowCount(); ++r) sum += answer.rows.value(r, column).toDouble();
        // An exact comparison holds here because every expected total is a whole number.
        QCOMPARE(sum, total);
    }

    void salesAnalyses() {
        TestEnv env;
        addShop(env.db());
        TfrmData& data = env.data();
        Stat ranking(data, StatisticsKinds::ranking(data));
        QCOMPARE(ranking.model().rowCount(), 0);  // runs on 查询 only
        // G2's 3 units for 270 gain 270 − 3 × 40 = 150, and G1's net 1 for 50 gains 50 − 20 = 30.
        QCOMPARE(ranking.run().rows({"goodsCode", "colorName", "sizeName", "salenum", "salemon", "gain"}),
                 QStringList({"G2|红|L|3|270|150", "G1|红|M|1|50|30"}));

        Stat best(data, StatisticsKinds::bestSellers(data));
        const QStringList columns{"depotName", "goodsCode", "batchNum", "batchMoney", "batchAVGPrice", "depotNum"};
        // The batch columns are net wholesale, and depotNum is the depot's stock including
        // February. For G1 at 总仓 that is 红 10 − 4 − 3 + 1 = 4 plus 蓝 10 − 2 − 2 − 5 = 1, so 5; G2
        // has 2 left and G3 has 2 − 1 = 1.
        QCOMPARE(best.run().rows(columns),
                 QStringList({"总仓|G1|9|270|30|5", "总仓|G2|3|150|50|2", "总仓|G3|1|150|150|1"}));
        // Split by colour, 红 G1 sold 3 − 1 = 2 with 4 in stock, and 蓝 G1 sold 2 + 5 = 7 with 1 in
        // stock.
        QCOMPARE(best.tick("chkColor").run().rows({"goodsCode", "colorName", "batchNum", "depotNum"}).mid(0, 2),
                 QStringList({"G1|红|2|4", "G1|蓝|7|1"}));
        QVERIFY(best.grid().visibleFields().contains("colorName"));
        QVERIFY(!best.grid().visibleFields().contains("sizeName"));

        Stat slow(data, StatisticsKinds::slowMovers(data));
        // drugDay counts the days from the last wholesale sale to the period's end, 2024-03-31. G1
        // and G3 were last sold on 2024-03-05, giving 26, and G2 on 2024-03-12, giving 19. G2's
        // retail on 2024-03-20 does not shorten it.
        QCOMPARE(slow.run().rows({"goodsCode", "drugDay", "depotNum"}), QStringList({"G1|26|5", "G2|19|2", "G3|26|1"}));
        QCOMPARE(slow.grid().visibleFields().first(), QString("drugDay"));

        Stat daily(data, StatisticsKinds::dailySales(data));
        QCOMPARE(daily.run().rows({"makerDate", "batchNumber", "batchMoney", "retailNumber", "retailMoney"}),
                 QStringList({"2024-03-05|12|540|0|0", "2024-03-06|0|0|1|50", "2024-03-12|1|30|0|0",
                              "2024-03-20|0|0|3|270"}));
        QCOMPARE(daily.footer("sellMoney"), QString("890.00"));
        QVERIFY(!daily.grid().visibleFields().contains("goodsName"));
        // Ticking goods and depot splits each day. The first row of 2024-03-05 is 衬衫 at 总仓, with 3
        // + 2 + 5 − 1 = 9 units.
        daily.tick("chkGoods").tick("chkDepot").run();
        QCOMPARE(daily.rows({"makerDate", "goodsName", "depotName", "sellNumber"}).first(),
                 QStringLiteral("2024-03-05|衬衫|总仓|9"));
        // the chart page draws the days
        QCOMPARE(daily.window->pages()->tabText(1), QStringLiteral("图表显示"));
        // With both unticked again there is one row per day, which the chart draws as four
        // categories. The second series' fourth value is the retail 270 of 2024-03-20.
        daily.tick("chkGoods", false).tick("chkDepot", false).run();
        QCOMPARE(daily.window->chart()->data().categories.size(), 4);
        QCOMPARE(daily.window->chart()->data().values[1][3], 270.0);

        Stat compare(data, StatisticsKinds::depotComparison(data));
        // s1 and s2 cover the whole shop and the s0NN columns each depot code, with tNum the
        // period's net movement and tSaleNum its net sale. For G1, 总仓 has 10 − 4 − 10 + 1 = −3 and
        // 门店 has 4 − 2 + 1 = 3, summing to 0, while sales are 9 + 1 = 10. G3 never reached 门店, so
        // its cells there are empty, not 0.
        QCOMPARE(compare.run().rows({"goodsCode", "s1.tNum", "s2.tSaleNum", "s011.tNum", "s012.tSaleNum",
                                     "s021.tNum", "s022.tSaleNum"}),
                 QStringList({"G1|0|10|-3|9|3|1", "G2|2|6|2|3|0|3", "G3|-1|1|-1|1||"}));
        QCOMPARE(compare.grid().visibleFields().mid(6),
                 QStringList({"s1.tNum", "s2.tSaleNum", "s011.tNum", "s012.tSaleNum", "s021.tNum", "s022.tSaleNum"}));
        // The layout store keeps, for the grid named ckxcdbtj, each column's header as depot name
        // and 存 or 销 joined by "|", together with its width.
        const auto layout = LayoutStore(env.db()).shownEntries("ckxcdbtj", {"s021.tNum", "s022.tSaleNum"});
        QCOMPARE(layout.size(), 2);
        QCOMPARE(layout[0].name, QStringLiteral("门店|存"));
        QCOMPARE(layout[1].name, QStringLiteral("门店|销"));
        QCOMPARE(layout[0].width, 35);

        Stat months(data, StatisticsKinds::monthly(data), "2024-02-01", "2024-03-31");
        months.run();
        // mid(2) skips the first two rows. 客户甲's 衬衫 shows February 2 (the 蓝 wholesale) and March 3
        // + 2 − 1 = 4, and a month without sales is left empty.
        QCOMPARE(months.rows({"custName", "goodsName", "2024-02", "2024-03"}).mid(2),
                 QStringList({"客户甲|衬衫|2|4", "客户甲|长裤||3", "客户乙|衬衫||5", "客户乙|外套||1"}));
        QCOMPARE(months.footer("2024-02"), QString("2"));
        QCOMPARE(months.footer("2024-03"), QString("17"));
        QCOMPARE(months.window->chart()->data().categories, QStringList({"2024-02", "2024-03"}));
        // Grouping switches to depots. At 门店 only March had sales, so the 2024-02 column
        // disappears.
        control<QRadioButton>(*months.window, "rbDepot")->setChecked(true);
        months.choose("cmbDepot", kShop).run();
        QCOMPARE(months.rows({"depotCode", "depotName", "goodsName", "2024-03"}),
                 QStringList({"02|门店|衬衫|1", "02|门店|长裤|3"}));
        QVERIFY(!months.grid().visibleFields().contains("2024-02"));  // a month without sales has no column
    }

    // The same money reached through different windows.
    void totalsAgree() {
        TestEnv env;
        addShop(env.db());
        TfrmData& data = env.data();
        // Builds a fresh kind-summary window per call, runs it and returns the sum of the column.
        auto summary = [&](const char* kind, const char* column) {
            Stat s(data, StatisticsKinds::kindSummary(data, QString::fromUtf8(kind)));
            return s.run().sum(column);
        };
        Stat daily(data, StatisticsKinds::dailySales(data));
        Stat gain(data, StatisticsKinds::gainByDay(data));
        Stat customers(data, StatisticsKinds::customerGain(data));
        Stat best(data, StatisticsKinds::bestSellers(data));
        Stat ranking(data, StatisticsKinds::ranking(data));
        Stat depots(data, StatisticsKinds::sellProfit(data));
        Stat months(data, StatisticsKinds::monthly(data), "2024-03-01", "2024-03-31");
        Stat compare(data, StatisticsKinds::depotComparison(data));
        Stat flow(data, StatisticsKinds::goodsFlow(data));
        for (Stat* s : {&daily, &gain, &customers, &best, &ranking, &depots, &months, &compare, &flow}) s->run();

        // Wholesale is 600 − 30 = 570, which each sales window must repeat.
        const double wholesale = summary("批发单", "inmoney") - summary("批发退货单", "inmoney");
        QCOMPARE(wholesale, 570.0);
        QCOMPARE(daily.sum("batchMoney"), wholesale);
        QCOMPARE(gain.sum("sellMoney"), wholesale);
        QCOMPARE(customers.sum("sellMoney"), wholesale);
        QCOMPARE(best.sum("batchMoney"), wholesale);
        // Retail is 100 + 270 − 50 = 320.
        const double retail = summary("零售单", "inmoney") - summary("零售退货单", "inmoney");
        QCOMPARE(retail, 320.0);
        QCOMPARE(daily.sum("retailMoney"), retail);
        QCOMPARE(ranking.sum("salemon"), retail);
        QCOMPARE(daily.sum("sellMoney"), depots.sum("sellMoney"));
        QCOMPARE(daily.sum("sellNumber"), 17.0);
        QCOMPARE(months.sum("2024-03"), 17.0);
        QCOMPARE(compare.sum("s2.tSaleNum"), 17.0);
        // Purchases come to 650 − 90 = 560, which must equal the flow's buymey of 200 + 360.
        QCOMPARE(summary("进货单", "inmoney") - summary("进货退货单", "inmoney"), flow.sum("buymey"));
    }

    // Amounts whose cents sit on a half (33.335, 1.005, 2.675) or that no
    // binary number holds (0.1, 0.2): every footer is the sum of the texts
    // its rows show, to the last digit.
    void footerIsTheSumOfItsRows_data() {
        QTest::addColumn<QString>("statistic");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("footer");  // of the first column
        // per variant: 0.10 + 0.20 + 33.34 + 1.01 + 2.68 + 1.01 (1.005 + 0.005)
        QTest::newRow("wholesale summary") << "kindSummary" << QStringList{"inmoney"} << "38.34";
        // per line: 0.10 + 0.20 + 33.34 + 1.01 + 2.68 + 1.01 + 0.01
        QTest::newRow("wholesale detail") << "kindDetail" << QStringList{"money"} << "38.35";
        // per day: 33.64 + 4.69 + 0.01 (+ 0 on the retail day)
        QTest::newRow("daily sales") << "dailySales" << QStringList{"batchMoney", "retailMoney", "sellMoney"}
                                     << "38.34";
        // per customer, goods and price, as the detail
        QTest::newRow("customer gain")
            << "customerGain" << QStringList{"sellMoney", "stockMoney", "gainMoney"} << "38.35";
        // per goods, retail included: 0.43 + 39.35 + 3.69
        QTest::newRow("depot profit")
            << "sellProfit" << QStringList{"sellMoney", "costMoney", "profit"} << "43.47";
        QTest::newRow("profit by day")
            << "gainByDay" << QStringList{"sellMoney", "costMoney", "profit"} << "38.34";
        // 0.13 + 5.01
        QTest::newRow("retail ranking") << "ranking" << QStringList{"salemon", "gain"} << "5.14";
    }
    void footerIsTheSumOfItsRows() {
        QFETCH(QString, statistic);
        QFETCH(QStringList, columns);
        QFETCH(QString, footer);
        TestEnv env;
        Database& db = env.db();
        TfrmData& data = env.data();
        Fixtures::addColor(db, "01", QStringLiteral("红"), 1);
        Fixtures::addSize(db, "M", "M", 1, 1);
        Fixtures::addSize(db, "L", "L", 1, 2);
        Fixtures::addDepot(db, "01", kMain);
        Fixtures::addPartner(db, "custom", "001", kJia);
        Fixtures::addPartner(db, "custom", "002", kYi);
        // purchase prices with a half cent and beyond
        Fixtures::addGoods(db, "G1", QStringLiteral("衬衫"), {"01"}, {"M", "L"}, 0.035, 1);
        Fixtures::addGoods(db, "G2", QStringLiteral("长裤"), {"01"}, {"M", "L"}, 10.005, 1);
        Fixtures::addGoods(db, "G3", QStringLiteral("外套"), {"01"}, {"M", "L"}, 0.1115, 1);
        addBill(db, BillKindId::Wholesale, "2024-03-05", kMain, kJia,
                {{"G1", "01", "M", 1, 0.1}, {"G1", "01", "L", 1, 0.2}, {"G2", "01", "M", 1, 33.335}});
        addBill(db, BillKindId::Wholesale, "2024-03-06", kMain, kYi,
                {{"G2", "01", "L", 1, 1.005}, {"G3", "01", "M", 1, 2.675}, {"G3", "01", "L", 3, 0.335}});
        addBill(db, BillKindId::Wholesale, "2024-03-07", kMain, kYi, {{"G3", "01", "L", 1, 0.005}});
        addBill(db, BillKindId::Retail, "2024-03-08", kMain, {},
                {{"G1", "01", "M", 1, 0.125}, {"G2", "01", "L", 1, 5.005}});

        // A table of the statistics that need only the data. The kind summary and detail also need
        // the kind's name, so they are built inline.
        const QMap<QString, StatisticsDefinition (*)(TfrmData&)> make{
            {"dailySales", &StatisticsKinds::dailySales},
            {"customerGain", &StatisticsKinds::customerGain},
            {"sellProfit", &StatisticsKinds::sellProfit},
            {"gainByDay", &StatisticsKinds::gainByDay},
            {"ranking", &StatisticsKinds::ranking}};
        Stat stat(data,
                  statistic == "kindSummary" ? StatisticsKinds::kindSummary(data, QStringLiteral("批发单"))
                  : statistic == "kindDetail" ? StatisticsKinds::kindDetail(data, QStringLiteral("批发单"))
                                              : make[statistic](data));
        stat.run();
        QVERIFY(stat.model().rowCount() > 0);
        // The view's model holds what the grid shows, so the texts are read there rather than from
        // the record set.
        const QAbstractItemModel* shown = stat.grid().view()->model();
        for (const QString& field : columns) {
            const int column = stat.grid().columnOf(field);
            QVERIFY2(column >= 0, qPrintable(field));
            // The column's decimals fix both how rows are shown and how the footer is formatted; a
            // negative value would mean the column is not numeric.
            const int decimals = stat.grid().columns()[column].decimals;
            QVERIFY2(decimals >= 0, qPrintable(field));
            Money sum;
            QStringList texts;
            for (int r = 0; r < shown->rowCount(); ++r) {
                const QString text = shown->data(shown->index(r, column)).toString();
                // Each shown text must parse back into Money, or the test fails with the offending
                // text.
                const std::optional<Money> value = Money::parse(text);
                QVERIFY2(value, qPrintable(field + ": " + text));
                sum += *value;
                texts << text;
            }
            // The footer must equal the sum of the shown texts, formatted at the column's
            // decimals. Rounding each row first can give a different last digit from rounding the
            // raw total.
            QVERIFY2(stat.footer(field) == sum.toString(decimals),
                     qPrintable(field + ": " + texts.join(" + ") + " shown, footer " + stat.footer(field)));
        }
        QCOMPARE(stat.footer(columns.first()), footer);
    }

    // A draft counts in its kind's summary only.
    void draftsCountInSummariesOnly() {
        TestEnv env;
        addShop(env.db());
        TfrmData& data = env.data();
        // The last argument makes this a draft: 1 G1 红 L on 2024-03-10, a variant and a day that
        // no posted bill has.
        addBill(env.db(), BillKindId::Wholesale, "2024-03-10", kMain, kJia, {{"G1", "01", "L", 1, 30}}, {}, true);
        Stat wholesale(data, StatisticsKinds::kindSummary(data, QStringLiteral("批发单")));
        // The draft adds its 1 unit to the posted 14.
        QCOMPARE(wholesale.run().footer("innum"), QString("15"));
        Stat flow(data, StatisticsKinds::goodsFlow(data));
        // The row counts stay as in the posted data; a G1 红 L row or a 2024-03-10 row would show
        // the draft counted.
        QCOMPARE(flow.run().model().rowCount(), 4);
        Stat daily(data, StatisticsKinds::dailySales(data));
        QCOMPARE(daily.run().model().rowCount(), 4);
        Stat best(data, StatisticsKinds::bestSellers(data));
        QCOMPARE(best.run().tick("chkColor").tick("chkSize").run().model().rowCount(), 4);
        Stat compare(data, StatisticsKinds::depotComparison(data));
        // Grouped by size there are three rows, G1 M, G2 L and G3 M; the draft would add G1 L.
        QCOMPARE(compare.run().tick("chkSize").run().model().rowCount(), 3);
    }

    // Two customers named 客户乙 and two goods named 衬衫: every line once,
    // the name's smallest code, the average price of each goods item.
    void sharedNamesCountOnce() {
        TestEnv env;
        addShop(env.db());
        Database& db = env.db();
        TfrmData& data = env.data();
        // A second 客户乙 with code 000, which sorts before the first one's 002.
        Fixtures::addPartner(db, "custom", "000", kYi);
        // G4 shares the name 衬衫 but has its own purchase price.
        Fixtures::addGoods(db, "G4", QStringLiteral("衬衫"), {"01"}, {"M"}, 70, 120);
        addBill(db, BillKindId::Purchase, "2024-03-01", kMain, {}, {{"G4", "01", "M", 5, 100}});
        addBill(db, BillKindId::Wholesale, "2024-03-05", kMain, kJia, {{"G4", "01", "M", 1, 80}});

        Stat customers(data, StatisticsKinds::customerGain(data));
        customers.run();
        // The five rows of profit() plus G4 at 80 make 6 rows, and 13 + 1 = 14 units.
        QCOMPARE(customers.model().rowCount(), 6);
        QCOMPARE(customers.footer("sellNumber"), QString("14"));
        QVERIFY(customers.rows({"customCode", "custName"}).contains(QStringLiteral("000|客户乙")));
        QVERIFY(!customers.rows({"customCode", "custName"}).contains(QStringLiteral("002|客户乙")));
        // Filtering by the shared goods name and by customer keeps both goods items apart: G1 with
        // 4 units and G4 with 1.
        customers.type("edtGoodsName", QStringLiteral("衬衫")).type("cmbCustomName", kJia).run();
        QCOMPARE(customers.rows({"goodsCode", "sellNumber"}), QStringList({"G1|4", "G4|1"}));

        Stat gain(data, StatisticsKinds::gainByDay(data));
        // The cost is 415 + 100, since G4's average is its own single purchase at 100, not G1's
        // 25. The money is 540 + 80 = 620.
        QCOMPARE(gain.averageCost().run().rows({"makerDate", "sellNumber", "sellMoney", "costMoney"}).first(),
                 QStringLiteral("2024-03-05|13|620|515"));
        Stat months(data, StatisticsKinds::monthly(data), "2024-03-01", "2024-03-31");
        // 17 units plus G4's 1.
        QCOMPARE(months.run().sum("2024-03"), 18.0);
    }

    // A quote and a blank in a depot code; twelve depots and thirteen months
    // keep their order.
    void crossTabColumnsFromData() {
        TestEnv env;
        Database& db = env.db();
        TfrmData& data = env.data();
        Fixtures::addColor(db, "01", QStringLiteral("红"));
        Fixtures::addSize(db, "M", "M", 1, 1);
        Fixtures::addGoods(db, "G1", QStringLiteral("衬衫"), {"01"}, {"M"}, 20, 50);
        Fixtures::addPartner(db, "custom", "001", kJia);
        QStringList expected{"s1.tNum", "s2.tSaleNum"};
        for (int i = 1; i <= 12; ++i) {
            // The twelfth depot's code holds a quote and a blank; the others are 01 to 11.
            const QString code = i == 12 ? QStringLiteral("1'2 x") : QString("%1").arg(i, 2, 10, QChar('0'));
            const QString name = i == 12 ? QStringLiteral("仓'库 十二") : QStringLiteral("仓%1").arg(i);
            Fixtures::addDepot(db, code, name);
            // Depot i sells i units, so the shop sells 1 + … + 12 = 78 in all.
            addBill(db, BillKindId::Wholesale, "2024-03-05", name, kJia, {{"G1", "01", "M", double(i), 30}});
            // The expected columns follow the order in which the depots were added. That is not
            // the codes' text order, since the quote sorts before the digit 0.
            expected << "s" + code + "1.tNum" << "s" + code + "2.tSaleNum";
        }
        Stat compare(data, StatisticsKinds::depotComparison(data));
        compare.run();
        QCOMPARE(compare.grid().visibleFields().mid(6), expected);
        // The whole shop shows −78 moved and 78 sold, and the twelfth depot −12 and 12.
        QCOMPARE(compare.rows({"s1.tNum", "s2.tSaleNum", "s1'2 x1.tNum", "s1'2 x2.tSaleNum"}),
                 QStringList({"-78|78|-12|12"}));
        // The column header joins the depot's name and 销 with "|".
        QCOMPARE(compare.grid().view()->model()->headerData(compare.grid().columnOf("s1'2 x2.tSaleNum"),
                                                            Qt::Horizontal).toString(),
                 QStringLiteral("仓'库 十二|销"));

        // thirteen months back from today, each with a sale
        const QDate today = QDate::currentDate();
        QStringList months;
        // m = 12 goes back a whole year, so the sales cover thirteen months ending with the
        // current one; the expected columns depend on today's date.
        for (int m = 12; m >= 0; --m) {
            const QDate day = m == 12 ? today.addYears(-1) : today.addMonths(-m);
            addBill(db, BillKindId::Wholesale, day.toString(Qt::ISODate), QStringLiteral("仓1"), kJia,
                    {{"G1", "01", "M", 1, 30}});
            months << day.toString("yyyy-MM");
        }
        // No run() is called here, since this window runs when it is shown.
        StatisticsWindow monthly(data, StatisticsKinds::monthly(data));  // runs on show over a year back
        QCOMPARE(control<QDateEdit>(monthly, "dtpBegin")->date(), today.addYears(-1));
        // mid(4) skips the four leading columns; one month column follows for each of the thirteen
        // months.
        QCOMPARE(monthly.grid(0)->visibleFields().mid(4), months);
        // One customer and one goods item give a single row.
        QCOMPARE(monthly.model(0).rowCount(), 1);
    }

    // A sale and its return on one day: nothing sold for money.
    void saleAndReturnCancel() {
        TestEnv env;
        addShop(env.db());
        TfrmData& data = env.data();
        // A sale and its return at 门店 on 2024-03-25 net to zero.
        addBill(env.db(), BillKindId::Wholesale, "2024-03-25", kShop, kJia, {{"G2", "01", "L", 1, 60}});
        addBill(env.db(), BillKindId::WholesaleReturn, "2024-03-25", kShop, kJia, {{"G2", "01", "L", 1, 60}});
        Stat best(data, StatisticsKinds::bestSellers(data));
        best.choose("cmbDepot", kShop).run();
        // With 0 units and 0 money, the average price cell is left empty.
        QCOMPARE(best.rows({"goodsCode", "batchNum", "batchMoney", "batchAVGPrice"}), QStringList({"G2|0|0|"}));
        Stat depots(data, StatisticsKinds::sellProfit(data));
        depots.choose("cmbDepot", kShop).type("edtGoodsName", QStringLiteral("长裤")).run();
        // The result matches profit(): the net-zero pair adds no units or money.
        QCOMPARE(depots.rows({"goodsCode", "sellNumber", "sellPrice", "profitPercent"}), QStringList({"G2|3|90|55.56"}));
        Stat gain(data, StatisticsKinds::gainByDay(data));
        // The day keeps a row, with zeros in it.
        QCOMPARE(gain.run().rows({"makerDate", "sellNumber", "profit", "profitPercent"}).last(),
                 QStringLiteral("2024-03-25|0|0|0"));
        // the average price of goods never purchased is the catalogue's
        QCOMPARE(StatisticsStore(env.db()).costPrices(RecordSet(), true).size(), 0);
    }

    // Stock on hand as the lot ledger keeps it, per depot and goods item
    // (and colour, size): a transfer counts for both depots.
    void stockOnHandFromTheLedger() {
        TestEnv env;
        addShop(env.db());
        StatisticsStore store(env.db());
        // The keys are the depot name and the lower-cased goods code joined by \x1f, as UTF-8
        // bytes.
        const auto stock = store.depotStock(false, false);
        QCOMPARE(stock.value(QStringLiteral("门店\x1fg1").toUtf8()), 3.0);  // 4 transferred in, 2 sold, 1 back
        // At 总仓, G1 has 4 红 (10 − 4 − 3 + 1) plus 1 蓝.
        QCOMPARE(stock.value(QStringLiteral("总仓\x1fg1").toUtf8()), 5.0);
        const auto variants = store.depotStock(true, true);
        // The literal is split so that \x1f does not read the following 02 as further hex digits.
        // The colour code and the lower-cased size code are appended to the key.
        QCOMPARE(variants.value(QStringLiteral("总仓\x1fg1\x1f" "02\x1fm").toUtf8()), 1.0);  // 10 in, 2 + 2 + 5 out
        QCOMPARE(variants.value(QStringLiteral("总仓\x1fg2\x1f" "01\x1fl").toUtf8()), 2.0);  // 10 in, 2 back, 3 moved, 2 + 1 sold
    }

    // Each statistic's goods picker hands a name its goods field finds.
    void pickersWriteNames_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("window");
        // Each picker mode is paired with the statistic whose goods field its choice is typed
        // into.
        for (const auto& [mode, name] : QList<QPair<int, QString>>{{8, "ranking"},
                                                                   {45, "bestSellers"},
                                                                   {46, "customerGain"},
                                                                   {47, "dailySales"},
                                                                   {48, "sellProfit"},
                                                                   {49, "depotComparison"},
                                                                   {50, "monthly"},
                                                                   {51, "slowMovers"}})
            QTest::newRow(qPrintable(QString::number(mode))) << mode << name;
    }
    void pickersWriteNames() {
        QFETCH(int, mode);
        QFETCH(QString, window);
        TestEnv env;
        addShop(env.db());
        TfrmData& data = env.data();
        TfrmSelectGoods picker(data, *GoodsPickerMode::find(mode));
        // Picks the picker's second source row before confirming.
        picker.search()->grid()->setCurrentSourceRow(1);
        picker.confirm();
        const QMap<QString, StatisticsDefinition (*)(TfrmData&)> make{
            {"ranking", &StatisticsKinds::ranking},         {"bestSellers", &StatisticsKinds::bestSellers},
            {"customerGain", &StatisticsKinds::customerGain}, {"dailySales", &StatisticsKinds::dailySales},
            {"sellProfit", &StatisticsKinds::sellProfit},   {"depotComparison", &StatisticsKinds::depotComparison},
            {"monthly", &StatisticsKinds::monthly},         {"slowMovers", &StatisticsKinds::slowMovers}};
        Stat stat(data, make[window](data));
        // The chosen text, typed into the goods field, must find at least one row.
        QCOMPARE(stat.type("edtGoodsName", picker.chosenText()).run().model().rowCount() > 0, true);
        // The first row shows that very name, unless the answer has no goodsName column.
        QVERIFY(stat.rows({"goodsName"}).first() == picker.chosenText() ||
                !stat.model().recordSet().hasColumn("goodsName"));
    }

    void exportReadBack() {
        // The check reads the workbook with the unzip tool, so it is skipped where that tool is
        // absent.
        if (QStandardPaths::findExecutable("unzip").isEmpty()) QSKIP("unzip not installed");
        TestEnv env;
        addShop(env.db());
        Stat compare(env.data(), StatisticsKinds::depotComparison(env.data()));
        compare.run();
        QTemporaryDir dir;
        writeGridToExcel(compare.grid(), dir.filePath("x.xlsx"));
        QProcess unzip;
        // unzip -p prints one member of the .xlsx archive to standard output. sharedStrings.xml
        // holds the workbook's cell texts.
        unzip.start("unzip", {"-p", dir.filePath("x.xlsx"), "xl/sharedStrings.xml"});
        unzip.waitForFinished();
        const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
        // In the file, the headers join depot name and 存 or 销 with "/", where the grid shows "|".
        for (const QString& text : {QStringLiteral("总仓/存"), QStringLiteral("门店/销"), QStringLiteral("外套")})
            QVERIFY2(strings.contains(text), qPrintable(text));
    }

    // Every value is bound: a filter text is a value, whatever it holds.
    void statementsBindTheirValues() {
        StatFilter f;
        f.from = QDate(2024, 3, 1);
        f.to = QDate(2024, 3, 31);
        // A text with quotes, put into every text filter below.
        f.goodsName = "x' OR '1'='1";
        f.partner = f.depot = f.goodsCode = f.goodsName;
        f.billKind = QStringLiteral("批发单");
        f.byColour = f.bySize = f.showGoods = f.showDepot = true;
        // The kind summary and detail take only the filter; every other statement is built for
        // both the summary source and the lines source.
        QList<StatStatement> statements{StatStatements::kindSummary(f), StatStatements::kindDetail(f)};
        for (StatSource s : {StatSource::Summary, StatSource::Lines})
            statements << StatStatements::goodsFlow(f, s) << StatStatements::wholesaleByDayAndGoods(f, s)
                       << StatStatements::wholesaleByCustomer(f, s) << StatStatements::salesByDepotAndGoods(f, s)
                       << StatStatements::retailRanking(f, s) << StatStatements::wholesaleSellers(f, s)
                       << StatStatements::dailySales(f, s) << StatStatements::depotComparison(f, s)
                       << StatStatements::monthlySales(f, s);
        for (const StatStatement& st : statements) {
            // The filter text must never be spliced into the SQL.
            QVERIFY(!st.sql.contains("OR '1'"));
            // There is exactly one bound value per placeholder.
            QCOMPARE(st.sql.count('?'), st.params.size());
            // The from date is bound as given.
            QVERIFY(st.params.contains("2024-03-01"));
            QVERIFY(st.params.contains("2024-04-01"));  // the last day included
        }
    }
};

TARLO_TEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
