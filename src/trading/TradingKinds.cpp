/*
 * Builds one BillKindDescription for each trading kind from small shared pieces: the header
 * fields, the print fields, the goods-line setup, prices and history. Each public accessor builds
 * its kind once in a function-local static and then returns the same object, so the references it
 * hands out stay valid for the rest of the program. The four bills that move stock start from
 * goodsBill(). The two orders come from orderKind() and the two retail kinds from retailKind().
 * orderKindByName() maps a mode text back to an order kind.
 */
#include "TradingKinds.h"

#include "BillKindParts.h"
#include "engine/BillStorages.h"

namespace {
using Price = GoodsPickerMode::Price;

// Only the purchase and wholesale bills, which name a settlement window, show F5-结算. Returns and
// retail use kNoSettleHint. Orders use kOrderHint, where F6 approves instead of saving.
const char* const kFullHint =
    "F2-新增 F3-编辑 F4-删除 F5-结算 F6-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";
const char* const kNoSettleHint = "F2-新增 F3-编辑 F4-删除 F6-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";
const char* const kOrderHint = "F2-新增 F3-编辑 F4-删除 F6-批准 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";

// The header of a goods bill with a partner: three fields a row, the
// remark across. `linkCaption` empty: no link field.
QList<HeaderFieldDef> tradingHeader(const QString& partnerCaption, const QString& linkCaption) {
    // Fields are laid out in list order. With a link caption, the six fields before the remark
    // fill two rows of three. Orders pass an empty caption and get five fields.
    QList<HeaderFieldDef> h = {{HeadField::Partner, partnerCaption, "RzBEProvider"},
                               {HeadField::Depot, QStringLiteral("仓    库："), "cmbDepot"},
                               {HeadField::Handler, QStringLiteral("经办人："), "cmbUserName"},
                               {HeadField::Maker, QStringLiteral("制单人："), "edtMaker"},
                               {HeadField::OldBill, QStringLiteral("手工单号："), "edtOldBill"}};
    if (!linkCaption.isEmpty()) h << HeaderFieldDef{HeadField::Link, linkCaption, "cmbOrderBill"};
    h << HeaderFieldDef{HeadField::Remark, QStringLiteral("备    注："), "edtRemark"};
    return h;
}

// The print fields of the goods bills; orders have no link (Memo2).
QList<PrintField> tradingPrintFields(bool withLink) {
    // Every goods bill prints title, date, code and partner first. Memo2 carries the link only
    // when withLink is set.
    QList<PrintField> p = {{"Memo_BillTitle", HeadField::Title}, {"Memo29", HeadField::Date},
                           {"Memo30", HeadField::Code},          {"Memo1", HeadField::Partner}};
    if (withLink) p << PrintField{"Memo2", HeadField::Link};
    p << PrintField{"Memo_custname", HeadField::Handler} << PrintField{"Memo3", HeadField::Depot}
      << PrintField{"Memo5", HeadField::OldBill} << PrintField{"Memo6", HeadField::Maker}
      << PrintField{"memoRemark", HeadField::Remark};
    // The amounts beside the lines' total; the payable amount's caption
    // ("付款总额：" / "收款总额：") with it, orders without the amount paid.
    using Role = AmountDef::Role;
    // The payable amount and its caption bind the same field and role. The trailing true marks
    // which of the two entries is the caption.
    p << PrintField{"MemoGoodsTotal", HeadField::Total, Role::GoodsTotal}
      << PrintField{"MemoRebate", HeadField::Rebate, Role::Rebate}
      << PrintField{"MemoPayable", HeadField::Total, Role::Payable}
      << PrintField{"MemoPayableCaption", HeadField::Total, Role::Payable, true};
    // Orders pass false, so neither the paid amount nor its caption is printed. This matches
    // orderKind() dropping the paid amount from its amounts.
    if (withLink)
        p << PrintField{"MemoPaid", HeadField::Paid, Role::Paid}
          << PrintField{"MemoPaidCaption", HeadField::Paid, Role::Paid, true};
    return p;
}

// The goods lines every trading kind shares: number × price × discount.
GoodsLinesDef tradingLines(const QString& layout, const QString& callerKey, int add, int replace, int panel,
                           bool replaceCloses) {
    // amountInputs are the column names that WorkingLines watches: an edit to any of them reruns
    // amountRule on that row. The picker mode numbers are passed through unchanged.
    GoodsLinesDef g;
    g.layout = layout;
    g.callerKey = callerKey;
    g.amountRule = LineRules::numberPriceDiscount;
    g.amountInputs = {"number", "price", "discount"};
    g.pickerAddMode = add;
    g.pickerReplaceMode = replace;
    g.pickerPanelMode = panel;
    g.replaceCloses = replaceCloses;
    // This is the default message; the purchase bill and the orders overwrite it with the "对应的"
    // wording.
    g.unknownBarcodeMessage = QStringLiteral("不存在此条码的货品或者此货品已停用，请重新输入！");
    return g;
}

void prices(GoodsLinesDef& g, Price typedBarcodePicker, Price panel) {
    // Typed, scanned and picked goods all take one price column; only the panel may differ. For
    // example, the wholesale kinds enter goods at Price::Trade but the panel uses Price::Sell.
    g.typedPrice = g.barcodePrice = g.pickerPrice = typedBarcodePicker;
    g.panelPrice = panel;
}

void history(GoodsLinesDef& g, bool wholesale) {
    // One flag picks the customer-side or supplier-side caption, history key and the message
    // asking for the partner first.
    g.historyCaption = wholesale ? QStringLiteral("历史批发信息") : QStringLiteral("历史进货信息");
    g.historyKey = wholesale ? "batch" : "stock";
    g.historyMissingMessage = wholesale ? QStringLiteral("请先选择客户！") : QStringLiteral("请先选择供货商！");
}

// What the four goods bills that move stock share; each kind states the rest.
BillKindDescription goodsBill(int kindId, const char* windowClass) {
    // This is the base for the four stock-moving bills. Every field set here (window class, kind,
    // link chooser, list layout, print fields with link) is shared by them, and each caller sets
    // the rest.
    BillKindDescription k;
    k.windowClass = windowClass;
    k.takeKind(kindId);
    k.linkChooser = "TfrmChooseBill";
    k.listLayout = "billCount";
    k.printFields = tradingPrintFields(true);
    return k;
}
}  // namespace

