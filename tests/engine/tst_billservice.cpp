// The bill service without any window: drafts in, outcomes out. Every
// refusal of every kind, the zero-quantity question and its answers, money
// rounded as the shop keeps it, rights per kind.
#include "app/Data.h"
#include "engine/BillService.h"
#include "engine/BillStore.h"
#include "engine/ShopOptionsStore.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// A fixed today handed to every service, so date checks do not follow the clock. Good drafts are
// dated two days earlier.
const QDate kToday(2026, 12, 12);

// Seeds the shop every test relies on. A1 comes only in 红 with S and M, so 蓝 and XL are refused
// for it. 甲 is the only supplier, 乙 the only customer and account 01 is 现金. One stored purchase
// puts 5 of A1 红 S into 总仓: the stock the return and negative-stock rows count from, and the bill
// the rights and removal tests try to delete.
void addShop(Database& db) {
    Fixtures::addColor(db, "01", "红");
    Fixtures::addColor(db, "02", "蓝");
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    Fixtures::addSize(db, "XL", "XL", 1, 3);
    Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S", "M"});
    Fixtures::addGoods(db, "B1", "长裤", {"01", "02"}, {"S", "M"});
    Fixtures::addDepot(db, "01", "总仓");
    Fixtures::addDepot(db, "02", "分仓");
    Fixtures::addPartner(db, "provider", "P1", "甲");
    Fixtures::addPartner(db, "custom", "C1", "乙");
    db.exec("INSERT INTO Dict_bank (bankCode, bankName, otherName) VALUES ('01', '现金', '柜台')");
    Fixtures::addBill(db, {BillKindId::Purchase, "JH-20261201-0001", "2026-12-01", "总仓", {}, "甲", false,
                           {{"A1", "01", "S", 5, 10}}});
}

// A line with discount 1 and money of number × price, so line("A1", 2) is worth 20 at the default
// price of 10.
BillLine line(const QString& goods, double number, double price = 10, const QString& colour = "红",
              const QString& size = "S") {
    return BillLine{goods, colour, size, number, 1, price, number * price, {}};
}

// A draft of the kind that passes every check.
BillDraft goodDraft(int kindId) {
    BillDraft d;
    d.head.code = "T-0001";
    d.head.date = QDate(2026, 12, 10);
    d.head.maker = "Admin";
    d.head.depot = "总仓";
    const BillKindDef& kind = KindRegistry::kind(kindId);
    // Kinds whose partner kind is custom get the customer 乙 and all others the supplier 甲, so each
    // good draft names a partner from the right list.
    d.head.partner = kind.partnerKind == "custom" ? "乙" : "甲";
    if (kindId == BillKindId::Transfer) d.head.toDepot = "分仓";
    d.lines = {line("A1", 2)};
    if (kindId == BillKindId::Adjustment) d.lines[0].extra = {{"number1", 0}, {"number2", 2}};
    // Retail lines carry mlqje equal to the line's money (2 × 10 = 20) and an ml of 0.
    if (kindId == BillKindId::Retail || kindId == BillKindId::RetailReturn)
        d.lines[0].extra = {{"mlqje", 20.0}, {"ml", 0.0}};
    if (kindId == BillKindId::PurchaseSettlement || kindId == BillKindId::SalesSettlement) {
        d.lines.clear();
        d.head.extra = {{"balanceMoney", 0.0}, {"leaveMoney", 0.0}, {"payLeaveMoney", 0.0}, {"useLeave", 0},
                        {"balanceKind", "现金"}};
        // An advance settles no bills: it needs none.
        d.head.extra["balanceType"] =
            kindId == BillKindId::PurchaseSettlement ? QStringLiteral("预付/预收款") : QStringLiteral("预收/预付款");
    }
    // The expense's FYMoney of 80 matches its one line's feiYongMoney, and nothing is paid.
    if (kindId == BillKindId::Expense) {
        d.head.extra = {{"FYKind", "支出"}, {"chooseObject", "其它"}, {"objectName", ""}, {"balanceKind", "现金"},
                        {"FYMoney", 80.0}, {"payMoney", 0.0}};
        d.lines = {BillLine{{}, {}, {}, 0, 1, 0, 0, {{"feiYongName", "房租"}, {"feiYongMoney", 80.0}, {"remark", ""}}}};
    }
    // Opening balances carry no lines, only a head total of 500.
    if (kindId == BillKindId::OpeningReceivable || kindId == BillKindId::OpeningPayable) {
        d.lines.clear();
        d.head.totalMoney = 500.0;
    }
    // Cash moves and opening accounts move money on account 01, which addShop created; an unknown
    // code there is refused.
    if (kindId == BillKindId::CashMove || kindId == BillKindId::OpeningAccount) {
        if (kindId == BillKindId::CashMove) d.head.extra = {{"moveType", "其它"}};
        d.lines = {BillLine{{}, {}, {}, 0, 1, 0, 0,
                            {{"moveObjectCode", "01"}, {"moveObjectName", "现金"}, {"moveMoney", 100.0}}}};
    }
    return d;
}

