/*
 * Builds the customer, supplier and staff list windows and their modal editors. Each list gets its
 * search, kind tree and delete settings from listConfig. Its openEditor opens an editor on the
 * grid's current row and reports whether the dialog was accepted. Each editor declares its fields,
 * and its write gathers values in PartnerStore's column order, checks a new code for duplicates,
 * then inserts the row, or on an edit updates the row found by id or by its old code.
 */
#include "Partners.h"

#include "PartnerStore.h"

#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Formatting.h"

namespace {
using Field = MasterEditorWindow::Field;
using Kind = MasterEditorWindow::FieldKind;


// Contact and bank fields customers and suppliers share.
QList<Field> contactFields(const QString& webColumn) {
    // The web column name is passed in because the customer table spells it "netAddress" and the
    // supplier table spells it "netaddress", and field names must match each table's column list.
    return {Field{"linkMan", "edtLinkMan", QStringLiteral("联系人：")},
            Field{"address", "edtAddress", QStringLiteral("地址：")},
            Field{"telephone", "edtTelephone", QStringLiteral("固定电话：")},
            Field{"postalcode", "edtPostalcode", QStringLiteral("邮编：")},
            Field{"phone", "edtPhone", QStringLiteral("手机：")},
            Field{"email", "edtEmail", QStringLiteral("电子邮箱：")},
            Field{"fax", "edtFax", QStringLiteral("传真：")},
            Field{webColumn, "edtNetAddress", QStringLiteral("公司网站：")},
            Field{"openBank", "edtOpenBank", QStringLiteral("开户银行：")},
            Field{"accountName", "edtAccountName", QStringLiteral("账号名称：")},
            Field{"deputy", "edtDeputy", QStringLiteral("法人代表：")},
            Field{"account", "edtAccount", QStringLiteral("账号：")},
            Field{"remark", "memoRemark", QStringLiteral("备注："), false, {}, Kind::Memo}};
}

// The discount shown with the money decimals when a record is edited.
void showDiscount(MasterEditorWindow& editor, const QString& column, const TfrmData& data) {
    // A new record has no list row, so its discount keeps the field default.
    if (editor.isAddMode()) return;
    const QVariant v = editor.listValue(column);
    // A null discount is left as the editor loaded it. Any other value is reformatted with the
    // session's money decimals.
    if (!v.isNull())
        editor.setValue(column, formatNumber(v.toDouble(), numberFormat(3, data.session().moneyDecimals)));
}

// Turns positional arguments into a list config. The code column is used both for display and as
// the delete key. Every field of the layout can be searched, and the kind column, family, root
// caption and tree name set up the kind tree.
DocumentListWindow::Config listConfig(const char* caption, const char* layout, const char* grid,
                                      const char* table, const char* code, const char* prefix,
                                      const char* preselect, bool enterFinds, const char* kindColumn,
                                      const char* family, const char* root, const char* tree) {
    DocumentListWindow::Config c;
    c.caption = QString::fromUtf8(caption);
    c.search.layoutKey = layout;
    c.search.gridName = grid;
    c.search.table = table;
    // The preselected search field, given as a UTF-8 caption.
    c.search.defaultField = QString::fromUtf8(preselect);
    c.search.allLayoutFields = true;
    c.search.enterFinds = enterFinds;
    c.search.kindColumn = kindColumn;
    c.search.kindFamily = family;
    c.search.kindRoot = QString::fromUtf8(root);
    c.search.treeName = tree;
    c.codeColumn = code;
    c.deleteColumn = code;
    c.deletePrefix = QString::fromUtf8(prefix);
    return c;
}

}  // namespace

// ---- customers -----------------------------------------------------------------

TfrmCustom::TfrmCustom(TfrmData& data, QWidget* parent)
    : DocumentListWindow(
          data,
          [] {
              // Customers search when Enter is pressed. Suppliers pass false here.
              auto c = listConfig("客户管理", "custom", "DBGECustom", "tCustom", "customCode",
                                  "您确定要删除客户编号为【", "名称", true, "customKind", "custKind",
                                  "客户类别", "tvCustom");
              // The & makes Q the button's keyboard accelerator.
              c.closeCaption = QStringLiteral("退出&Q");
              return c;
          }(),
          parent) {
    setObjectName("frmCustom");
}

bool TfrmCustom::openEditor(bool add) {
    // The editor gets the list's record set and the grid's current source row, so edit mode starts
    // from the record shown. It returns true only when the dialog is accepted.
    TfrmCustomAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    return Windows::runModal(&editor) == QDialog::Accepted;
}

// The code field is required and digits only, and the name field is required. The discount field
// defaults to "1.000", which means no discount, and the money fields default to "0". The shared
// contact fields follow. The final arguments name the code field, its auto-number caption and a
// widget name.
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
                     Kind::Decimal,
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
                     Kind::Decimal,
                     {},
                     {},
                     {},
                     "0"},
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
           "customCode", QStringLiteral("自动编号"), "cb1"},
          addMode, list, row, parent) {
    setObjectName("frmCustomAdd");
    // Runs after the base constructor has loaded the row, so the formatted discount replaces the
    // loaded text.
    showDiscount(*this, "customDiscount", data);
}