const BillKindDescription& purchaseBillKind() {
    // The lambda runs once, on the first call; C++ makes this initialisation happen only once even
    // with concurrent callers.
    static const BillKindDescription kind = [] {
        BillKindDescription k = goodsBill(BillKindId::Purchase, "TfrmStockBill");
        k.header = tradingHeader(QStringLiteral("供 货 商："), QStringLiteral("原订单号："));
        // The purchase bill uses the paid-out captions (付款总额, 已付金额); the purchase return and the
        // wholesale bill use the received ones.
        k.amounts = BillKindParts::goodsBillAmounts(QStringLiteral("付款总额："), QStringLiteral("已付金额："),
                                                    QStringLiteral("已付金额"));
        k.partnerPickerMode = 1;
        k.linkChooserKey = QStringLiteral("进货");
        k.keyHint = QString::fromUtf8(kFullHint);
        // The purchase and wholesale bills name a settlement window here; the return kinds pass an
        // empty name, in line with their key hint lacking F5.
        k.actions = BillKindParts::goodsBillActions(QStringLiteral("入库"), "TfrmStockBalance");
        // Labels for the goods the shown bill received, before 关闭.
        k.actions.insert(k.actions.size() - 1,
                         ToolAction{BillAction::Extra, "btnLabels", QStringLiteral("打印标签"), 0, "TfrmLabelPrint",
                                    ActionWhen::ShownBill});
        k.radioRows = {BillKindParts::periodRadios(), BillKindParts::settlementRadios()};
        // isBalance is listed only for kinds whose radio rows include the settlement filter.
        k.listFields = {"isDraft", "isBalance", "billCode", "custName", "depotName", "maker"};
        k.listJoin = PartnerJoin::Provider;
        k.printTemplate = "stockBillPrint.html";
        k.printDataSet = "frxDBStock";
        k.balanceKind = QStringLiteral("进货单");
        k.findKey = "stock";
        k.sizeAcrossKey = "stockBill";
        // replaceCloses is true for the purchase bill, the wholesale bill and the retail sale, and
        // false for returns and orders.
        k.goods = tradingLines("stock", "stockBill", 2, 13, 34, true);
        prices(k.goods, Price::Buy, Price::Buy);
        // This overwrites the default set by tradingLines() with the "对应的" wording.
        k.goods.unknownBarcodeMessage = QStringLiteral("不存在此条码对应的货品或者此货品已停用，请重新输入！");
        history(k.goods, false);
        return k;
    }();
    return kind;
}

