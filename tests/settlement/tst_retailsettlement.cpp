// The retail settlement: a customer's open retail bills at the customer's
// rate, handed to the sales settlement.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "common/QueryFilterBar.h"
#include "schema/BillKinds.h"
#include "settlement/RetailSettlement.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/SettlementRequest.h"

namespace {
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

// Owns the test environment. C1 gets rebatePercent 0.9 and C2 gets none, and the no-rate test
// relies on that to see a rate of 1.
struct Shop {
    TestEnv env;
    Shop() {
        Database& db = env.db();
        Fixtures::addPartner(db, "custom", "C1", QStringLiteral("老顾客"));
        Fixtures::addPartner(db, "custom", "C2", QStringLiteral("新顾客"));
        db.exec("UPDATE tCustom SET rebatePercent = 0.9 WHERE customCode = 'C1'");
        env.data().session().operatorName = "王店长";
    }
    // Writes a bill with one line worth `amount`. `kind` picks a sale or a return, and `draft`
    // leaves the bill unposted so the window must skip it.
    void sale(const QString& code, const QString& customer, double amount, int kind = BillKindId::Retail,
              bool draft = false) {
        Fixtures::addBill(env.db(), {kind, code, kToday, QStringLiteral("门店"), {}, customer, draft,
                                     {{"A1", "01", "S", 1, amount}}});
    }
};

// What the stand-in settlement window was handed.
struct SalesSettlement {
    int opened = 0;
    SettlementRequest request;
    SalesSettlement(TestEnv& env) {
        // The refusals test shows btnBalance disabled while nothing is registered under this name,
        // so the registration has to exist before the window is built.
        WindowRegistry::add("TfrmSaleBalance", WindowRegistry::Kind::Modal,
                            [this, &env](TfrmData&, const WindowRequest& r) {
                                ++opened;
                                request = SettlementRequest::from(r);
                                // The settlement marks its bills settled.
                                for (const auto& line : request.lines)
                                    env.db().exec("UPDATE tRetail SET isBalance = 1 WHERE billCode = ?",
                                                  {line.billCode});
                                // Updating tRetail is what makes the window's query after settle
                                // list nothing. The returned dialog is answered by the test's
                                // ModalDriver.
                                return new QDialog;
                            });
    }
    ~SalesSettlement() { WindowRegistry::clear(); }
};
}  // namespace

class TestRetailSettlement : public QObject {
    Q_OBJECT
private slots:
    // Receivable is the signed sum of the listed bills, and balance is that sum times 0.9: 100 +
    // 50 = 150 gives 135.00, and with the 30 return 150 − 30 = 120 gives 108.00. The lines owe 90,
    // 45 and −27.
    void aCustomersBillsAtTheRate_data() {
        QTest::addColumn<bool>("withReturn");
        QTest::addColumn<QString>("receivable");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QList<double>>("owed");
        QTest::newRow("two sales") << false << "150.00" << "135.00" << QList<double>{90, 45};
        QTest::newRow("and a return") << true << "120.00" << "108.00" << QList<double>{90, 45, -27};
    }
    // Drafts and other customers are left out; a return counts negative;
    // each line owes its bill at the rate, together "结算金额".
    void aCustomersBillsAtTheRate() {
        QFETCH(bool, withReturn);
        QFETCH(QString, receivable);
        QFETCH(QString, balance);
        QFETCH(QList<double>, owed);
        Shop shop;
        shop.sale("LS-1", QStringLiteral("老顾客"), 100);
        shop.sale("LS-2", QStringLiteral("老顾客"), 50);
        // LS-3 is a draft and LS-4 belongs to C2, so neither may appear: two rows, or three with
        // the return.
        shop.sale("LS-3", QStringLiteral("老顾客"), 70, BillKindId::Retail, true);
        shop.sale("LS-4", QStringLiteral("新顾客"), 40);
        if (withReturn) shop.sale("LT-1", QStringLiteral("老顾客"), 30, BillKindId::RetailReturn);
        SalesSettlement settlement(shop.env);
        ModalDriver<QDialog> run([](QDialog*) { return 0; });
        TfrmLSBalance window(shop.env.data());
        QCOMPARE(window.model(0).rowCount(), 0);  // nothing until asked
        QVERIFY(window.findChild<QPushButton*>("btnBalance")->isEnabled());
        control(window, "RzBEProvider")->setText(QStringLiteral("老顾客"));  // each change asks
        QCOMPARE(window.model(0).rowCount(), owed.size());
        QCOMPARE(control(window, "edtReceiveMoney")->text(), receivable);
        QCOMPARE(control(window, "edtDiscount")->text(), QString("0.9"));
        QCOMPARE(control(window, "edtBalanceMoney")->text(), balance);

        window.settle();
        QCOMPARE(settlement.opened, 1);
        QCOMPARE(settlement.request.partner, QStringLiteral("老顾客"));
        QCOMPARE(settlement.request.maker, QStringLiteral("王店长"));
        // received carries the rate-adjusted balance, not the receivable.
        QCOMPARE(settlement.request.received.toDouble(), balance.toDouble());
        QList<double> lines;
        double sum = 0;
        for (const auto& l : settlement.request.lines) {
            QCOMPARE(l.balanceKind, QStringLiteral("零售单"));
            // Each line pays exactly what it owes, and the owed amounts sum to the balance, so the
            // settlement leaves nothing open.
            QCOMPARE(l.oweMoney, l.payMoney);
            lines << l.oweMoney;
            sum += l.oweMoney;
        }
        QCOMPARE(lines, owed);
        QCOMPARE(sum, balance.toDouble());
        QCOMPARE(window.model(0).rowCount(), 0);  // asked again: settled now
    }

