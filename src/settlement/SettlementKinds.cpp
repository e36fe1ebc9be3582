/*
 * Builds the purchase and the sales settlement bill kinds from one recipe, with the side as the
 * only input. settlementKind fills in the description. purchaseSettlementKind and
 * salesSettlementKind each build theirs on the first call and return the same reference after
 * that. settlementSide does the same for its two-entry table of side values.
 */
#include "SettlementKinds.h"

#include <QDate>

#include "trading/BillKindParts.h"
#include "engine/BillStorages.h"
#include "engine/SettlementPosting.h"
#include "schema/BillKinds.h"

namespace {
BillKindDescription settlementKind(bool purchase) {
    BillKindDescription k;
    k.windowClass = purchase ? "TfrmStockBalance" : "TfrmSaleBalance";
    k.takeKind(purchase ? BillKindId::PurchaseSettlement : BillKindId::SalesSettlement);

    k.header = {{HeadField::Partner, purchase ? QStringLiteral("供 货 商：") : QStringLiteral("客    户："), "RzBEProvider"},
                {HeadField::OldBill, QStringLiteral("手工单号："), "edtOldBill"},
                {HeadField::Maker, QStringLiteral("制单人："), "edtMaker"},
                {HeadField::Remark, QStringLiteral("备    注："), "edtRemark"}};
    k.partnerPickerMode = purchase ? 13 : 14;
    k.focusHeaderOnNew = true;  // the partner
    k.keyHint = QStringLiteral("F2-开单 F3-编辑 F4-删除 F5-结算 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭");
    // "删行" has no key and is offered only while the bill is being edited (ActionWhen::Editing).
    // "查找" names TfrmFindBill as its window.
    k.actions = {{BillAction::New, "btnNew", QStringLiteral("开单"), Qt::Key_F2},
                 {BillAction::Edit, "btnEdit", QStringLiteral("编辑"), Qt::Key_F3},
                 {BillAction::Delete, "btnDelete", QStringLiteral("删除"), Qt::Key_F4},
                 {BillAction::Draft, "btnDraft", QStringLiteral("存为草稿"), 0},
                 {BillAction::Post, "btnPost", QStringLiteral("结算"), Qt::Key_F5},
                 {BillAction::Extra, "btnDeleteLine", QStringLiteral("删行"), 0, {}, ActionWhen::Editing},
                 {BillAction::Cancel, "btnCancel", QStringLiteral("取消"), Qt::Key_F7},
                 {BillAction::Find, "btnFind", QStringLiteral("查找"), 0, "TfrmFindBill"},
                 {BillAction::Prior, "btnPrior", QStringLiteral("前单"), Qt::Key_F8},
                 {BillAction::Next, "btnNext", QStringLiteral("后单"), Qt::Key_F9},
                 {BillAction::Print, "btnPrint", QStringLiteral("打印"), Qt::Key_F10},
                 {BillAction::Close, "btnClose", QStringLiteral("关闭"), Qt::Key_F12}};
    k.radioRows = {BillKindParts::periodRadios()};
    k.listLayout = "balance";
    // The bill list shows these columns and joins partners from the provider or the customer
    // table, depending on the side.
    k.listFields = {"isDraft", "billCode", "connectUnit", "maker"};
    k.listJoin = purchase ? PartnerJoin::Provider : PartnerJoin::Custom;
    k.findKey = purchase ? "stockBalance" : "saleBalance";
    return k;
}
}  // namespace

const SettlementSide& settlementSide(bool purchase) {
    // Index 0 is the sales side and 1 the purchase side. Besides their captions, they differ in
    // partner kind and lines layout, and only the purchase side asks the insufficient-balance
    // question.
    static const SettlementSide sides[2] = {
        {false, SettlementPosting::types(false), "custom",
         QStringLiteral("收款总额："), QStringLiteral("收款后余额："), QStringLiteral("客户欠款："),
         QStringLiteral("请选择结算方式后再结算！"), QStringLiteral("请在单据中添加记录后保存！"), false,
         "saleBDetail"},
        {true, SettlementPosting::types(true), "provider",
         QStringLiteral("付款总额："), QStringLiteral("付款后余额："), QStringLiteral("欠供货商款："),
         QStringLiteral("请选择结算方式后再结算！"), QStringLiteral("请在单据中添加记录后结算！"), true,
         "stockBDetail"}};
    return sides[purchase ? 1 : 0];
}

const BillKindDescription& purchaseSettlementKind() {
    // A function-local static is built on the first call only, so settlementKind runs at most once
    // per side.
    static const BillKindDescription kind = settlementKind(true);
    return kind;
}

const BillKindDescription& salesSettlementKind() {
    static const BillKindDescription kind = settlementKind(false);
    return kind;
}
