#pragma once

#include "common/QueryWindow.h"

// The bill list "单据查询": the heads of the bills of a period (and kind),
// the clicked bill's lines below, and "删除" of any stored bill.
class TfrmBillStat : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmBillStat(TfrmData& data, QWidget* parent = nullptr);

    // "删除": the current bill, after the question.
    void deleteBill();

protected:
    void runQuery(const QueryFilter& filter) override;
    void rowClicked(int sourceRow) override;
    void runButton(const QString& objectName) override;

private:
    void showLines(int headRow);
};
