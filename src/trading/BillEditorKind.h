#pragma once

#include <QString>
#include <QStringList>

#include "masters/SelectGoods.h"
#include "schema/BillKinds.h"

// Everything a bill window of the trading kinds varies: the bill editor
// (BillEditor) reads its texts, keys and rules from here, so that a bill
// kind is one of these values and a small window class.
struct BillEditorKind {
    // Whose names the bill list joins to the partner column.
    enum class PartnerJoin { None, Provider, Custom };

    int kindId = BillKindId::Purchase;  // BillKinds id, also the tDictBill id
    QString windowClass;                // "TfrmStockBill"

    // Header.
    QString partnerCaption;  // "供 货 商："
    int partnerPickerMode = 1;
    QString partnerKind;  // "provider" / "custom"
    QString linkCaption;  // "原订单号："
    QString linkChooserKey;
    QString payableCaption = QStringLiteral("付款总额：");
    QString paidCaption = QStringLiteral("已付金额：");
    QString postCaption = QStringLiteral("入库");
    QString keyHint;

    // Bill list.
    PartnerJoin listJoin = PartnerJoin::Provider;
    QStringList listFields;  // fields of the layout "billCount"
    bool settlementFilter = true;

    // Lines.
    QString linesLayout;  // "stock"
    QString callerKey;    // colour × size window, size-across view: "stockBill"
    GoodsPickerMode::Price typedPrice = GoodsPickerMode::Price::Buy;
    GoodsPickerMode::Price barcodePrice = GoodsPickerMode::Price::Buy;
    GoodsPickerMode::Price pickerPrice = GoodsPickerMode::Price::Buy;
    GoodsPickerMode::Price panelPrice = GoodsPickerMode::Price::Buy;
    int pickerAddMode = 2;
    int pickerReplaceMode = 13;
    int pickerPanelMode = 34;
    bool replaceCloses = true;

    // Other windows.
    QString settleWindow;  // empty: the kind has no settle button
    QString balanceKind;   // settlement line kind, "进货单"
    QString findKey;       // bill search
    QString historyCaption;
    QString historyKey;
    QString historyMissingMessage;  // history without a partner
    QString sizeAcrossKey;
    QString printTemplate;  // file in Reports/
    QString printDataSet;

    // Saving.
    bool marksOrderReceived = true;  // step "order received" counts bills of this kind
    QString noPartnerMessage;
    QString noDepotMessage;
    QString noLinesMessage;
    QString unknownBarcodeMessage = QStringLiteral("不存在此条码对应的货品或者此货品已停用，请重新输入！");

    const BillKind& kind() const { return billKind(kindId); }
    // Registers the kind's three goods picker modes (add, replace, fill the panel).
    void registerPickerModes() const;
};

// The purchase bill "进货单".
const BillEditorKind& purchaseBillKind();
