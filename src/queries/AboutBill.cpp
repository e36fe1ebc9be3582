/*
 * Lets the user pick the bill an entry refers to and writes its code into the caller's line edit.
 * The constructor presets the side radio and queries at once. runQuery asks BillQueryStore for
 * settlements when the key is "balance" and for purchase or wholesale bills otherwise. choose,
 * reached by the save button or a chosen row, copies the code and closes the window.
 */
#include "AboutBill.h"

#include <QLineEdit>
#include <QRadioButton>

#include "BillQueryStore.h"
#include "app/Data.h"
#include "common/DataGrid.h"
#include "common/QueryFilterBar.h"

namespace {
QueryWindowDefinition aboutBillDefinition() {
    using Role = QueryWindowDefinition::Button::Role;
    QueryWindowDefinition d;
    d.className = "TfrmAboutBill";
    d.caption = QStringLiteral("选择关联单据");
    FilterPart side{FilterPart::Kind::Radios, QStringLiteral("查询条件："), "rbProvider"};
    side.names = {"rbProvider", "rbCustom", "rbOther"};
    side.choices = {QStringLiteral("供应商"), QStringLiteral("客户"), QStringLiteral("其它")};
    d.filters = {side, {FilterPart::Kind::Picked, QStringLiteral("查询内容："), "edtContent", {}, 140}};
    d.gridNames = {"gridBills"};
    d.buttons = {{Role::Query, "btnQuery", QStringLiteral("查询")},
                 {Role::Own, "btnSave", QStringLiteral("保存")},
                 {Role::Close, "btnClose", QStringLiteral("关闭")}};
    d.savesLayoutsOnClose = false;
    return d;
}
}  // namespace

TfrmAboutBill::TfrmAboutBill(TfrmData& data, const QString& key, QLineEdit* target, int side, QWidget* parent)
    : QueryWindow(data, aboutBillDefinition(), parent), m_key(key), m_target(target) {
    static const char* const radios[] = {"rbProvider", "rbCustom", "rbOther"};
    // Out-of-range sides are clamped, so -1 checks rbProvider and 5 checks rbOther.
    if (auto* preset = filterBar()->findChild<QRadioButton*>(radios[qBound(0, side, 2)])) preset->setChecked(true);
    grid(0)->setChoosesOnEnter(true);
    connect(grid(0), &DataGrid::rowChosen, this, [this] { choose(); });
    query();
}

void TfrmAboutBill::runQuery(const QueryFilter& filter) {
    BillQueryStore store(data().conn());
    // The radio group's value is passed as the side: 0 lists purchase kinds, 1 wholesale kinds and
    // 2 both. For settlements, 2 adds no kind condition.
    const int side = filter.radios.value("rbProvider");
    const QString prefix = filter.text("edtContent");
    if (m_key == "balance")
        showRows(0, store.settlementsToRefer(side, prefix), "selectBill", {"billCode", "billType", "connectUnit"});
    else
        showRows(0, store.tradingBillsToRefer(side, prefix), "selectBill", {"billCode", "billType", "custName"});
}

void TfrmAboutBill::runButton(const QString& objectName) {
    if (objectName == "btnSave") choose();
}

void TfrmAboutBill::choose() {
    const int row = grid(0)->currentSourceRow();
    // With no current row, or once the target field is gone (the QPointer turns null), nothing is
    // written but the window still closes.
    if (row >= 0 && m_target) m_target->setText(model(0).value(row, "billCode").toString());
    closeWindow();
}
