// The purchase and sales settlements through their window: bills paid in
// line order, the surplus kept and used, the account moved, drafts that
// move nothing until posted, and the purchase bill's 结算.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "common/DataGrid.h"
#include "common/DatePicker.h"
#include "engine/BillKindDef.h"
#include "engine/BillService.h"
#include "engine/Money.h"
#include "schema/BillKinds.h"
#include "settlement/BalanceWindow.h"
#include "settlement/CashLines.h"
#include "settlement/CashRemove.h"
#include "settlement/CashStore.h"
#include "settlement/ExpenseBill.h"
#include "settlement/PlainLines.h"
#include "settlement/RetailSettlement.h"
#include "settlement/SettlementLines.h"
#include "settlement/SettlementStats.h"
#include "settlement/SettlementWindows.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/StockBill.h"
#include "trading/TradingWindows.h"

// Money in a failed comparison, with every digit it holds.
char* toString(const Money& m) {
    // Drives the purchase and sales settlement window (TfrmBalance) and the windows that open it,
    // then checks the database and the 现金 account after each post. Shop seeds one supplier, one
    // customer and the 现金 and 银行 accounts, with 10000 only in 现金. enter() fills a new purchase
    // settlement, BillSource builds the three windows whose 结算 opens a settlement, and
    // customerPays() builds a sales settlement draft for BillService directly. Modals are answered
    // by ModalDriver callbacks and message boxes by MessageRecorder, both set up before the call
    // that shows them. QTest frees this string with delete[], so it is copied with qstrdup.
    return qstrdup(qPrintable(m.toString(Money::kDecimals)));
}

namespace {
const QString kSupplier = QStringLiteral("供货商甲");

struct Shop {
    TestEnv env;
    QDate today = QDate::currentDate();
    Shop() {
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addPartner(db, "provider", "P1", kSupplier);
        Fixtures::addPartner(db, "custom", "C1", QStringLiteral("客户乙"));
        Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S"}, 10, 20);
        // Tests read 01 as 现金 and 02 as 银行. Only 现金 gets the opening 10000 on the next line, so a
        // 银行 payment in refusals meets the low-balance question.
        db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', '现金'), ('02', '银行')");
        CashStore(db).writeMovement(QStringLiteral("期初"), QStringLiteral("现金"), 10000, today, {}, today);
        env.data().session().operatorName = "王店长";
    }
    Database& db() { return env.db(); }
    // A posted purchase of `total` (one line of 1 × total), dated `daysAgo` back.
    void bill(const QString& code, double total, int daysAgo = 0, double paid = 0) {
        // Tests give earlier bills a larger `daysAgo`. Their expected results assume the lines
        // come out in that date order.
        Fixtures::addBill(db(), {BillKindId::Purchase, code, today.addDays(-daysAgo).toString(Qt::ISODate), "总仓", {},
                                 kSupplier, false, {{"A1", "01", "S", 1, total}}});
        // payMoney is set after the fixture writes the bill, so `paid` is what the bill had
        // already received before any settlement.
        db().exec("UPDATE tBill SET payMoney = ? WHERE billCode = ?", {paid, code});
    }
    QVariant of(const QString& code, const char* column) {
        // The column name is pasted into the SQL text while the bill code is bound, so callers
        // pass fixed column names.
        return db().scalar(QString("SELECT %1 FROM tBill WHERE billCode = ?").arg(column), {code});
    }
    // Reads the 现金 balance through CashStore. Most money assertions compare against it.
    double cash() { return CashStore(db()).balance(QStringLiteral("现金")).toDouble(); }
};

// A window holding bills and the press of its 结算: the purchase bill, the
// retail settlement and the expense bill. Each has one bill waiting.
struct BillSource {
    // Picks the window that holds the bill whose 结算 is pressed.
    enum Which { PurchaseBill, RetailSettlement, ExpenseBill };
    std::unique_ptr<QWidget> window;
    std::function<void()> settle;
    QString partner;
    // False only for the retail settlement, which settles through the sales side. The other two
    // sources open the purchase settlement.
    bool purchase = true;  // which settlement it opens

