/*
 * Builds the fixed table of bill kinds the size-across view knows. Each entry has a key, a title,
 * a kind id, a header form and lines of caption and value pairs. Helper builders share one header
 * layout per family of kinds: trading bills, orders, retail, counted stock, transfer and opening
 * stock. all() builds the list once, on its first call, and find() searches it by key. The
 * pointers find() returns point into that static list, so they stay valid for the program's life.
 */
#include "SizeAcrossKinds.h"

#include "schema/BillKinds.h"

namespace {

using V = HeadValue;
using Lines = QList<QList<HeadPair>>;

// The blanks inside the captions pad them to one width; the print turns them into non-breaking
// spaces to keep that alignment.
const QString kDate = QStringLiteral("制单日期："), kCode = QStringLiteral("单    号："),
              kHandler = QStringLiteral("经 办 人："), kMaker = QStringLiteral("制 单 人："),
              kDepot = QStringLiteral("仓    库："), kOldBill = QStringLiteral("手工单号："),
              kRemark = QStringLiteral("备    注："), kGoodsTotal = QStringLiteral("货品总额："),
              kRebate = QStringLiteral("折让金额："), kSupplier = QStringLiteral("供 货 商："),
              kCustomer = QStringLiteral("客    户：");

// Purchase, wholesale and their returns.
SizeAcrossKind trading(const QString& key, int kindId, const QString& title, const QString& partner, const QString& link,
                       const QString& payable, const QString& paid) {
    // Seven lines. The partner, link, payable and paid captions come from the caller, so one
    // layout serves both directions: a purchase shows "付款总额", while a purchase return shows
    // "收款总额".
    return {key, title, kindId, SizeAcrossKind::Form::Trading,
            Lines{{{kDate, V::Date}, {kCode, V::Code}},
                  {{partner, V::Partner}, {link, V::Link}},
                  {{kHandler, V::Handler}, {kMaker, V::Maker}},
                  {{kGoodsTotal, V::GoodsTotal}, {kRebate, V::Rebate}},
                  {{payable, V::Payable}, {paid, V::Paid}},
                  {{kDepot, V::Depot}, {kOldBill, V::OldBill}},
                  {{kRemark, V::Remark}}}};
}

SizeAcrossKind order(const QString& key, int kindId, const QString& title, const QString& partner, const QString& payable) {
    // In an order, the hand-written bill number takes the line a trading bill gives its link, and
    // only a payable amount is shown, with no paid amount.
    return {key, title, kindId, SizeAcrossKind::Form::Order,
            Lines{{{kDate, V::Date}, {kCode, V::Code}},
                  {{partner, V::Partner}, {kOldBill, V::OldBill}},
                  {{kHandler, V::Handler}, {kMaker, V::Maker}},
                  {{kDepot, V::Depot}},
                  {{kGoodsTotal, V::GoodsTotal}, {kRebate, V::Rebate}},
                  {{payable, V::Payable}},
                  {{kRemark, V::Remark}}}};
}

SizeAcrossKind retail(const QString& key, int kindId, const QString& title) {
    // Retail uses Form::Short, so the view drops the handler pair and the third line shows the
    // depot alone on screen.
    return {key, title, kindId, SizeAcrossKind::Form::Short,
            Lines{{{kDate, V::Date}, {kCode, V::Code}},
                  {{kCustomer, V::Partner}, {kOldBill, V::OldBill}},
                  {{kDepot, V::Depot}, {kHandler, V::Handler}},
                  {{kMaker, V::Maker}},
                  {{kRemark, V::Remark}}}};
}

// Stocktaking, adjustment and profit and loss: the counted depot in the partner's place.
SizeAcrossKind count(const QString& key, int kindId, const QString& title) {
    // Stock documents show the Depot value under a counting caption; they have no Partner pair at
    // all.
    return {key, title, kindId, SizeAcrossKind::Form::Short,
            Lines{{{kDate, V::Date}, {kCode, V::Code}},
                  {{QStringLiteral("盘 点 仓："), V::Depot}, {kOldBill, V::OldBill}},
                  {{kHandler, V::Handler}, {kMaker, V::Maker}},
                  {{kRemark, V::Remark}}}};
}

SizeAcrossKind transfer() {
    // The only kind whose lines show ToDepot: the leaving depot's caption sits beside the entering
    // one's.
    return {"removeBill", QStringLiteral("调拨单"), BillKindId::Transfer, SizeAcrossKind::Form::Short,
            Lines{{{kDate, V::Date}, {kCode, V::Code}},
                  {{QStringLiteral("调 出 仓："), V::Depot}, {QStringLiteral("调 入 仓："), V::ToDepot}},
                  {{kOldBill, V::OldBill}, {kHandler, V::Handler}},
                  {{kMaker, V::Maker}},
                  {{kRemark, V::Remark}}}};
}

// The opening stock: one depot, no partner.
SizeAcrossKind opening() {
    return {"openingStock", QStringLiteral("期初库存单"), BillKindId::OpeningStock, SizeAcrossKind::Form::Short,
            Lines{{{kDate, V::Date}, {kCode, V::Code}},
                  {{kDepot, V::Depot}, {kOldBill, V::OldBill}},
                  {{kHandler, V::Handler}, {kMaker, V::Maker}},
                  {{kRemark, V::Remark}}}};
}

}  // namespace

const QList<SizeAcrossKind>& SizeAcrossKind::all() {
    // A function-local static, built on the first call. Its order is the order find() searches, so
    // with a duplicate key the first entry wins.
    static const QList<SizeAcrossKind> kinds = {
        trading("stockBill", BillKindId::Purchase, QStringLiteral("进货单"), kSupplier, QStringLiteral("原订单号："),
                QStringLiteral("付款总额："), QStringLiteral("已付金额：")),
        trading("stockBack", BillKindId::PurchaseReturn, QStringLiteral("进货退货单"), kSupplier, QStringLiteral("原进货单："),
                QStringLiteral("收款总额："), QStringLiteral("已收金额：")),
        trading("batchBill", BillKindId::Wholesale, QStringLiteral("批发单"), kCustomer, QStringLiteral("原订单号："),
                QStringLiteral("收款总额："), QStringLiteral("已收金额：")),
        trading("batchBack", BillKindId::WholesaleReturn, QStringLiteral("批发退货单"), kCustomer, QStringLiteral("原批发单："),
                QStringLiteral("付款总额："), QStringLiteral("已付金额：")),
        order("stockOrder", BillKindId::PurchaseOrder, QStringLiteral("进货订单"), kSupplier, QStringLiteral("付款总额：")),
        order("batchOrder", BillKindId::WholesaleOrder, QStringLiteral("批发订单"), kCustomer, QStringLiteral("收款总额：")),
        retail("retailBill", BillKindId::Retail, QStringLiteral("零售单")),
        retail("retailBack", BillKindId::RetailReturn, QStringLiteral("零售退货单")),
        transfer(),
        count("checkBill", BillKindId::Adjustment, QStringLiteral("库存调整单")),
        count("panDian", BillKindId::Stocktaking, QStringLiteral("库存盘点单")),
        count("yingKui", BillKindId::ProfitLoss, QStringLiteral("库存盈亏单")),
        opening(),
    };
    return kinds;
}

const SizeAcrossKind* SizeAcrossKind::find(const QString& key) {
    // A linear search over the thirteen kinds, returning the address of the entry inside the
    // static list.
    for (const SizeAcrossKind& k : all())
        if (k.key == key) return &k;
    return nullptr;
}
