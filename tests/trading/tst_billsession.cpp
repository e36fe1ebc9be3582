// The bill session without any window: modes, enabled buttons, the order
// of the save checks.
#include "support/TestMain.h"
#include "trading/BillSession.h"
#include "trading/StockBill.h"

namespace {
using Mode = BillSession::Mode;

// Answers the save's questions from a script and records what was said.
class ScriptedDialogue : public SaveDialogue {
public:
    explicit ScriptedDialogue(bool dropZero = true) : m_dropZero(dropZero) {}
    void inform(const QString& message) override { said << message; }
    bool dropZeroLine(const QString& goodsCode) override {
        said << "zero:" + goodsCode;
        return m_dropZero;
    }
    QStringList said;

private:
    bool m_dropZero;
};

BillHead fullHead() {
    BillHead h;
    h.partner = "甲";
    h.depot = "总仓";
    return h;
}

BillLine line(const QString& goods, double number, const QString& colour = "红", const QString& size = "S") {
    return BillLine{goods, colour, size, number, 1, 10, number * 10};
}

// The catalogue the checks see: goods A1 and B1, supplier 甲, depot 总仓.
BillSession::Lookups known() {
    BillSession::Lookups l;
    l.goodsExists = [](const QString& goods) { return goods == "A1" || goods == "B1"; };
    l.partnerExists = [](const QString& side, const QString& name) { return side == "provider" && name == "甲"; };
    l.depotExists = [](const QString& name) { return name == "总仓"; };
    return l;
}
}  // namespace

Q_DECLARE_METATYPE(BillSession::Mode)
Q_DECLARE_METATYPE(BillAction)
Q_DECLARE_METATYPE(BillLine)

class TestBillSession : public QObject {
    Q_OBJECT
private slots:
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
    void transitions() {
        QFETCH(Mode, from);
        QFETCH(BillAction, action);
        QFETCH(bool, allowed);
        QFETCH(Mode, to);
        QCOMPARE(BillSession::allowed(from, action), allowed);
        QCOMPARE(BillSession::after(from, action), to);
    }

    // The purchase bill's tool bar per state; the settle, find and size-across
    // windows count as registered except where the row says not.
    void enabledActions_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QStringList>("enabled");
        const QStringList browse = {"btnNew", "btnFind", "btnPrior", "btnNext", "btnPrint", "btnSizeAcross",
                                    "btnClose"};
        QTest::newRow("nothing shown") << "browse" << true << browse;
        QTest::newRow("a draft shown") << "draft" << true
                                       << browse + QStringList{"btnEdit", "btnDelete", "btnPost"};
        QTest::newRow("a posted bill shown") << "posted" << true << browse + QStringList{"btnSettle"};
        QTest::newRow("no windows registered")
            << "posted" << false << QStringList{"btnNew", "btnPrior", "btnNext", "btnPrint", "btnClose"};
        QTest::newRow("new") << "new" << true << QStringList{"btnDraft", "btnPost", "btnCancel", "btnClose"};
    }
    void enabledActions() {
        QFETCH(QString, state);
        QFETCH(bool, windows);
        QFETCH(QStringList, enabled);
        BillSession session(purchaseBillKind());
        if (state == "draft") session.setShown(true, true);
        if (state == "posted") session.setShown(true, false);
        if (state == "new") QVERIFY(session.apply(BillAction::New));
        const QSet<QString> on = session.enabledActions([windows](const QString&) { return windows; });
        QCOMPARE(on, QSet<QString>(enabled.begin(), enabled.end()));
    }

    // The checks stop at the first refusal, in the kind's order; the lines
    // are looked at line by line: zero question, colour and size, goods known.
    void saveChecksInOrder_data() {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QList<BillLine>>("lines");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<int>>("dropped");
        const QList<BillLine> good = {line("A1", 1)};
        QTest::newRow("partner before depot") << "" << "" << good << QStringList{"请先选择供货商！"} << false
                                              << QList<int>{};
        QTest::newRow("a supplier not in the list") << "Fake'Supplier" << "总仓" << good
                                                    << QStringList{"请先选择供货商！"} << false << QList<int>{};
        QTest::newRow("a depot not in the list") << "甲" << "Nowhere" << good << QStringList{"请先选择仓库！"}
                                                 << false << QList<int>{};
        QTest::newRow("depot before lines") << "甲" << "" << QList<BillLine>{} << QStringList{"请先选择仓库！"}
                                            << false << QList<int>{};
        QTest::newRow("no lines") << "甲" << "总仓" << QList<BillLine>{}
                                  << QStringList{"请先在单据中添加货品！"} << false << QList<int>{};
        QTest::newRow("zero asked, then colour refused on the next line")
            << "甲" << "总仓" << QList<BillLine>{line("A1", 0), line("B1", 2, "")}
            << QStringList{"zero:A1", "请指定货品代码为B1的货品颜色和尺码！"} << false << QList<int>{0};
        QTest::newRow("unknown goods after a good line")
            << "甲" << "总仓" << QList<BillLine>{line("A1", 1), line("Z9", 1)}
            << QStringList{"货品编码Z9不存在,单据不能保存!"} << false << QList<int>{};
        QTest::newRow("dropping every line saves nothing")
            << "甲" << "总仓" << QList<BillLine>{line("A1", 0), line("B1", 0)}
            << QStringList{"zero:A1", "zero:B1"} << false << QList<int>{1, 0};
        QTest::newRow("two zero lines dropped, one kept")
            << "甲" << "总仓" << QList<BillLine>{line("A1", 0), line("B1", 3), line("A1", 0, "蓝")}
            << QStringList{"zero:A1", "zero:A1"} << true << QList<int>{2, 0};
        QTest::newRow("a line without goods code passes") << "甲" << "总仓" << QList<BillLine>{line("", 1)}
                                                          << QStringList{} << true << QList<int>{};
    }
    void saveChecksInOrder() {
        QFETCH(QString, partner);
        QFETCH(QString, depot);
        QFETCH(QList<BillLine>, lines);
        QFETCH(QStringList, said);
        QFETCH(bool, ok);
        QFETCH(QList<int>, dropped);
        BillHead h = fullHead();
        h.partner = partner;
        h.depot = depot;
        ScriptedDialogue dialogue;
        const BillSession session(purchaseBillKind());
        const BillSession::SaveResult result = session.check(h, lines, dialogue, known());
        QCOMPARE(dialogue.said, said);
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.droppedRows, dropped);
    }

    void aKeptZeroLineIsSaved() {
        ScriptedDialogue keep(false);
        const BillSession session(purchaseBillKind());
        const auto result = session.check(fullHead(), {line("A1", 0)}, keep, known());
        QVERIFY(result.ok);
        QVERIFY(result.droppedRows.isEmpty());
    }
};

TARLO_TEST_MAIN(TestBillSession)
#include "tst_billsession.moc"
