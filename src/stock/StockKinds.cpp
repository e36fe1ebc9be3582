/*
 * Describes the five stock bill kinds as function-local statics, each built once on its first
 * call. Four start from stockKind's shared keys, actions, period radios and list, and stockLines'
 * purchase-price goods lines, then set header, print and goods settings of their own; the
 * profit-and-loss kind sets these fields itself. The write hooks that chain the documents are
 * attached here: stocktaking writes and removes its profit-and-loss bill, profit-and-loss writes
 * the adjustment, adjustment compares with the book and reopens its source. Transfer and opening
 * stock carry no hooks.
 */
#include "StockKinds.h"

#include "StockChainHooks.h"
#include "trading/BillKindParts.h"
#include "engine/BillStorages.h"

namespace {
using Price = GoodsPickerMode::Price;

QString keyHint(const QString& post) {
    // `post` names the F6 key, so "确认" gives "F6-确认" in the hint.
    return "F2-新增 F3-编辑 F4-删除 F6-" + post + " F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";
}

// One counted depot, the handler, the maker, the hand-written number, the remark.
QList<HeaderFieldDef> countHeader() {
    // Each entry pairs a head field with its label and the object name of its widget; the
    // adjustment, stocktaking and profit-and-loss kinds share this header.
    return {{HeadField::Depot, QStringLiteral("盘 点 仓："), "cmbDepot"},
            {HeadField::Handler, QStringLiteral("经办人："), "cmbUserName"},
            {HeadField::Maker, QStringLiteral("制单人："), "edtMaker"},
            {HeadField::OldBill, QStringLiteral("手工单号："), "edtOldBill"},
            {HeadField::Remark, QStringLiteral("备    注："), "edtRemark"}};
}

QList<PrintField> countPrintFields() {
    // Maps each print template memo name to the head field it shows; only the transfer kind has
    // its own list.
    return {{"Memo_BillTitle", HeadField::Title}, {"Memo29", HeadField::Date},
            {"Memo30", HeadField::Code},          {"Memo1", HeadField::Depot},
            {"Memo6", HeadField::Maker},          {"Memo5", HeadField::OldBill},
            {"Memo_custname", HeadField::Handler}, {"memoRemark", HeadField::Remark}};
}

// Goods lines at the purchase price, amount number × price, no discount.
GoodsLinesDef stockLines(const QString& layout, const QString& callerKey, int add, int replace, int panel) {
    GoodsLinesDef g;
    g.layout = layout;
    g.callerKey = callerKey;
    g.amountRule = LineRules::numberPrice;
    g.amountInputs = {"number", "price"};
    // Typed, scanned, picked and panel entry all take the purchase price, whatever the kind.
    g.typedPrice = g.barcodePrice = g.pickerPrice = g.panelPrice = Price::Buy;
    // Each kind passes its own three picker mode numbers, so each window registers its own picker
    // modes.
    g.pickerAddMode = add;
    g.pickerReplaceMode = replace;
    g.pickerPanelMode = panel;
    // Replacing a line closes the picker by default; stocktaking turns this off.
    g.replaceCloses = true;
    g.unknownBarcodeMessage = QStringLiteral("不存在此条码的货品或者此货品已停用，请重新输入！");
    g.replaceNeedsDepotMessage = QStringLiteral("请先选择盘点仓！");
    // The button is there, as on the purchase bill, but does nothing here.
    g.historyCaption = QStringLiteral("历史进货信息");
    return g;
}

BillKindDescription stockKind(int kindId, const char* windowClass, const QString& post) {
    BillKindDescription k;
    k.windowClass = windowClass;
    k.takeKind(kindId);
    k.keyHint = keyHint(post);
    k.focusHeaderOnNew = true;  // the (out) depot
    k.actions = BillKindParts::goodsBillActions(post, {});
    k.radioRows = {BillKindParts::periodRadios()};
    // The list layout and fields below are defaults that the adjustment and profit-and-loss kinds
    // replace.
    k.listLayout = "billCount";
    k.listFields = {"isDraft", "billCode", "depotName", "maker"};
    return k;
}
}  // namespace

