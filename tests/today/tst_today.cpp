// "今日经营" on one small shop, 15 March 2024: the figures against values
// worked out by hand and against the windows that explain them, the
// running-out rule at its edge, and what an operator's rights leave shown.
#include <QLabel>
#include <QSignalSpy>

#include "app/Data.h"
#include "app/Database.h"
#include "app/IniFile.h"
#include "app/LotLedger.h"
#include "app/StartPageOptions.h"
#include "engine/Money.h"
#include "reports/StockReport.h"
#include "schema/BillKinds.h"
#include "settlement/SettlementStore.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "today/TodayPanel.h"
#include "today/TodayStore.h"

namespace {

using Fixtures::Bill;
using Fixtures::Line;

// The day every figure is asked for. The month runs up to it, and the daily table has thirty rows
// ending on it.
const QDate kDay(2024, 3, 15);
const QString kMain = QStringLiteral("总仓");
const QString kJia = QStringLiteral("客户甲"), kYi = QStringLiteral("客户乙");
const QString kSupplier = QStringLiteral("供应商");

// Every bill goes to the one depot with no destination depot. Bills are posted unless `draft` is
// set.
void addBill(Database& db, int kind, const QString& code, const QString& date, const QString& partner,
             const QList<Line>& lines, bool draft = false) {
    Fixtures::addBill(db, Bill{kind, code, date, kMain, {}, partner, draft, lines});
}

// One depot; G1 (buy 20) in 红 M and L, G2 (buy 40) in 红 M and L, G3 (buy
// 10) in 红 M. Goods back from customers came back at a cost of their own
// (18 and 20). G3 has exactly 7 days of stock at its pace of the last 30
// days (7 left, 30 sold); G2 红 L was sold without stock (-2).
void addShop(Database& db) {
    Fixtures::addColor(db, "01", QStringLiteral("红"), 1);
    Fixtures::addSize(db, "M", "M", 1, 1);
    Fixtures::addSize(db, "L", "L", 1, 2);
    Fixtures::addDepot(db, "01", kMain);
    Fixtures::addPartner(db, "custom", "001", kJia);
    Fixtures::addPartner(db, "custom", "002", kYi);
    Fixtures::addPartner(db, "provider", "P1", kSupplier);
    Fixtures::addGoods(db, "G1", QStringLiteral("衬衫"), {"01"}, {"M", "L"}, 20, 50);
    Fixtures::addGoods(db, "G2", QStringLiteral("长裤"), {"01"}, {"M", "L"}, 40, 90);
    Fixtures::addGoods(db, "G3", QStringLiteral("袜子"), {"01"}, {"M"}, 10, 15);

    using namespace BillKindId;
    // After the later bills, this leaves G1 M 100 − 30 − 10 + 2 = 62, G1 L 10 − 3 + 1 = 8, G2 M 30
    // − 1 − 5 = 24 and G3 37 − 30 = 7.
    addBill(db, Purchase, "JH1", "2024-02-01", kSupplier,
            {{"G1", "01", "M", 100, 20}, {"G1", "01", "L", 10, 20}, {"G2", "01", "M", 30, 40}, {"G3", "01", "M", 37, 10}});
    addBill(db, Retail, "LS0", "2024-02-20", {}, {{"G2", "01", "M", 1, 90}});
    addBill(db, Wholesale, "PF1", "2024-03-01", kJia, {{"G1", "01", "M", 30, 30}});
    addBill(db, Retail, "LS1", "2024-03-05", {}, {{"G3", "01", "M", 30, 15}});
    addBill(db, Wholesale, "PF2", "2024-03-10", kYi, {{"G2", "01", "L", 2, 60}});
    addBill(db, Wholesale, "PF3", "2024-03-15", kJia, {{"G1", "01", "M", 10, 30}, {"G2", "01", "M", 5, 60}});
    addBill(db, WholesaleReturn, "PT1", "2024-03-15", kJia, {{"G1", "01", "M", 2, 30}});
    addBill(db, Retail, "LS2", "2024-03-15", {}, {{"G1", "01", "L", 3, 50}});
    addBill(db, RetailReturn, "LT1", "2024-03-15", {}, {{"G1", "01", "L", 1, 50}});
    // The draft's 50 pieces change neither stock nor sales. It counts only in drafts and
    // oldestDraft.
    addBill(db, Wholesale, "PF4", "2024-03-15", kJia, {{"G1", "01", "M", 50, 30}}, true);  // a draft
    // The purchase order stays open. One wholesale order is cancelled and the other received,
    // leaving none open.
    addBill(db, PurchaseOrder, "JD1", "2024-03-12", kSupplier, {{"G1", "01", "M", 20, 20}});
    addBill(db, WholesaleOrder, "PD1", "2024-03-12", kJia, {{"G1", "01", "M", 5, 30}});
    addBill(db, WholesaleOrder, "PD2", "2024-03-13", kJia, {{"G1", "01", "M", 5, 30}});
    db.exec("UPDATE tBill SET isCancel = 1 WHERE billCode = 'PD1'");
    db.exec("UPDATE tBill SET isReceive = 1 WHERE billCode = 'PD2'");
    // PF1 is 30 × 30 = 900 with 100 paid, so 800 of it is owed.
    db.exec("UPDATE tBill SET payMoney = 100 WHERE billCode = 'PF1'");
    // the cost the returned goods came back at, as the bill store keeps it
    db.exec("UPDATE tBillDetail SET costPrice = 18 WHERE billCode = 'PT1'");
    db.exec("UPDATE tRetailDetail SET costPrice = 20 WHERE billCode = 'LT1'");
    // The ledger is brought up to date after the hand-made SQL writes, before any figure is read.
    LotLedger::applyPending(db);
    db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', ?), ('02', ?)",
            {QStringLiteral("现金"), QStringLiteral("工行")});
    // One cash move puts 500.5 in account 01 and −120 in 02, which become the two account
    // balances.
    db.exec("INSERT INTO tCashMove (billcode, makeDate, isDraft) VALUES ('XT1', '2024-03-01', 0)");
    db.exec("INSERT INTO tCashMoveDetail (moveCode, moveObjectCode, moveObjectName, moveMoney) VALUES"
            " ('XT1', '01', ?, 500.5), ('XT1', '02', ?, -120)",
            {QStringLiteral("现金"), QStringLiteral("工行")});
}

