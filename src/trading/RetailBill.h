#pragma once

#include <optional>

#include "BillEditor.h"
#include "common/Receipt.h"
#include "common/ReceiptSettings.h"

// The retail sale "零售单": with receipt printing on, posting a new or
// edited sale first runs the counter checkout; once the bill is stored the
// receipt goes to the printer. A checkout closed without OK still lets the
// bill be written, without a receipt.
class TfrmRetailBill : public BillEditor {
    Q_OBJECT
public:
    explicit TfrmRetailBill(TfrmData& data, QWidget* parent = nullptr);

protected:
    bool beforePost(BillHead& head) override;
    void stored(const QString& code, bool draft) override;

private:
    ReceiptSettings m_settings;
    std::optional<ReceiptText> m_receipt;  // composed at the checkout, printed once the bill stands
};
