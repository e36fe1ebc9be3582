#pragma once

#include "BillEditor.h"
#include "TradingKinds.h"

// The purchase bill "进货单": goods bought from a supplier into a depot.
class TfrmStockBill : public BillEditor {
    Q_OBJECT
public:
    explicit TfrmStockBill(TfrmData& data, QWidget* parent = nullptr);

    // "打印标签": labels for the goods the shown bill received.
    void printLabels();

protected:
    void runExtraAction(const QString& objectName) override;
};
