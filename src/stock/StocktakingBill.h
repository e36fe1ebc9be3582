#pragma once

#include "trading/BillEditor.h"

// The stocktaking "库存盘点单": counts of one depot. "生成盈亏" stores the
// count and its draft profit-and-loss bill together; the profit-and-loss
// window then opens on that bill.
class TfrmPandian : public BillEditor {
    Q_OBJECT
public:
    explicit TfrmPandian(TfrmData& data, QWidget* parent = nullptr);

protected:
    void afterSave(const QString& code, bool draft) override;
};
