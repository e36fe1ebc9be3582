/*
 * Defines the search layouts that each bill window's find dialog offers, keyed by a short name.
 * Two builders fill a Key from a kind's storage. The header layout serves partner bills, with
 * code, dates, partner, handler and two further dates. The short layout serves stock, retail and
 * money bills. Each field takes its column from the storage, and an empty column is how a field is
 * left out. all() builds the list once, and find() looks a key up in it.
 */
#include "FindKeys.h"

#include "engine/BillKindDef.h"
#include "schema/BillKinds.h"

namespace FindKeys {
namespace {

const BillStorage& storageOf(int kindId) {
    return KindRegistry::kind(kindId).storage;
}

// The header layout, for a partner side and the two further date ranges.
// Which column each field searches is the kind's storage (a settlement
// keeps no handler, only goods bills an arrival date).
Key headerKey(const QString& key, int kindId, bool supplier, const QString& second, const QString& third) {
    const BillStorage& s = storageOf(kindId);
    // A storage with no handler column is taken as a settlement. Its handler field then has no
    // column and is not offered, and the maker gets the settlement person's label.
    const bool settlement = s.headColumn(HeadField::Handler).isEmpty();
    // The partner columns are built from this prefix: a supplier side searches providerCode and
    // providerName.
    const QString side = supplier ? "provider" : "custom";
    // The flag after the key name is true for header layouts and false for short ones.
    Key k{key, true, s.headTable, {}};
    // SecondDate searches the storage's save-date column under the caller's label. ThirdDate has a
    // column only for tBill heads, so other tables never offer it.
    k.fields = {
        {Field::Code, QStringLiteral("单据编号："), s.headColumn(HeadField::Code)},
        {Field::Date, QStringLiteral("日期："), s.headColumn(HeadField::Date)},
        {Field::PartnerCode, supplier ? QStringLiteral("供货商代码：") : QStringLiteral("  客户代码："), side + "Code"},
        {Field::PartnerName, supplier ? QStringLiteral("供货商名称：") : QStringLiteral("  客户名称："), side + "Name"},
        {Field::OldBill, QStringLiteral("手工单号："), s.headColumn(HeadField::OldBill)},
        {Field::Maker, settlement ? QStringLiteral("结算人：") : QStringLiteral("制单人："), s.headColumn(HeadField::Maker)},
        {Field::Handler, QStringLiteral("经办人："), s.headColumn(HeadField::Handler)},
        {Field::SecondDate, second, s.headColumn(HeadField::SaveDate)},
        {Field::ThirdDate, third, s.headTable == "tBill" ? QStringLiteral("receiveDate") : QString()},
        {Field::Remark, QStringLiteral("备注："), s.headColumn(HeadField::Remark)},
    };
    return k;
}

// The short layout: code, dates, handler, related bill, confirmation dates,
// remark; `link` and `remark` say whether those are offered.
Key shortKey(const QString& key, int kindId, const QString& handlerLabel, bool link, const QString& linkLabel,
             const QString& confirmLabel, bool remark) {
    const BillStorage& s = storageOf(kindId);
    Key k{key, false, s.headTable, {}};
    // Link and Remark get an empty column when their flag is false, which hides them in the
    // dialog. ConfirmDate searches the save-date column.
    k.fields = {
        {Field::Code, QStringLiteral("单据编号："), s.headColumn(HeadField::Code)},
        {Field::Date, QStringLiteral("日期："), s.headColumn(HeadField::Date)},
        {Field::Handler, handlerLabel, s.headColumn(HeadField::Handler)},
        {Field::Link, linkLabel, link ? s.headColumn(HeadField::Link) : QString()},
        {Field::ConfirmDate, confirmLabel, s.headColumn(HeadField::SaveDate)},
        {Field::Remark, QStringLiteral("备注："), remark ? s.headColumn(HeadField::Remark) : QString()},
    };
    return k;
}
}  // namespace

const QList<Key>& all() {
    // The list is built on the first call and kept for the program's life, so pointers returned by
    // find() stay valid.
    static const QList<Key> keys = [] {
        using namespace BillKindId;
        const QString handler = QStringLiteral("经办人："), confirm = QStringLiteral("确认日期：");
        const QString plLink = QStringLiteral("关联盈亏单号：");
        // Each builder resolves its columns through the kind registry while the list is built, so
        // every kind listed here must be registered before the first call.
        return QList<Key>{
            headerKey("stockOrder", PurchaseOrder, true, QStringLiteral("批准日期："), QStringLiteral("到货日期：")),
            headerKey("stock", Purchase, true, QStringLiteral("入库日期："), QStringLiteral("付款日期：")),
            headerKey("stockBack", PurchaseReturn, true, QStringLiteral("出库日期："), QStringLiteral("收款日期：")),
            headerKey("batchOrder", WholesaleOrder, false, QStringLiteral("批准日期："), QStringLiteral("发货日期：")),
            headerKey("batch", Wholesale, false, QStringLiteral("出库日期："), QStringLiteral("收款日期：")),
            headerKey("batchBack", WholesaleReturn, false, QStringLiteral("入库日期："), QStringLiteral("付款日期：")),
            headerKey("stockBalance", PurchaseSettlement, true, QStringLiteral("结算日期："), QStringLiteral("到货日期：")),
            headerKey("saleBalance", SalesSettlement, false, QStringLiteral("结算日期："), QStringLiteral("到货日期：")),
            // Retail bills keep no related bill; their remark field is not offered.
            shortKey("retail", Retail, handler, false, plLink, QStringLiteral("收款日期："), false),
            shortKey("retailBack", RetailReturn, handler, false, plLink, QStringLiteral("付款日期："), false),
            shortKey("panDian", Stocktaking, handler, false, plLink, confirm, true),
            shortKey("yingKui", ProfitLoss, handler, false, plLink, confirm, true),
            shortKey("remove", Transfer, handler, false, plLink, confirm, true),
            shortKey("check", Adjustment, handler, true, plLink, confirm, true),
            shortKey("openingStock", OpeningStock, handler, false, plLink, confirm, true),
            // The account move keeps no handler.
            shortKey("cashRemove", CashMove, handler, true, QStringLiteral("关联结算单号："), confirm, true),
            // The expense keeps no maker: the confirming person is not searchable.
            shortKey("feiYong", Expense, QStringLiteral("确认人："), true, QStringLiteral("关联单据单号："), confirm, true),
        };
    }();
    return keys;
}

// Scans the list in order; the first key with an equal name wins, and an unknown name gives
// nullptr.
const Key* find(const QString& key) {
    for (const Key& k : all())
        if (k.key == key) return &k;
    return nullptr;
}

}  // namespace FindKeys