const BillKindDescription& purchaseReturnKind() {
    static const BillKindDescription kind = [] {
        BillKindDescription k = goodsBill(BillKindId::PurchaseReturn, "TfrmStockBack");
        k.header = tradingHeader(QStringLiteral("供 货 商："), QStringLiteral("原进货单："));
        k.amounts = BillKindParts::goodsBillAmounts(QStringLiteral("收款总额："), QStringLiteral("已收金额："),
                                                    QStringLiteral("已收金额"));
        k.partnerPickerMode = 8;
        k.linkChooserKey = QStringLiteral("进货退货");
        k.keyHint = QString::fromUtf8(kNoSettleHint);
        // The purchase return's action text is 出库, while the wholesale return below uses 入库.
        k.actions = BillKindParts::goodsBillActions(QStringLiteral("出库"), {});
        k.radioRows = {BillKindParts::periodRadios()};
        k.listFields = {"isDraft", "billCode", "providerName", "depotName", "maker"};
        k.listJoin = PartnerJoin::Provider;
        k.printTemplate = "stockBackPrint.html";
        k.printDataSet = "frxDBStockBack";
        k.findKey = "stockBack";
        k.sizeAcrossKey = "stockBack";
        k.goods = tradingLines("stockBack", "stockBack", 20, 19, 39, false);
        prices(k.goods, Price::Buy, Price::Buy);
        history(k.goods, false);
        return k;
    }();
    return kind;
}

const BillKindDescription& wholesaleBillKind() {
    static const BillKindDescription kind = [] {
        BillKindDescription k = goodsBill(BillKindId::Wholesale, "TfrmBatchBill");
        k.header = tradingHeader(QStringLiteral("客    户："), QStringLiteral("原订单号："));
        k.amounts = BillKindParts::goodsBillAmounts(QStringLiteral("收款总额："), QStringLiteral("已收金额："),
                                                    QStringLiteral("已收金额"));
        k.partnerPickerMode = 6;
        k.linkChooserKey = QStringLiteral("批发");
        k.keyHint = QString::fromUtf8(kFullHint);
        k.actions = BillKindParts::goodsBillActions(QStringLiteral("出库"), "TfrmSaleBalance");
        // Settling is offered before any bill is shown (it then asks for one).
        for (ToolAction& a : k.actions)
            if (a.role == BillAction::Settle) a.when = ActionWhen::NoDraftShown;
        k.radioRows = {BillKindParts::periodRadios(), BillKindParts::settlementRadios()};
        k.listFields = {"isDraft", "isBalance", "billCode", "custName", "depotName", "maker"};
        k.listJoin = PartnerJoin::Custom;
        k.printTemplate = "batchPrint.html";
        k.printDataSet = "frxDBBatch";
        k.balanceKind = QStringLiteral("批发单");
        k.findKey = "batch";
        k.sizeAcrossKey = "batchBill";
        k.goods = tradingLines("batch", "batchBill", 22, 21, 37, true);
        prices(k.goods, Price::Trade, Price::Sell);
        history(k.goods, true);
        return k;
    }();
    return kind;
}

const BillKindDescription& wholesaleReturnKind() {
    static const BillKindDescription kind = [] {
        BillKindDescription k = goodsBill(BillKindId::WholesaleReturn, "TfrmBatchBack");
        k.header = tradingHeader(QStringLiteral("客户："), QStringLiteral("原批发单："));
        k.amounts = BillKindParts::goodsBillAmounts(QStringLiteral("付款总额："), QStringLiteral("已付金额："),
                                                    QStringLiteral("已付金额"));
        k.partnerPickerMode = 7;
        k.linkChooserKey = QStringLiteral("批发退货");
        k.keyHint = QString::fromUtf8(kNoSettleHint);
        k.actions = BillKindParts::goodsBillActions(QStringLiteral("入库"), {});
        k.radioRows = {BillKindParts::periodRadios()};
        // The customer join has no providerName: the list shows the customer there.
        k.listFields = {"isDraft", "billCode", "providerName", "depotName", "maker"};
        k.listJoin = PartnerJoin::Custom;
        k.printTemplate = "batchBackPrint.html";
        k.printDataSet = "frxDBBatchBack";
        k.findKey = "batchBack";
        k.sizeAcrossKey = "batchBack";
        k.goods = tradingLines("batchBack", "batchBack", 23, 24, 38, false);
        prices(k.goods, Price::Trade, Price::Sell);
        history(k.goods, true);
        return k;
    }();
    return kind;
}

