/*
 * Lets the user pick the document a purchase, wholesale or return bill follows. The upper grid
 * lists candidates of the linked kind, and the lower grid shows the current candidate's
 * outstanding lines for the calling kind. "确定&N" passes the chosen code and customer name to the
 * calling editor, then closes the window.
 */
#include "ChooseBill.h"

#include "BillEditor.h"
#include "engine/LinkStore.h"
#include "app/Data.h"
#include "app/OperatorStore.h"
#include "common/DataGrid.h"
#include "masters/GoodsCatalogue.h"

namespace {
// The choice lambdas capture only the connection pointer and build their catalogues inside, so
// names are read when a lambda is called, not here.
QueryWindowDefinition chooserDefinition(TfrmData& data) {
    using Button = QueryWindowDefinition::Button;
    QueryWindowDefinition d;
    d.className = "TfrmChooseBill";
    d.caption = QStringLiteral("选择单据");
    Database* db = &data.conn();
    d.filters = {
        {FilterPart::Kind::Period, QStringLiteral("日期："), "dtpBegin", "dtpEnd"},
        {FilterPart::Kind::Choice, QStringLiteral("经办人："), "cmbUserName", {}, 100, {}, {},
         [db] { return GoodsCatalogue(*db).employeeNames(); }},
        {FilterPart::Kind::Choice, QStringLiteral("制单人："), "cmbMaker", {}, 100, {}, {},
         [db] { return OperatorStore(*db).names(); }},
    };
    d.gridNames = {"gridBills", "gridLines"};
    d.gridStretch = {1, 1};
    d.buttons = {{Button::Role::Query, "btnFind", QStringLiteral("查找&F")},
                 {Button::Role::Own, "btnOk", QStringLiteral("确定&N")},
                 {Button::Role::Close, "btnClose", QStringLiteral("关闭&C")}};
    return d;
}
}  // namespace

QString TfrmChooseBill::linkedKindOf(const QString& key) {
    static const QMap<QString, QString> kinds = {{QStringLiteral("进货"), QStringLiteral("进货订单")},
                                                 {QStringLiteral("批发"), QStringLiteral("批发订单")},
                                                 {QStringLiteral("进货退货"), QStringLiteral("进货单")},
                                                 {QStringLiteral("批发退货"), QStringLiteral("批发单")}};
    // An unknown key gives an empty kind.
    return kinds.value(key);
}

TfrmChooseBill::TfrmChooseBill(TfrmData& data, const QString& key, BillEditor* caller, QWidget* parent)
    : QueryWindow(data, chooserDefinition(data), parent),
      m_linkedKind(linkedKindOf(key)),
      m_callingKind(key + QStringLiteral("单")),
      m_caller(caller) {
    resize(900, 560);
    // The window queries once as it opens.
    query();
}

void TfrmChooseBill::runQuery(const QueryFilter& filter) {
    LinkStore links(data().conn());
    showRows(0, links.candidates(m_linkedKind, filter.from, filter.to, filter.text("cmbUserName"),
                                 filter.text("cmbMaker")),
             "oldBill");
    // With candidates, the first becomes current and its lines are shown at once. With none, the
    // lower grid is filled from an empty order code instead.
    if (model(0).rowCount() > 0) {
        grid(0)->setCurrentSourceRow(0);
        rowClicked(0);
    } else {
        showRows(1, links.outstanding({}, m_linkedKind, m_callingKind), "choose");
    }
}

void TfrmChooseBill::rowClicked(int sourceRow) {
    // Rows outside the model are ignored.
    if (sourceRow < 0 || sourceRow >= model(0).rowCount()) return;
    const QString code = model(0).value(sourceRow, "billCode").toString();
    showRows(1, LinkStore(data().conn()).outstanding(code, m_linkedKind, m_callingKind), "choose");
}

void TfrmChooseBill::runButton(const QString& objectName) {
    if (objectName == "btnOk") choose();
}

void TfrmChooseBill::choose() {
    const int row = grid(0)->currentSourceRow();
    if (row < 0 || row >= model(0).rowCount()) return;
    // Without a caller the window still closes, handing nothing over.
    if (m_caller)
        m_caller->takeLink(model(0).value(row, "billCode").toString(), model(0).value(row, "custName").toString());
    closeWindow();
}
