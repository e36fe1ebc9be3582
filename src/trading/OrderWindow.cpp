/*
 * Carries the order window's two extra actions and the rule for its buttons. runExtraAction sends
 * the "btnArrive" and "btnInvalid" buttons to deliver and cancelOrder. Both reread the order's
 * received and cancelled flags from LinkStore before they act, so a change made elsewhere is seen.
 * billShown records in m_shownClosed whether the shown order is closed. adjustActions reads that
 * flag to drop both buttons, so cancelOrder sets it and calls refreshActions itself.
 */
#include "OrderWindow.h"

#include "engine/LinkStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/WindowRegistry.h"
#include "app/Windows.h"
#include "schema/BillKinds.h"

namespace {
const QString kTip = QStringLiteral("提示");
const QString kAddOrderFirst = QStringLiteral("请新增订单后再执行此操作！");
}  // namespace

TfrmOrder::TfrmOrder(TfrmData& data, const BillKindDescription& kind, QWidget* parent)
    : BillEditor(data, kind, parent) {}

void TfrmOrder::runExtraAction(const QString& objectName) {
    if (objectName == "btnArrive")
        deliver();
    else if (objectName == "btnInvalid")
        cancelOrder();
}

void TfrmOrder::deliver() {
    if (listModel().rowCount() == 0) {
        MessageService::information(this, kAddOrderFirst, kTip);
        return;
    }
    const QString code = billCode();
    if (code.isEmpty()) {
        MessageService::information(this, QStringLiteral("请先选择单据！"), kTip);
        return;
    }
    // The flags as stored now: a bill may have delivered the order meanwhile.
    const LinkStore::OrderState order = LinkStore(data().conn()).orderState(code);
    if (order.cancelled) {
        MessageService::information(this, QStringLiteral("此单据已作废，操作无效！"), kTip);
        return;
    }
    if (order.received) {
        MessageService::information(this, QStringLiteral("此单据已到货，请勿重复操作！"), kTip);
        return;
    }
    // A wholesale order is delivered by the wholesale bill window; every other order kind is
    // delivered by the purchase bill window.
    const bool wholesale = kind().storage.kindId == BillKindId::WholesaleOrder;
    std::unique_ptr<QWidget> window(
        WindowRegistry::create(wholesale ? "TfrmBatchBill" : "TfrmStockBill", data(), {}));
    auto* bill = qobject_cast<BillEditor*>(window.get());
    // If the registry returns no BillEditor, the unique_ptr deletes the window on return.
    if (!bill) return;
    // The bill is parented to this window but keeps its own window flags, so it stays a separate
    // window that this one owns.
    bill->setParent(this, bill->windowFlags());
    bill->openForOrderArrival(order.partner, code, order.depot);
    Windows::runModal(bill);
    // The bill is deleted as soon as its modal run ends, before the order is shown again.
    window.reset();
    // The shown order's buttons follow what the bill did to it.
    const int row = currentListRow();
    if (row >= 0) showRow(row);
}

void TfrmOrder::cancelOrder() {
    if (listModel().rowCount() == 0) {
        MessageService::information(this, kAddOrderFirst, kTip);
        return;
    }
    const QString code = billCode();
    if (code.isEmpty()) {
        MessageService::information(this, QStringLiteral("请在左边单据列表中选择单据后再操作！"), kTip);
        return;
    }
    LinkStore links(data().conn());
    const LinkStore::OrderState order = links.orderState(code);
    // Unlike deliver, this checks received before cancelled, so an order that is both received and
    // cancelled gets the 已到货 message here.
    if (order.received) {
        MessageService::information(this, QStringLiteral("此单据已到货，操作无效！"), kTip);
        return;
    }
    if (order.cancelled) {
        MessageService::information(this, QStringLiteral("此单据已作废，请勿重复操作！"), kTip);
        return;
    }
    // Cancelling is final: asked first.
    if (MessageService::question(this, QStringLiteral("作废后不能恢复，您确定要作废编号为【") + code +
                                           QStringLiteral("】的订单吗？"),
                                 kTip, QMessageBox::Ok | QMessageBox::Cancel,
                                 MessageService::Icon::Information) != QMessageBox::Ok)
        return;
    // When guard reports failure, nothing below runs, so the list row and the buttons stay as they
    // were.
    if (!MessageService::guard(this, [&] { links.cancel(code); })) return;
    const int row = currentListRow();
    // The list row is marked by hand, not reloaded. Setting m_shownClosed makes refreshActions
    // drop both buttons.
    if (row >= 0) listModel().setValue(row, "isCancel", 1);
    m_shownClosed = true;
    refreshActions();
    MessageService::information(this, QStringLiteral("单据作废操作成功！"), kTip);
}

bool TfrmOrder::allowEdit(const QString& code) {
    // Only a cancelled order is refused here; a received order may still be edited.
    if (LinkStore(data().conn()).orderState(code).cancelled) {
        MessageService::information(this, QStringLiteral("此单据已作废，操作无效！"), kTip);
        return false;
    }
    return true;
}

void TfrmOrder::billShown(const RecordSet& head) {
    // An empty head means no order is shown, and it leaves both buttons enabled.
    m_shownClosed = !head.isEmpty() &&
                    (head.value(0, "isReceive").toInt() != 0 || head.value(0, "isCancel").toInt() != 0);
}

void TfrmOrder::adjustActions(QSet<QString>& enabled) const {
    if (!m_shownClosed) return;
    enabled.remove("btnArrive");
    enabled.remove("btnInvalid");
}