bool TfrmCustomAdd::write() {
    PartnerStore store(data().conn());
    // The editor's field names match customColumns exactly, so the list serves for both lookup and
    // order.
    const QVariantList values = storedValues(PartnerStore::customColumns());
    if (isAddMode()) {
        // Only the code must be new: two customers may share a name.
        if (store.customCodeTaken(value("customCode"))) {
            showTip(QStringLiteral("编号重复，请重新输入！"));
            return false;
        }
        store.insertCustom(values);
    } else {
        // An edit is keyed by the id of the row the editor was opened on, so a changed code still
        // updates that row.
        store.updateCustom(listValue("id"), values);
    }
    return true;
}

// ---- suppliers -----------------------------------------------------------------

TfrmProvider::TfrmProvider(TfrmData& data, QWidget* parent)
    : DocumentListWindow(
          data,
          [] {
              // Unlike customers, Enter does not search, and the search box gets a field label.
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

TfrmProviderAdd::TfrmProviderAdd(TfrmData& data, bool addMode, const RecordSet* list, int row,
                                 QWidget* parent)
    : MasterEditorWindow(
          data,
          {QStringLiteral("供货商编辑"), QStringLiteral("供货商--添加"), QStringLiteral("供货商--编辑"),
           QList<Field>{Field{"providerCode", "edtProviderCode", QStringLiteral("供货商代码："), true,
                              QStringLiteral("供货商代码不能为空！"), Kind::Digits},
                        Field{"providerName", "edtProviderName", QStringLiteral("供货商名称："), true,
                              QStringLiteral("供货商名称不能为空！")},
                        Field{"typeName",
                              "RzBETypeName",
                              QStringLiteral("供货商类型："),
                              false,
                              {},
                              Kind::Kind,
                              "providerKind",
                              QStringLiteral("供应商类别")},
                        Field{"stop", "cbStop", QStringLiteral("停用："), false, {}, Kind::Check},
                        Field{"providerDiscount",
                              "edtDiscount",
                              QStringLiteral("折扣："),
                              false,
                              {},
                              Kind::Decimal,
                              {},
                              {},
                              {},
                              "1.000"}} +
               contactFields("netaddress"),
           "providerCode", QStringLiteral("自动编写"), "cb1"},
          addMode, list, row, parent) {
    setObjectName("frmProviderAdd");
    showDiscount(*this, "providerDiscount", data);
}

bool TfrmProviderAdd::write() {
    PartnerStore store(data().conn());
    QStringList fields = PartnerStore::providerColumns();
    // The column list spells these "providercode" and "providername". Renaming entries 0 and 1
    // lets storedValues find the editor's fields while keeping the column order.
    fields[0] = "providerCode";  // the editor's field names
    fields[1] = "providerName";
    const QVariantList values = storedValues(fields);
    if (isAddMode()) {
        // A true result stops the insert, and write reports failure.
        if (refuseDuplicate("tProvider", "providerCode", "providerName")) return false;
        store.insertProvider(values);
        return true;
    }
    store.updateProvider(listValue("id"), values, listValue("providerName").toString(), value("providerName"));
    return true;
}

// ---- employees -----------------------------------------------------------------

TfrmEmployee::TfrmEmployee(TfrmData& data, QWidget* parent)
    : DocumentListWindow(data,
                         listConfig("员工管理", "employee", "DBGEEmployee", "tEmployee", "empCode",
                                    "您确定要删除员工代码为【", "姓名", true, "empKind", "empKind",
                                    "员工类别", "tvEmployee"),
                         parent) {
    setObjectName("frmEmployee");
}

// Same pattern as the other lists: a modal editor on the current row, true when accepted.
bool TfrmEmployee::openEditor(bool add) {
    TfrmEmployeeAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    return Windows::runModal(&editor) == QDialog::Accepted;
}

// Unlike the partner editors, the code field has no digits-only kind. Sex is a choice between the
// two listed options, and birthday is a date field.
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
                           Field{"birthday", "dtpBirthday", QStringLiteral("生日："), false, {}, Kind::Date},
                           Field{"bank", "edtBank", QStringLiteral("银行：")},
                           Field{"bankRate", "edtBankRate", QStringLiteral("银行卡号：")},
                           Field{"remark", "memoRemark", QStringLiteral("备注："), false, {}, Kind::Memo}},
                          "empCode",
                          QStringLiteral("自动编号"),
                          "cb1"},
                         addMode, list, row, parent) {
    setObjectName("frmEmployeeAdd");
}

bool TfrmEmployeeAdd::write() {
    PartnerStore store(data().conn());
    // Editor field names match employeeColumns, so values come back in stored column order.
    const QVariantList values = storedValues(PartnerStore::employeeColumns());
    if (isAddMode()) {
        // Rejecting a taken code shows a tip and returns false, and nothing is written.
        if (store.employeeCodeTaken(value("empCode"))) {
            showTip(QStringLiteral("代码重复，请重新输入！"));
            return false;
        }
        store.insertEmployee(values);
    } else {
        // oldCode() gives the code the record was opened with, and that code locates the row even
        // when the edit changes it.
        store.updateEmployee(oldCode(), values);
    }
    return true;
}
