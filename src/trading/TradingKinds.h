#pragma once

#include "BillKindDescription.h"

// The goods bills traded with a partner, as kinds of the bill window.
const BillKindDescription& purchaseBillKind();    // 进货单, TfrmStockBill
const BillKindDescription& purchaseReturnKind();  // 进货退货单, TfrmStockBack
const BillKindDescription& wholesaleBillKind();   // 批发单, TfrmBatchBill
const BillKindDescription& wholesaleReturnKind(); // 批发退货单, TfrmBatchBack
const BillKindDescription& purchaseOrderKind();   // 进货订单, TfrmOrder
const BillKindDescription& wholesaleOrderKind();  // 批发订单, TfrmOrder
const BillKindDescription& retailBillKind();      // 零售单, TfrmRetailBill
const BillKindDescription& retailReturnKind();    // 零售退货单, TfrmRetailBack
// The order kind a mode text names ("进货订单" / "批发订单"); nullptr for another text.
const BillKindDescription* orderKindByName(const QString& modeText);
