/*
 * The purchase bill editor: the shared bill editor run with the purchase kind, whose extra
 * "btnLabels" action opens label printing.
 */
#include "StockBill.h"

#include "app/Windows.h"

TfrmStockBill::TfrmStockBill(TfrmData& data, QWidget* parent) : BillEditor(data, purchaseBillKind(), parent) {}

void TfrmStockBill::printLabels() {
    const QString code = billCode();
    // With no bill code, nothing opens.
    if (code.isEmpty()) return;
    Windows::openModal(data(), "TfrmLabelPrint", {{}, {{"billCode", code}}}, this);
}

void TfrmStockBill::runExtraAction(const QString& objectName) {
    if (objectName == "btnLabels") printLabels();
}
