/*
 * Edits one customer row through MasterEditorWindow, with fields from MasterFields::customers()
 * and the discount field shown by PartnerForms. write() collects the values in PartnerStore's
 * column order. It adds a customer with a new code, or updates the existing one by its id.
 */
#include "CustomAdd.h"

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

TfrmCustomAdd::TfrmCustomAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(
          data,
          {QStringLiteral("客户编辑"), QStringLiteral("客户信息--添加"), QStringLiteral("客户信息--编辑"),
           MasterFields::customers(),
           "customCode", QStringLiteral("自动编号"), "cb1", "tCustom"},
          addMode, list, row, parent) {
    setObjectName("frmCustomAdd");
    showDiscount(*this, "customDiscount", data);
}

bool TfrmCustomAdd::write() {
    PartnerStore store(data().conn());
    const QVariantList values = storedValues(PartnerStore::customColumns());
    if (isAddMode()) {
        // Only the code must be new: two customers may share a name.
        if (store.customCodeTaken(value("customCode"))) {
            showTip(QStringLiteral("编号重复，请重新输入！"));
            return false;
        }
        store.insertCustom(values);
    } else {
        // The row is found by its id from the list, so the code itself may be changed.
        // refuseRename may still refuse the edit, and then the editor stays open.
        if (refuseRename(MasterRecord::Customer, listValue("id"))) return false;
        store.updateCustom(listValue("id"), values);
    }
    return true;
}
