/*
 * Builds the supplier list window: listConfig supplies search, kind tree and delete settings,
 * openEditor opens a modal supplier editor on the current grid row, and inUse blocks deleting a
 * supplier still named on bills or balances.
 */
#include "Provider.h"

#include "RecordUsage.h"

#include "PartnerForms.h"
#include "PartnerStore.h"
#include "ProviderAdd.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Formatting.h"

namespace {
using Field = MasterEditorWindow::Field;
using Kind = MasterEditorWindow::FieldKind;
using namespace PartnerForms;
}  // namespace

TfrmProvider::TfrmProvider(TfrmData& data, QWidget* parent)
    : DocumentListWindow(
          data,
          [] {
              auto c = listConfig("供应商管理", "provider", "DBGEProvider", "tProvider", "providerCode",
                                  "您确定要删除供货商编号为【", "名称", false, "typeName", "providerKind",
                                  "供应商类别", "tvProvider");
              c.search.fieldLabel = QStringLiteral("查询字段：");
              c.closeCaption = QStringLiteral("退出&Q");
              return c;
          }(),
          parent) {
    setObjectName("frmProvider");
}

bool TfrmProvider::openEditor(bool add) {
    TfrmProviderAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    return Windows::runModal(&editor) == QDialog::Accepted;
}

// Looks up the row's supplier name and returns RecordUsage's refusal text. An empty result means
// no bill or balance names the supplier.
QString TfrmProvider::inUse(int row) const {
    return RecordUsage(data().conn()).supplier(model().value(row, "providerName").toString());
}
