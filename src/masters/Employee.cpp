/*
 * Employee list window: a DocumentListWindow over tEmployee keyed by empCode, configured through
 * PartnerForms::listConfig. It opens TfrmEmployeeAdd and checks usage before a delete.
 */
#include "Employee.h"

#include "RecordUsage.h"

#include "EmployeeAdd.h"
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

TfrmEmployee::TfrmEmployee(TfrmData& data, QWidget* parent)
    : DocumentListWindow(data,
                         listConfig("员工管理", "employee", "DBGEEmployee", "tEmployee", "empCode",
                                    "您确定要删除员工代码为【", "姓名", true, "empKind", "empKind",
                                    "员工类别", "tvEmployee"),
                         parent) {
    setObjectName("frmEmployee");
}

bool TfrmEmployee::openEditor(bool add) {
    TfrmEmployeeAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    // Only an accepted dialog counts as a save, so the list is searched again only then.
    return Windows::runModal(&editor) == QDialog::Accepted;
}

QString TfrmEmployee::inUse(int row) const {
    // Usage is looked up by the employee's name, not by the code.
    return RecordUsage(data().conn()).employee(model().value(row, "empName").toString());
}