namespace {
// The two order kinds: one window, the mode text decides.
BillKindDescription orderKind(bool wholesale) {
    BillKindDescription k;
    k.windowClass = "TfrmOrder";
    k.takeKind(wholesale ? BillKindId::WholesaleOrder : BillKindId::PurchaseOrder);
    k.header = tradingHeader(wholesale ? QStringLiteral("客    户：") : QStringLiteral("供 货 商："), {});
    QList<AmountDef> amounts = BillKindParts::goodsBillAmounts(
        wholesale ? QStringLiteral("收款总额：") : QStringLiteral("付款总额："), {}, {});
    // removeLast() relies on the paid amount being the last entry that goodsBillAmounts() returns;
    // its captions are passed empty for that reason.
    amounts.removeLast();  // no amount paid
    k.amounts = amounts;
    k.partnerPickerMode = 5;
    k.keyHint = QString::fromUtf8(kOrderHint);

    k.actions = BillKindParts::goodsBillActions(QStringLiteral("批准"), {});
    const QString arrive = wholesale ? QStringLiteral("发货") : QStringLiteral("到货");
    // The loop finds the Find action. If there is none, at equals size() and both order buttons go
    // at the end. Otherwise 发货 or 到货 lands just before Find, followed by 作废.
    int at = 0;
    while (at < k.actions.size() && k.actions[at].role != BillAction::Find) ++at;
    // The order buttons: offered unless a draft is shown (the window refuses the rest).
    k.actions.insert(at, ToolAction{BillAction::Extra, "btnArrive", arrive, 0, {}, ActionWhen::NoDraftShown});
    k.actions.insert(at + 1, ToolAction{BillAction::Extra, "btnInvalid", QStringLiteral("作废"), 0, {},
                                        ActionWhen::NoDraftShown});
    // Three filter rows: cancel state, period and arrival state. Each 全部 choice has no condition;
    // the others test isCancel or isReceive with IsSet or IsUnset.
    k.radioRows = {{{"rbAllCancel", QStringLiteral("全部")},
                    {"rbCancelled", QStringLiteral("已作废"), false, {{"isCancel", BillCondition::Op::IsSet, {}}}},
                    {"rbNotCancelled", QStringLiteral("未作废"), false,
                     {{"isCancel", BillCondition::Op::IsUnset, {}}}}},
                   BillKindParts::periodRadios(),
                   {{"rbAllReceive", QStringLiteral("全部")},
                    {"rbReceived", wholesale ? QStringLiteral("已发货") : QStringLiteral("已到货"), false,
                     {{"isReceive", BillCondition::Op::IsSet, {}}}},
                    {"rbNotReceived", wholesale ? QStringLiteral("未发货") : QStringLiteral("未到货"), false,
                     {{"isReceive", BillCondition::Op::IsUnset, {}}}}}};
    k.listLayout = "billCount";
    k.listFields = {"isDraft", "billCode", "custName", "depotName", "isReceive", "isCancel"};
    k.listJoin = wholesale ? PartnerJoin::Custom : PartnerJoin::Provider;
    k.printFields = tradingPrintFields(false);
    k.printTemplate = "orderPrint.html";
    k.printDataSet = "frxDBOrder";
    // The chained assignment gives the find key and the size key the same text.
    k.findKey = k.sizeAcrossKey = wholesale ? "batchOrder" : "stockOrder";
    // Both orders share the "Order" layout and the "orderBill" caller key; they differ only
    // through the kind, the captions and prices.
    k.goods = tradingLines("Order", "orderBill", 17, 18, 40, false);
    k.goods.unknownBarcodeMessage = QStringLiteral("不存在此条码对应的货品或者此货品已停用，请重新输入！");
    k.goods.pickNeedsDepotMessage = QStringLiteral("请先选择仓库！");
    // The purchase order uses Buy everywhere. The wholesale order enters goods at Buy but its
    // panel shows Sell.
    prices(k.goods, Price::Buy, wholesale ? Price::Sell : Price::Buy);
    history(k.goods, wholesale);
    return k;
}
}  // namespace

const BillKindDescription& purchaseOrderKind() {
    // Like the other accessors, this is built once on the first call.
    static const BillKindDescription kind = orderKind(false);
    return kind;
}

const BillKindDescription& wholesaleOrderKind() {
    static const BillKindDescription kind = orderKind(true);
    return kind;
}