TodayFigures figuresOf(Database& db, StatSource source, int coverDays = 7) {
    TodayFigures f;
    f.day = kDay;
    f.coverDays = coverDays;
    TodayStore store(db, source);
    // The group flags are single bits, so doubling from TodayGroup fills each group below
    // AllGroups once.
    for (int g = TodayFigures::TodayGroup; g < TodayFigures::AllGroups; g <<= 1) store.fill(f, TodayFigures::Group(g));
    return f;
}

}  // namespace

class TestToday : public QObject {
    Q_OBJECT

private slots:
    void figuresWorkedOutByHand_data();
    void figuresWorkedOutByHand();
    void figuresAgreeWithTheirWindows();
    void runningOutRule_data();
    void runningOutRule();
    void runningOutAtItsEdge();
    void operatorSeesWhatRightsAllow_data();
    void operatorSeesWhatRightsAllow();
    void billStoredRefreshesThePage();
};

void TestToday::figuresWorkedOutByHand_data() {
    QTest::addColumn<int>("source");
    // The same hand-worked numbers must come out of both statistic sources.
    QTest::newRow("summary") << int(StatSource::Summary);
    QTest::newRow("lines") << int(StatSource::Lines);
}

void TestToday::figuresWorkedOutByHand() {
    QFETCH(int, source);
    TestEnv env;
    addShop(env.db());
    const TodayFigures f = figuresOf(env.db(), StatSource(source));
    QCOMPARE(f.groups, int(TodayFigures::AllGroups));

    // Today: 10 + 5 - 2 wholesale, 3 - 1 retail; 300 + 300 - 60 + 150 - 50.
    QCOMPARE(f.today.pieces, 15.0);
    QCOMPARE(f.today.money, Money(640));
    QCOMPARE(f.today.bills, 4);  // the draft sold nothing
    // G1: 10 net for 340, 12 at 20 less the 2 back at 18 = 204; G2: 300 - 5 × 40.
    QCOMPARE(f.today.profit, Money(136 + 100));
    // The month adds 03-01 (30 G1 for 900), 03-05 (30 G3 for 450), 03-10 (2 G2 for 120).
    QCOMPARE(f.month.pieces, 77.0);
    QCOMPARE(f.month.money, Money(2110));
    // The seven bills are the four of the day plus PF1, LS1 and PF2. The money is 640 + 900 + 450
    // + 120 = 2110.
    QCOMPARE(f.month.bills, 7);
    // G1: 1240 - (42 × 20 - 36); G2: 420 - 7 × 40; G3: 450 - 30 × 10.
    QCOMPARE(f.month.profit, Money(436 + 140 + 150));
    QCOMPARE(f.days.rowCount(), 30);
    QCOMPARE(f.days.value(0, "makerDate").toString(), QString("2024-02-15"));
    // Row 5 holds LS0's one piece at 90.
    QCOMPARE(f.days.value(5, "retailMoney").toDouble(), 90.0);   // 02-20
    QCOMPARE(f.days.value(29, "batchMoney").toDouble(), 540.0);  // 600 - 60
    // LS2's 150 less LT1's 50.
    QCOMPARE(f.days.value(29, "retailMoney").toDouble(), 100.0);

    // G1 M 60 @20 + 2 @18, G1 L 8 @20, G2 M 24 @40, G3 7 @10, G2 L -2.
    QCOMPARE(f.stockPieces, 62.0 + 8 + 24 + 7 - 2);
    // G1 M is 60 × 20 + 2 × 18 = 1236. The −2 of G2 L adds no value. The sum, 2426, reappears as
    // "2,426.00" below.
    QCOMPARE(Money(f.stockValue), Money(1236 + 160 + 960 + 70));
    // Only G2 L is below zero.
    QCOMPARE(f.shortVariants, 1);

    QCOMPARE(f.customersOwe, Money(800 + 600 + 120));
    // JH1 is 2000 + 200 + 1200 + 370. The open purchase order adds nothing.
    QCOMPARE(f.suppliersOwed, Money(3770));
    QCOMPARE(f.accounts.size(), 2);
    QCOMPARE(f.accounts[0].name, QStringLiteral("现金"));
    QCOMPARE(f.accounts[0].balance, Money(500.5));
    QCOMPARE(f.accounts[1].balance, Money(-120));

    QCOMPARE(f.runningOut, 1);  // G2 L; G3 has exactly 7 days
    QCOMPARE(f.drafts, 1);
    QCOMPARE(f.oldestDraft, kDay);
    QCOMPARE(f.purchaseOrders, 1);
    QCOMPARE(f.wholesaleOrders, 0);  // one cancelled, one received
}

