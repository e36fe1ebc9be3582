// The bill session without any window: modes and enabled buttons (the
// save's checks are the bill service's: tests/engine/tst_billservice).
#include "support/TestMain.h"
#include "trading/BillSession.h"
#include "trading/StockBill.h"

namespace {
using Mode = BillSession::Mode;

}  // namespace

// Registered with the meta-type system so the enums can be QTest data columns and read back with
// QFETCH.
Q_DECLARE_METATYPE(BillSession::Mode)
Q_DECLARE_METATYPE(BillAction)

class TestBillSession : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a starting mode, an action, whether it is allowed, and the mode after it. A
    // refused action leaves the mode as it was. "browse post", "new draft" and "edit close" are
    // allowed yet leave the mode unchanged.
    void transitions_data() {
        QTest::addColumn<Mode>("from");
        QTest::addColumn<BillAction>("action");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<Mode>("to");
        QTest::newRow("browse new") << Mode::Browse << BillAction::New << true << Mode::New;
        QTest::newRow("browse edit") << Mode::Browse << BillAction::Edit << true << Mode::Edit;
        QTest::newRow("browse post (a draft)") << Mode::Browse << BillAction::Post << true << Mode::Browse;
        QTest::newRow("browse draft") << Mode::Browse << BillAction::Draft << false << Mode::Browse;
        QTest::newRow("browse cancel") << Mode::Browse << BillAction::Cancel << false << Mode::Browse;
        QTest::newRow("new new") << Mode::New << BillAction::New << false << Mode::New;
        QTest::newRow("new delete") << Mode::New << BillAction::Delete << false << Mode::New;
        QTest::newRow("new prior") << Mode::New << BillAction::Prior << false << Mode::New;
        QTest::newRow("new cancel") << Mode::New << BillAction::Cancel << true << Mode::Browse;
        QTest::newRow("new draft stays until stored") << Mode::New << BillAction::Draft << true << Mode::New;
        QTest::newRow("edit cancel") << Mode::Edit << BillAction::Cancel << true << Mode::Browse;
        QTest::newRow("edit find") << Mode::Edit << BillAction::Find << false << Mode::Edit;
        QTest::newRow("edit settle") << Mode::Edit << BillAction::Settle << false << Mode::Edit;
        QTest::newRow("edit close") << Mode::Edit << BillAction::Close << true << Mode::Edit;
    }
    // allowed and after are checked separately, so after must also return the unchanged mode for a
    // refused action.
    void transitions() {
        QFETCH(Mode, from);
        QFETCH(BillAction, action);
        QFETCH(bool, allowed);
        QFETCH(Mode, to);
        QCOMPARE(BillSession::allowed(from, action), allowed);
        QCOMPARE(BillSession::after(from, action), to);
    }

    // The purchase bill's tool bar per state; the settle, find, size-across
    // and label windows count as registered except where the row says not.
    void enabledActions_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QStringList>("enabled");
        // Tool-bar base for every browse state; the shown bill's kind adds edit or settle buttons
        // to it.
        const QStringList browse = {"btnNew", "btnFind", "btnPrior", "btnNext", "btnPrint", "btnSizeAcross",
                                    "btnClose"};
        QTest::newRow("nothing shown") << "browse" << true << browse;
        QTest::newRow("a draft shown") << "draft" << true
                                       << browse + QStringList{"btnEdit", "btnDelete", "btnPost", "btnLabels"};
        QTest::newRow("a posted bill shown") << "posted" << true << browse + QStringList{"btnSettle", "btnLabels"};
        // Without registered windows, Find, SizeAcross, Settle and Labels drop out even for a
        // posted bill.
        QTest::newRow("no windows registered")
            << "posted" << false << QStringList{"btnNew", "btnPrior", "btnNext", "btnPrint", "btnClose"};
        QTest::newRow("new") << "new" << true << QStringList{"btnDraft", "btnPost", "btnCancel", "btnClose"};
    }
    void enabledActions() {
        QFETCH(QString, state);
        QFETCH(bool, windows);
        QFETCH(QStringList, enabled);
        BillSession session(purchaseBillKind());
        // The second argument of setShown picks draft (true) or posted (false), as the "draft" and
        // "posted" rows show.
        if (state == "draft") session.setShown(true, true);
        if (state == "posted") session.setShown(true, false);
        // New mode is reached through apply, which must accept New from Browse.
        if (state == "new") QVERIFY(session.apply(BillAction::New));
        // The lambda answers every window name with the row's flag. The set comparison ignores
        // button order.
        const QSet<QString> on = session.enabledActions([windows](const QString&) { return windows; });
        QCOMPARE(on, QSet<QString>(enabled.begin(), enabled.end()));
    }
};

TARLO_TEST_MAIN(TestBillSession)
#include "tst_billsession.moc"
