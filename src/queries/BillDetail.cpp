/*
 * Sets up the bill line list as a QueryWindow: a filter bar for period, goods kind, goods code and
 * bill type over one paged grid. Both the bar's query and the advanced search end in listLines,
 * which hands a LinePages source over the given filters to showPaged. advancedSearch passes the
 * bar's filter together with the dialog's, and lineConditions joins every filter's conditions with
 * AND.
 */
#include "BillDetail.h"

#include "AdvancedSearch.h"
#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/QueryFilterBar.h"
#include "masters/FieldPickers.h"
#include "masters/SelectGoods.h"

namespace {
QueryWindowDefinition billDetailDefinition(TfrmData& data) {
    using Role = QueryWindowDefinition::Button::Role;
    using Kind = FilterPart::Kind;
    QueryWindowDefinition d;
    d.className = "TfrmBillDetail";
    d.caption = QStringLiteral("单据明细查询");
    // The pickers run after this function returns, so they capture a pointer to the data object
    // instead of this frame's parameter.
    TfrmData* shop = &data;
    FilterPart goodsKind{Kind::Picked, QStringLiteral("货品类别："), "RzBEGoodsType", {}, 110};
    goodsKind.pick = [shop](QWidget* parent) {
        return pickKindName(*shop, "goodsKind", QStringLiteral("货品类别"), parent);
    };
    FilterPart goods{Kind::Picked, QStringLiteral("货品代码："), "RzBEGoodsCode", {}, 110};
    goods.pick = [shop](QWidget* parent) { return lookupGoods(*shop, 3, parent); };
    FilterPart kind{Kind::Choice, QStringLiteral("单据类型："), "cmbBillType", {}, 110};
    // The bill type choices come from tBill through this callback rather than being fixed here.
    kind.items = [shop] { return BillQueryStore(shop->conn()).billTypes(); };
    // Two rows: five buttons must fit a 1024-pixel screen.
    d.filters = {{Kind::Period, QStringLiteral("起止日期："), "dtpBegin", "dtpEnd"}, goodsKind, goods, {Kind::NewRow},
                 kind};
    d.gridNames = {"gridLines"};
    d.buttons = {{Role::Query, "btnQuery", QStringLiteral("查询")},
                 {Role::Own, "btnAdvanced", QStringLiteral("高级查询")},
                 {Role::Export, "btnExport", QStringLiteral("导出Excel")},
                 {Role::Print, "btnPrint", QStringLiteral("打印")},
                 {Role::Close, "btnClose", QStringLiteral("关闭")}};
    d.printTitle = QStringLiteral("采购订货汇总表");
    return d;
}
}  // namespace

TfrmBillDetail::TfrmBillDetail(TfrmData& data, QWidget* parent)
    : QueryWindow(data, billDetailDefinition(data), parent) {
    query();  // this month's lines
}

LineFilter TfrmBillDetail::lineFilter(const QueryFilter& f) {
    LineFilter filter;
    filter.from = f.from;
    filter.to = f.to;
    // Empty fields add no condition later, so an empty bar field does not narrow the list.
    filter.kindName = f.text("RzBEGoodsType");
    filter.goodsCode = f.text("RzBEGoodsCode");
    filter.billType = f.text("cmbBillType");
    return filter;
}

void TfrmBillDetail::runQuery(const QueryFilter& f) {
    listLines({lineFilter(f)});
}

void TfrmBillDetail::listLines(const QList<LineFilter>& filters) {
    // Read as the grid scrolls: a million lines show their first screen at
    // once, their count and sums in the footer right after.
    showPaged(0, std::make_shared<LinePages>(data().conn(), filters), "billDetail");
}

void TfrmBillDetail::showLines(const QList<LineFilter>& filters) {
    BusyCursor busy;
    // Runs under MessageService::guard with this window as parent, and the busy cursor lasts until
    // the call returns.
    MessageService::guard(this, [&] { listLines(filters); });
}

void TfrmBillDetail::advancedSearch() {
    // The fields above the list stay on screen, so they hold for the
    // advanced search too: a line must match both.
    QueryFilter above;
    // If the bar's fields cannot be read, the advanced search does not open.
    if (!filterBar()->read(above)) return;
    TfrmAdvancedSearch search(data(), this);
    // A cancelled dialog leaves the list as it was.
    if (Windows::runModal(&search) == QDialog::Accepted) showLines({lineFilter(above), search.filter()});
}

void TfrmBillDetail::runButton(const QString& objectName) {
    // Only the advanced search button is handled here.
    if (objectName == "btnAdvanced") advancedSearch();
}