    // Each branch leaves one bill of 80 waiting for `partner`, so a settlement opened from any
    // source holds a single line.
    BillSource(Shop& shop, Which which) {
        TfrmData& data = shop.env.data();
        if (which == PurchaseBill) {
            shop.bill("JH-1", 80);
            auto* bill = new TfrmStockBill(data);
            window.reset(bill);
            partner = kSupplier;
            // The click is wrapped in a lambda so a test can grant or withhold right 14 after
            // construction.
            settle = [bill] { bill->button("btnSettle")->click(); };
        } else if (which == RetailSettlement) {
            Fixtures::addBill(shop.db(), {BillKindId::Retail, "LS-1", shop.today.toString(Qt::ISODate), "门店", {},
                                          QStringLiteral("客户乙"), false, {{"A1", "01", "S", 1, 80}}});
            auto* retail = new TfrmLSBalance(data);
            window.reset(retail);
            partner = QStringLiteral("客户乙");
            purchase = false;
            // Typing the customer makes the window query, so its one bill is listed before 结算 is
            // pressed.
            control(*retail, "RzBEProvider")->setText(partner);
            settle = [retail] { control<QPushButton>(*retail, "btnBalance")->click(); };
        } else {
            // 对方代付 80: owed to the supplier, settled through the purchase settlement
            auto* expense = new TfrmFYBill(data);
            window.reset(expense);
            partner = kSupplier;
            // The expense is posted and then shown again by code, because 结算 stays disabled on a
            // draft, as expenses() checks.
            expense->newBill();
            control<QComboBox>(*expense, "cmbFYXZ")->setCurrentText(QStringLiteral("对方代付"));
            control<QComboBox>(*expense, "cmbXZDX")->setCurrentText(QStringLiteral("供应商"));
            control<QComboBox>(*expense, "cmbDXMC")->setCurrentText(kSupplier);
            expense->lines()->addLine();
            expense->lines()->model().setValue(0, "feiYongName", QStringLiteral("运费"));
            expense->lines()->model().setValue(0, "feiYongMoney", 80);
            const QString code = expense->billCode();
            expense->post();
            expense->showCode(code);
            settle = [expense] { expense->button("btnSettle")->click(); };
        }
    }
};

// A sales settlement XJ-1: 客户乙 pays `pays` in cash on one bill of the kind.
BillDraft customerPays(const Shop& shop, const QString& bill, const QString& kind, double pays) {
    // Builds the settlement as a BillService draft, with the head and line fields given by column
    // name. balanceType 应收/应付款 is the settling type for the sales side rather than an advance, and
    // leaveMoney and useLeave are 0.
    BillDraft draft;
    draft.head.code = "XJ-1";
    draft.head.partner = QStringLiteral("客户乙");
    draft.head.date = shop.today;
    draft.head.extra = {{"balanceMoney", pays}, {"leaveMoney", 0.0}, {"payLeaveMoney", 0.0},
                        {"balanceType", QStringLiteral("应收/应付款")}, {"balanceKind", QStringLiteral("现金")},
                        {"useLeave", 0}};
    // One line whose totalMoney, payMoney and oweMoney all equal `pays`, so
    // aLineNeverPaysMoreThanItsBill varies only the bill, its kind and the amount.
    draft.lines = {BillLine{{}, {}, {}, 0, 1, 0, 0,
                            {{"balanceDetailCode", bill}, {"balanceKind", kind}, {"totalMoney", pays},
                             {"costMoney", 0.0}, {"payMoney", pays}, {"oweMoney", pays}}}};
    return draft;
}

// A new purchase settlement for the supplier paying `amount` from 现金.
void enter(TfrmBalance& w, double amount, bool useSurplus = false, int type = 0) {
    // newBill() starts a new settlement. Setting the partner then loads that supplier's open
    // bills, and the amount typed last drives the shown figures.
    w.newBill();
    control<QComboBox>(w, "cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
    // Index 0 settles bills. Index 1 is the advance (预付/预收款), which takes no lines.
    control<QComboBox>(w, "cmbJSLX")->setCurrentIndex(type);
    control(w, "RzBEProvider")->setText(kSupplier);
    control<QCheckBox>(w, "cb1")->setChecked(useSurplus);
    control(w, "Edit1")->setText(QString::number(amount));
}
}  // namespace

class TestSettlements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Both registrations are needed before any 结算 press, so the bill windows can open
        // TfrmBalance.
        registerTradingWindows();
        registerSettlementWindows();
    }

    // 80 + 50 paid 100: the first settled, the second paid 20 in part, the
    // third (40) keeps what it had; the surplus is −30 (nothing for later).
    void paidInLineOrder() {
        Shop shop;
        shop.bill("JH-1", 80, 3);
        shop.bill("JH-2", 50, 2);
        shop.bill("JH-3", 40, 1, 5);
        // The second argument picks the purchase side, as kindContract does with which == 0.
        TfrmBalance w(shop.env.data(), true);
        enter(w, 100);
        QCOMPARE(w.lines()->count(), 3);
        // Owed is 80 + 50 + (40 − 5) = 165, so paying 100 leaves 100 − 165 = −65 in Edit3, a
        // shortfall rather than a surplus.
        QCOMPARE(control<QLabel>(w, "lbl10")->text(), QStringLiteral("欠供货商款：165.00"));
        QCOMPARE(control(w, "Edit3")->text(), QString("-65.00"));
        const QString code = w.billCode();
        w.post();
        // Payment runs down the lines. JH-1 takes 80 and is settled with today's balanceDate, JH-2
        // takes the remaining 20 and stays open, and JH-3 keeps its earlier 5.
        QCOMPARE(shop.of("JH-1", "payMoney").toDouble(), 80.0);
        QCOMPARE(shop.of("JH-1", "isBalance").toInt(), 1);
        QCOMPARE(shop.of("JH-1", "balanceDate").toString(), shop.today.toString(Qt::ISODate));
        QCOMPARE(shop.of("JH-2", "payMoney").toDouble(), 20.0);
        QCOMPARE(shop.of("JH-2", "isBalance").toInt(), 0);
        QCOMPARE(shop.of("JH-3", "payMoney").toDouble(), 5.0);
        const RecordSet lines = shop.db().query(
            "SELECT costMoney, payMoney, oweMoney FROM tBalanceDetail WHERE balanceCode = ? ORDER BY id", {code});
        // On a line, costMoney is the bill's paid total after this settlement (20 for JH-2, 5 for
        // JH-3). payMoney and oweMoney hold what is still owed, 50 − 20 = 30.
        QCOMPARE(lines.value(1, "costMoney").toDouble(), 20.0);
        QCOMPARE(lines.value(1, "payMoney").toDouble(), 30.0);
        QCOMPARE(lines.value(1, "oweMoney").toDouble(), 30.0);
        QCOMPARE(lines.value(2, "costMoney").toDouble(), 5.0);  // what it had been paid before
        // The shortfall is stored as payLeaveMoney. moneyAddsUp shows that a negative value like
        // this is not counted as surplus used later.
        QCOMPARE(shop.db().scalar("SELECT payLeaveMoney FROM tBalance WHERE billCode = ?", {code}).toDouble(), -65.0);
        // The whole 100 leaves 现金, recorded as one 结算调整 movement of −100 on account 01 tied to the
        // settlement code.
        QCOMPARE(shop.cash(), 9900.0);
        const RecordSet move = shop.db().query(
            "SELECT m.moveType, m.aboutBillCode, d.moveObjectCode, d.moveMoney FROM tCashMove m"
            " JOIN tCashMoveDetail d ON d.moveCode = m.billcode WHERE m.aboutBillCode = ?",
            {code});
        QCOMPARE(move.value(0, "moveType").toString(), QStringLiteral("结算调整"));
        QCOMPARE(move.value(0, "moveObjectCode").toString(), QString("01"));
        QCOMPARE(move.value(0, "moveMoney").toDouble(), -100.0);
    }

    // Three bills of 33.33: what the settlement pays, what each line keeps,
    // the surplus and the account movement add up to the cent.
    void centsAddUp_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("paid");   // each bill's payMoney afterwards
        QTest::addColumn<QStringList>("owing");  // each settlement line's oweMoney
        QTest::addColumn<QString>("surplus");    // the settlement's payLeaveMoney
        QTest::addColumn<QString>("cash");       // the account afterwards
        // Three bills of 33.33 owe 99.99. Paying 50.00 settles JH-1, pays JH-2 50.00 − 33.33 =
        // 16.67 and leaves it owing 16.66, and leaves JH-3 owing 33.33. The surplus is 50.00 −
        // 99.99 = −49.99, and cash is 10000 − 50 = 9950.00.
        QTest::newRow("99.99 pays all") << "99.99" << QStringList{"33.33", "33.33", "33.33"}
                                        << QStringList{"0.00", "0.00", "0.00"} << "0.00"
                                        << "9900.01";
        QTest::newRow("50.00 pays one and a part") << "50.00" << QStringList{"33.33", "16.67", "0.00"}
                                                   << QStringList{"0.00", "16.66", "33.33"} << "-49.99"
                                                   << "9950.00";
        // Paying 100.00 settles all three and leaves a surplus of 0.01, while cash falls by the
        // full 100.00.
        QTest::newRow("100.00 leaves a cent") << "100.00" << QStringList{"33.33", "33.33", "33.33"}
                                              << QStringList{"0.00", "0.00", "0.00"} << "0.01"
                                              << "9900.00";
    }
    void centsAddUp() {
        QFETCH(QString, amount);
        QFETCH(QStringList, paid);
        QFETCH(QStringList, owing);
        QFETCH(QString, surplus);
        QFETCH(QString, cash);
        Shop shop;
        Database& db = shop.db();
        const QStringList bills{"JH-1", "JH-2", "JH-3"};
        for (int i = 0; i < bills.size(); ++i) shop.bill(bills[i], 33.33, 3 - i);
        TfrmBalance w(shop.env.data(), true);
        // The amount is typed as text afterwards, so values such as 99.99 reach the field exactly
        // as written.
        enter(w, 0);
        control(w, "Edit1")->setText(amount);
        QCOMPARE(control<QLabel>(w, "lbl10")->text(), QStringLiteral("欠供货商款：99.99"));
        const QString code = w.billCode();
        w.post();
        // Money compares exactly, so sums of cents are checked without floating-point drift. A
        // value Money cannot read falls back to a default Money.
        auto money = [](const QVariant& v) { return Money::fromVariant(v).value_or(Money()); };
        auto text = [&](const QVariant& v) { return money(v).toString(2); };

        QStringList billsPaid;
        for (const QString& b : bills) billsPaid << text(shop.of(b, "payMoney"));
        QCOMPARE(billsPaid, paid);
        const RecordSet lines = db.query(
            "SELECT balanceDetailCode, totalMoney, costMoney, payMoney, oweMoney FROM tBalanceDetail"
            " WHERE balanceCode = ? ORDER BY id",
            {code});
        QCOMPARE(lines.rowCount(), 3);
        QStringList linesOwing, linesPaid;
        Money paidOnLines, owedOnLines;
        for (int r = 0; r < lines.rowCount(); ++r) {
            linesOwing << text(lines.value(r, "oweMoney"));
            linesPaid << text(lines.value(r, "costMoney"));
            QCOMPARE(text(lines.value(r, "totalMoney")), QString("33.33"));
            // what a line is paid and what it still owes make its bill
            QCOMPARE(money(lines.value(r, "costMoney")) + money(lines.value(r, "oweMoney")),
                     Money::parse("33.33").value());
            paidOnLines += money(lines.value(r, "costMoney"));
            owedOnLines += money(lines.value(r, "oweMoney"));
        }
        QCOMPARE(linesOwing, owing);
        QCOMPARE(linesPaid, paid);
        const Money given = Money::parse(amount).value();
        const Money left = money(db.scalar("SELECT payLeaveMoney FROM tBalance WHERE billCode = ?", {code}));
        QCOMPARE(left.toString(2), surplus);
        // the amount is what the lines took plus the surplus it leaves (what it lacks when negative)
        QCOMPARE(paidOnLines + (left.isNegative() ? Money() : left), given);
        QCOMPARE(paidOnLines + owedOnLines, Money::parse("99.99").value());
        // Only the three fixture bills exist, so the sum over tBill must equal what the lines
        // record as paid.
        QCOMPARE(money(db.scalar("SELECT SUM(payMoney) FROM tBill")), paidOnLines);
        const Money moved = money(
            db.scalar("SELECT d.moveMoney FROM tCashMove m JOIN tCashMoveDetail d ON d.moveCode = m.billcode"
                      " WHERE m.aboutBillCode = ?",
                      {code}));
        // The account moves by exactly minus the amount given, including any surplus it leaves.
        QCOMPARE(moved, -given);
        QCOMPARE(CashStore(db).balance(QStringLiteral("现金")).toString(2), cash);
    }

    // Paid 150 on 80 + 50: both settled, 20 left is offered next time; using
    // it consumes every earlier surplus (of both kinds) but not a draft's.
    void surplusKeptAndUsed() {
        Shop shop;
        shop.bill("JH-1", 80, 3);
        shop.bill("JH-2", 50, 2);
        TfrmBalance w(shop.env.data(), true);
        enter(w, 150);
        const QString first = w.billCode();
        w.post();
        // 150 − 130 = 20 stays as the first settlement's payLeaveMoney.
        QCOMPARE(shop.db().scalar("SELECT payLeaveMoney FROM tBalance WHERE billCode = ?", {first}).toDouble(), 20.0);
        // a sales settlement of the same name's surplus, and a draft whose surplus moved no money
        shop.db().exec("INSERT INTO tBalance (billCode, billType, connectUnit, payLeaveMoney, isDraft) VALUES"
                       " ('XJ-1', '销货结算单', ?, 7, 0), ('JJ-D', '进货结算单', ?, 500, 1)",
                       {kSupplier, kSupplier});
        shop.bill("JH-3", 40, 1);
        enter(w, 10, true);
        // Edit2 offers 20 + 7 = 27, without the draft's 500. With 10 paid, the 40 bill gets 10 +
        // 27 = 37, leaving −3 in Edit3.
        QCOMPARE(control(w, "Edit2")->text(), QString("27.00"));
        QCOMPARE(control(w, "Edit3")->text(), QString("-3.00"));
        const QString second = w.billCode();
        w.post();
        // Using the surplus zeroes payLeaveMoney on both earlier posted settlements and leaves the
        // draft's 500 untouched.
        QCOMPARE(shop.db().scalar("SELECT payLeaveMoney FROM tBalance WHERE billCode = ?", {first}).toDouble(), 0.0);
        QCOMPARE(shop.db().scalar("SELECT payLeaveMoney FROM tBalance WHERE billCode = 'XJ-1'").toDouble(), 0.0);
        QCOMPARE(shop.db().scalar("SELECT payLeaveMoney FROM tBalance WHERE billCode = 'JJ-D'").toDouble(), 500.0);
        // leaveMoney records the 27 this settlement took from earlier surpluses.
        QCOMPARE(shop.db().scalar("SELECT leaveMoney FROM tBalance WHERE billCode = ?", {second}).toDouble(), 27.0);
        QCOMPARE(shop.of("JH-3", "payMoney").toDouble(), 37.0);
        // Only the 150 and the 10 actually paid leave the account. The reused 27 moves no money.
        QCOMPARE(shop.cash(), 10000.0 - 150 - 10);
    }

    // "预付/预收款" 500: no lines, the whole payment is surplus, the account pays.
    void advancePayment() {
        Shop shop;
        shop.bill("JH-1", 80);
        TfrmBalance w(shop.env.data(), true);
        // Type index 1 is the advance, which has no bill lines even though JH-1 is open.
        enter(w, 500, false, 1);
        QCOMPARE(w.lines()->count(), 0);
        const QString code = w.billCode();
        w.post();
        // The entire 500 becomes payLeaveMoney and no tBalanceDetail rows are written. JH-1 stays
        // open, and 500 still leaves 现金.
        QCOMPARE(shop.db().scalar("SELECT payLeaveMoney FROM tBalance WHERE billCode = ?", {code}).toDouble(), 500.0);
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBalanceDetail WHERE balanceCode = ?", {code}).toInt(), 0);
        QCOMPARE(shop.of("JH-1", "isBalance").toInt(), 0);
        QCOMPARE(shop.cash(), 9500.0);
    }

    // A draft moves nothing; posted later from the list it reads the bills
    // again: a bill settled meanwhile is not paid twice.
    void draftPostedLater() {
        Shop shop;
        shop.bill("JH-1", 80, 2);
        shop.bill("JH-2", 50, 1);
        TfrmBalance w(shop.env.data(), true);
        enter(w, 130);
        const QString code = w.billCode();
        // A draft stores the settlement but neither pays bills nor moves money.
        w.saveDraft();
        QCOMPARE(shop.of("JH-1", "payMoney").toDouble(), 0.0);
        QCOMPARE(shop.cash(), 10000.0);
        // Settling JH-1 outside the window checks that posting reads the open bills again instead
        // of trusting the draft's lines.
        shop.db().exec("UPDATE tBill SET payMoney = 80, isBalance = 1 WHERE billCode = 'JH-1'");  // paid meanwhile
        QVERIFY(w.showCode(code));
        QVERIFY(w.button("btnPost")->isEnabled());
        w.post();
        QCOMPARE(shop.of("JH-1", "payMoney").toDouble(), 80.0);
        QCOMPARE(shop.of("JH-2", "payMoney").toDouble(), 50.0);
        // Only JH-2 (50) is open at post time, so 130 − 50 = 80 is kept as surplus. Cash falls by
        // the full 130 to 9870 through a single movement.
        QCOMPARE(shop.db().scalar("SELECT payLeaveMoney FROM tBalance WHERE billCode = ?", {code}).toDouble(), 80.0);
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tCashMove WHERE aboutBillCode = ?", {code}).toInt(), 1);
        QCOMPARE(shop.cash(), 9870.0);
        // Once posted, the settlement cannot be posted again.
        QVERIFY(!w.button("btnPost")->isEnabled());
    }

    // The checks in order, the balance question (Cancel writes nothing), a
    // partly paid bill's line, an injected failure in the last statement.
    void refusals() {
        Shop shop;
        shop.bill("JH-1", 100, 1, 30);
        TfrmBalance w(shop.env.data(), true);
        // The checks run in a fixed order: supplier, 结算方式, a numeric amount, then the account
        // balance. Each step below clears only the refusal before it.
        w.newBill();
        {
            MessageRecorder messages;
            w.post();
            QCOMPARE(messages.take().text, QStringLiteral("请选择供货商后再结算！"));
            control(w, "RzBEProvider")->setText(kSupplier);
            // JH-1 of 100 with 30 already paid shows costMoney 30 and payMoney 70, the part still
            // open.
            QCOMPARE(w.lines()->lines().value(0).extra.value("costMoney").toDouble(), 30.0);
            QCOMPARE(w.lines()->lines().value(0).extra.value("payMoney").toDouble(), 70.0);
            w.post();
            QCOMPARE(messages.take().text, QStringLiteral("请选择结算方式后再结算！"));
            control<QComboBox>(w, "cmbBalanceKind")->setCurrentText(QStringLiteral("银行"));
            // "7O" ends in the letter O, so it fails number parsing.
            control(w, "Edit1")->setText("7O");
            w.post();
            QCOMPARE(messages.take().text, QStringLiteral("“付款总额”不是有效的数字，请重新输入！"));
            control(w, "Edit1")->setText("70");
            // Only 现金 has an opening balance, so paying 70 from 银行 raises the low-balance
            // question. Answering Cancel must leave tBalance empty.
            messages.answer(QMessageBox::Cancel);
            w.post();
            QVERIFY(messages.take().text.startsWith(QStringLiteral("银行账户中余额不足")));
        }
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBalance").toInt(), 0);
        // The trigger makes every insert into tCashMoveDetail fail. The checks below require the
        // settlement head, JH-1's payMoney and the account all unchanged afterwards.
        shop.db().exec("CREATE TRIGGER failing BEFORE INSERT ON tCashMoveDetail BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        // Switching back to 现金 lets the balance check pass, so the post reaches the failing
        // insert.
        control<QComboBox>(w, "cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
        {
            MessageRecorder messages;
            w.post();
            QVERIFY(!messages.texts().isEmpty());
            messages.clear();
        }
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBalance").toInt(), 0);
        QCOMPARE(shop.of("JH-1", "payMoney").toDouble(), 30.0);
        QCOMPARE(shop.cash(), 10000.0);
    }

    // The purchase bill's 结算 opens the settlement on that bill with the
    // partner locked; once posted the bill is settled and a second press says so.
    void fromThePurchaseBill() {
        Shop shop;
        shop.bill("JH-1", 80);
        TfrmStockBill bill(shop.env.data());
        QVERIFY(bill.button("btnSettle")->isEnabled());
        bool locked = false;
        int lines = 0;
        // The callback runs while the settlement is shown modally from 结算 and posts from inside
        // it, so the checks after the click see the result.
        ModalDriver<TfrmBalance> settle([&](TfrmBalance* w) {
            // A disabled partner field means the settlement is locked to the bill's supplier.
            locked = !control(*w, "RzBEProvider")->isEnabled();
            lines = w->lines()->count();
            control<QComboBox>(*w, "cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
            control(*w, "Edit1")->setText("80");
            w->post();
            return 0;
        });
        bill.button("btnSettle")->click();
        QVERIFY(locked);
        QCOMPARE(lines, 1);
        QCOMPARE(shop.of("JH-1", "isBalance").toInt(), 1);
        QCOMPARE(shop.cash(), 9920.0);
        // Back in the list, pressing 结算 on the now settled bill is refused with a message.
        bill.showList();
        MessageRecorder messages;
        bill.button("btnSettle")->click();
        QCOMPARE(messages.take().text, QStringLiteral("此单据已结算，请重新选择！"));
    }

    // The expense natures: what each moves, what is settled at once, and
    // how the two "代付" kinds reach the partner's settlement.
    void expenses() {
        Shop shop;
        Database& db = shop.db();
        TfrmFYBill w(shop.env.data());
        // Each entry starts a new bill, sets the nature, side, partner and one line, and returns
        // the code so the bill can be reopened after a draft save.
        auto enterExpense = [&](const QString& nature, const QString& side, const QString& partner, double amount) {
            w.newBill();
            control<QComboBox>(w, "cmbFYXZ")->setCurrentText(nature);
            control<QComboBox>(w, "cmbXZDX")->setCurrentText(side);
            control<QComboBox>(w, "cmbDXMC")->setCurrentText(partner);
            w.lines()->addLine();
            w.lines()->model().setValue(0, "feiYongName", QStringLiteral("运费"));
            w.lines()->model().setValue(0, "feiYongMoney", amount);
            return w.billCode();
        };
        // 支出 200: the account falls, settled at once; a draft moved nothing before
        const QString paid = enterExpense(QStringLiteral("支出"), QStringLiteral("其它"), {}, 200);
        // The draft save moves no money, and 结算 stays disabled until the bill is posted.
        w.saveDraft();
        QCOMPARE(shop.cash(), 10000.0);
        QVERIFY(!w.button("btnSettle")->isEnabled());  // a draft is not settled
        // Reopening the draft by code and posting it moves the 200 and marks the bill settled at
        // once.
        QVERIFY(w.showCode(paid));
        w.post();
        QCOMPARE(shop.cash(), 9800.0);
        QCOMPARE(db.scalar("SELECT isBalance FROM tFeiYong WHERE billCode = ?", {paid}).toInt(), 1);
        QCOMPARE(db.scalar("SELECT FYMoney FROM tFeiYong WHERE billCode = ?", {paid}).toDouble(), 200.0);
        // 收入 50 raises it
        enterExpense(QStringLiteral("收入"), QStringLiteral("其它"), {}, 50);
        // 收入 raises the account: 9800 + 50 = 9850.
        w.post();
        QCOMPARE(shop.cash(), 9850.0);
        // 我方代付 needs a partner, and one of the list
        enterExpense(QStringLiteral("我方代付"), QStringLiteral("客户"), {}, 80);
        {
            // An empty partner and a name not in the list get the same refusal. The edit is then
            // discarded, with Yes queued for the discard question.
            MessageRecorder messages;
            w.post();
            QCOMPARE(messages.take().text, QStringLiteral("请选择对象名称后再确认！"));
            control<QComboBox>(w, "cmbDXMC")->setCurrentText(QStringLiteral("无此客户"));
            w.post();
            QCOMPARE(messages.take().text, QStringLiteral("请选择对象名称后再确认！"));
            messages.answer(QMessageBox::Yes);
            w.cancelEdit();
            messages.take();
        }
        // 对方代付 80 for the supplier: no movement; settled with a bill of 100 for 180
        const QString theirs = enterExpense(QStringLiteral("对方代付"), QStringLiteral("供应商"), kSupplier, 80);
        // 对方代付 moves no money when posted and stays open, because it is paid through the
        // supplier's settlement.
        w.post();
        QCOMPARE(shop.cash(), 9850.0);
        QCOMPARE(db.scalar("SELECT isBalance FROM tFeiYong WHERE billCode = ?", {theirs}).toInt(), 0);
        shop.bill("JH-1", 100);
        QVERIFY(w.showCode(theirs));
        QVERIFY(w.button("btnSettle")->isEnabled());
        double owedShown = 0;
        ModalDriver<TfrmBalance> settle([&](TfrmBalance* s) {
            // Opened from the expense, the settlement shows only the expense's 80 as owed. The
            // test adds JH-1's 100, so one post of 180 settles both and takes cash from 9850 to
            // 9670.
            owedShown = s->lines()->total();
            s->lines()->load({});
            // setRows takes ready-made lines from a query. The expense code is bound as the second
            // row's balanceDetailCode, with kind 费用单.
            s->lines()->setRows(db.query(
                "SELECT 'JH-1' AS balanceDetailCode, '进货单' AS balanceKind, '' AS date, 100 AS totalMoney,"
                " 0 AS costMoney, 100 AS payMoney, 100 AS oweMoney UNION ALL SELECT ?, '费用单', '', 80, 0, 80, 80",
                {theirs}));
            control<QComboBox>(*s, "cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
            control(*s, "Edit1")->setText("180");
            s->post();
            return 0;
        });
        w.button("btnSettle")->click();
        QCOMPARE(owedShown, 80.0);
        QCOMPARE(db.scalar("SELECT isBalance FROM tFeiYong WHERE billCode = ?", {theirs}).toInt(), 1);
        QCOMPARE(shop.of("JH-1", "isBalance").toInt(), 1);
        QCOMPARE(shop.cash(), 9670.0);
        QVERIFY(!w.button("btnSettle")->isEnabled());  // settled now
    }

    // The statistics: a bill paid in two steps counts once at its latest
    // position; the latest settlement's surplus used; the other kind's
    // codes left out; customers named from the customer table.
    void statistics() {
        Shop shop;
        Database& db = shop.db();
        const QString d = shop.today.toString(Qt::ISODate);
        // JJ-1 and JJ-2 are the supplier's settlements, with JJ-2 leaving 15. XJ-1 belongs to the
        // customer, and ZZ-1 names the supplier but must not be counted.
        db.exec("INSERT INTO tBalance (id, billCode, connectUnit, makeDate, leaveMoney, isDraft) VALUES"
                " (1, 'JJ-1', ?, ?, 0, 0), (2, 'JJ-2', ?, ?, 15, 0), (3, 'XJ-1', '客户乙', ?, 0, 0),"
                " (4, 'ZZ-1', ?, ?, 0, 0)",
                {kSupplier, d, kSupplier, d, d, kSupplier, d});
        // JH-1 appears in JJ-1 (paid 100, owing 30) and again in JJ-2 (paid 130, owing 0).
        db.exec("INSERT INTO tBalanceDetail (balanceCode, balanceDetailCode, totalMoney, costMoney, payMoney, oweMoney)"
                " VALUES ('JJ-1', 'JH-1', 130, 100, 30, 30), ('JJ-2', 'JH-1', 130, 130, 0, 0),"
                " ('JJ-2', 'JH-2', 50, 20, 30, 30), ('XJ-1', 'PF-1', 60, 60, 0, 0), ('ZZ-1', 'JH-9', 1, 1, 0, 0)");
        TfrmBalanceStat summary(shop.env.data(), QStringLiteral("进货结算"), false);
        QCOMPARE(summary.windowTitle(), QStringLiteral("进货结算汇总统计"));
        QCOMPARE(summary.model(0).rowCount(), 1);
        QCOMPARE(summary.model(0).value(0, "providerCode").toString(), QString("P1"));
        // Counting JH-1 once, at JJ-2, gives totalCost 130 + 20 = 150 and totalOwe 0 + 30 = 30.
        // Counting both positions would give 250 and 60.
        QCOMPARE(summary.model(0).value(0, "totalCost").toDouble(), 150.0);
        QCOMPARE(summary.model(0).value(0, "totalOwe").toDouble(), 30.0);
        // leaveMoney comes from the latest settlement, JJ-2, not from a sum.
        QCOMPARE(summary.model(0).value(0, "leaveMoney").toDouble(), 15.0);
        TfrmBalanceStat detail(shop.env.data(), QStringLiteral("进货结算"), true);
        // The detail view keeps both JH-1 rows, one per settlement, and drops ZZ-1's JH-9.
        QCOMPARE(detail.model(0).rowCount(), 3);
        // Each line says which settlement it belongs to: JH-1, paid twice,
        // is told apart by its settlement code, shown first.
        QStringList settled;
        for (int r = 0; r < detail.model(0).rowCount(); ++r)
            settled << detail.model(0).value(r, "balanceCode").toString() + ":" +
                           detail.model(0).value(r, "balanceDetailCode").toString();
        QCOMPARE(settled, QStringList({"JJ-1:JH-1", "JJ-2:JH-1", "JJ-2:JH-2"}));
        const GridColumn first = detail.grid(0)->columns().value(detail.grid(0)->columnOf("balanceCode"));
        QCOMPARE(first.caption, QStringLiteral("结算单号"));
        QCOMPARE(detail.grid(0)->visibleFields().value(0), QString("balanceCode"));
        TfrmBalanceStat sales(shop.env.data(), QStringLiteral("销货结算"), false);
        QCOMPARE(sales.model(0).rowCount(), 1);
        // The sales summary reuses the providerCode and providerName columns, filled with the
        // customer's code C1 and its name from the customer table.
        QCOMPARE(sales.model(0).value(0, "providerCode").toString(), QString("C1"));
        QCOMPARE(sales.model(0).value(0, "providerName").toString(), QStringLiteral("客户乙"));
    }

    // Money invariants over a scripted mix: each account's position is the
    // sum of its posted movements and of the script's amounts; a settlement
    // pays out exactly its amount plus the surplus used minus the surplus it
    // leaves. Failures in the last statement of an expense post and of a
    // transfer save leave nothing.
    void moneyAddsUp() {
        Shop shop;
        Database& db = shop.db();
        CashStore cash(db);
        double expected = 10000;
        // `expected` tracks 现金 by hand, adjusted after each post by the amount paid or moved.
        shop.bill("JH-1", 300, 3);
        shop.bill("JH-2", 200, 2);
        TfrmBalance settle(shop.env.data(), true);
        enter(settle, 350);
        const QString first = settle.billCode();
        // Paying 350 on 300 + 200 settles JH-1 and pays JH-2 50, leaving a shortfall of −150.
        settle.post();
        expected -= 350;
        auto paidOnBills = [&] { return db.scalar("SELECT SUM(payMoney) FROM tBill WHERE billType = '进货单'").toDouble(); };
        QCOMPARE(paidOnBills(), 350.0);
        // a draft, deleted: nothing moves
        enter(settle, 999);
        // The deleted draft must leave the bills and the account as they were. The queued Ok
        // confirms the delete.
        settle.saveDraft();
        {
            MessageRecorder messages;
            messages.answer(QMessageBox::Ok);
            settle.deleteBill();
            messages.take();
        }
        // an advance, then a settlement using the surplus
        enter(settle, 100, false, 1);
        settle.post();
        expected -= 100;
        // The advance left a surplus of 100, and this settlement uses it: 60 + 100 = 160 meets
        // JH-2's open 150 and leaves 10.
        enter(settle, 60, true);
        const QString third = settle.billCode();
        settle.post();
        expected -= 60;
        // amount + surplus used = rise of the bills' paid amounts + surplus left (when positive)
        const double leave = db.scalar("SELECT leaveMoney FROM tBalance WHERE billCode = ?", {third}).toDouble();
        const double left = db.scalar("SELECT payLeaveMoney FROM tBalance WHERE billCode = ?", {third}).toDouble();
        // The earlier −150 shortfall is not counted as surplus used; only the advance's 100 is.
        QCOMPARE(leave, 100.0);
        QCOMPARE(60 + leave, (paidOnBills() - 350) + qMax(0.0, left));
        // expenses and a transfer by hand
        TfrmFYBill expense(shop.env.data());
        expense.newBill();
        expense.lines()->addLine();
        // With no nature chosen, the test expects this expense to lower the account by 45.5.
        expense.lines()->model().setValue(0, "feiYongMoney", 45.5);
        expense.post();
        expected -= 45.5;
        TfrmCashRemove transfer(shop.env.data());
        transfer.newBill();
        transfer.lines()->addLine();
        // takeAccount puts account 01 on the line, and the 500 raises it, giving 10000 − 350 − 100
        // − 60 − 45.5 + 500 = 9944.5.
        QVERIFY(transfer.lines()->takeAccount(0, "moveObjectCode", "01"));
        transfer.lines()->model().setValue(0, "moveMoney", 500.0);
        transfer.post();
        expected += 500;
        QCOMPARE(cash.balance(QStringLiteral("现金")).toDouble(), expected);
        // The balance must equal the sum of posted movement details for account 01, including the
        // opening 10000.
        QCOMPARE(db.scalar("SELECT SUM(moveMoney) FROM vCashMoveDetail WHERE isDraft = 0 AND moveObjectCode = '01'")
                     .toDouble(),
                 expected);

        // failures in the last statement leave nothing
        db.exec("CREATE TRIGGER failing BEFORE INSERT ON tCashMoveDetail BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        // With every tCashMoveDetail insert failing, the expense post and the transfer post each
        // report a message and must leave their row counts and the balance unchanged.
        const int bills = db.scalar("SELECT count(*) FROM tFeiYong").toInt();
        expense.newBill();
        expense.lines()->addLine();
        expense.lines()->model().setValue(0, "feiYongMoney", 10.0);
        {
            MessageRecorder messages;
            expense.post();
            QVERIFY(!messages.texts().isEmpty());
            messages.clear();
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM tFeiYong").toInt(), bills);
        const int moves = db.scalar("SELECT count(*) FROM tCashMove").toInt();
        // This transfer line carries an account but no amount. The test requires only some message
        // and no new tCashMove row.
        transfer.newBill();
        transfer.lines()->addLine();
        QVERIFY(transfer.lines()->takeAccount(0, "moveObjectCode", "01"));
        {
            MessageRecorder messages;
            transfer.post();
            QVERIFY(!messages.texts().isEmpty());
            messages.clear();
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM tCashMove").toInt(), moves);
        QCOMPARE(cash.balance(QStringLiteral("现金")).toDouble(), expected);
        Q_UNUSED(first);
    }

    // The expense bill's date comes from the date picker: a double click writes it.
    void datePicker() {
        Shop shop;
        TfrmFYBill w(shop.env.data());
        w.newBill();
        const QDate day(2026, 11, 3);
        QString key, title;
        // The picker is answered by emitting the calendar's activated signal, the one a double
        // click sends, and then accepting the dialog.
        ModalDriver<TfrmTime> picker([&](TfrmTime* t) {
            key = t->key();
            title = t->windowTitle();
            emit t->calendar()->activated(day);
            return int(QDialog::Accepted);
        });
        control<QPushButton>(w, "btnDate")->click();
        // The picker must be opened with key fyBill and titled 时间, and the chosen day must land in
        // TPOrderDate.
        QCOMPARE(key, QString("fyBill"));
        QCOMPARE(title, QStringLiteral("时间"));
        QCOMPARE(control<QDateEdit>(w, "TPOrderDate")->date(), day);
    }

    // The contract of the bill family for the kinds whose lines are not
    // goods: the shell is the description, the first check is the kind's,
    // a draft lands in the kind's tables.
    void kindContract_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("purchase settlement") << 0 << QStringLiteral("请选择供货商后再结算！");
        QTest::newRow("sales settlement") << 1 << QStringLiteral("请选择客户后再保存！");
        QTest::newRow("cash transfer") << 2 << QStringLiteral("请在单据中添加记录后保存！");
    }
    void kindContract() {
        QFETCH(int, which);
        QFETCH(QString, refusal);
        Shop shop;
        Database& db = shop.db();
        std::unique_ptr<BillEditor> bill;
        // Indices 0 and 1 build TfrmBalance on the purchase side and the sales side, and index 2
        // builds the cash transfer.
        if (which < 2)
            bill = std::make_unique<TfrmBalance>(shop.env.data(), which == 0);
        else
            bill = std::make_unique<TfrmCashRemove>(shop.env.data());
        const BillKindDescription& k = bill->kind();
        // The window title must match tDictBill's caption for the kind's id. Each header field and
        // action named by the description must exist with its caption.
        QCOMPARE(bill->windowTitle(),
                 db.scalar("SELECT caption FROM tDictBill WHERE id = ?", {k.storage.kindId}).toString());
        for (const HeaderFieldDef& f : k.header) QVERIFY2(bill->findChild<QWidget*>(f.objectName), qPrintable(f.objectName));
        for (const ToolAction& a : k.actions) QCOMPARE(bill->button(a.objectName)->text(), a.caption);
        QCOMPARE(control<QLabel>(*bill, "lblKeyHint")->text(), k.keyHint);
        // An empty bill saved as a draft must fail the kind's first check and write no draft row.
        bill->newBill();
        {
            MessageRecorder messages;
            bill->saveDraft();
            QCOMPARE(messages.take().text, refusal);
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM " + k.storage.headTable + " WHERE isDraft = 1").toInt(), 0);
        if (which < 2) {
            control(*bill, "RzBEProvider")->setText(which == 0 ? kSupplier : QStringLiteral("客户乙"));
            control<QComboBox>(*bill, "cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
            // A settlement is given a partner, 现金, the advance type and 10. A transfer is given
            // one line with account 02.
            control<QComboBox>(*bill, "cmbJSLX")->setCurrentIndex(1);  // an advance needs no lines
            control(*bill, "Edit1")->setText("10");
        } else {
            auto* cash = static_cast<TfrmCashRemove*>(bill.get());
            cash->lines()->addLine();
            QVERIFY(cash->lines()->takeAccount(0, "moveObjectCode", "02"));
        }
        const QString code = bill->billCode();
        bill->saveDraft();
        // After a draft save, the window is back in Browse mode with the same code, and the head
        // row carries isDraft 1.
        QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
        QCOMPARE(db.scalar("SELECT isDraft FROM " + k.storage.headTable + " WHERE " +
                               k.storage.headColumn(HeadField::Code) + " = ?",
                           {code})
                     .toInt(),
                 1);
        QCOMPARE(shop.cash(), 10000.0);  // a draft moves no money
        QCOMPARE(bill->billCode(), code);
    }

    // Without 【结算管理】 (right 14) no window's 结算 opens a settlement:
    // the operator is told and nothing is written; with it the window opens.
    void settlementNeedsItsRight_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("granted");
        QTest::newRow("purchase bill, no 14") << int(BillSource::PurchaseBill) << false;
        QTest::newRow("retail settlement, no 14") << int(BillSource::RetailSettlement) << false;
        QTest::newRow("expense bill, no 14") << int(BillSource::ExpenseBill) << false;
        QTest::newRow("purchase bill, 14") << int(BillSource::PurchaseBill) << true;
        QTest::newRow("retail settlement, 14") << int(BillSource::RetailSettlement) << true;
        QTest::newRow("expense bill, 14") << int(BillSource::ExpenseBill) << true;
    }
    void settlementNeedsItsRight() {
        QFETCH(int, source);
        QFETCH(bool, granted);
        Shop shop;
        BillSource from(shop, BillSource::Which(source));
        // The right is set after the source is built, so only the 结算 press is gated.
        shop.env.data().session().rights[14] = granted;
        int opened = 0;
        // The driver counts opens without posting, so tBalance stays empty whether the window
        // opened or not.
        ModalDriver<TfrmBalance> settle([&](TfrmBalance*) {
            ++opened;
            return 0;
        });
        MessageRecorder messages;
        from.settle();
        QCOMPARE(opened, granted ? 1 : 0);
        if (!granted) {
            const auto refusal = messages.take();
            QCOMPARE(refusal.text, QStringLiteral("您没有使用此功能的权限！"));
            QCOMPARE(refusal.title, QStringLiteral("提示"));
        }
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBalance").toInt(), 0);
    }

    // After an advance (the second type, the newest settlement the window
    // shows first), a settlement opened from a bill settles that bill: the
    // first type, "使用结余款" offered with the advance as the surplus.
    void fromABillAfterAnAdvance_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("surplusUsed");  // the expense bill ticks "使用结余款"
        QTest::addColumn<QString>("settling");  // the first type, as the side calls it
        QTest::newRow("purchase bill") << int(BillSource::PurchaseBill) << false << QStringLiteral("应付/应收款");
        QTest::newRow("retail settlement") << int(BillSource::RetailSettlement) << false
                                           << QStringLiteral("应收/应付款");
        QTest::newRow("expense bill") << int(BillSource::ExpenseBill) << true << QStringLiteral("应付/应收款");
    }
    void fromABillAfterAnAdvance() {
        QFETCH(int, source);
        QFETCH(bool, surplusUsed);
        QFETCH(QString, settling);
        Shop shop;
        BillSource from(shop, BillSource::Which(source));
        {
            // The advance is on the source's side and for the same partner, so its 500 is the
            // surplus the later window offers.
            TfrmBalance advance(shop.env.data(), from.purchase);
            advance.newBill();
            control<QComboBox>(advance, "cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
            control<QComboBox>(advance, "cmbJSLX")->setCurrentIndex(1);
            control(advance, "RzBEProvider")->setText(from.partner);
            control(advance, "Edit1")->setText("500");
            advance.post();
        }
        QString type;
        bool offered = false, surplusShown = false;
        QString surplus;
        int lines = 0;
        ModalDriver<TfrmBalance> settle([&](TfrmBalance* w) {
            type = control<QComboBox>(*w, "cmbJSLX")->currentText();
            // isVisibleTo judges visibility relative to the settlement window, which the test
            // never shows on screen.
            offered = control<QCheckBox>(*w, "cb1")->isVisibleTo(w);
            // Edit2 is expected visible only when opened from the expense bill, though its text
            // reads 500.00 for every source.
            surplusShown = control(*w, "Edit2")->isVisibleTo(w);
            surplus = control(*w, "Edit2")->text();
            lines = w->lines()->count();
            control<QComboBox>(*w, "cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
            control(*w, "Edit1")->setText("80");
            w->post();
            return 0;
        });
        from.settle();
        // Although the newest settlement is the advance, the window opened from a bill uses the
        // first type, named by the source's side.
        QCOMPARE(type, settling);
        QVERIFY(offered);
        QCOMPARE(surplusShown, surplusUsed);
        QCOMPARE(surplus, QString("500.00"));
        QCOMPARE(lines, 1);
        const RecordSet saved =
            shop.db().query("SELECT balanceType, balanceMoney FROM tBalance ORDER BY id DESC LIMIT 1");
        QCOMPARE(saved.value(0, "balanceType").toString(), settling);
        QCOMPARE(saved.value(0, "balanceMoney").toDouble(), 80.0);
        // The single detail row is the bill's, since the advance wrote none.
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBalanceDetail").toInt(), 1);
    }

    // The retail settlement hands its bills at the customer's rate and the
    // sales settlement settles every one of them, returns included: each
    // line owes nothing after it, the account moves by the net, no surplus
    // is left and asking again lists nothing.
    void retailBillsThroughTheSalesSettlement_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QList<double>>("bills");  // negative: a return
        QTest::addColumn<QString>("received");
        // received is the net of sales less returns at the rate: 0.9 × 150 = 135, 502.10 − 1995 =
        // −1492.90, and 0.9 × (300 − 100) = 180.
        QTest::newRow("two sales at 0.9") << 0.9 << QList<double>{100, 50} << "135.00";
        QTest::newRow("a sale and a larger return") << 1.0 << QList<double>{502.10, -1995} << "-1492.90";
        QTest::newRow("the return first") << 1.0 << QList<double>{-1995, 502.10} << "-1492.90";
        QTest::newRow("a return within the sales") << 0.9 << QList<double>{300, -100} << "180.00";
    }
    void retailBillsThroughTheSalesSettlement() {
        QFETCH(double, rate);
        QFETCH(QList<double>, bills);
        QFETCH(QString, received);
        Shop shop;
        Database& db = shop.db();
        // Sets the rate for every customer, 客户乙 included.
        db.exec("UPDATE tCustom SET rebatePercent = ?", {rate});
        for (int i = 0; i < bills.size(); ++i) {
            const bool ret = bills[i] < 0;
            // A negative entry becomes a return of its absolute amount. Dates run from
            // bills.size() days ago up to one day ago, in list order.
            Fixtures::addBill(db, {ret ? BillKindId::RetailReturn : BillKindId::Retail,
                                   QString(ret ? "LT-%1" : "LS-%1").arg(i),
                                   shop.today.addDays(-bills.size() + i).toString(Qt::ISODate), "门店", {},
                                   QStringLiteral("客户乙"), false, {{"A1", "01", "S", 1, qAbs(bills[i])}}});
        }
        TfrmLSBalance retail(shop.env.data());
        control(retail, "RzBEProvider")->setText(QStringLiteral("客户乙"));
        QString shown;
        // The sales settlement opens with Edit1 already holding the net. The test only picks 现金
        // and posts.
        ModalDriver<TfrmBalance> settle([&](TfrmBalance* w) {
            shown = control(*w, "Edit1")->text();
            control<QComboBox>(*w, "cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
            w->post();
            return 0;
        });
        control<QPushButton>(retail, "btnBalance")->click();
        QCOMPARE(shown, received);
        // Every retail bill, returns included, must end settled with no line owing, and a negative
        // net takes money out: 10000 − 1492.90.
        QCOMPARE(db.scalar("SELECT count(*) FROM tRetail WHERE isBalance = 1").toInt(), bills.size());
        QCOMPARE(db.scalar("SELECT count(*) FROM tBalanceDetail WHERE oweMoney <> 0").toInt(), 0);
        QCOMPARE(shop.cash(), 10000 + received.toDouble());
        // No payLeaveMoney may remain on the sales settlement, and a new query must list nothing.
        QCOMPARE(db.scalar("SELECT payLeaveMoney FROM tBalance WHERE billType = '销货结算单'").toDouble(), 0.0);
        retail.query();
        QCOMPARE(retail.model(0).rowCount(), 0);
    }

    // A settlement line pays an open bill of its partner, never beyond what
    // the bill owes (a rate of 95 once settled 129.00 as 12,255.00).
    void aLineNeverPaysMoreThanItsBill_data() {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("pays");
        QTest::addColumn<QString>("refusal");
        const QString over = QStringLiteral("超过单据金额");
        const QString notOpen = QStringLiteral("不是此往来单位已审核的单据");
        QTest::newRow("the whole bill") << "LS-1" << "零售单" << 129.0 << QString();
        // 122.55 is 129 × 0.95, and 12255 is 129 × 95.
        QTest::newRow("at a rate") << "LS-1" << "零售单" << 122.55 << QString();
        QTest::newRow("95 times the bill") << "LS-1" << "零售单" << 12255.0 << over;
        QTest::newRow("a sale paid as a return") << "LS-1" << "零售单" << -129.0 << over;
        QTest::newRow("a return at its amount") << "LT-1" << "零售单" << -30.0 << QString();
        QTest::newRow("a return beyond it") << "LT-1" << "零售单" << -31.0 << over;
        QTest::newRow("another customer's bill") << "LS-2" << "零售单" << 40.0 << notOpen;
        QTest::newRow("a draft") << "LS-3" << "零售单" << 10.0 << notOpen;
        QTest::newRow("no such bill") << "LS-9" << "零售单" << 10.0 << notOpen;
        // In these rows the limit for PF-1 is its total of 100: 100 passes and 100.01 is refused.
        QTest::newRow("a wholesale bill, its total") << "PF-1" << "批发单" << 100.0 << QString();
        QTest::newRow("a wholesale bill beyond it") << "PF-1" << "批发单" << 100.01 << over;
        QTest::newRow("a wholesale bill as a purchase") << "PF-1" << "进货单" << 10.0 << notOpen;
    }
    void aLineNeverPaysMoreThanItsBill() {
        QFETCH(QString, bill);
        QFETCH(QString, kind);
        QFETCH(double, pays);
        QFETCH(QString, refusal);
        Shop shop;
        Database& db = shop.db();
        Fixtures::addPartner(db, "custom", "C2", QStringLiteral("客户丙"));
        const QString d = shop.today.toString(Qt::ISODate);
        auto add = [&](int k, const char* code, const QString& customer, double amount) {
            Fixtures::addBill(db, {k, code, d, "门店", {}, customer, false, {{"A1", "01", "S", 1, amount}}});
        };
        add(BillKindId::Retail, "LS-1", QStringLiteral("客户乙"), 129);
        add(BillKindId::RetailReturn, "LT-1", QStringLiteral("客户乙"), 30);
        add(BillKindId::Retail, "LS-2", QStringLiteral("客户丙"), 40);
        add(BillKindId::Retail, "LS-3", QStringLiteral("客户乙"), 10);
        // LS-3 becomes a draft, so no line may pay it.
        db.exec("UPDATE tRetail SET isDraft = 1 WHERE billCode = 'LS-3'");
        add(BillKindId::Wholesale, "PF-1", QStringLiteral("客户乙"), 100);
        // PF-1 starts with 40 paid.
        db.exec("UPDATE tBill SET payMoney = 40 WHERE billCode = 'PF-1'");

        // Saves through BillService with the sales settlement kind and no window, so only the
        // engine's checks apply.
        const BillOutcome out = BillService(db, shop.env.data().session())
                                    .save(salesSettlementKind(), customerPays(shop, bill, kind, pays), false, false);
        // Passes when a refusal carries the expected text, or when no refusal was expected and
        // none came.
        QCOMPARE(out.refusal ? out.refusal->message.contains(refusal) && !refusal.isEmpty() : refusal.isEmpty(),
                 true);
        QCOMPARE(out.stored(), refusal.isEmpty());
    }

    // A settlement pays its bills whoever writes it: the window's kind and
    // the engine's own (an import, a generated bill) post alike, the bill
    // settled and the money in the account, in one write.
    void paysWhicheverPathWritesIt_data() {
        QTest::addColumn<bool>("window");
        QTest::newRow("the window's kind") << true;
        QTest::newRow("the engine's kind") << false;
    }
    void paysWhicheverPathWritesIt() {
        QFETCH(bool, window);
        Shop shop;
        Database& db = shop.db();
        Fixtures::addBill(db, {BillKindId::Wholesale, "PF-1", shop.today.toString(Qt::ISODate), "门店", {},
                               QStringLiteral("客户乙"), false, {{"A1", "01", "S", 1, 100}}});
        db.exec("UPDATE tBill SET payMoney = 40 WHERE billCode = 'PF-1'");
        // The window's kind and the registered engine kind go through the same BillService call,
        // and both must apply the payment.
        const BillKindDef& kind =
            window ? static_cast<const BillKindDef&>(salesSettlementKind()) : KindRegistry::kind(BillKindId::SalesSettlement);
        const BillOutcome out = BillService(db, shop.env.data().session())
                                    .save(kind, customerPays(shop, "PF-1", QStringLiteral("批发单"), 60), false, false);
        QVERIFY(out.stored());
        // 60 on top of 40 settles PF-1 in full, and the 60 received raises 现金 to 10060.
        QCOMPARE(shop.of("PF-1", "payMoney").toDouble(), 100.0);
        QCOMPARE(shop.of("PF-1", "isBalance").toInt(), 1);
        QCOMPARE(shop.cash(), 10060.0);
    }

    // Opened for a bill, a change of type and back keeps the bill and
    // every figure follows at once.
    void everyFigureFollowsTheType() {
        Shop shop;
        Database& db = shop.db();
        shop.bill("JH-1", 80);
        // a surplus of 2055 from an earlier advance
        TfrmBalance advance(shop.env.data(), true);
        // An advance of 2055 becomes the supplier's surplus.
        enter(advance, 2055, false, 1);
        advance.post();
        TfrmStockBill bill(shop.env.data());
        QVERIFY(bill.showCode("JH-1"));
        QStringList after;
        int lines = 0;
        bool amountFocused = false;
        ModalDriver<TfrmBalance> settle([&](TfrmBalance* w) {
            // The amount field must hold the focus when the settlement opens from the bill.
            amountFocused = w->focusWidget() == control(*w, "Edit1");
            QComboBox* type = control<QComboBox>(*w, "cmbJSLX");
            control<QCheckBox>(*w, "cb1")->setChecked(true);
            control(*w, "Edit1")->setText("0");
            // With the surplus ticked and 0 paid, Edit3 is 0 + 2055 − 80 = 1975.00. Switching to
            // the advance and back must restore the same figure and JH-1's line.
            after << control(*w, "Edit3")->text();
            type->setCurrentIndex(1);
            type->setCurrentIndex(0);
            after << control(*w, "Edit3")->text();
            lines = w->lines()->count();
            w->cancelEdit();
            return 0;
        });
        MessageRecorder messages;
        // Yes is queued before the click because cancelEdit inside the modal asks whether to
        // discard the unsaved settlement.
        messages.answer(QMessageBox::Yes);
        bill.button("btnSettle")->click();
        QCOMPARE(messages.take().text, QStringLiteral("单据尚未保存，确定要放弃吗？"));
        QVERIFY(amountFocused);  // 付款总额 takes the keys
        QCOMPARE(after, QStringList({"1975.00", "1975.00"}));
        QCOMPARE(lines, 1);
        Q_UNUSED(db);
    }
};

TARLO_TEST_MAIN(TestSettlements)
#include "tst_settlements.moc"
