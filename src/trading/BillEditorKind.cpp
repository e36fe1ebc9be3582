/*
 * Registers a bill kind's goods picker modes and builds the purchase bill's description.
 * registerPickerModes hands GoodsPickerMode three modes built from the kind's own numbers, prices
 * and flags. purchaseBillKind fills in the purchase texts, keys and list fields once, as a
 * function-local static, so every caller gets the same object; every field it leaves alone keeps
 * its default from the struct.
 */
#include "BillEditorKind.h"

void BillEditorKind::registerPickerModes() const {
    using Use = GoodsPickerMode::Use;
    // The fourth value is false for adding lines, the kind's replaceCloses for replacing one, and
    // true for filling the panel.
    GoodsPickerMode::add({pickerAddMode, Use::AddLines, pickerPrice, false});
    GoodsPickerMode::add({pickerReplaceMode, Use::ReplaceLine, pickerPrice, replaceCloses});
    GoodsPickerMode::add({pickerPanelMode, Use::FillPanel, panelPrice, true});
}

const BillEditorKind& purchaseBillKind() {
    // The lambda runs only on the first call; the language makes that first initialisation of a
    // function-local static happen once, even when several threads call at the same time.
    static const BillEditorKind kind = [] {
        BillEditorKind k;
        k.kindId = BillKindId::Purchase;
        k.windowClass = "TfrmStockBill";
        k.partnerCaption = QStringLiteral("供 货 商：");
        k.partnerPickerMode = 1;
        k.partnerKind = "provider";
        k.linkCaption = QStringLiteral("原订单号：");
        k.linkChooserKey = QStringLiteral("进货");
        k.keyHint = QStringLiteral(
            "F2-新增 F3-编辑 F4-删除 F5-结算 F6-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭");
        k.listJoin = BillEditorKind::PartnerJoin::Provider;
        k.listFields = {"isDraft", "isBalance", "billCode", "custName", "depotName", "maker"};
        k.linesLayout = "stock";
        k.callerKey = "stockBill";
        k.settleWindow = "TfrmStockBalance";
        k.balanceKind = QStringLiteral("进货单");
        k.findKey = "stock";
        k.historyCaption = QStringLiteral("历史进货信息");
        k.historyKey = "stock";
        k.historyMissingMessage = QStringLiteral("请先选择供货商！");
        k.sizeAcrossKey = "stockBill";
        k.printTemplate = "stockBillPrint.html";
        k.printDataSet = "frxDBStock";
        k.noPartnerMessage = QStringLiteral("请先选择供货商！");
        k.noDepotMessage = QStringLiteral("请先选择仓库！");
        k.noLinesMessage = QStringLiteral("请先在单据中添加货品！");
        return k;
    }();
    return kind;
}
