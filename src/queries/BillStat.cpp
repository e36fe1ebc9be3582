#include "BillStat.h"

#include "BillQueryStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "common/DataGrid.h"

namespace {
const QString kTip = QStringLiteral("提示");

QueryWindowDefinition billStatDefinition(TfrmData& data) {
    using Role = QueryWindowDefinition::Button::Role;
    QueryWindowDefinition d;
    d.className = "TfrmBillStat";
    d.caption = QStringLiteral("单据查询");
    FilterPart kind{FilterPart::Kind::Choice, QStringLiteral("单据类型："), "cmbBillType", {}, 120};
    TfrmData* shop = &data;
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
    showRows(0, BillQueryStore(data().conn()).heads(filter.from, filter.to, filter.text("cmbBillType")), "billCount");
    if (model(0).rowCount() > 0) {
        grid(0)->setCurrentSourceRow(0);
        showLines(0);
    }
}

void TfrmBillStat::rowClicked(int sourceRow) {
    showLines(sourceRow);
}

void TfrmBillStat::showLines(int headRow) {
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
    // A settled bill is refused before the question.
    if (BillQueryStore(data().conn()).isSettled(code)) {
        MessageService::information(this, QStringLiteral("此单据已有结算记录，不能删除！"), kTip);
        return;
    }
    if (MessageService::question(this, QStringLiteral("您确定要删除编号为【") + code + QStringLiteral("】 的单据吗？"),
                                 kTip, QMessageBox::Ok | QMessageBox::Cancel,
                                 MessageService::Icon::Information) != QMessageBox::Ok)
        return;
    try {
        if (BillQueryStore(data().conn()).deleteBill(code) == BillQueryStore::Deletion::Settled) {
            MessageService::information(this, QStringLiteral("此单据已有结算记录，不能删除！"), kTip);
            return;
        }
    } catch (const std::exception&) {
        MessageService::error(this, QStringLiteral("删除失败！"), kTip);
        return;
    }
    query();
}
