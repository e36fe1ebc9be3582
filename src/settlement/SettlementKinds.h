#pragma once

#include <QString>
#include <QStringList>

#include "trading/BillKindDescription.h"

// What makes the purchase and the sales settlement differ: one window, two values.
struct SettlementSide {
    bool purchase = true;
    QStringList types;         // "应付/应收款" (settle bills) first, then the advance payment
    QString partnerKind;       // "provider" / "custom"
    QString amountCaption;     // "付款总额："
    QString afterCaption;      // "付款后余额："
    QString oweCaption;        // "欠供货商款："
    QString noAccount;         // "请选择结算方式后再结算！"
    QString noLines;           // "请在单据中添加记录后结算！"
    bool asksBalance = true;   // the insufficient-balance question
    QString linesLayout;       // "stockBDetail"
};

const BillKindDescription& purchaseSettlementKind();  // TfrmStockBalance
const BillKindDescription& salesSettlementKind();     // TfrmSaleBalance
const SettlementSide& settlementSide(bool purchase);
