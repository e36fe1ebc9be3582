#include "FindKeys.h"

namespace FindKeys {
namespace {

// The header layout, for a partner side and the two further date ranges.
Key headerKey(const QString& key, const QString& table, bool supplier, const QString& second, const QString& third,
              bool settlement) {
    const QString side = supplier ? "provider" : "custom";
    Key k{key, true, table, {}};
    k.fields = {
        {Field::Code, QStringLiteral("单据编号："), "billCode"},
        {Field::Date, QStringLiteral("日期："), settlement ? "makeDate" : "makerDate"},
        {Field::PartnerCode, supplier ? QStringLiteral("供货商代码：") : QStringLiteral("  客户代码："), side + "Code"},
        {Field::PartnerName, supplier ? QStringLiteral("供货商名称：") : QStringLiteral("  客户名称："), side + "Name"},
        // Settlements keep the hand-written number as OldBillCode and no handler or arrival date.
        {Field::OldBill, QStringLiteral("手工单号："), settlement ? "OldBillCode" : "oldBill"},
        {Field::Maker, settlement ? QStringLiteral("结算人：") : QStringLiteral("制单人："), "maker"},
        {Field::Handler, QStringLiteral("经办人："), settlement ? QString() : QStringLiteral("f_user")},
        {Field::SecondDate, second, "saveDate"},
        {Field::ThirdDate, third, settlement ? QString() : QStringLiteral("receiveDate")},
        {Field::Remark, QStringLiteral("备注："), "remark"},
    };
    return k;
}

// The short layout: code, dates, handler, related bill, confirmation dates, remark.
Key shortKey(const QString& key, const QString& table, const QString& date, const QString& handler,
             const QString& handlerLabel, const QString& link, const QString& linkLabel, const QString& confirmLabel,
             bool remark) {
    Key k{key, false, table, {}};
    k.fields = {
        {Field::Code, QStringLiteral("单据编号："), "billCode"},
        {Field::Date, QStringLiteral("日期："), date},
        {Field::Handler, handlerLabel, handler},
        {Field::Link, linkLabel, link},
        {Field::ConfirmDate, confirmLabel, "saveDate"},
        {Field::Remark, QStringLiteral("备注："), remark ? QStringLiteral("remark") : QString()},
    };
    return k;
}
}  // namespace

const QList<Key>& all() {
    static const QList<Key> keys = [] {
        const QString handler = QStringLiteral("经办人："), confirm = QStringLiteral("确认日期：");
        const QString plLink = QStringLiteral("关联盈亏单号：");
        return QList<Key>{
            headerKey("stockOrder", "tBill", true, QStringLiteral("批准日期："), QStringLiteral("到货日期："), false),
            headerKey("stock", "tBill", true, QStringLiteral("入库日期："), QStringLiteral("付款日期："), false),
            headerKey("stockBack", "tBill", true, QStringLiteral("出库日期："), QStringLiteral("收款日期："), false),
            headerKey("batchOrder", "tBill", false, QStringLiteral("批准日期："), QStringLiteral("发货日期："), false),
            headerKey("batch", "tBill", false, QStringLiteral("出库日期："), QStringLiteral("收款日期："), false),
            headerKey("batchBack", "tBill", false, QStringLiteral("入库日期："), QStringLiteral("付款日期："), false),
            headerKey("stockBalance", "tBalance", true, QStringLiteral("结算日期："), QStringLiteral("到货日期："), true),
            headerKey("saleBalance", "tBalance", false, QStringLiteral("结算日期："), QStringLiteral("到货日期："), true),
            // Retail bills keep no related bill; their remark field is not offered.
            shortKey("retail", "tRetail", "makerDate", "f_user", handler, {}, plLink, QStringLiteral("收款日期："), false),
            shortKey("retailBack", "tRetail", "makerDate", "f_user", handler, {}, plLink, QStringLiteral("付款日期："),
                     false),
            shortKey("panDian", "tBill", "makerDate", "f_user", handler, {}, plLink, confirm, true),
            shortKey("yingKui", "tYingKui", "makeDate", "f_user", handler, {}, plLink, confirm, true),
            shortKey("remove", "tBill", "makerDate", "f_user", handler, {}, plLink, confirm, true),
            shortKey("check", "tBill", "makerDate", "f_user", handler, "GLbillcode", plLink, confirm, true),
            // tCashMove keeps makeDate and aboutBillCode and no handler.
            shortKey("cashRemove", "tCashMove", "makeDate", {}, handler, "aboutBillCode",
                     QStringLiteral("关联结算单号："), confirm, true),
            // tFeiYong keeps no maker: the confirming person is not searchable.
            shortKey("feiYong", "tFeiYong", "makeDate", {}, QStringLiteral("确认人："), "aboutBillCode",
                     QStringLiteral("关联单据单号："), confirm, true),
        };
    }();
    return keys;
}

const Key* find(const QString& key) {
    for (const Key& k : all())
        if (k.key == key) return &k;
    return nullptr;
}

}  // namespace FindKeys