const BillKindDescription& transferKind() {
    // The lambda runs once, at the first call; later calls return the same description, whose
    // address registerStockWindows keeps in its window factories.
    static const BillKindDescription kind = [] {
        BillKindDescription k = stockKind(BillKindId::Transfer, "TfrmRemoveBill", QStringLiteral("保存"));
        k.header = {{HeadField::Depot, QStringLiteral("调 出 仓："), "cmbOutDepot"},
                    {HeadField::ToDepot, QStringLiteral("调 入 仓："), "cmbInDepot"},
                    {HeadField::Handler, QStringLiteral("经 办 人："), "cmbUserName"},
                    {HeadField::Maker, QStringLiteral("制单人："), "edtMaker"},
                    {HeadField::OldBill, QStringLiteral("手工单号："), "edtOldBill"},
                    {HeadField::Remark, QStringLiteral("备    注："), "edtRemark"}};
        k.printFields = {{"Memo_BillTitle", HeadField::Title}, {"Memo29", HeadField::Date},
                         {"Memo30", HeadField::Code},          {"Memo1", HeadField::Depot},
                         {"Memo5", HeadField::OldBill},        {"Memo2", HeadField::ToDepot},
                         {"Memo6", HeadField::Maker},          {"Memo_custname", HeadField::Handler},
                         {"memoRemark", HeadField::Remark}};
        k.printTemplate = "removePrint.html";
        k.printDataSet = "frxDBRemove";
        k.findKey = "remove";
        k.sizeAcrossKey = "removeBill";
        k.goods = stockLines("remove", "removeBill", 5, 16, 44);
        // The transfer names its out depot in the message instead of the counted depot.
        k.goods.replaceNeedsDepotMessage = QStringLiteral("请选择调出仓！");
        return k;
    }();
    return kind;
}

const BillKindDescription& adjustmentKind() {
    static const BillKindDescription kind = [] {
        // The save button says 确认, its key hint 保存.
        BillKindDescription k = stockKind(BillKindId::Adjustment, "TfrmCheckBill", QStringLiteral("确认"));
        k.keyHint = keyHint(QStringLiteral("保存"));
        // CountAgainstBook rebuilds lines after each save; AdjustmentReopensProfitLoss runs before
        // a delete, while GLbillcode still names the source.
        k.storage.hooks << std::make_shared<CountAgainstBook>() << std::make_shared<AdjustmentReopensProfitLoss>();
        k.header = countHeader();
        k.listLayout = "ck";
        // GLbillcode lists the profit-and-loss bill each adjustment was written from.
        k.listFields = {"isDraft", "billCode", "depotName", "GLbillcode"};
        k.printFields = countPrintFields();
        k.printTemplate = "checkPrint.html";
        k.printDataSet = "frxDBCheck";
        k.findKey = "check";
        k.sizeAcrossKey = "checkBill";
        k.goods = stockLines("check", "checkBill", 6, 15, 43);
        // Every entry path counts into number2; book and difference follow.
        k.goods.quantityColumn = "number2";
        // Book and difference are derived from number2 and price, not from number.
        k.goods.amountRule = LineRules::countAgainstBook;
        k.goods.amountInputs = {"number2", "price"};
        // Adding a line closes the picker, as on the profit-and-loss kind.
        k.goods.addCloses = true;
        k.goods.pickerNumberLabel = QStringLiteral("实盘数");
        return k;
    }();
    return kind;
}