void TestToday::figuresAgreeWithTheirWindows() {
    TestEnv env;
    Database& db = env.db();
    addShop(db);
    const TodayFigures f = figuresOf(db, StatSource::Summary);
    // The stock query with no filter: its totals.
    const RecordSet stock = StockReport::fifoStock(db, StockFilter(), true, true);
    double pieces = 0, value = 0;
    int below = 0;
    for (int r = 0; r < stock.rowCount(); ++r) {
        pieces += stock.value(r, "goodsNumber").toDouble();
        value += stock.value(r, "totalmoney").toDouble();
        if (stock.value(r, "goodsNumber").toDouble() < 0) ++below;
    }
    QCOMPARE(f.stockPieces, pieces);
    QCOMPARE(Money(f.stockValue), Money(value));
    QCOMPARE(f.shortVariants, below);
    // The settlement windows' amount owed, partner by partner.
    SettlementStore settlements(db);
    // The customer total is the settlement amount of each of the two customers added together.
    QCOMPARE(f.customersOwe, settlements.owed(kJia, SettlementStore::settledKinds(false)) + settlements.owed(kYi, SettlementStore::settledKinds(false)));
    QCOMPARE(f.suppliersOwed, settlements.owed(kSupplier, SettlementStore::settledKinds(true)));
}

void TestToday::runningOutRule_data() {
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("sold");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("runsOut");
    // The rows pin the rule. With positive sales over the 30 days, stock runs out only when
    // strictly below days × sold / 30, so 6.99 < 7 × 30 / 30. With no sales or negative sales
    // nothing runs out.
    QTest::newRow("exactly N days") << 7.0 << 30.0 << 7 << false;
    QTest::newRow("just under N days") << 6.0 << 30.0 << 7 << true;
    QTest::newRow("a fraction under") << 6.99 << 30.0 << 7 << true;
    QTest::newRow("plenty") << 100.0 << 30.0 << 7 << false;
    QTest::newRow("none left, sold") << 0.0 << 1.0 << 7 << true;
    QTest::newRow("below zero, sold") << -2.0 << 2.0 << 7 << true;
    QTest::newRow("no sales") << 0.0 << 0.0 << 7 << false;
    QTest::newRow("below zero, no sales") << -3.0 << 0.0 << 7 << false;
    QTest::newRow("more back than sold") << 1.0 << -4.0 << 7 << false;
    QTest::newRow("one day asked, a day left") << 1.0 << 30.0 << 1 << false;
}

void TestToday::runningOutRule() {
    QFETCH(double, stock);
    QFETCH(double, sold);
    QFETCH(int, days);
    QFETCH(bool, runsOut);
    QCOMPARE(TodayStore::runsOut(stock, sold, days), runsOut);
}

void TestToday::runningOutAtItsEdge() {
    TestEnv env;
    addShop(env.db());
    TodayStore store(env.db());
    // G3: 7 left, 30 sold in the 30 days: 7 days of cover.
    QCOMPARE(store.runningOut(kDay, 7), 1);
    // At 8 days G3 also runs out, since 7 < 8 × 30 / 30.
    QCOMPARE(store.runningOut(kDay, 8), 2);
    // The day after, 03-16: the window still holds the 30 sold (from 02-16).
    QCOMPARE(store.runningOut(kDay.addDays(1), 8), 2);
    // Thirty days on, no sale is left in the window: nothing runs out.
    QCOMPARE(store.runningOut(kDay.addDays(30), 8), 0);
}

