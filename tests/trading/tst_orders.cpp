// Orders and the documents bills follow: the order window's buttons and
// messages, delivery, the link chooser, the pick-up of outstanding lines,
// and the received mark.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "common/DataGrid.h"
#include "common/QueryDialog.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/BillEditor.h"
#include "trading/ChooseBill.h"
#include "trading/GoodsLinesPanel.h"
#include "engine/LinkStore.h"
#include "trading/OrderWindow.h"
#include "trading/TradingKinds.h"
#include "trading/TradingWindows.h"

namespace {
const QString kSupplier = QStringLiteral("供货商甲");
const QString kCustomer = QStringLiteral("客户乙");
// ISO text, so it compares directly with the receive and cancel dates read back from tBill as
// strings.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

// Each test builds its own Shop, so every test starts from a fresh database holding one depot, a
// supplier, a customer, and goods A2 in two colours and two sizes; the operator name is set on the
// session for the windows to use.
struct Shop {
    TestEnv env;
    Shop() {
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addColor(db, "02", "蓝");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addSize(db, "M", "M", 1, 2);
        Fixtures::addDepot(db, "D1", "总仓");
        Fixtures::addPartner(db, "provider", "P1", kSupplier);
        Fixtures::addPartner(db, "custom", "C1", kCustomer);
        Fixtures::addGoods(db, "A2", "风衣", {"01", "02"}, {"S", "M"}, 50, 120);
        env.data().session().operatorName = "王店长";
    }
    Database& db() { return env.db(); }
    // An approved order (or another document) of `kind`, dated today.
    void add(int kind, const QString& code, const QList<Fixtures::Line>& lines, const QString& partner = kSupplier,
             bool draft = false) {
        Fixtures::addBill(db(), {kind, code, kToday, "总仓", {}, partner, draft, lines});
    }
    int flag(const QString& code, const char* column) {
        // COALESCE turns a NULL flag into 0, so a flag never set reads the same as a cleared one.
        // The column name is spliced into the SQL text, and only the bill code is bound as a
        // parameter.
        return db().scalar(QString("SELECT COALESCE(%1, 0) FROM tBill WHERE billCode = ?").arg(column), {code}).toInt();
    }
};

// The order kinds and what delivers them.
struct OrderCase {
    // Accessor functions rather than references, so the table can be built statically and each
    // kind is fetched only when a test runs.
    const BillKindDescription& (*kind)();
    const BillKindDescription& (*delivering)();
    int orderKind;
    const char* partner;
};

// Runs the link chooser of a bill window with `drive`.
void throughChooser(BillEditor& bill, const std::function<void(TfrmChooseBill&)>& drive) {
    // The driver is installed before the trigger so it handles the QueryDialog that the link
    // field's first action opens; the chooser is that dialog's content, and the dialog ends with
    // result 0 once drive returns.
    ModalDriver<QueryDialog> chooser([&](QueryDialog* d) {
        drive(*qobject_cast<TfrmChooseBill*>(d->content()));
        return 0;
    });
    QAction* button = control(bill, "cmbOrderBill")->actions().value(0);
    // QVERIFY returns from this helper on failure, so a missing or disabled chooser action skips
    // the trigger and fails the calling test.
    QVERIFY(button && button->isEnabled());
    button->trigger();
}

QList<double> numbers(BillEditor& bill) {
    QList<double> out;
    const RecordSetModel& m = bill.goodsLines()->workingLines().model();
    // Reads the number column of every working line in row order, so a comparison checks both how
    // many lines there are and their order.
    for (int r = 0; r < m.rowCount(); ++r) out << m.value(r, "number").toDouble();
    return out;
}

void header(BillEditor& bill, const QString& partner) {
    control(bill, "RzBEProvider")->setText(partner);
    // Fills only the partner field and the depot's edit text; the bill code and the lines are left
    // to the caller.
    control<QComboBox>(bill, "cmbDepot")->setEditText("总仓");
}
}  // namespace

