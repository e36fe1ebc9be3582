// What customers owed, suppliers were owed and accounts held on the opening
// day: one document of its own kind per record, written together or not at
// all, settled later by the ordinary settlements, and an account's opening
// balance standing in the journal's opening row.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/Data.h"
#include "engine/BillService.h"
#include "engine/OpeningBalances.h"
#include "engine/ShopOptionsStore.h"
#include "schema/BillKinds.h"
#include "settlement/BalanceWindow.h"
#include "settlement/CashStore.h"
#include "settlement/OpeningBalanceWindow.h"
#include "settlement/SettlementLines.h"
#include "settlement/SettlementStore.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "common/DataGrid.h"

namespace {
const QDate kOpening(2026, 11, 30);
const QString kCustomer = QStringLiteral("客户乙");
const QString kOther = QStringLiteral("客户丙");
using OpeningBalances::Of;

struct Shop {
    TestEnv env;
    Shop(bool daySet = true) {
        Database& db = env.db();
        Fixtures::addPartner(db, "custom", "C1", kCustomer);
        Fixtures::addPartner(db, "custom", "C2", kOther);
        Fixtures::addPartner(db, "provider", "P1", QStringLiteral("供货商甲"));
        db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', '现金'), ('02', '银行')");
        if (daySet) {
            ShopOptionsStore store(db);
            ShopOptions o = store.load();
            o.openingDay = kOpening;
            store.save(o);
        }
        env.data().session().operatorName = "王店长";
    }
    Database& db() { return env.db(); }
    OpeningBalances::Outcome apply(Of of, const QList<OpeningBalances::Change>& changes) {
        return OpeningBalances::apply(db(), env.data().session(), of, changes, QDate(2026, 12, 12));
    }
    Money owed(const QString& customer) { return SettlementStore(db()).owed(customer, SettlementStore::settledKinds(false)); }
};
}  // namespace

class TestOpeningBalances : public QObject {
    Q_OBJECT
private slots:
    // Rows of changes → the refusal (empty: written) and how many opening
    // documents the shop then holds; a refusal leaves none of the changes.
    void writtenTogetherOrNotAtAll_data() {
        QTest::addColumn<bool>("daySet");
        QTest::addColumn<int>("of");
        QTest::addColumn<QStringList>("changes");  // "code|name|amount"
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("documents");
        const int customers = int(Of::Customers), accounts = int(Of::Accounts);
        QTest::newRow("two customers") << true << customers << QStringList{"C1|客户乙|500", "C2|客户丙|120.5"}
                                       << QString() << 2;
        QTest::newRow("no opening day") << false << customers << QStringList{"C1|客户乙|500"}
                                        << QStringLiteral("客户乙：请先在“选项设置”中设定期初日期！") << 0;
        QTest::newRow("a negative debt refuses the other too")
            << true << customers << QStringList{"C1|客户乙|500", "C2|客户丙|-5"}
            << QStringLiteral("客户丙：期初欠款必须是大于0的金额，请重新输入！") << 0;
        QTest::newRow("a name not on the list")
            << true << customers << QStringList{"C9|客户丁|5"} << QStringLiteral("客户丁：请选择客户后再保存！") << 0;
        QTest::newRow("an account overdrawn") << true << accounts << QStringList{"01|现金|800", "02|银行|-300"}
                                              << QString() << 2;
        QTest::newRow("an account that is none")
            << true << accounts << QStringList{"09|保险柜|10"} << QStringLiteral("保险柜：不存在此调整对象，请重新输入！")
            << 0;
    }
    void writtenTogetherOrNotAtAll() {
        QFETCH(bool, daySet);
        QFETCH(int, of);
        QFETCH(QStringList, changes);
        QFETCH(QString, refusal);
        QFETCH(int, documents);
        Shop shop(daySet);
        QList<OpeningBalances::Change> list;
        for (const QString& c : std::as_const(changes)) {
            const QStringList p = c.split('|');
            list << OpeningBalances::Change{p[0], p[1], *Money::parse(p[2]), {}};
        }
        const OpeningBalances::Outcome out = shop.apply(Of(of), list);
        QCOMPARE(out.ok() ? QString() : list[out.failedChange].name + QStringLiteral("：") + out.refusal, refusal);
        QCOMPARE(shop.db().scalar("SELECT (SELECT count(*) FROM tBill) + (SELECT count(*) FROM tCashMove)").toInt(),
                 documents);
        if (documents == 0) return;
        // Dated on the opening day, whatever day they were typed.
        const RecordSet days = shop.db().query(
            "SELECT MIN(d), MAX(d) FROM (SELECT makerDate AS d FROM tBill UNION ALL SELECT makeDate FROM tCashMove) AS dates");
        QCOMPARE(days.value(0, 0).toString(), kOpening.toString(Qt::ISODate));
        QCOMPARE(days.value(0, 1).toString(), kOpening.toString(Qt::ISODate));
    }

