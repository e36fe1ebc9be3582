/*
 * Builds the partner history window: a period and a bill-kind choice over one grid. The
 * constructor fixes the side from `side`, fills the kind list with that side's two kinds behind
 * the all entry, and queries at once. Each query asks BillQueryStore for the partner's history
 * over the chosen kinds and period, then recaptions the partner columns for the side.
 */
#include "HistoryMessage.h"

#include <QComboBox>

#include "BillQueryStore.h"
#include "app/Data.h"
#include "common/DataGrid.h"
#include "common/QueryFilterBar.h"
#include "schema/BillKinds.h"

namespace {
const QString kAll = QStringLiteral("全部");

QueryWindowDefinition historyDefinition() {
    using Role = QueryWindowDefinition::Button::Role;
    QueryWindowDefinition d;
    d.className = "TfrmHistoryMessage";
    d.caption = QStringLiteral("历史进货信息");
    d.filters = {{FilterPart::Kind::Period, QStringLiteral("起止日期："), "dtpBegin", "dtpEnd"},
                 {FilterPart::Kind::Choice, QStringLiteral("单据类型："), "cmbBillType", {}, 110}};
    d.gridNames = {"gridHistory"};
    d.buttons = {{Role::Query, "btnQuery", QStringLiteral("查询")},
                 {Role::Close, "btnClose", QStringLiteral("关闭")}};
    return d;
}
}  // namespace

TfrmHistoryMessage::TfrmHistoryMessage(TfrmData& data, const QString& side, const QString& partner, QWidget* parent)
    : QueryWindow(data, historyDefinition(), parent), m_supplier(side != "batch"), m_partner(partner) {
    m_kinds = m_supplier ? QStringList{billKind(BillKindId::Purchase).kindText,
                                       billKind(BillKindId::PurchaseReturn).kindText}
                         : QStringList{billKind(BillKindId::Wholesale).kindText,
                                       billKind(BillKindId::WholesaleReturn).kindText};
    // Refilled here so that index 0 is kAll and the side's two kind texts follow it.
    auto* kinds = filterBar()->findChild<QComboBox*>("cmbBillType");
    kinds->clear();
    kinds->addItem(kAll);
    kinds->addItems(m_kinds);
    kinds->setCurrentIndex(0);
    // Querying in the constructor means the window opens already filled.
    query();
}

void TfrmHistoryMessage::runQuery(const QueryFilter& filter) {
    const QString kind = filter.text("cmbBillType");
    // An empty or all choice passes both of the side's kinds; any other choice passes a one-item
    // list, e.g. just the purchase-return text.
    const QStringList kinds = kind.isEmpty() || kind == kAll ? m_kinds : QStringList{kind};
    showRows(0, BillQueryStore(data().conn()).history(m_partner, kinds, m_supplier, filter.from, filter.to), "history");
    // The partner columns are captioned for the side.
    QList<GridColumn> columns = grid(0)->columns();
    const QString who = m_supplier ? QStringLiteral("供应商") : QStringLiteral("客户");
    // The columns are read back, changed and set again after every showRows, so the captions apply
    // to whatever columns the query left.
    for (GridColumn& c : columns) {
        if (c.field == "custCode") c.caption = who + QStringLiteral("代码");
        if (c.field == "custName") c.caption = who + QStringLiteral("名称");
        if (c.field == "custDiscount") c.caption = who + QStringLiteral("折扣");
    }
    grid(0)->setColumns(columns);
}
