/*
 * Employee editor. Its fields come from MasterFields::employees, and write stores them through
 * PartnerStore. It refuses a taken code on add and a refused rename on edit.
 */
#include "EmployeeAdd.h"

#include "MasterFields.h"
#include "PartnerForms.h"
#include "PartnerStore.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Formatting.h"

namespace {
using namespace PartnerForms;
}  // namespace

TfrmEmployeeAdd::TfrmEmployeeAdd(TfrmData& data, bool addMode, const RecordSet* list, int row,
                                 QWidget* parent)
    : MasterEditorWindow(data,
                         {QStringLiteral("编辑员工信息"),
                          QStringLiteral("员工信息--添加"),
                          QStringLiteral("员工信息--编辑"),
                          MasterFields::employees(),
                          "empCode",
                          QStringLiteral("自动编号"),
                          "cb1",
                          "tEmployee"},
                         addMode, list, row, parent) {
    setObjectName("frmEmployeeAdd");
}

bool TfrmEmployeeAdd::write() {
    PartnerStore store(data().conn());
    // Values are read in the column order that PartnerStore::employeeColumns gives.
    const QVariantList values = storedValues(PartnerStore::employeeColumns());
    if (isAddMode()) {
        // Returning false with a tip leaves nothing written.
        if (store.employeeCodeTaken(value("empCode"))) {
            showTip(QStringLiteral("代码重复，请重新输入！"));
            return false;
        }
        store.insertEmployee(values);
    } else {
        // Edits are keyed by the old code, so refuseRename checks that code first.
        if (refuseRename(MasterRecord::Employee, oldCode())) return false;
        store.updateEmployee(oldCode(), values);
    }
    return true;
}