    // An opening receivable is paid by an ordinary 销货结算单: it is listed
    // with the customer's bills, paid in part, and owes the rest; from then
    // on it is kept as it is, while an unsettled one changes and goes.
    void receivableSettledBySalesSettlement() {
        Shop shop;
        QVERIFY(shop.apply(Of::Customers, {{"C1", kCustomer, Money(500), {}}, {"C2", kOther, Money(80), {}}}).ok());
        const QList<OpeningBalances::Row> rows = OpeningBalances::rows(shop.db(), Of::Customers);
        const QString code = rows.value(0).billCode;
        QCOMPARE(shop.owed(kCustomer), Money(500));

        TfrmBalance w(shop.env.data(), false);
        w.newBill();
        control<QComboBox>(w, "cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
        control(w, "RzBEProvider")->setText(kCustomer);
        QCOMPARE(w.lines()->count(), 1);
        QCOMPARE(w.lines()->model().value(0, "balanceKind").toString(), QStringLiteral("期初应收单"));
        QCOMPARE(control<QLabel>(w, "lbl10")->text(), QStringLiteral("客户欠款：500.00"));
        control(w, "Edit1")->setText("300");
        w.post();
        QCOMPARE(shop.db().scalar("SELECT payMoney FROM tBill WHERE billCode = ?", {code}).toDouble(), 300.0);
        QCOMPARE(shop.owed(kCustomer), Money(200));
        QCOMPARE(CashStore(shop.db()).balance(QStringLiteral("现金")), Money(300));

        // Settled: kept as it is, though the other customer's still changes.
        const OpeningBalances::Outcome changed =
            shop.apply(Of::Customers, {{"C2", kOther, Money(90), {}}, {"C1", kCustomer, Money(600), {}}});
        QCOMPARE(changed.refusal, QStringLiteral("此单据已有结算记录，不能修改！"));
        QCOMPARE(shop.apply(Of::Customers, {{"C1", kCustomer, Money(), {}}}).refusal,
                 QStringLiteral("此单据已有结算记录，不能删除！"));
        QCOMPARE(shop.owed(kOther), Money(80));
        QVERIFY(shop.apply(Of::Customers, {{"C2", kOther, Money(90), {}}}).ok());
        QCOMPARE(shop.owed(kOther), Money(90));
        QVERIFY(shop.apply(Of::Customers, {{"C2", kOther, Money(), {}}}).ok());
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBill WHERE custName = ?", {kOther}).toInt(), 0);
        // A second opening receivable of a customer is refused, by any path.
        BillDraft again;
        again.head.code = "QS-X";
        again.head.partner = kCustomer;
        again.head.totalMoney = 10.0;
        const BillOutcome twice = BillService(shop.db(), shop.env.data().session())
                                      .save(KindRegistry::kind(BillKindId::OpeningReceivable), again, false, false);
        QCOMPARE(twice.refusal ? twice.refusal->message : QString(),
                 QStringLiteral("客户“客户乙”已有期初应收单%1，请修改该单据！").arg(code));
    }

    // An account's opening balance is the journal's opening row when the
    // period starts on the opening day or later; the cash-move list does
    // not show it among the adjustments.
    void accountBalanceInJournalOpeningRow() {
        Shop shop;
        QVERIFY(shop.apply(Of::Accounts, {{"01", QStringLiteral("现金"), Money(1000), {}}}).ok());
        CashStore(shop.db()).writeMovement(QStringLiteral("其它"), QStringLiteral("现金"), Money(-40),
                                           kOpening.addDays(2), {}, kOpening.addDays(2));
        for (const QDate& from : {kOpening, kOpening.addDays(1)}) {
            const RecordSet j = CashStore(shop.db()).journal(from, kOpening.addDays(5), QStringLiteral("现金"));
            QCOMPARE(j.rowCount(), 2);
            QCOMPARE(j.value(0, "rowKind").toInt(), int(CashStore::OpeningRow));
            QCOMPARE(j.value(0, "endMoney").toDouble(), 1000.0);
            QCOMPARE(j.value(1, "moveMoney").toDouble(), -40.0);
            QCOMPARE(j.value(1, "endMoney").toDouble(), 960.0);
        }
        // Before the opening day the balance is nothing; the opening moves it.
        const RecordSet wider = CashStore(shop.db()).journal(kOpening.addDays(-3), kOpening.addDays(5), QStringLiteral("现金"));
        QCOMPARE(wider.value(0, "endMoney").toDouble(), 0.0);
        QCOMPARE(wider.value(1, "moveType").toString(), QStringLiteral("期初余额"));
        QCOMPARE(wider.value(1, "endMoney").toDouble(), 1000.0);
        // Changed to 1200: one document still, the journal follows.
        QVERIFY(shop.apply(Of::Accounts, {{"01", QStringLiteral("现金"), Money(1200), {}}}).ok());
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tCashMove WHERE moveType = '期初余额'").toInt(), 1);
        QCOMPARE(CashStore(shop.db()).balance(QStringLiteral("现金")), Money(1160));
    }

    // The window: an amount typed in the grid, a letter refused where it is
    // typed, closing with unsaved amounts asks first.
    void windowTypesAndAsks() {
        Shop shop;
        MessageRecorder messages;
        {
            TfrmOpeningBalances w(shop.env.data(), Of::Customers);
            QCOMPARE(control<QLabel>(w, "lblOpeningDay")->text(), QStringLiteral("期初日期：2026-11-30"));
            DataGrid* grid = w.grid();
            QVERIFY(grid->takeEdit(0, grid->columnOf("amount"), QStringLiteral("12a")));
            QCOMPARE(messages.take().text, QStringLiteral("“12a”不是有效的金额，请重新输入！"));
            QVERIFY(!w.hasChanges());
            QVERIFY(grid->takeEdit(0, grid->columnOf("amount"), QStringLiteral("350.5")));
            QVERIFY(w.hasChanges());
            messages.answer(QMessageBox::No);
            w.reject();
            QCOMPARE(messages.take().text, QStringLiteral("期初余额已修改，是否保存？"));
        }
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBill").toInt(), 0);
        TfrmOpeningBalances w(shop.env.data(), Of::Customers);
        DataGrid* grid = w.grid();
        QVERIFY(grid->takeEdit(1, grid->columnOf("amount"), QStringLiteral("350.5")));
        QVERIFY(w.save());
        QCOMPARE(messages.take().text, QStringLiteral("已保存1条期初记录。"));
        QCOMPARE(shop.owed(kOther), Money(350.5));
        QVERIFY(!w.hasChanges());
    }
};

TARLO_TEST_MAIN(TestOpeningBalances)
#include "tst_openingbalances.moc"
