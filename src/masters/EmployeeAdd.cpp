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

TfrmEmployeeAdd::TfrmEmployeeAdd(TfrmData& data, bool addMode, const RecordSet* list, int row,
                                 QWidget* parent)
    : MasterEditorWindow(data,
                         {QStringLiteral("编辑员工信息"),
                          QStringLiteral("员工信息--添加"),
                          QStringLiteral("员工信息--编辑"),
                          {Field{"empCode", "edtEmpCode", QStringLiteral("员工编号："), true,
                                 QStringLiteral("员工代码不能为空！")},
                           Field{"empName", "edtEmpName", QStringLiteral("员工名称："), true,
                                 QStringLiteral("员工名称不能为空！")},
                           Field{"empKind",
                                 "RzBEEmpKind",
                                 QStringLiteral("员工类别："),
                                 false,
                                 {},
                                 Kind::Kind,
                                 "empKind",
                                 QStringLiteral("员工类别")},
                           Field{"empSex",
                                 "cmbSex",
                                 QStringLiteral("性别："),
                                 false,
                                 {},
                                 Kind::Choice,
                                 {},
                                 {},
                                 {QStringLiteral("男"), QStringLiteral("女")}},
                           Field{"phone", "edtPhone", QStringLiteral("联系电话：")},
                           Field{"mobileTel", "edtMobileTel", QStringLiteral("手机：")},
                           Field{"nativePlace", "edtNativePlace", QStringLiteral("籍贯：")},
                           Field{"address", "edtAddress", QStringLiteral("家庭住址：")},
                           Field{"depart", "edtDepart", QStringLiteral("部门：")},
                           Field{"job", "edtJob", QStringLiteral("职位：")},
                           Field{"technicalPost", "edtTechnicalPost", QStringLiteral("职称：")},
                           Field{"birthday", "dtpBirthday", QStringLiteral("生日："), false, {}, Kind::OptionalDate},
                           Field{"bank", "edtBank", QStringLiteral("银行：")},
                           Field{"bankRate", "edtBankRate", QStringLiteral("银行卡号：")},
                           Field{"remark", "memoRemark", QStringLiteral("备注："), false, {}, Kind::Memo}},
                          "empCode",
                          QStringLiteral("自动编号"),
                          "cb1",
                          "tEmployee"},
                         addMode, list, row, parent) {
    setObjectName("frmEmployeeAdd");
}

bool TfrmEmployeeAdd::write() {
    PartnerStore store(data().conn());
    const QVariantList values = storedValues(PartnerStore::employeeColumns());
    if (isAddMode()) {
        if (store.employeeCodeTaken(value("empCode"))) {
            showTip(QStringLiteral("代码重复，请重新输入！"));
            return false;
        }
        store.insertEmployee(values);
    } else {
        if (refuseRename(MasterRecord::Employee, oldCode())) return false;
        store.updateEmployee(oldCode(), values);
    }
    return true;
}