const BillKindDescription* orderKindByName(const QString& modeText) {
    // The comparison is an exact, case-sensitive match on the kind text that takeKind() stored.
    // TradingWindows turns a nullptr result into no window.
    for (const BillKindDescription* k : {&purchaseOrderKind(), &wholesaleOrderKind()})
        if (k->storage.kindText == modeText) return k;
    return nullptr;
}

namespace {
// The counter kinds: their own tables, a rounding-off per line, no amounts
// in the header, no settle, link or history.
BillKindDescription retailKind(bool sale) {
    BillKindDescription k;
    k.windowClass = sale ? "TfrmRetailBill" : "TfrmRetailBack";
    // Retail kinds start a new bill with the walk-in customer preset.
    k.presetsWalkInCustomer = true;
    k.takeKind(sale ? BillKindId::Retail : BillKindId::RetailReturn);
    // The header has no link field, so it holds five fields before the remark.
    k.header = {{HeadField::Partner, QStringLiteral("客户："), "RzBEProvider"},
                {HeadField::Depot, QStringLiteral("仓    库："), "cmbDepot"},
                {HeadField::Handler, QStringLiteral("经办人："), "cmbUserName"},
                {HeadField::Maker, QStringLiteral("制单人："), "edtMaker"},
                {HeadField::OldBill, QStringLiteral("手工单号："), "edtOldBill"},
                {HeadField::Remark, QStringLiteral("备    注："), "edtRemark"}};
    k.partnerPickerMode = sale ? 9 : 10;
    k.keyHint = QString::fromUtf8(kNoSettleHint);
    k.focusHeaderOnNew = true;  // the customer
    k.actions = BillKindParts::goodsBillActions(sale ? QStringLiteral("收款") : QStringLiteral("付款"), {});
    k.radioRows = {BillKindParts::periodRadios()};
    // Only the retail sale adds the settlement filter, matching the isBalance column inserted
    // below.
    if (sale) k.radioRows << BillKindParts::settlementRadios();
    k.listLayout = "billCount";
    // No partner join: the customer stands where the layout asks for providerName.
    k.listFields = {"isDraft", "billCode", "providerName", "depotName", "maker"};
    k.listPartnerCaption = QStringLiteral("客户");
    // Inserting at index 1 puts isBalance right after isDraft. The sale list then reads isDraft,
    // isBalance, billCode, providerName, depotName, maker.
    if (sale) k.listFields.insert(1, "isBalance");
    // In retail printing, Memo2 carries the manual bill number instead of a link, and no amount
    // fields are printed.
    k.printFields = {{"Memo_BillTitle", HeadField::Title}, {"Memo29", HeadField::Date},
                     {"Memo30", HeadField::Code},          {"Memo1", HeadField::Partner},
                     {"Memo2", HeadField::OldBill},        {"Memo3", HeadField::Depot},
                     {"Memo6", HeadField::Maker},          {"Memo_custname", HeadField::Handler},
                     {"memoRemark", HeadField::Remark}};
    k.printTemplate = sale ? "retailPrint.html" : "retailBackPrint.html";
    k.printDataSet = sale ? "frxDBRetail" : "frxDBRetailBack";
    k.findKey = sale ? "retail" : "retailBack";
    k.sizeAcrossKey = sale ? "retailBill" : "retailBack";
    GoodsLinesDef& g = k.goods;
    g.layout = sale ? "retail" : "retailBack";
    g.callerKey = sale ? "retailBill" : "retailBack";
    // The retail rule also takes ml, so editing the rounding-off on a line reruns the amount just
    // as editing number, price or discount does.
    g.amountRule = LineRules::retail;
    g.amountInputs = {"number", "price", "discount", "ml"};
    prices(g, Price::Sell, Price::Sell);
    g.pickerAddMode = sale ? 9 : 27;
    g.pickerReplaceMode = sale ? 14 : 28;
    g.pickerPanelMode = sale ? 35 : 36;
    g.replaceCloses = sale;
    // Only the retail sale sets typedAcceptsStopped.
    g.typedAcceptsStopped = sale;
    g.unknownBarcodeMessage = QStringLiteral("不存在此条码对应的货品或者此货品已停用，请重新输入！");
    return k;
}
}  // namespace

const BillKindDescription& retailBillKind() {
    static const BillKindDescription kind = retailKind(true);
    return kind;
}

const BillKindDescription& retailReturnKind() {
    static const BillKindDescription kind = retailKind(false);
    return kind;
}