void TestToday::operatorSeesWhatRightsAllow_data() {
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    const QStringList sales = {"todaySales", "todayPieces", "todayBills", "monthSales", "monthBills"};
    const QStringList cost = {"todayProfit", "monthProfit", "stockValue"};
    const QStringList money = {"customersOwe", "suppliersOwed", "accounts"};
    QTest::newRow("every right") << QList<int>{} << sales + cost + money + QStringList{"stockPieces", "runningOut"}
                                 << QStringList{};
    // Right 41 alone hides the cost figures. Rows 14 and 15 together hide sales, money owed and
    // profit.
    QTest::newRow("no cost price right") << QList<int>{41} << sales + money + QStringList{"stockPieces"} << cost;
    QTest::newRow("no settlements, no reports")
        << QList<int>{14, 15} << QStringList{"stockPieces", "stockValue", "shortVariants", "purchaseOrders"}
        << sales + money + QStringList{"todayProfit", "monthProfit", "runningOut", "drafts"};
    QTest::newRow("none of the three") << QList<int>{14, 15, 41} << QStringList{"stockPieces", "shortVariants"}
                                       << sales + money + cost;
}

void TestToday::operatorSeesWhatRightsAllow() {
    QFETCH(QList<int>, refused);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    TestEnv env;
    addShop(env.db());
    Session& session = env.data().session();
    // Every right up to kMaxRight is granted except the refused ones. This replaces the 1 to 16
    // that TestEnv set.
    for (int right = 1; right <= Session::kMaxRight; ++right) session.rights[right] = !refused.contains(right);
    TodayPanel panel(env.data());
    panel.setDay(kDay);
    panel.resize(1000, 240);
    panel.show();
    QSignalSpy filled(&panel, &TodayPanel::filled);
    panel.refresh();
    // The panel fills asynchronously, so the test waits up to 20 s for filled.
    QVERIFY(filled.wait(20000));
    for (const QString& key : shown) {
        QVERIFY2(panel.figure(key) && panel.figure(key)->isVisible(), qPrintable(key));
        QVERIFY2(!panel.figure(key)->text().contains(QStringLiteral("…")), qPrintable(key));
    }
    for (const QString& key : hidden) QVERIFY2(panel.figure(key) && !panel.figure(key)->isVisible(), qPrintable(key));
    // 236.00 is the day's profit, 136 + 100. 640.00 is the day's sales.
    if (shown.contains("todayProfit")) QVERIFY(panel.figure("todayProfit")->text().contains("236.00"));
    if (shown.contains("todaySales")) QVERIFY(panel.figure("todaySales")->text().contains("640.00"));
    // No figure of cost is anywhere in the page's text without the right.
    if (refused.contains(41)) {
        for (QLabel* label : panel.findChildren<QLabel*>())
            if (label->isVisible()) {
                // 2,426.00 is the stock value worked out in the first test.
                QVERIFY2(!label->text().contains("236.00") && !label->text().contains("2,426.00"),
                         qPrintable(label->objectName()));
                QVERIFY2(!label->text().contains(QStringLiteral("毛利")) &&
                             !label->text().contains(QStringLiteral("库存金额")),
                         qPrintable(label->objectName()));
            }
    }
}

void TestToday::billStoredRefreshesThePage() {
    TestEnv env;
    addShop(env.db());
    // With 8 days of cover both G2 L and G3 run out.
    StartPageOptions::setRunOutDays(env.data().config(), 8);
    TodayPanel panel(env.data());
    panel.setDay(kDay);
    // Connecting billsChanged to refresh lets the emit below refill the page.
    QObject::connect(&env.data(), &TfrmData::billsChanged, &panel, &TodayPanel::refresh);
    QSignalSpy filled(&panel, &TodayPanel::filled);
    panel.refresh();
    QVERIFY(filled.wait(20000));
    QCOMPARE(panel.figures().runningOut, 2);  // the setting's 8 days
    QCOMPARE(panel.figures().today.bills, 4);
    // One more retail bill of 1 piece at 50 gives 5 bills and 640 + 50 = 690.
    addBill(env.db(), BillKindId::Retail, "LS9", "2024-03-15", {}, {{"G1", "01", "M", 1, 50}});
    emit env.data().billsChanged();
    QVERIFY(filled.wait(20000));
    QCOMPARE(panel.figures().today.bills, 5);
    QCOMPARE(panel.figures().today.money, Money(690));
}

TARLO_TEST_MAIN(TestToday)
#include "tst_today.moc"