using Change = std::function<void(BillDraft&)>;
}  // namespace

// Registering Change lets the data tables carry a function that edits the draft, fetched with
// QFETCH like any other column.
Q_DECLARE_METATYPE(Change)

class TestBillService : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;

    // Each call builds a new service over the shared database and session. Between calls nothing
    // carries over but what is stored and the session's rights.
    BillService service() { return BillService(m_env->db(), m_env->data().session(), kToday); }

private slots:
    // init and cleanup run around every test function and every data row, so each starts from a
    // freshly seeded database.
    void init() {
        m_env = std::make_unique<TestEnv>();
        addShop(m_env->db());
    }
    void cleanup() { m_env.reset(); }

    // One row per refusal: the kind, what is wrong with an otherwise good
    // draft, the message and the line it points at.
    void refusals_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        using namespace BillKindId;
        // Helpers build a row's Change: set the partner, set the depot, replace the lines or edit
        // the first line. A line of -1 means the refusal points at the head, not at a line.
        auto partner = [](const QString& p) { return Change([p](BillDraft& d) { d.head.partner = p; }); };
        auto depot = [](const QString& p) { return Change([p](BillDraft& d) { d.head.depot = p; }); };
        auto lines = [](const QList<BillLine>& l) { return Change([l](BillDraft& d) { d.lines = l; }); };
        auto first = [](const std::function<void(BillLine&)>& f) {
            return Change([f](BillDraft& d) { f(d.lines[0]); });
        };
        const Change none = [](BillDraft&) {};

        // The same message covers an empty supplier, a name not in the list (one with a quote in
        // it) and a name that is a customer.
        QTest::newRow("purchase: no supplier") << int(Purchase) << partner("") << "请先选择供货商！" << -1;
        QTest::newRow("purchase: supplier not in the list") << int(Purchase) << partner("Fake'Supplier")
                                                            << "请先选择供货商！" << -1;
        QTest::newRow("purchase: a customer as supplier") << int(Purchase) << partner("乙") << "请先选择供货商！"
                                                          << -1;
        QTest::newRow("purchase: no depot") << int(Purchase) << depot("") << "请先选择仓库！" << -1;
        QTest::newRow("purchase: depot not in the list") << int(Purchase) << depot("Nowhere") << "请先选择仓库！"
                                                         << -1;
        QTest::newRow("purchase: no lines") << int(Purchase) << lines({}) << "请先在单据中添加货品！" << -1;
        QTest::newRow("purchase: no colour") << int(Purchase) << lines({line("A1", 1), line("A1", 1, 10, "")})
                                             << "请指定货品代码为A1的货品颜色和尺码！" << 1;
        QTest::newRow("purchase: unknown goods") << int(Purchase) << lines({line("Z9", 1)})
                                                 << "货品编码Z9不存在,单据不能保存!" << 0;
        QTest::newRow("purchase: colour the goods lacks") << int(Purchase) << lines({line("A1", 1, 10, "蓝")})
                                                          << "货品代码为A1的货品没有颜色“蓝”，请重新选择！" << 0;
        QTest::newRow("purchase: size the goods lacks") << int(Purchase) << lines({line("A1", 1, 10, "红", "XL")})
                                                        << "货品代码为A1的货品没有尺码“XL”，请重新选择！" << 0;
        QTest::newRow("purchase: 1.5 pieces") << int(Purchase) << first([](BillLine& l) { l.number = 1.5; })
                                              << "数量必须是整数，请重新输入！" << 0;
        QTest::newRow("purchase: -3 pieces") << int(Purchase) << first([](BillLine& l) { l.number = -3; })
                                             << "数量不能为负数，请重新输入！" << 0;
        QTest::newRow("purchase: link to a bill that is no order")
            << int(Purchase) << Change([](BillDraft& d) { d.head.orderCode = "JH-20261201-0001"; })
            << "单据“JH-20261201-0001”不是进货订单，请重新选择！" << -1;
        QTest::newRow("purchase: paid is no number")
            << int(Purchase) << Change([](BillDraft& d) { d.head.payMoney = "12a"; })
            << "“金额”不是有效的数字，请重新输入！" << -1;
        // The goods come to 2 × 10 = 20, so paying 20.01 is one cent too much. The rebate row
        // below fails the same way with 20.5 against 20.
        QTest::newRow("purchase: paid more than asked")
            << int(Purchase) << Change([](BillDraft& d) { d.head.payMoney = "20.01"; })
            << "“已付金额”不能大于“付款总额”，请重新输入！" << -1;
        QTest::newRow("wholesale: a negative amount received")
            << int(Wholesale) << Change([](BillDraft& d) { d.head.payMoney = -5; })
            << "“已收金额”不能为负数，请重新输入！" << -1;
        QTest::newRow("purchase: a rebate beyond the goods")
            << int(Purchase) << Change([](BillDraft& d) { d.head.rebateMoney = "20.5"; })
            << "“折让金额”不能大于货品总额，请重新输入！" << -1;
        // An ml of 25 is more than the line's mlqje of 20, the amount before rounding off.
        QTest::newRow("retail: rounding off more than the line")
            << int(Retail) << first([](BillLine& l) {
                   l.extra["ml"] = 25.0;
                   l.money = -5;
               })
            << "抹零金额不能大于折后金额，请重新输入！" << 0;
        // The return kinds run the same checks, with refusals worded for goods going out or coming
        // in.
        QTest::newRow("purchase return: no supplier") << int(PurchaseReturn) << partner("")
                                                      << "请选择供货商后再出库！" << -1;
        QTest::newRow("purchase return: no depot") << int(PurchaseReturn) << depot("") << "请选择仓库后再出库！" << -1;
        QTest::newRow("purchase return: no lines") << int(PurchaseReturn) << lines({})
                                                   << "请在单据中添加货品后出库！" << -1;
        QTest::newRow("wholesale: a supplier as customer") << int(Wholesale) << partner("甲")
                                                           << "请选择客户后再出库！" << -1;
        QTest::newRow("wholesale: price -10") << int(Wholesale) << first([](BillLine& l) { l.price = -10; })
                                              << "单价不能为负数，请重新输入！" << 0;
        QTest::newRow("wholesale: discount 5") << int(Wholesale) << first([](BillLine& l) { l.discount = 5; })
                                               << "折扣必须在0到1之间，请重新输入！" << 0;
        QTest::newRow("wholesale return: no customer") << int(WholesaleReturn) << partner("")
                                                       << "请选择客户后再入库！" << -1;
        QTest::newRow("wholesale return: no lines") << int(WholesaleReturn) << lines({})
                                                    << "请在单据中添加货品后入库！" << -1;
        QTest::newRow("purchase order: no supplier") << int(PurchaseOrder) << partner("") << "请选择供货商后再保存！"
                                                     << -1;
        QTest::newRow("wholesale order: no depot") << int(WholesaleOrder) << depot("") << "请选择仓库后再保存！" << -1;
        QTest::newRow("retail: no customer") << int(Retail) << partner("") << "请选择客户后再保存！" << -1;
        QTest::newRow("retail: 0.5 pieces") << int(Retail) << first([](BillLine& l) { l.number = 0.5; })
                                            << "数量必须是整数，请重新输入！" << 0;
        QTest::newRow("retail return: no customer") << int(RetailReturn) << partner("") << "请选择客户后再保存！"
                                                    << -1;
        QTest::newRow("transfer: no depot out") << int(Transfer) << depot("") << "请选择调出仓后再保存！" << -1;
        // toDepot is checked on its own, and it must differ from the depot out, 总仓.
        QTest::newRow("transfer: no depot in") << int(Transfer)
                                               << Change([](BillDraft& d) { d.head.toDepot.clear(); })
                                               << "请选择调入仓后再保存！" << -1;
        QTest::newRow("transfer: the same depot") << int(Transfer)
                                                  << Change([](BillDraft& d) { d.head.toDepot = "总仓"; })
                                                  << "请选择不同的调出仓和调入仓！" << -1;
        QTest::newRow("transfer: no lines") << int(Transfer) << lines({}) << "请在单据中添加货品后保存！" << -1;
        QTest::newRow("stocktaking: no depot") << int(Stocktaking) << depot("") << "请选择盘点仓后再保存！" << -1;
        QTest::newRow("stocktaking: no lines") << int(Stocktaking) << lines({}) << "请在单据中添加货品后保存！"
                                               << -1;
        QTest::newRow("adjustment: a negative count")
            << int(Adjustment) << first([](BillLine& l) { l.extra["number2"] = -1; })
            << "数量不能为负数，请重新输入！" << 0;
        QTest::newRow("profit and loss: no depot") << int(ProfitLoss) << depot("") << "请选择盘点仓后再保存！" << -1;
        QTest::newRow("purchase settlement: no supplier") << int(PurchaseSettlement) << partner("")
                                                          << "请选择供货商后再结算！" << -1;
        QTest::newRow("sales settlement: no customer") << int(SalesSettlement) << partner("")
                                                       << "请选择客户后再保存！" << -1;
        auto extra = [](const QString& column, const QVariant& value) {
            return Change([column, value](BillDraft& d) { d.head.extra[column] = value; });
        };
        QTest::newRow("purchase settlement: no account") << int(PurchaseSettlement) << extra("balanceKind", "")
                                                         << "请选择结算方式后再结算！" << -1;
        QTest::newRow("sales settlement: an account not in the list")
            << int(SalesSettlement) << extra("balanceKind", "金库") << "请选择结算方式后再结算！" << -1;
        // Switching balanceType from the advance to settling bills makes the empty line list a
        // refusal. The purchase and sales sides word it differently.
        QTest::newRow("purchase settlement of bills without lines")
            << int(PurchaseSettlement) << extra("balanceType", "应付/应收款") << "请在单据中添加记录后结算！" << -1;
        QTest::newRow("sales settlement of bills without lines")
            << int(SalesSettlement) << extra("balanceType", "应收/应付款") << "请在单据中添加记录后保存！" << -1;
        // JJ-NONE names no stored settlement, so the link is refused.
        QTest::newRow("cash move: an unknown settlement linked")
            << int(CashMove) << Change([](BillDraft& d) { d.head.orderCode = "JJ-NONE"; })
            << "没有此关联单号，请重新输入关联单号！" << -1;
        QTest::newRow("cash move: no lines") << int(CashMove) << lines({}) << "请在单据中添加记录后保存！" << -1;
        QTest::newRow("cash move: an unknown account")
            << int(CashMove) << first([](BillLine& l) { l.extra["moveObjectCode"] = "99"; })
            << "不存在此调整对象，请重新输入！" << 0;
        // An expense paid on another's behalf must name its object, and so must one charged to a
        // supplier whose name is not in the list.
        QTest::newRow("expense paid for another, nobody named")
            << int(Expense) << extra("FYKind", "我方代付") << "请选择对象名称后再确认！" << -1;
        QTest::newRow("expense for a supplier not in the list")
            << int(Expense) << Change([](BillDraft& d) {
                   d.head.extra["chooseObject"] = "供应商";
                   d.head.extra["objectName"] = "无名";
               })
            << "请选择对象名称后再确认！" << -1;
        QTest::newRow("expense without lines") << int(Expense) << lines({}) << "请在单据中添加记录后保存！" << -1;
        QTest::newRow("expense paid without account") << int(Expense) << extra("balanceKind", "")
                                                      << "请选择结算方式后再确认！" << -1;
        Q_UNUSED(none);
    }
    // Applies the row's change to the good draft of its kind and saves it, not as a draft. It
    // expects the row's message and line, with no T-0001 written.
    void refusals() {
        QFETCH(int, kind);
        QFETCH(Change, change);
        QFETCH(QString, message);
        QFETCH(int, line);
        BillDraft d = goodDraft(kind);
        change(d);
        const BillOutcome out = service().save(KindRegistry::kind(kind), d, false, false);
        QVERIFY(!out.stored());
        QVERIFY(out.refusal);
        QCOMPARE(out.refusal->message, message);
        QCOMPARE(out.refusal->line, line);
        QVERIFY(m_env->db().scalar("SELECT 1 FROM tBill WHERE billCode = 'T-0001'").isNull());
    }

    // Every kind's good draft is written, and what a kind allows that
    // another refuses is kept (a loss on a profit-and-loss line, a count
    // against the book on the adjustment).
    void goodDraftsAreStored_data() {
        // One row per registered kind. The row name joins the kind's text and its id so rows stay
        // distinct.
        QTest::addColumn<int>("kind");
        for (int id : KindRegistry::kindIds()) {
            QTest::newRow(qPrintable(KindRegistry::kind(id).storage.kindText + QString::number(id))) << id;
        }
    }
    void goodDraftsAreStored() {
        QFETCH(int, kind);
        BillDraft d = goodDraft(kind);
        // A negative number is a loss on the profit-and-loss line, which that kind accepts.
        if (kind == BillKindId::ProfitLoss) d.lines[0].number = -2;
        // Kinds dated on the opening day get the shop's opening day set to 2026-11-30 before they
        // save.
        if (KindRegistry::kind(kind).datedOnOpeningDay) {
            ShopOptionsStore options(m_env->db());
            ShopOptions o = options.load();
            o.openingDay = QDate(2026, 11, 30);
            options.save(o);
        }
        // Saved as a draft; the outcome carries the code the bill was stored under.
        const BillOutcome out = service().save(KindRegistry::kind(kind), d, true, false);
        QVERIFY2(!out.refusal, qPrintable(out.refusal ? out.refusal->message : QString()));
        QCOMPARE(out.code, QString("T-0001"));
    }

    // The question for a zero line comes back until answered; dropping
    // leaves the line out, keeping stores it; dropping every line writes
    // nothing and says nothing.
    void zeroQuantityQuestion() {
        const BillKindDef& kind = KindRegistry::kind(BillKindId::Purchase);
        BillDraft d = goodDraft(BillKindId::Purchase);
        d.lines = {line("A1", 0), line("A1", 3, 10, "红", "M"), line("A1", 0, 10, "红", "M")};
        BillOutcome out = service().save(kind, d, false, false);
        QVERIFY(out.question);
        QCOMPARE(out.question->line, 0);
        QCOMPARE(out.question->text, QStringLiteral("货品代码为A1的数量为0，您需要删除后再保存单据吗！"));
        Answers answers;
        answers.dropLines << 0;
        out = service().save(kind, d, false, false, answers);
        QVERIFY(out.question);
        QCOMPARE(out.question->line, 2);
        answers.keepLines << 2;
        out = service().save(kind, d, false, false, answers);
        QVERIFY(out.stored());
        QCOMPARE(out.droppedLines, QList<int>{0});
        QCOMPARE(m_env->db().scalar("SELECT COUNT(*) FROM tBillDetail WHERE billCode = 'T-0001'").toInt(), 2);

        // When the answers drop every line, nothing is left: the outcome says so and T-0002 is not
        // written.
        BillDraft zeros = goodDraft(BillKindId::Purchase);
        zeros.head.code = "T-0002";
        zeros.lines = {line("A1", 0)};
        Answers dropAll;
        dropAll.dropLines << 0;
        out = service().save(kind, zeros, false, false, dropAll);
        QVERIFY(out.nothingLeft());
        QVERIFY(m_env->db().scalar("SELECT 1 FROM tBill WHERE billCode = 'T-0002'").isNull());
    }

    // Amounts are stored to the shop's money decimals, prices to its price decimals.
    void moneyIsRoundedAsTheShopKeepsIt() {
        // The expected values round to two decimals, with payMoney given as text and still read as
        // a number. So 1000.456 gives 1000.46, 0.125 gives 0.13, the price 400.005 gives 400.01
        // and the money 1200.015 gives 1200.02. The total is 1200.02 − 0.13 = 1199.89, taken from
        // the rounded values.
        BillDraft d = goodDraft(BillKindId::Purchase);
        d.head.payMoney = "1000.456";
        d.head.rebateMoney = 0.125;
        d.lines = {BillLine{"A1", "红", "S", 3, 1, 400.005, 1200.015, {}}};
        QVERIFY(service().save(KindRegistry::kind(BillKindId::Purchase), d, false, false).stored());
        Database& db = m_env->db();
        QCOMPARE(db.scalar("SELECT payMoney FROM tBill WHERE billCode = 'T-0001'").toDouble(), 1000.46);
        QCOMPARE(db.scalar("SELECT rebateMoney FROM tBill WHERE billCode = 'T-0001'").toDouble(), 0.13);
        QCOMPARE(db.scalar("SELECT price FROM tBillDetail WHERE billCode = 'T-0001'").toDouble(), 400.01);
        QCOMPARE(db.scalar("SELECT money FROM tBillDetail WHERE billCode = 'T-0001'").toDouble(), 1200.02);
        // What the bill asks is the lines less the rebate, to the cent.
        QCOMPARE(db.scalar("SELECT totalMoney FROM tBill WHERE billCode = 'T-0001'").toDouble(), 1199.89);
    }

    // Paying more out of an account than it holds is asked first; a yes
    // lets the settlement through.
    void lowBalanceQuestion() {
        // Paying 50 from 现金 in the fresh shop raises the LowBalance question. The same draft is
        // stored once lowBalanceAccepted is set.
        const BillKindDef& kind = KindRegistry::kind(BillKindId::PurchaseSettlement);
        BillDraft d = goodDraft(BillKindId::PurchaseSettlement);
        d.head.extra["balanceMoney"] = 50.0;
        BillOutcome out = service().save(kind, d, false, false);
        QVERIFY(out.question);
        QVERIFY(out.question->kind == Question::Kind::LowBalance);
        QVERIFY(out.question->text.startsWith(QStringLiteral("现金账户中余额不足")));
        Answers yes;
        yes.lowBalanceAccepted = true;
        QVERIFY(service().save(kind, d, false, false, yes).stored());
        // The sales side receives money: nothing to ask.
        BillDraft sale = goodDraft(BillKindId::SalesSettlement);
        // A second code, since T-0001 is now stored.
        sale.head.code = "T-0002";
        sale.head.extra["balanceMoney"] = 50.0;
        QVERIFY(service().save(KindRegistry::kind(BillKindId::SalesSettlement), sale, false, false).stored());
    }

    // An operator without the right that governs a kind writes, posts and
    // deletes none of its bills.
    void rightsPerKindAndAction_data() {
        // Each row pairs a kind with the right number its definition must carry; kinds listed with
        // the same number share that right.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("right");
        using namespace BillKindId;
        QTest::newRow("purchase without 2") << int(Purchase) << 2;
        QTest::newRow("purchase order without 2") << int(PurchaseOrder) << 2;
        QTest::newRow("wholesale without 13") << int(Wholesale) << 13;
        QTest::newRow("wholesale return without 13") << int(WholesaleReturn) << 13;
        QTest::newRow("retail without 1") << int(Retail) << 1;
        QTest::newRow("transfer without 3") << int(Transfer) << 3;
        QTest::newRow("stocktaking without 4") << int(Stocktaking) << 4;
        QTest::newRow("adjustment without 4") << int(Adjustment) << 4;
        QTest::newRow("sales settlement without 14") << int(SalesSettlement) << 14;
        QTest::newRow("expense without 14") << int(Expense) << 14;
    }
    void rightsPerKindAndAction() {
        QFETCH(int, kind);
        QFETCH(int, right);
        const BillKindDef& def = KindRegistry::kind(kind);
        // The definition's right is compared first, so a kind that changes its right fails here
        // before anything is saved.
        QCOMPARE(def.right, right);
        Session& session = m_env->data().session();
        // With the right off, save, post and remove each return the same noRightMessage refusal.
        // The remove targets the seeded purchase, which must still be stored afterwards.
        session.rights[right] = false;
        BillDraft d = goodDraft(kind);
        const QString refused = BillService::noRightMessage();
        QCOMPARE(service().save(def, d, true, false).refusal->message, refused);
        QCOMPARE(service().post(def, d).refusal->message, refused);
        QCOMPARE(service().remove(def, "JH-20261201-0001").refusal->message, refused);
        QVERIFY(!m_env->db().scalar("SELECT 1 FROM tBill WHERE billCode = 'JH-20261201-0001'").isNull());
        // Turning the right back on lets the very same draft save, so the refusal came from the
        // right alone.
        session.rights[right] = true;
        QVERIFY(!service().save(def, d, true, false).refusal);
    }

    // A bill a settlement lists is not deleted: refused before anything is asked.
    void aSettledBillStays() {
        Database& db = m_env->db();
        // One balance detail row naming the purchase is enough for the bill to count as settled.
        db.exec("INSERT INTO tBalanceDetail (balanceCode, balanceDetailCode) VALUES ('JJ-1', 'JH-20261201-0001')");
        const BillKindDef& kind = KindRegistry::kind(BillKindId::Purchase);
        // removalRefusal gives the refusal without deleting anything. remove itself also stores
        // nothing, and the bill stays.
        const std::optional<Refusal> r = service().removalRefusal(kind, "JH-20261201-0001");
        QVERIFY(r);
        QCOMPARE(r->message, QStringLiteral("此单据已有结算记录，不能删除！"));
        QVERIFY(!service().remove(kind, "JH-20261201-0001").stored());
        QVERIFY(!db.scalar("SELECT 1 FROM tBill WHERE billCode = 'JH-20261201-0001'").isNull());
    }

    // A re-saved draft posts the lines it holds; a draft posted from the
    // list drops the lines the user answered away.
    void postingAStoredDraftDropsAnsweredLines() {
        const BillKindDef& kind = KindRegistry::kind(BillKindId::Purchase);
        BillDraft d = goodDraft(BillKindId::Purchase);
        // Saved as a draft with the zero second line kept, so both lines are stored.
        d.lines = {line("A1", 2), line("A1", 0, 10, "红", "M")};
        Answers keep;
        keep.keepLines << 1;
        QVERIFY(service().save(kind, d, true, false, keep).stored());
        const RecordSet stored = BillStore(m_env->db(), kind.storage).lines("T-0001");
        // Copying the stored line keys into storedKeys makes the draft match what is stored, so
        // the post goes through.
        for (int r = 0; r < stored.rowCount(); ++r) d.storedKeys << stored.value(r, "BillDetailID").toLongLong();
        Answers drop;
        drop.dropLines << 1;
        QVERIFY(service().post(kind, d, drop).stored());
        Database& db = m_env->db();
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tBillDetail WHERE billCode = 'T-0001'").toInt(), 1);
        QCOMPARE(db.scalar("SELECT isDraft FROM tBill WHERE billCode = 'T-0001'").toInt(), 0);
        QCOMPARE(db.scalar("SELECT sign FROM tBillDetail WHERE billCode = 'T-0001'").toInt(), 1);
    }

    // A draft shown on one counter and saved again (or deleted) on another
    // meanwhile is not posted as shown: what was checked is not what is
    // stored. Shown afresh, it posts.
    void aDraftChangedSinceShownIsNotPosted() {
        const BillKindDef& kind = KindRegistry::kind(BillKindId::Purchase);
        Database& db = m_env->db();
        BillDraft d = goodDraft(BillKindId::Purchase);
        d.head.code = "T-0002";
        d.lines = {line("A1", 2)};
        QVERIFY(service().save(kind, d, true, false).stored());
        // shown() copies the draft with the line keys stored for T-0002 at that moment, as a
        // window showing it would hold them.
        auto shown = [&] {
            BillDraft s = d;
            s.storedKeys = BillStore(db, kind.storage).lineKeys("T-0002");
            return s;
        };
        const BillDraft stale = shown();
        d.lines = {line("A1", 400)};
        // Re-saving with a new line changes the stored lines. The keys stale holds no longer
        // match, so its post is refused and the bill stays a draft.
        QVERIFY(service().save(kind, d, true, true).stored());
        const BillOutcome out = service().post(kind, stale);
        QVERIFY(out.refusal);
        QCOMPARE(out.refusal->message, QStringLiteral("单据【T-0002】已被其他操作员修改或删除，请重新查询后再试！"));
        QCOMPARE(db.scalar("SELECT isDraft FROM tBill WHERE billCode = 'T-0002'").toInt(), 1);
        // A fresh copy with the current lines and keys posts and clears isDraft.
        BillDraft fresh = shown();
        fresh.lines = d.lines;
        QVERIFY(service().post(kind, fresh).stored());
        QCOMPARE(db.scalar("SELECT isDraft FROM tBill WHERE billCode = 'T-0002'").toInt(), 0);
        // a draft deleted meanwhile is not reported posted
        d.head.code = "T-0003";
        QVERIFY(service().save(kind, d, true, false).stored());
        BillDraft gone = d;
        gone.storedKeys = BillStore(db, kind.storage).lineKeys("T-0003");
        QVERIFY(service().remove(kind, "T-0003").stored());
        QVERIFY(service().post(kind, gone).refusal);
        // nor deleted again, and the trail keeps the one deletion
        const int trail = db.scalar("SELECT COUNT(*) FROM tAuditLog WHERE docCode = 'T-0003'").toInt();
        const BillOutcome again = service().remove(kind, "T-0003");
        QVERIFY(again.refusal);
        QCOMPARE(again.refusal->message, BillService::changedElsewhereMessage("T-0003"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tAuditLog WHERE docCode = 'T-0003'").toInt(), trail);
        // nor written back by a save of the window that had it open
        const BillOutcome back = service().save(kind, d, true, true);
        QVERIFY(back.refusal);
        QCOMPARE(back.refusal->message, BillService::changedElsewhereMessage("T-0003"));
        QVERIFY(db.scalar("SELECT 1 FROM tBill WHERE billCode = 'T-0003'").isNull());
    }

    // A return against its source bill takes back no more than the source
    // has left; a bill that takes a depot's stock below zero asks once
    // (when the shop asks), a draft or a receipt never. 总仓 holds 5 of
    // A1 红 S, bought by JH-20261201-0001.
    void returnsAndNegativeStock_data() {
        // Each numbers entry is one line of A1 红 S. For "after 2", the test first stores a return
        // of 2 against the purchase and then uses the purchase's code.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<double>>("numbers");  // lines of A1 红 S
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("asDraft");
        QTest::addColumn<bool>("asks");  // the shop's option
        QTest::addColumn<QString>("outcome");  // "stored", "asked" or the refusal's start
        using namespace BillKindId;
        const QString jh = "JH-20261201-0001";
        const QString beyond = QStringLiteral("货品A1（红 S）的退货数量超过原单JH-20261201-0001剩余数量");
        QTest::newRow("return all of the source") << int(PurchaseReturn) << QList<double>{5} << jh << false << true
                                                  << "stored";
        // The refusal ends with what the source has left: returning 6 of 5 shows 5.
        QTest::newRow("return beyond the source") << int(PurchaseReturn) << QList<double>{6} << jh << false << true
                                                  << beyond + "5";
        // Two lines of 3 count together: the first leaves 2, so the second is refused with 2.
        QTest::newRow("two lines beyond it together") << int(PurchaseReturn) << QList<double>{3, 3} << jh << false
                                                      << true << beyond + "2";
        QTest::newRow("a draft return beyond it") << int(PurchaseReturn) << QList<double>{6} << jh << true << true
                                                  << beyond + "5";
        // An earlier return of 2 leaves 5 − 2 = 3, so 4 is refused and 3 is stored.
        QTest::newRow("beyond what an earlier return left") << int(PurchaseReturn) << QList<double>{4} << "after 2"
                                                            << false << true << beyond + "3";
        QTest::newRow("within what it left") << int(PurchaseReturn) << QList<double>{3} << "after 2" << false
                                             << true << "stored";
        QTest::newRow("a return without source below stock") << int(PurchaseReturn) << QList<double>{6} << ""
                                                              << false << true << "asked";
        // Selling 6 of 5 asks, while selling exactly 5 takes the stock to zero and does not.
        QTest::newRow("a sale below stock") << int(Wholesale) << QList<double>{6} << "" << false << true << "asked";
        QTest::newRow("a sale to nothing") << int(Wholesale) << QList<double>{5} << "" << false << true << "stored";
        // With the shop's option off, or as a draft, the same sale of 6 is stored without a
        // question.
        QTest::newRow("a sale below stock, the shop not asking") << int(Wholesale) << QList<double>{6} << ""
                                                                 << false << false << "stored";
        QTest::newRow("a draft sale below stock") << int(Wholesale) << QList<double>{6} << "" << true << true
                                                  << "stored";
        QTest::newRow("a retail sale below stock") << int(Retail) << QList<double>{4, 2} << "" << false << true
                                                   << "asked";
        QTest::newRow("a transfer of 16 out of 5") << int(Transfer) << QList<double>{16} << "" << false << true
                                                   << "asked";
        // A purchase adds stock, so even 16 does not ask.
        QTest::newRow("a purchase") << int(Purchase) << QList<double>{16} << "" << false << true << "stored";
    }
    void returnsAndNegativeStock() {
        QFETCH(int, kind);
        QFETCH(QList<double>, numbers);
        QFETCH(QString, source);
        QFETCH(bool, asDraft);
        QFETCH(bool, asks);
        QFETCH(QString, outcome);
        Database& db = m_env->db();
        // AskNegativeStock in tSoftMessage is the shop's option, set from the row's asks column.
        db.exec("UPDATE tSoftMessage SET AskNegativeStock = ?", {asks ? 1 : 0});
        const BillKindDef& def = KindRegistry::kind(kind);
        // The earlier return is the good purchase-return draft, whose one line is 2 of A1 红 S,
        // linked to the purchase; 3 of the 5 remain.
        if (source == "after 2") {
            source = "JH-20261201-0001";
            BillDraft earlier = goodDraft(BillKindId::PurchaseReturn);
            earlier.head.code = "JT-0001";
            earlier.head.orderCode = source;
            QVERIFY(service().save(def, earlier, false, false).stored());
        }
        BillDraft d = goodDraft(kind);
        d.head.orderCode = source;
        d.lines.clear();
        for (double n : numbers) {
            d.lines << line("A1", n);
            // Retail lines get an mlqje of number × 10, matching their money, so only stock
            // decides the outcome.
            if (kind == BillKindId::Retail) d.lines.last().extra = {{"mlqje", n * 10}, {"ml", 0.0}};
        }
        const BillOutcome out = service().save(def, d, asDraft, false);
        if (outcome == "stored") {
            QVERIFY2(out.stored(), qPrintable(out.refusal ? out.refusal->message : out.question ? out.question->text : ""));
        } else if (outcome == "asked") {
            // The question names the line's goods with the stock of 5. Accepting NegativeStock
            // lets the same save through.
            QVERIFY(out.question && out.question->kind == Question::Kind::NegativeStock);
            QVERIFY2(out.question->text.contains(QStringLiteral("A1 红 S：库存5")), qPrintable(out.question->text));
            Answers yes;
            yes.accept(Question::Kind::NegativeStock);
            QVERIFY(service().save(def, d, asDraft, false, yes).stored());
        } else {
            // A beyond-source refusal points at the number column. Its message is compared only up
            // to the row's text, because the remaining count ends it.
            QVERIFY(out.refusal);
            QCOMPARE(out.refusal->message.left(outcome.size()), outcome);
            QCOMPARE(out.refusal->column, QString("number"));
        }
    }
};

// TARLO_TEST_MAIN supplies main. The moc include is needed because this .cpp declares a Q_OBJECT
// class.
TARLO_TEST_MAIN(TestBillService)
#include "tst_billservice.moc"