// Lets const OrderCase* be used as a QTest column type and read back with QFETCH.
Q_DECLARE_METATYPE(const OrderCase*)

class TestOrders : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the registrations hold for every test in this class.
    void initTestCase() { registerTradingWindows(); }

    void anOrderIsDeliveredInParts_data() {
        QTest::addColumn<const OrderCase*>("order");
        // Static, so the pointers placed in the rows stay valid after this function returns.
        static const OrderCase purchase{&purchaseOrderKind, &purchaseBillKind, BillKindId::PurchaseOrder,
                                        "供货商甲"};
        static const OrderCase wholesale{&wholesaleOrderKind, &wholesaleBillKind, BillKindId::WholesaleOrder,
                                         "客户乙"};
        QTest::newRow("purchase order") << &purchase;
        QTest::newRow("wholesale order") << &wholesale;
    }
    // 10 approved; the chooser offers 10; a draft bill of 4 counts; 6 are
    // offered next; 6 more close the order, which leaves the chooser.
    void anOrderIsDeliveredInParts() {
        QFETCH(const OrderCase*, order);
        Shop shop;
        const QString partner = QString::fromUtf8(order->partner);
        TfrmOrder orders(shop.env.data(), order->kind());
        orders.newBill();
        header(orders, partner);
        // One order line of 10 red/S at price 50, the quantity the later steps split into 4 and 6.
        orders.goodsLines()->workingLines().append(BillLine{"A2", "红", "S", 10, 1, 50, 0}, "风衣");
        // Read before saving so the later SQL queries can find this order by its code.
        const QString code = orders.billCode();
        orders.saveDraft();
        // a draft: editable, not deliverable
        for (const char* on : {"btnEdit", "btnDelete", "btnPost"}) QVERIFY2(orders.button(on)->isEnabled(), on);
        for (const char* off : {"btnArrive", "btnInvalid"}) QVERIFY2(!orders.button(off)->isEnabled(), off);
        orders.post();  // 批准
        QCOMPARE(shop.flag(code, "isDraft"), 0);
        // Approving clears isDraft but leaves saveDate NULL.
        QVERIFY(shop.db().scalar("SELECT saveDate FROM tBill WHERE billCode = ?", {code}).isNull());
        for (const char* off : {"btnEdit", "btnDelete", "btnPost"}) QVERIFY2(!orders.button(off)->isEnabled(), off);
        for (const char* on : {"btnArrive", "btnInvalid"}) QVERIFY2(orders.button(on)->isEnabled(), on);

        // 到货 / 发货: the delivering bill, new, with the order's partner, depot, code and lines.
        int deliveries = 0;
        // Each check below returns 0 early instead of failing inside the modal callback, so
        // asExpected stays false and the failure is reported after the dialog has closed.
        bool asExpected = false;
        {
            ModalDriver<BillEditor> arrival([&](BillEditor* bill) {
                ++deliveries;
                if (bill->kind().windowClass != order->delivering().windowClass) return 0;
                if (bill->mode() != BillEditor::Mode::New || !bill->isOrderArrival()) return 0;
                if (control(*bill, "RzBEProvider")->text() != partner) return 0;
                if (control<QComboBox>(*bill, "cmbDepot")->currentText() != "总仓") return 0;
                if (control(*bill, "cmbOrderBill")->text() != code) return 0;
                if (numbers(*bill) != QList<double>{10}) return 0;
                // Only 4 of the 10 are delivered, and as a draft, to show that an unapproved
                // delivering bill already reduces what is outstanding.
                bill->goodsLines()->workingLines().model().setValue(0, "number", 4);
                bill->saveDraft();  // a draft delivers too
                asExpected = bill->mode() == BillEditor::Mode::Browse;
                return 1;
            });
            orders.button("btnArrive")->click();
        }
        QCOMPARE(deliveries, 1);
        QVERIFY(asExpected);
        // Exactly one draft points back to the order through GLbillcode, and the order stays
        // unreceived because 4 < 10.
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBill WHERE GLbillcode = ? AND isDraft = 1", {code}).toInt(), 1);
        QCOMPARE(shop.flag(code, "isReceive"), 0);

        // The delivering window's chooser offers the 6 left.
        auto bill = std::make_unique<BillEditor>(shop.env.data(), order->delivering());
        bill->newBill();
        throughChooser(*bill, [&](TfrmChooseBill& chooser) {
            // Model 0 lists the orders still open and model 1 their outstanding lines: 10 ordered
            // − 4 in the draft = 6.
            QCOMPARE(chooser.model(0).rowCount(), 1);
            QCOMPARE(chooser.model(0).value(0, "billCode").toString(), code);
            QCOMPARE(chooser.model(1).value(0, "number1").toDouble(), 6.0);
            chooser.choose();
        });
        QCOMPARE(control(*bill, "cmbOrderBill")->text(), code);
        QCOMPARE(control(*bill, "RzBEProvider")->text(), partner);
        QCOMPARE(numbers(*bill), QList<double>{6});
        control<QComboBox>(*bill, "cmbDepot")->setEditText("总仓");
        // Posting the remaining 6 brings the deliveries to 4 + 6 = 10, so the order is marked
        // received with today's date.
        bill->post();
        QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
        QCOMPARE(shop.flag(code, "isReceive"), 1);
        QCOMPARE(shop.db().scalar("SELECT receiveDate FROM tBill WHERE billCode = ?", {code}).toString(), kToday);
        bill->newBill();
        throughChooser(*bill, [](TfrmChooseBill& chooser) {
            // The received order is no longer offered, and choosing from an empty list leaves the
            // link field empty.
            QCOMPARE(chooser.model(0).rowCount(), 0);
            chooser.choose();  // nothing chosen: nothing happens
        });
        QCOMPARE(control(*bill, "cmbOrderBill")->text(), QString());

        // The order window reads the stored flags: received now.
        {
            MessageRecorder messages;
            // The order window reads the stored flags, so delivering and cancelling are both
            // refused with their own messages.
            orders.deliver();
            QCOMPARE(messages.take().text, QStringLiteral("此单据已到货，请勿重复操作！"));
            orders.cancelOrder();
            QCOMPARE(messages.take().text, QStringLiteral("此单据已到货，操作无效！"));
        }
        // Reloading the list refreshes the button states from the now-received order.
        orders.showList();
        for (const char* off : {"btnArrive", "btnInvalid"}) QVERIFY2(!orders.button(off)->isEnabled(), off);
        QCOMPARE(shop.db().scalar("SELECT sum(sign) FROM tBillDetail WHERE billCode = ?", {code}).toInt(), 0);
    }

    void theOrderWindowsRefusals() {
        Shop shop;
        TfrmOrder orders(shop.env.data(), purchaseOrderKind());
        MessageRecorder messages;
        // With an empty list both buttons stay enabled and explain what to do instead of acting.
        QVERIFY(orders.button("btnArrive")->isEnabled());  // an empty list: it says what to do
        orders.button("btnArrive")->click();
        QCOMPARE(messages.take().text, QStringLiteral("请新增订单后再执行此操作！"));
        orders.button("btnInvalid")->click();
        QCOMPARE(messages.take().text, QStringLiteral("请新增订单后再执行此操作！"));

        shop.add(BillKindId::PurchaseOrder, "JD-1", {{"A2", "01", "S", 5, 50}});
        // JD-1 is approved and JD-2 is a draft of the same line.
        shop.add(BillKindId::PurchaseOrder, "JD-2", {{"A2", "01", "S", 5, 50}}, kSupplier, true);
        // 作废: asked first (Cancel changes nothing), the list row marked, then final.
        orders.showList();
        // The list order is not assumed; the row is picked by code and then loaded with showRow.
        const int row = orders.listModel().value(0, "billCode").toString() == "JD-1" ? 0 : 1;
        orders.listGrid()->setCurrentSourceRow(row);
        orders.showRow(row);
        const QString asked = QStringLiteral("作废后不能恢复，您确定要作废编号为【JD-1】的订单吗？");
        // The recorder answers the confirmation. Cancel leaves isCancel at 0, while Ok yields the
        // question and then a success message, taken in that order.
        messages.answer(QMessageBox::Cancel);
        orders.button("btnInvalid")->click();
        QCOMPARE(messages.take().text, asked);
        QCOMPARE(shop.flag("JD-1", "isCancel"), 0);
        messages.answer(QMessageBox::Ok);
        orders.button("btnInvalid")->click();
        QCOMPARE(messages.take().text, asked);
        QCOMPARE(messages.take().text, QStringLiteral("单据作废操作成功！"));
        QCOMPARE(shop.flag("JD-1", "isCancel"), 1);
        QCOMPARE(shop.db().scalar("SELECT cancelDate FROM tBill WHERE billCode = 'JD-1'").toString(), kToday);
        // The list row is updated in place, so the grid shows the cancellation without a reload.
        QCOMPARE(orders.listModel().value(row, "isCancel").toInt(), 1);
        QVERIFY(!orders.button("btnInvalid")->isEnabled());
        orders.cancelOrder();
        QCOMPARE(messages.take().text, QStringLiteral("此单据已作废，请勿重复操作！"));
        orders.deliver();
        QCOMPARE(messages.take().text, QStringLiteral("此单据已作废，操作无效！"));

        // A cancelled draft is not edited.
        shop.db().exec("UPDATE tBill SET isCancel = 1 WHERE billCode = 'JD-2'");
        // With two rows, 1 - row selects the other one, JD-2, now cancelled through SQL; the edit
        // is refused and the window stays in Browse mode.
        orders.showRow(1 - row);
        orders.button("btnEdit")->click();
        QCOMPARE(messages.take().text, QStringLiteral("此单据已作废，操作无效！"));
        QCOMPARE(orders.mode(), BillEditor::Mode::Browse);

        // 逐条录入 needs a depot (a new order starts with the last one's: cleared here).
        orders.newBill();
        auto* depot = qobject_cast<QComboBox*>(orders.headerWidget(HeadField::Depot));
        // A new order starts with the depot of the bill last shown, here JD-2's, so the field must
        // be cleared before the pick button can refuse.
        QCOMPARE(depot->currentText(),
                 shop.db().scalar("SELECT depotName FROM tBill WHERE billCode = 'JD-2'").toString());
        depot->setEditText({});
        orders.goodsLines()->button("btnPickGoods")->click();
        QCOMPARE(messages.take().text, QStringLiteral("请先选择仓库！"));
    }

    // A second return against the same purchase bill is offered only the
    // rest; returns mark nothing.
    void returnsCountAgainstTheirSource_data() {
        QTest::addColumn<int>("sourceKind");
        QTest::addColumn<int>("returnKind");
        QTest::addColumn<QString>("partner");
        QTest::newRow("purchase return") << int(BillKindId::Purchase) << int(BillKindId::PurchaseReturn)
                                         << kSupplier;
        QTest::newRow("wholesale return") << int(BillKindId::Wholesale) << int(BillKindId::WholesaleReturn)
                                          << kCustomer;
    }
    void returnsCountAgainstTheirSource() {
        QFETCH(int, sourceKind);
        QFETCH(int, returnKind);
        QFETCH(QString, partner);
        Shop shop;
        // The source holds 5 red/S and 2 blue/M for the returns to draw on.
        shop.add(sourceKind, "SRC-1", {{"A2", "01", "S", 5, 50}, {"A2", "02", "M", 2, 50}}, partner);
        const BillKindDescription& kind =
            returnKind == BillKindId::PurchaseReturn ? purchaseReturnKind() : wholesaleReturnKind();
        BillEditor bill(shop.env.data(), kind);
        // The first pass returns 3 of the 5 and drops the blue line. The second pass is then
        // offered 5 − 3 = 2 and the untouched 2, and returns them all, leaving nothing
        // outstanding.
        for (double returned : {3.0, 2.0}) {
            bill.newBill();
            // There is only one source bill to offer, and choose() takes it.
            throughChooser(bill, [](TfrmChooseBill& chooser) { chooser.choose(); });
            control<QComboBox>(bill, "cmbDepot")->setEditText("总仓");
            if (returned == 3.0) {
                QCOMPARE(numbers(bill), (QList<double>{5, 2}));
                bill.goodsLines()->workingLines().model().setValue(0, "number", 3);
                bill.goodsLines()->removeRows({1});
            } else {
                QCOMPARE(numbers(bill), (QList<double>{2, 2}));  // 5 − 3, and the untouched 2
            }
            bill.post();
            QCOMPARE(bill.mode(), BillEditor::Mode::Browse);
        }
        // Returns never mark their source: isReceive stays 0 and receiveDate stays NULL even once
        // everything is returned.
        QCOMPARE(shop.flag("SRC-1", "isReceive"), 0);
        QVERIFY(shop.db().scalar("SELECT receiveDate FROM tBill WHERE billCode = 'SRC-1'").isNull());
        QCOMPARE(LinkStore(shop.db()).outstanding("SRC-1", billKind(sourceKind).kindText, billKind(returnKind).kindText)
                     .rowCount(),
                 0);
    }

    // Only a code of the kind the bill follows counts, and never a
    // cancelled order: typed and confirmed (Enter or Tab) it is refused at
    // once, the cursor back in the field, nothing loaded; the save refuses
    // it again and nothing is stored or marked.
    void aLinkCountsOnlyForItsKind_data() {
        QTest::addColumn<int>("linkedKind");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("key");
        const QString notAnOrder = QStringLiteral("单据“DOC-1”不是进货订单，请重新选择！");
        QTest::newRow("a wholesale order") << int(BillKindId::WholesaleOrder) << false << int(Qt::Key_Return);
        QTest::newRow("a purchase bill, by Tab") << int(BillKindId::Purchase) << false << int(Qt::Key_Tab);
        QTest::newRow("a cancelled purchase order") << int(BillKindId::PurchaseOrder) << true << int(Qt::Key_Tab);
    }
    void aLinkCountsOnlyForItsKind() {
        QFETCH(int, linkedKind);
        QFETCH(bool, cancelled);
        QFETCH(int, key);
        Shop shop;
        shop.add(linkedKind, "DOC-1", {{"A2", "01", "S", 2, 50}});
        if (cancelled) shop.db().exec("UPDATE tBill SET isCancel = 1 WHERE billCode = 'DOC-1'");
        BillEditor bill(shop.env.data(), purchaseBillKind());
        // The window must be shown and active so that the key clicks and the focus check below
        // behave as they do for a user.
        bill.show();
        bill.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&bill));
        bill.newBill();
        header(bill, kSupplier);
        bill.goodsLines()->workingLines().append(BillLine{"A2", "红", "S", 2, 1, 50, 0}, "风衣");
        const QString refusal = cancelled ? QStringLiteral("进货订单“DOC-1”已作废，请重新选择！")
                                          : QStringLiteral("单据“DOC-1”不是进货订单，请重新选择！");
        QLineEdit* link = control(bill, "cmbOrderBill");
        link->setFocus();
        link->setText("DOC-1");
        {
            MessageRecorder messages;
            // Return or Tab confirms the code. The refusal puts focus back in the field with the
            // code selected, ready to be typed over.
            QTest::keyClick(link, Qt::Key(key));
            QCOMPARE(messages.take().text, refusal);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(link));
            QCOMPARE(link->selectedText(), QString("DOC-1"));
        }
        QCOMPARE(numbers(bill), QList<double>{2});  // still the typed line
        QCOMPARE(bill.goodsLines()->workingLines().model().value(0, "colorName").toString(), QString("红"));
        {
            MessageRecorder messages;
            // Saving repeats the same refusal. Afterwards the linked document is not marked, and
            // no purchase bill exists apart from DOC-1 itself, which is excluded because in the
            // purchase-bill row it is one.
            bill.post();
            QCOMPARE(messages.take().text, refusal);
        }
        QCOMPARE(shop.flag("DOC-1", "isReceive"), 0);
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBill WHERE billType = '进货单' AND billCode <> 'DOC-1'").toInt(), 0);
    }

    // Two lines of one variant (10 + 10) with 10 delivered: the second is
    // still outstanding, the order open.
    void aVariantOnTwoLinesIsServedOnce() {
        Shop shop;
        shop.add(BillKindId::PurchaseOrder, "JD-1", {{"A2", "01", "S", 10, 50}, {"A2", "01", "S", 10, 55}});
        // A purchase bill of 10 red/S is saved straight through BillStore, linked to JD-1.
        BillStore(shop.db(), purchaseBillKind().storage)
            .save({"JH-1", kSupplier, {}, "总仓", {}, {}, {}, QDate::currentDate(), {}, "JD-1"},
                  {{"A2", "红", "S", 10, 1, 50, 500}}, false, false);
        QCOMPARE(shop.flag("JD-1", "isReceive"), 0);
        const RecordSet open = LinkStore(shop.db()).outstanding("JD-1", "进货订单", "进货单");
        // The delivered 10 fills only the first of the two equal lines, so the second (10 at 55 =
        // 550) stays outstanding and the order stays open.
        QCOMPARE(open.rowCount(), 1);
        QCOMPARE(open.value(0, "price").toDouble(), 55.0);
        QCOMPARE(open.value(0, "number1").toDouble(), 10.0);
        QCOMPARE(open.value(0, "money").toDouble(), 550.0);
    }

    // A received order keeps the day it was first received; deleting the
    // draft that delivered it opens it again.
    void theReceivedMarkFollowsTheDeliveries() {
        Shop shop;
        shop.add(BillKindId::PurchaseOrder, "JD-1", {{"A2", "01", "S", 4, 50}});
        BillStore store(shop.db(), purchaseBillKind().storage);
        const BillHead head{"JH-1", kSupplier, {}, "总仓", {}, {}, {}, QDate::currentDate(), {}, "JD-1"};
        // JH-1 delivers all 4, so JD-1 takes the date passed to this save as its receiveDate.
        store.save(head, {{"A2", "红", "S", 4, 1, 50, 200}}, true, false, QDate(2026, 1, 5));
        QCOMPARE(shop.db().scalar("SELECT receiveDate FROM tBill WHERE billCode = 'JD-1'").toString(),
                 QString("2026-01-05"));
        BillHead second = head;
        second.code = "JH-2";
        // A later delivery against an already received order leaves the first receive date
        // unchanged.
        store.save(second, {{"A2", "红", "S", 1, 1, 50, 50}}, true, false, QDate(2026, 2, 1));
        QCOMPARE(shop.db().scalar("SELECT receiveDate FROM tBill WHERE billCode = 'JD-1'").toString(),
                 QString("2026-01-05"));
        // Removing the extra bill keeps the mark, because JH-1 alone still delivers the 4 ordered.
        store.remove("JH-2");
        QCOMPARE(shop.flag("JD-1", "isReceive"), 1);  // JH-1 still delivers all

        // Deleted in the bill window: open again, in the same transaction.
        BillEditor bill(shop.env.data(), purchaseBillKind());
        bill.showList();
        // JH-1 is the only purchase bill left, so the list opens on it.
        QCOMPARE(bill.billCode(), QString("JH-1"));
        MessageRecorder messages;
        messages.answer(QMessageBox::Ok);
        bill.button("btnDelete")->click();
        // The confirmation is answered Ok and its message is discarded; what matters is that the
        // delete also clears JD-1's mark and date.
        messages.take();
        QCOMPARE(shop.flag("JD-1", "isReceive"), 0);
        QVERIFY(shop.db().scalar("SELECT receiveDate FROM tBill WHERE billCode = 'JD-1'").isNull());
    }

    // The link picks up only when confirmed, and only for a new bill.
    void typingIntoTheLinkKeepsTheLines() {
        Shop shop;
        shop.add(BillKindId::PurchaseOrder, "JD-1", {{"A2", "01", "S", 7, 50}});
        shop.add(BillKindId::PurchaseOrder, "JD-2", {{"A2", "02", "M", 3, 50}});
        BillEditor bill(shop.env.data(), purchaseBillKind());
        bill.show();
        bill.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&bill));
        bill.newBill();
        header(bill, kSupplier);
        bill.goodsLines()->workingLines().append(BillLine{"A2", "红", "S", 2, 1, 50, 0}, "风衣");
        QLineEdit* link = control(bill, "cmbOrderBill");
        link->setFocus();
        // Typing the code alone does not replace the lines; only Return loads JD-1's 7 at 50,
        // shown as 350.00 in Edit1.
        QTest::keyClicks(link, "JD-1");
        QCOMPARE(numbers(bill), QList<double>{2});
        QTest::keyClick(link, Qt::Key_Return);
        QCOMPARE(numbers(bill), QList<double>{7});
        QCOMPARE(control(bill, "Edit1")->text(), QString("350.00"));

        // A draft being edited: the chooser sets link and partner only.
        bill.saveDraft();
        bill.editBill();
        QCOMPARE(bill.mode(), BillEditor::Mode::Edit);
        control(bill, "RzBEProvider")->clear();
        throughChooser(bill, [](TfrmChooseBill& chooser) {
            QCOMPARE(chooser.model(0).rowCount(), 1);  // JD-1 is received now
            chooser.choose();
        });
        QCOMPARE(control(bill, "cmbOrderBill")->text(), QString("JD-2"));
        QCOMPARE(control(bill, "RzBEProvider")->text(), kSupplier);
        QCOMPARE(numbers(bill), QList<double>{7});
    }

    // A failure while marking the order leaves nothing of the bill.
    void aFailedMarkLeavesNoBill() {
        Shop shop;
        shop.add(BillKindId::PurchaseOrder, "JD-1", {{"A2", "01", "S", 2, 50}});
        // An SQLite trigger aborts any update of isReceive, so marking JD-1 fails partway through
        // posting.
        shop.db().exec(
            "CREATE TRIGGER refuseMark BEFORE UPDATE OF isReceive ON tBill BEGIN SELECT RAISE(ABORT, 'refused'); END");
        BillEditor bill(shop.env.data(), purchaseBillKind());
        bill.newBill();
        header(bill, kSupplier);
        control(bill, "cmbOrderBill")->setText("JD-1");
        // Loads JD-1's 2 lines directly, as confirming the link field would.
        bill.pickUpLinked("JD-1");
        const QString code = bill.billCode();
        {
            MessageRecorder messages;
            bill.post();
            QVERIFY(!messages.take().text.isEmpty());
        }
        // The post fails with a message and the window stays New. Neither tBill nor tBillDetail
        // holds the code, so the bill's rows went back with the failed mark, and the editor still
        // has the 2 lines.
        QCOMPARE(bill.mode(), BillEditor::Mode::New);
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBill WHERE billCode = ?", {code}).toInt(), 0);
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBillDetail WHERE billCode = ?", {code}).toInt(), 0);
        QCOMPARE(numbers(bill), QList<double>{2});
    }
};

TARLO_TEST_MAIN(TestOrders)
#include "tst_orders.moc"
