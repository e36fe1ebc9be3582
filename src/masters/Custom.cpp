/*
 * Opens the customer list on DocumentListWindow with a customer-kind tree. The config comes from
 * PartnerForms::listConfig, with only the close caption changed. Add and edit open the customer
 * editor, modal. The in-use check asks RecordUsage about the customer's name.
 */
#include "Custom.h"

#include "RecordUsage.h"

#include "CustomAdd.h"
#include "PartnerForms.h"
#include "PartnerStore.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Formatting.h"

namespace {
using Field = MasterEditorWindow::Field;
using Kind = MasterEditorWindow::FieldKind;
using namespace PartnerForms;
}  // namespace

TfrmCustom::TfrmCustom(TfrmData& data, QWidget* parent)
    : DocumentListWindow(
          data,
          [] {
              auto c = listConfig("客户管理", "custom", "DBGECustom", "tCustom", "customCode",
                                  "您确定要删除客户编号为【", "名称", true, "customKind", "custKind",
                                  "客户类别", "tvCustom");
              c.closeCaption = QStringLiteral("退出&Q");
              return c;
          }(),
          parent) {
    setObjectName("frmCustom");
}

bool TfrmCustom::openEditor(bool add) {
    TfrmCustomAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    // True only when the editor was accepted.
    return Windows::runModal(&editor) == QDialog::Accepted;
}

QString TfrmCustom::inUse(int row) const {
    // Usage is looked up by the customer name in the current row, not by its code.
    return RecordUsage(data().conn()).customer(model().value(row, "customName").toString());
}
