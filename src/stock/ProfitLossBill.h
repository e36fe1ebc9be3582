#pragma once

#include "trading/BillEditor.h"

// The profit-and-loss bill "库存盈亏单": counted, book and difference per
// variant. "确认" stores it confirmed together with the stock adjustment
// that applies the differences; the adjustment window then opens on it.
class TfrmYingkui : public BillEditor {
    Q_OBJECT
public:
    explicit TfrmYingkui(TfrmData& data, QWidget* parent = nullptr);

protected:
    void afterSave(const QString& code, bool draft) override;
};
