#include "StockBill.h"

#include "BillKindParts.h"
#include "BillStorages.h"

const BillKindDescription& purchaseBillKind() {
    static const BillKindDescription kind = [] {
        using Price = GoodsPickerMode::Price;
        BillKindDescription k;
        k.windowClass = "TfrmStockBill";
        k.storage = BillStorages::goodsBill(BillKindId::Purchase);
        k.storage.marksOrderReceived = true;  // a purchase delivers its purchase order

        k.header = {{HeadField::Partner, QStringLiteral("供 货 商："), "RzBEProvider"},
                    {HeadField::Depot, QStringLiteral("仓    库："), "cmbDepot"},
                    {HeadField::Handler, QStringLiteral("经办人："), "cmbUserName"},
                    {HeadField::Maker, QStringLiteral("制单人："), "edtMaker"},
                    {HeadField::OldBill, QStringLiteral("手工单号："), "edtOldBill"},
                    {HeadField::Link, QStringLiteral("原订单号："), "cmbOrderBill"},
                    {HeadField::Remark, QStringLiteral("备    注："), "edtRemark"}};
        k.amounts = BillKindParts::goodsBillAmounts(QStringLiteral("付款总额："), QStringLiteral("已付金额："),
                                                    QStringLiteral("已付金额"));
        k.partnerPickerMode = 1;
        k.partnerKind = "provider";
        k.linkChooser = "TfrmAboutBill";
        k.linkChooserKey = QStringLiteral("进货");
        k.keyHint = QStringLiteral(
            "F2-新增 F3-编辑 F4-删除 F5-结算 F6-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭");

        k.actions = BillKindParts::goodsBillActions(QStringLiteral("入库"), "TfrmStockBalance");
        k.radioRows = {BillKindParts::periodRadios(), BillKindParts::settlementRadios()};
        k.listLayout = "billCount";
        k.listFields = {"isDraft", "isBalance", "billCode", "custName", "depotName", "maker"};
        k.listJoin = PartnerJoin::Provider;

        k.checks = {{BillCheck::What::Partner, QStringLiteral("请先选择供货商！")},
                    {BillCheck::What::Depot, QStringLiteral("请先选择仓库！")},
                    {BillCheck::What::HasLines, QStringLiteral("请先在单据中添加货品！")},
                    {BillCheck::What::GoodsLines, {}}};
        k.printFields = {{"Memo_BillTitle", HeadField::Title}, {"Memo29", HeadField::Date},
                         {"Memo30", HeadField::Code},          {"Memo1", HeadField::Partner},
                         {"Memo2", HeadField::Link},           {"Memo_custname", HeadField::Handler},
                         {"Memo3", HeadField::Depot},          {"Memo5", HeadField::OldBill},
                         {"Memo6", HeadField::Maker},          {"memoRemark", HeadField::Remark}};
        k.printTemplate = "stockBillPrint.html";
        k.printDataSet = "frxDBStock";

        k.balanceKind = QStringLiteral("进货单");
        k.findKey = "stock";
        k.sizeAcrossKey = "stockBill";

        GoodsLinesDef& g = k.goods;
        g.layout = "stock";
        g.callerKey = "stockBill";
        g.amountRule = LineRules::numberPriceDiscount;
        g.amountInputs = {"number", "price", "discount"};
        g.typedPrice = g.barcodePrice = g.pickerPrice = g.panelPrice = Price::Buy;
        g.pickerAddMode = 2;
        g.pickerReplaceMode = 13;
        g.pickerPanelMode = 34;
        g.replaceCloses = true;
        g.unknownBarcodeMessage = QStringLiteral("不存在此条码对应的货品或者此货品已停用，请重新输入！");
        g.historyCaption = QStringLiteral("历史进货信息");
        g.historyKey = "stock";
        g.historyMissingMessage = QStringLiteral("请先选择供货商！");
        return k;
    }();
    return kind;
}

TfrmStockBill::TfrmStockBill(TfrmData& data, QWidget* parent) : BillEditor(data, purchaseBillKind(), parent) {}
