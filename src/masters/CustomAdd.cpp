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

TfrmCustomAdd::TfrmCustomAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(
          data,
          {QStringLiteral("客户编辑"), QStringLiteral("客户信息--添加"), QStringLiteral("客户信息--编辑"),
           QList<Field>{
               Field{"customCode", "edtCustomCode", QStringLiteral("客户编号："), true,
                     QStringLiteral("客户编号不能为空！"), Kind::Digits},
               Field{"customName", "edtCustomName", QStringLiteral("客户名称："), true,
                     QStringLiteral("客户名不能为空！")},
               Field{"customKind",
                     "RzBECustomKind",
                     QStringLiteral("客户类别："),
                     false,
                     {},
                     Kind::Kind,
                     "custKind",
                     QStringLiteral("客户类别")},
               Field{"isStop", "cbIsStop", QStringLiteral("停用："), false, {}, Kind::Check},
               Field{"customDiscount",
                     "edtRebate",
                     QStringLiteral("折扣："),
                     false,
                     {},
                     Kind::Factor,
                     {},
                     {},
                     {},
                     "1.000"},
               Field{"depot", "edtDepot", QStringLiteral("指定仓库：")},
               Field{
                   "bail", "edtBail", QStringLiteral("保证金："), false, {}, Kind::Decimal, {}, {}, {}, "0"},
               Field{"rebatePercent",
                     "edtRebatePercent",
                     QStringLiteral("扣率："),
                     false,
                     {},
                     Kind::Factor,
                     {},
                     {},
                     {},
                     "1.000"},
               Field{"credit",
                     "edtCredit",
                     QStringLiteral("信用金额："),
                     false,
                     {},
                     Kind::Decimal,
                     {},
                     {},
                     {},
                     "0"}} +
               contactFields("netAddress"),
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
        if (refuseRename(MasterRecord::Customer, listValue("id"))) return false;
        store.updateCustom(listValue("id"), values);
    }
    return true;
}
