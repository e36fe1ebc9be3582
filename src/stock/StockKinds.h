#pragma once

#include "trading/BillKindDescription.h"

// The stock documents: no partner and no amounts, one depot or two.
const BillKindDescription& transferKind();     // 调拨单, TfrmRemoveBill
const BillKindDescription& adjustmentKind();   // 库存调整单, TfrmCheckBill
const BillKindDescription& stocktakingKind();  // 库存盘点单, TfrmPandian
const BillKindDescription& profitLossKind();   // 库存盈亏单, TfrmYingkui
// 期初库存单, TfrmOpeningStock: what a depot held on the opening day, at cost.
const BillKindDescription& openingStockKind();
