#pragma once

#include "BillQueryStore.h"
#include "common/QueryWindow.h"

// The line list "单据明细查询": the lines of every bill of a period,
// narrowed by goods kind, goods code and bill kind; "高级查询" narrows them
// further by any line field.
class TfrmBillDetail : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmBillDetail(TfrmData& data, QWidget* parent = nullptr);

    // Lists the lines every filter asks for (the advanced search's result).
    void showLines(const QList<LineFilter>& filters);
    // "高级查询": its fields narrow what the fields above the list ask for.
    void advancedSearch();

protected:
    void runQuery(const QueryFilter& filter) override;
    // What the fields above the list ask for.
    static LineFilter lineFilter(const QueryFilter& filter);
    void runButton(const QString& objectName) override;

private:
    void listLines(const QList<LineFilter>& filters);
};
