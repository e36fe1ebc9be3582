#pragma once

#include "common/QueryWindow.h"

// The settlement statistics of one kind ("进货结算" / "销货结算"): the
// summary "…汇总统计" (TfrmBalanceCount, a row per partner) or the detail
// "…明细统计" (TfrmBalanceDetail, a row per settlement line).
class TfrmBalanceStat : public QueryWindow {
    Q_OBJECT
public:
    TfrmBalanceStat(TfrmData& data, const QString& kindText, bool detail, QWidget* parent = nullptr);

protected:
    void runQuery(const QueryFilter& filter) override;

private:
    bool m_purchase;
    bool m_detail;
};
