/*
 * Defines the field tables that the goods, customer, supplier and staff editors are built from,
 * with one brace-initialised entry per field. Each entry opens with the record column, the widget
 * objectName and the caption. Later values are given only when needed: the required flag with its
 * empty-field message, the kind, and then kind-specific values. Customers and suppliers append the
 * shared contact block from contactFields after their own fields. Entry order is the order the
 * list keeps.
 */
#include "MasterFields.h"

namespace MasterFields {
namespace {
using Field = MasterField;
using Kind = MasterFieldKind;
}  // namespace

// The code and name are the only required goods fields. A Kind entry also carries its tKind family
// ("goodsKind") and the kind tree's caption. A Dictionary entry carries the list window class it
// picks from ("TfrmBrand"). "colorSizesName" is a Choice that gives no items here. "goodsImg"
// stops after its caption, so every later value takes its default.
QList<MasterField> goods() {
    return {Field{"goodsCode", "edtGoodsCode", QStringLiteral("货品编号："), true, QStringLiteral("货品代码不能为空！")},
            Field{"goodsName", "edtGoodsName", QStringLiteral("货品名称："), true, QStringLiteral("货品名称不能为空！")},
            Field{"typeName", "RzBEGoodsKind", QStringLiteral("货品类型："), false, {}, Kind::Kind, "goodsKind",
                  QStringLiteral("货品类别")},
            Field{"buyPrice", "edtBuyPrice", QStringLiteral("进货价："), false, {}, Kind::Decimal},
            Field{"tradePrice", "edtTradePrice", QStringLiteral("批发价："), false, {}, Kind::Decimal},
            Field{"sellPrice", "edtSellPrice", QStringLiteral("零售价："), false, {}, Kind::Decimal},
            Field{"stop", "cbStop", QStringLiteral("停用："), false, {}, Kind::Check},
            Field{"addTime", "DTPAddTime", QStringLiteral("添加日期："), false, {}, Kind::Date},
            Field{"brandName", "RzBEBrand", QStringLiteral("品牌名称："), false, {}, Kind::Dictionary, "TfrmBrand"},
            Field{"seasonName", "RzBESeason", QStringLiteral("季节名称："), false, {}, Kind::Dictionary, "TfrmSeason"},
            Field{"yearName", "RzBEYear", QStringLiteral("年份名称："), false, {}, Kind::Dictionary, "TfrmYear"},
            Field{"patternName", "RzBEPattern", QStringLiteral("款式名称："), false, {}, Kind::Dictionary,
                  "TfrmPattern"},
            Field{"colorSizesName", "rzBEColorSizes", QStringLiteral("颜色尺码组："), false, {}, Kind::Choice},
            Field{"remark", "edtRemark", QStringLiteral("备    注："), false, {}, Kind::Memo},
            Field{"goodsImg", "rzGoodsImg", QStringLiteral("图片路径：")}};
}

// The web column is a parameter because the two callers spell it differently: customers pass
// "netAddress" and suppliers pass "netaddress". Every other column is the same for both. Only the
// remark is a Memo; the rest take the default kind.
QList<MasterField> contactFields(const QString& webColumn) {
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

// QList<Field>{...} is written out because a bare braced list cannot be the left operand of
// operator+. The contact fields therefore follow the customer's own fields.
QList<MasterField> customers() {
    return QList<Field>{
               Field{"customCode", "edtCustomCode", QStringLiteral("客户编号："), true,
                     QStringLiteral("客户编号不能为空！"), Kind::Digits},
               Field{"customName", "edtCustomName", QStringLiteral("客户名称："), true, QStringLiteral("客户名不能为空！")},
               Field{"customKind", "RzBECustomKind", QStringLiteral("客户类别："), false, {}, Kind::Kind, "custKind",
                     QStringLiteral("客户类别")},
               Field{"isStop", "cbIsStop", QStringLiteral("停用："), false, {}, Kind::Check},
               Field{"customDiscount", "edtRebate", QStringLiteral("折扣："), false, {}, Kind::Factor, {}, {}, {},
                     "1.000"},
               Field{"depot", "edtDepot", QStringLiteral("指定仓库：")},
               Field{"bail", "edtBail", QStringLiteral("保证金："), false, {}, Kind::Decimal, {}, {}, {}, "0"},
               Field{"rebatePercent", "edtRebatePercent", QStringLiteral("扣率："), false, {}, Kind::Factor, {}, {}, {},
                     "1.000"},
               Field{"credit", "edtCredit", QStringLiteral("信用金额："), false, {}, Kind::Decimal, {}, {}, {}, "0"}} +
           contactFields("netAddress");
}

// This follows the same pattern as customers(), but with a single discount Factor, and it passes
// the lower-case web column.
QList<MasterField> suppliers() {
    return QList<Field>{Field{"providerCode", "edtProviderCode", QStringLiteral("供货商代码："), true,
                              QStringLiteral("供货商代码不能为空！"), Kind::Digits},
                        Field{"providerName", "edtProviderName", QStringLiteral("供货商名称："), true,
                              QStringLiteral("供货商名称不能为空！")},
                        Field{"typeName", "RzBETypeName", QStringLiteral("供货商类型："), false, {}, Kind::Kind,
                              "providerKind", QStringLiteral("供应商类别")},
                        Field{"stop", "cbStop", QStringLiteral("停用："), false, {}, Kind::Check},
                        Field{"providerDiscount", "edtDiscount", QStringLiteral("折扣："), false, {}, Kind::Factor, {},
                              {}, {}, "1.000"}} +
           contactFields("netaddress");
}

// No contact block is appended; staff phone and address fields are listed here directly. "empSex"
// is the one Choice in these tables whose items are given: the two entries in the choices slot
// after two empty placeholders. The birthday is an OptionalDate, while the goods add time is a
// plain Date.
QList<MasterField> employees() {
    return {Field{"empCode", "edtEmpCode", QStringLiteral("员工编号："), true, QStringLiteral("员工代码不能为空！")},
            Field{"empName", "edtEmpName", QStringLiteral("员工名称："), true, QStringLiteral("员工名称不能为空！")},
            Field{"empKind", "RzBEEmpKind", QStringLiteral("员工类别："), false, {}, Kind::Kind, "empKind",
                  QStringLiteral("员工类别")},
            Field{"empSex", "cmbSex", QStringLiteral("性别："), false, {}, Kind::Choice, {}, {},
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
            Field{"remark", "memoRemark", QStringLiteral("备注："), false, {}, Kind::Memo}};
}

}  // namespace MasterFields