    // The last line takes what rounding left, so the lines add up.
    void theLinesAddUpToTheSettledAmount() {
        Shop shop;
        // At the rate each bill is 33.35 × 0.85 = 28.3475. Rounding all three to 28.35 would total
        // 85.05, one cent over the 85.04 shown, and the summed cents below catch that.
        for (int i = 1; i <= 3; ++i) shop.sale(QString("LS-%1").arg(i), QStringLiteral("老顾客"), 33.35);
        shop.env.db().exec("UPDATE tCustom SET rebatePercent = 0.85 WHERE customCode = 'C1'");
        SalesSettlement settlement(shop.env);
        ModalDriver<QDialog> run([](QDialog*) { return 0; });
        TfrmLSBalance window(shop.env.data());
        control(window, "RzBEProvider")->setText(QStringLiteral("老顾客"));
        QCOMPARE(control(window, "edtBalanceMoney")->text(), QString("85.04"));  // 100.05 × 0.85
        window.settle();
        qint64 cents = 0;
        // Summing rounded cents avoids comparing a floating-point total.
        for (const auto& l : settlement.request.lines) cents += qRound64(l.oweMoney * 100);
        QCOMPARE(cents, qint64(8504));
    }

    // A customer without a rate pays the bills in full.
    void noRateMeansTheFullAmount() {
        Shop shop;
        shop.sale("LS-1", QStringLiteral("新顾客"), 80);
        TfrmLSBalance window(shop.env.data());
        control(window, "RzBEProvider")->setText(QStringLiteral("新顾客"));
        QCOMPARE(control(window, "edtDiscount")->text(), QString("1"));
        QCOMPARE(control(window, "edtBalanceMoney")->text(), QString("80.00"));
    }

    void refusals() {
        Shop shop;
        shop.sale("LS-1", QStringLiteral("老顾客"), 100);
        shop.sale("LS-2", QStringLiteral("新顾客"), 50);
        {
            TfrmLSBalance window(shop.env.data());
            QVERIFY(!window.findChild<QPushButton*>("btnBalance")->isEnabled());  // no sales settlement yet
        }
        SalesSettlement settlement(shop.env);
        TfrmLSBalance window(shop.env.data());
        MessageRecorder messages;
        window.query();  // every customer's bills: not one settlement
        QCOMPARE(window.model(0).rowCount(), 2);
        window.settle();
        QCOMPARE(messages.take().text, QStringLiteral("此客户没有单据需要结算，请重新选择客户！"));
        // An unknown name lists nothing and gets the same refusal as the mixed list.
        control(window, "RzBEProvider")->setText(QStringLiteral("无名氏"));
        window.settle();
        QCOMPARE(messages.take().text, QStringLiteral("此客户没有单据需要结算，请重新选择客户！"));
        control(window, "RzBEProvider")->setText(QStringLiteral("老顾客"));
        // The rate is first checked as a number, then checked for the range 0 to 1.
        control(window, "edtDiscount")->setText("九折");
        window.settle();
        QCOMPARE(messages.take().text, QStringLiteral("“扣率”不是有效的数字，请重新输入！"));
        // A rate of 95 would settle a bill for 95 times what it asks.
        control(window, "edtDiscount")->setText("95");
        window.settle();
        QCOMPARE(messages.take().text, QStringLiteral("扣率必须在0到1之间，请重新输入！"));
        QCOMPARE(settlement.opened, 0);
    }
};

TARLO_TEST_MAIN(TestRetailSettlement)
#include "tst_retailsettlement.moc"
