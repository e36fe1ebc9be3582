#pragma once

#include "BillQueryStore.h"
#include "common/QueryWindow.h"

// The line list "单据明细查询": the lines of every bill of a period,
// narrowed by goods kind, goods code and bill kind; "高级查询" narrows by
// any line field.
class TfrmBillDetail : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmBillDetail(TfrmData& data, QWidget* parent = nullptr);

    // Lists the lines the filter asks for (the advanced search's result).
    void showLines(const LineFilter& filter);
    // "高级查询".
    void advancedSearch();

protected:
    void runQuery(const QueryFilter& filter) override;
    void runButton(const QString& objectName) override;
};
