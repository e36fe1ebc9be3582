#pragma once

#include <functional>

#include "QueryWindow.h"
#include "StatFilter.h"
#include "app/RecordSet.h"

class Database;

// What a statistic answers: its rows, the layout fields to show (empty:
// all) and, for a cross-tab, the columns made from the data.
struct StatAnswer {
    RecordSet rows;
    QStringList fields;
    QStringList pivotColumns;
};

// A statistics window: the query window shape plus the statistic it runs.
struct StatisticsDefinition {
    QueryWindowDefinition window;
    QString layoutKey;
    QString billKind;  // handed to the statement (summaries of one kind)
    bool runsOnShow = true;
    std::function<StatAnswer(Database& db, const StatFilter& filter)> answer;
};

// The one window of every statistic: reads the filter bar by the parts'
// roles, runs the statistic, shows its rows with the layout and draws the
// chart. Each statistic is a description of this window.
class StatisticsWindow : public QueryWindow {
    Q_OBJECT
public:
    StatisticsWindow(TfrmData& data, const StatisticsDefinition& def, QWidget* parent = nullptr);

    const StatisticsDefinition& statistic() const { return m_statistic; }
    // The filter bar as the statement sees it.
    StatFilter statFilter(const QueryFilter& filter) const;

protected:
    void runQuery(const QueryFilter& filter) override;

private:
    StatisticsDefinition m_statistic;
};
