/*
 * The supplier editor uses the shared supplier field list and formats the discount on edit. It
 * writes new suppliers only after a duplicate check, and writes edits only after a rename check.
 */
#include "ProviderAdd.h"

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

TfrmProviderAdd::TfrmProviderAdd(TfrmData& data, bool addMode, const RecordSet* list, int row,
                                 QWidget* parent)
    : MasterEditorWindow(
          data,
          {QStringLiteral("供货商编辑"), QStringLiteral("供货商--添加"), QStringLiteral("供货商--编辑"),
           MasterFields::suppliers(),
           "providerCode", QStringLiteral("自动编写"), "cb1", "tProvider"},
          addMode, list, row, parent) {
    setObjectName("frmProviderAdd");
    showDiscount(*this, "providerDiscount", data);
}

bool TfrmProviderAdd::write() {
    PartnerStore store(data().conn());
    QStringList fields = PartnerStore::providerColumns();
    // The column list spells these fields in lowercase. These entries take the editor's spelling
    // so storedValues finds them while the column order stays the same.
    fields[0] = "providerCode";  // the editor's field names
    fields[1] = "providerName";
    const QVariantList values = storedValues(fields);
    if (isAddMode()) {
        if (refuseDuplicate("tProvider", "providerCode", "providerName")) return false;
        store.insertProvider(values);
        return true;
    }
    // A true result blocks the update for the row's id, and write returns false without writing.
    if (refuseRename(MasterRecord::Supplier, listValue("id"))) return false;
    store.updateProvider(listValue("id"), values);
    return true;
}
