#include "PartnerForms.h"

#include "app/Data.h"
#include "common/Formatting.h"

namespace PartnerForms {
using Field = MasterEditorWindow::Field;
using Kind = MasterEditorWindow::FieldKind;

// Contact and bank fields customers and suppliers share.
QList<Field> contactFields(const QString& webColumn) {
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
    if (editor.isAddMode()) return;
    const QVariant v = editor.listValue(column);
    if (!v.isNull())
        editor.setValue(column, formatNumber(v.toDouble(), numberFormat(3, data.session().moneyDecimals)));
}

DocumentListWindow::Config listConfig(const char* caption, const char* layout, const char* grid,
                                      const char* table, const char* code, const char* prefix,
                                      const char* preselect, bool enterFinds, const char* kindColumn,
                                      const char* family, const char* root, const char* tree) {
    DocumentListWindow::Config c;
    c.caption = QString::fromUtf8(caption);
    c.search.layoutKey = layout;
    c.search.gridName = grid;
    c.search.table = table;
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
}  // namespace PartnerForms
