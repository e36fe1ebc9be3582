/*
 * Runs the bill list window: a period and kind filter reads bill heads into the upper grid, and
 * the current or clicked head's lines fill the lower grid. The definition built below names the
 * filters, grids and buttons the query-window base lays out, and the base calls back runQuery,
 * rowClicked and runButton. Deleting works from the upper grid's current row. The stored kind text
 * picks a kind definition, the bill service may refuse, and the user confirms. After removal the
 * shared data signals the change and the list is read again.
 */
#include "BillStat.h"

#include "BillQueryStore.h"
#include "app/BusyCursor.h"
#include "engine/BillService.h"
#include "engine/BillStorages.h"
#include "schema/BillKinds.h"
#include "stock/StockKinds.h"
#include "trading/TradingKinds.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "common/DataGrid.h"

namespace {
const QString kTip = QStringLiteral("提示");

// The kind of a bill of the list by the kind text it keeps; a kind no
// window knows (a file written elsewhere) is deleted as a plain goods bill.
BillKindDef kindOf(const QString& kindText) {
    // Kinds are matched by kind text alone, and the first match is returned, so its hooks run on
    // removal.
    for (const BillKindDescription* k :
         {&purchaseBillKind(), &purchaseReturnKind(), &wholesaleBillKind(), &wholesaleReturnKind(),
          &purchaseOrderKind(), &wholesaleOrderKind(), &transferKind(), &adjustmentKind(), &stocktakingKind()})
        if (k->storage.kindText == kindText) return *k;
    // If no kind matches, a purchase goods bill storage is reused under the stored text. Its
    // linked kind, order-received marking and hooks are cleared so that removing it touches no
    // other bill.
    BillKindDef foreign;
    foreign.storage = BillStorages::goodsBill(BillKindId::Purchase);
    foreign.storage.kindText = kindText;
    foreign.storage.linkedKind.clear();
    foreign.storage.marksOrderReceived = false;
    foreign.storage.hooks.clear();
    return foreign;
}

QueryWindowDefinition billStatDefinition(TfrmData& data) {
    using Role = QueryWindowDefinition::Button::Role;
    QueryWindowDefinition d;
    d.className = "TfrmBillStat";
    d.caption = QStringLiteral("单据查询");
    FilterPart kind{FilterPart::Kind::Choice, QStringLiteral("单据类型："), "cmbBillType", {}, 120};
    TfrmData* shop = &data;
    // The lambda keeps a pointer to the shared data and reads the kinds from its connection each
    // time it is called, so that data must outlive the window.
    kind.items = [shop] { return BillQueryStore(shop->conn()).billTypes(); };
    d.filters = {{FilterPart::Kind::Period, QStringLiteral("起止日期："), "dtpBegin", "dtpEnd"}, kind};
    d.gridNames = {"gridBills", "gridLines"};
    d.gridStretch = {3, 2};
    d.buttons = {{Role::Query, "btnQuery", QStringLiteral("查询")},
                 {Role::Own, "btnDelete", QStringLiteral("删除")},
                 {Role::Export, "btnExport", QStringLiteral("导出Excel")},
                 {Role::Print, "btnPrint", QStringLiteral("打印")},
                 {Role::Close, "btnClose", QStringLiteral("关闭")}};
    d.printTitle = QStringLiteral("单据查询表");
    return d;
}
}  // namespace

TfrmBillStat::TfrmBillStat(TfrmData& data, QWidget* parent) : QueryWindow(data, billStatDefinition(data), parent) {
    query();  // this month's bills
}

void TfrmBillStat::runQuery(const QueryFilter& filter) {
    // The kind choice's text goes straight to heads. The first head is then made current and its
    // lines are shown, so the lower grid follows the selection from the start.
    showRows(0, BillQueryStore(data().conn()).heads(filter.from, filter.to, filter.text("cmbBillType")), "billQuery");
    if (model(0).rowCount() > 0) {
        grid(0)->setCurrentSourceRow(0);
        showLines(0);
    }
}

void TfrmBillStat::rowClicked(int sourceRow) {
    showLines(sourceRow);
}

void TfrmBillStat::showLines(int headRow) {
    // Guards against a row of -1 when nothing is selected, or a row beyond a list that has shrunk.
    if (headRow < 0 || headRow >= model(0).rowCount()) return;
    showRows(1, BillQueryStore(data().conn()).lines(model(0).value(headRow, "billCode").toString()), "detailBill");
}

void TfrmBillStat::runButton(const QString& objectName) {
    if (objectName == "btnDelete") deleteBill();
}

void TfrmBillStat::deleteBill() {
    const int row = grid(0)->currentSourceRow();
    const QString code = row >= 0 ? model(0).value(row, "billCode").toString() : QString();
    if (code.isEmpty()) {
        MessageService::information(this, QStringLiteral("请选择要删除的单据"), kTip);
        return;
    }
    // The kind as its window writes it, hooks included (an order open
    // again, a profit-and-loss bill unconfirmed again).
    const BillKindDef kind = kindOf(BillQueryStore(data().conn()).kindTextOf(code));
    BillService service(data().conn(), data().session());
    // Refused before the question: a settled bill, a bill others follow, no right.
    if (const std::optional<Refusal> refusal = service.removalRefusal(kind, code)) {
        MessageService::information(this, refusal->message, kTip);
        return;
    }
    if (MessageService::question(this, QStringLiteral("您确定要删除编号为【") + code + QStringLiteral("】 的单据吗？"),
                                 kTip, QMessageBox::Ok | QMessageBox::Cancel,
                                 MessageService::Icon::Information) != QMessageBox::Ok)
        return;
    BillOutcome out;
    // Any exception from removal ends with one error message, and the list is not read again.
    try {
        BusyCursor busy;
        out = service.remove(kind, code);
    } catch (const std::exception&) {
        MessageService::error(this, QStringLiteral("删除失败！"), kTip);
        return;
    }
    // remove reports a refusal apart from exceptions; in that case too nothing is re-read.
    if (out.refusal) {
        MessageService::information(this, out.refusal->message, kTip);
        return;
    }
    // Other windows learn of the change through the shared data's signal before this list runs its
    // query again.
    emit data().billsChanged();
    query();
}
