#include "BillKinds.h"

#include <stdexcept>

const QVector<BillKind>& billKinds() {
    static const QVector<BillKind> kinds = {
        {1, "进货单", "tBill", "tBillDetail", "入库", 1, "进货单", "JH"},
        {2, "零售单", "tRetail", "tRetailDetail", "出库", -1, "零售单", "LS", true},
        {3, "库存调整单", "tBill", "tBillDetail", "出库", 1, "库存调整单", "TZ"},
        {4, "调拨单", "tBill", "tBillDetail", "出库", -1, "调拨单", "DC"},
        {5, "进货订单", "tBill", "tBillDetail", "订单", 0, "进货订单", "JD"},
        {6, "进货退货单", "tBill", "tBillDetail", "出库", -1, "进货退货单", "JT"},
        {7, "零售退货单", "tRetail", "tRetailDetail", "入库", 1, "零售退货单", "LT", true},
        {8, "批发单", "tBill", "tBillDetail", "出库", -1, "批发单", "PF"},
        {9, "批发订单", "tBill", "tBillDetail", "订单", 0, "批发订单", "PD"},
        {10, "批发退货单", "tBill", "tBillDetail", "入库", 1, "批发退货单", "PT", true},
        {11, "进货结算单", "tBalance", "tBalanceDetail", "", 0, "进货结算单", "JJ"},
        {12, "销货结算单", "tBalance", "tBalanceDetail", "", 0, "销货结算单", "XJ"},
        {13, "现金银行调账单", "tCashMove", "tCashMoveDetail", "", 0, "现金银行调账单", "XT"},
        {14, "库存盘点单", "tBill", "tBillDetail", "", 0, "库存盘点单", "KP"},
        {15, "库存盈亏单", "tYingKui", "tYingKuiDetail", "", 0, "库存盈亏单", "YK"},
        {16, "费用单", "tFeiYong", "tFeiYongDetail", "", 0, "费用单", "FY"},
        // What a depot held on the shop's opening day, at what it cost.
        {17, "期初库存单", "tBill", "tBillDetail", "入库", 1, "期初库存单", "QC"},
        // What a customer owed, or the shop owed a supplier, on the opening
        // day: a bill without lines, paid by the ordinary settlements.
        {18, "期初应收单", "tBill", "tBillDetail", "", 0, "期初应收单", "QS"},
        {19, "期初应付单", "tBill", "tBillDetail", "", 0, "期初应付单", "QF"},
        // What an account held on the opening day: a movement whose kind of
        // move (moveType) is this text.
        {20, "期初余额", "tCashMove", "tCashMoveDetail", "", 0, "账户期初单", "QZ"},
    };
    return kinds;
}

const BillKind& billKind(int id) {
    const auto& kinds = billKinds();
    if (id < 1 || id > kinds.size()) throw std::out_of_range("unknown bill kind");
    return kinds[id - 1];
}

const BillKind* billKindByText(const QString& kindText) {
    for (const auto& kind : billKinds())
        if (kind.kindText == kindText) return &kind;
    return nullptr;
}

QStringList receiptsAtCostKindTexts() {
    QStringList texts;
    for (const auto& kind : billKinds())
        if (kind.receiptsAtCost) texts << kind.kindText;
    return texts;
}
