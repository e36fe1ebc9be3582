#include "StockBill.h"

TfrmStockBill::TfrmStockBill(TfrmData& data, QWidget* parent) : BillEditor(data, purchaseBillKind(), parent) {}
