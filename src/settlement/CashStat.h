#pragma once

#include "common/QueryWindow.h"

// "现金银行状况表": each account's balance over its posted movements.
class TfrmCashStat : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmCashStat(TfrmData& data, QWidget* parent = nullptr);

protected:
    void runQuery(const QueryFilter& filter) override;
};