const BillKindDescription& openingStockKind() {
    static const BillKindDescription kind = [] {
        // Opening stock adds no hooks, so saving it chains no other bill.
        BillKindDescription k = stockKind(BillKindId::OpeningStock, "TfrmOpeningStock", QStringLiteral("保存"));
        k.header = {{HeadField::Depot, QStringLiteral("仓    库："), "cmbDepot"},
                    {HeadField::Handler, QStringLiteral("经办人："), "cmbUserName"},
                    {HeadField::Maker, QStringLiteral("制单人："), "edtMaker"},
                    {HeadField::OldBill, QStringLiteral("手工单号："), "edtOldBill"},
                    {HeadField::Remark, QStringLiteral("备    注："), "edtRemark"}};
        k.printFields = countPrintFields();
        k.printTemplate = "checkPrint.html";
        k.printDataSet = "frxDBCheck";
        k.findKey = "openingStock";
        k.sizeAcrossKey = "openingStock";
        // What each piece cost: the purchase price unless typed otherwise.
        k.goods = stockLines("openingStock", "openingStock", 61, 62, 63);
        k.goods.replaceNeedsDepotMessage = QStringLiteral("请先选择仓库！");
        return k;
    }();
    return kind;
}

const BillKindDescription& stocktakingKind() {
    static const BillKindDescription kind = [] {
        // The save key reads 生成盈亏, since a non-draft save also writes the profit-and-loss bill.
        BillKindDescription k = stockKind(BillKindId::Stocktaking, "TfrmPandian", QStringLiteral("生成盈亏"));
        // CountWritesProfitLoss writes the profit-and-loss bill on a non-draft save or post;
        // CountTakesItsDraftProfitLoss deletes an unconfirmed one before the count goes.
        k.storage.hooks << std::make_shared<CountWritesProfitLoss>() << std::make_shared<CountTakesItsDraftProfitLoss>();
        k.header = countHeader();
        k.printFields = countPrintFields();
        k.printTemplate = "panDianPrint.html";
        k.printDataSet = "frxDBPanDian";
        k.findKey = k.sizeAcrossKey = "panDian";
        k.goods = stockLines("pandian", "panDian", 30, 32, 41);
        // The picker stays open after a replace, so several counts can be entered in turn.
        k.goods.replaceCloses = false;
        k.goods.typedKeepsQuantity = true;
        k.goods.pickerNumberLabel = QStringLiteral("实盘数");
        return k;
    }();
    return kind;
}

const BillKindDescription& profitLossKind() {
    static const BillKindDescription kind = [] {
        // Built without stockKind, so focusHeaderOnNew keeps its default and the list layout and
        // fields are set below.
        BillKindDescription k;
        k.windowClass = "TfrmYingkui";
        k.takeKind(BillKindId::ProfitLoss);
        k.storage.hooks << std::make_shared<ConfirmWritesAdjustment>();
        k.keyHint = keyHint(QStringLiteral("确认"));
        k.actions = BillKindParts::goodsBillActions(QStringLiteral("确认"), {});
        // The second row filters by isDraft: 已确认 where it is unset, 未确认 where it is set, 全部 with
        // no condition.
        k.radioRows = {BillKindParts::periodRadios(),
                       {{"rbAllConfirm", QStringLiteral("全部")},
                        {"rbConfirmed", QStringLiteral("已确认"), false, {{"isDraft", BillCondition::Op::IsUnset, {}}}},
                        {"rbUnconfirmed", QStringLiteral("未确认"), false,
                         {{"isDraft", BillCondition::Op::IsSet, {}}}}}};
        k.listLayout = "yk";
        // glBillCode lists the stocktaking each profit-and-loss bill came from.
        k.listFields = {"isDraft", "billCode", "depotName", "glBillCode"};
        k.header = countHeader();
        k.printFields = countPrintFields();
        k.printTemplate = "yingKuiPrint.html";
        k.printDataSet = "frxDBYingKui";
        k.findKey = k.sizeAcrossKey = "yingKui";
        k.goods = stockLines("yingkui", "yingKui", 31, 33, 42);
        k.goods.amountRule = LineRules::profitLoss;
        // Count, book, difference and price all feed the profit-and-loss rule, so changing one can
        // change the line's other figures.
        k.goods.amountInputs = {"number1", "number2", "number", "price"};
        k.goods.addCloses = true;
        k.goods.pickerNumberLabel = QStringLiteral("实盘数");
        return k;
    }();
    return kind;
}
