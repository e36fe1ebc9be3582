/*
 * A QueryWindow that shows a statistic's answer in its first grid and on its chart. runQuery turns
 * the filter bar's values into a StatFilter by each part's role, asks the statistic for rows with
 * the window's connection, and hands the rows to the grid and then the chart.
 */
#include "StatisticsWindow.h"

#include "LayoutStore.h"
#include "app/Data.h"

StatisticsWindow::StatisticsWindow(TfrmData& data, const StatisticsDefinition& def, QWidget* parent)
    : QueryWindow(data, def.window, parent), m_statistic(def) {
    // With runsOnShow the query runs inside the constructor, and no empty grid is set up.
    if (def.runsOnShow) {
        query();
        return;
    }
    // Until the first run the grid shows its columns, empty.
    QStringList fields;
    // The columns come from the layout's shown entries, so the empty grid already has the layout's
    // headings.
    for (const LayoutEntry& e : LayoutStore(data.conn()).shownEntries(def.layoutKey)) fields << e.field;
    showRows(0, RecordSet(fields), def.layoutKey);
}

StatFilter StatisticsWindow::statFilter(const QueryFilter& f) const {
    StatFilter s;
    s.from = f.from;
    s.to = f.to;
    s.billKind = m_statistic.billKind;
    // When two parts share a role, the later one overwrites the earlier.
    for (const FilterPart& p : definition().filters) {
        const QString text = f.text(p.objectName);
        const bool ticked = f.checked(p.objectName);
        switch (p.role) {
            case FilterRole::None: break;
            case FilterRole::GoodsCode: s.goodsCode = text; break;
            case FilterRole::GoodsName: s.goodsName = text; break;
            case FilterRole::Partner: s.partner = text; break;
            case FilterRole::Depot: s.depot = text; break;
            case FilterRole::ByColour: s.byColour = ticked; break;
            case FilterRole::BySize: s.bySize = ticked; break;
            case FilterRole::ShowGoods: s.showGoods = ticked; break;
            case FilterRole::ShowDepot: s.showDepot = ticked; break;
            case FilterRole::ByDepot:
                // True only when the first radio name's value is 1; a name not in radios reads as
                // 0.
                s.byDepot = !p.names.isEmpty() && f.radios.value(p.names.first()) == 1;
                break;
            // True when the text equals the second choice; with fewer than two choices it is
            // compared against an empty string.
            case FilterRole::AverageCost: s.averageCost = text == p.choices.value(1); break;
        }
    }
    return s;
}

void StatisticsWindow::runQuery(const QueryFilter& filter) {
    StatAnswer answer = m_statistic.answer(data().conn(), statFilter(filter));
    // Copied before answer.rows is moved into the grid, so the chart still has its columns.
    const QStringList columns = answer.pivotColumns;
    showRows(0, std::move(answer.rows), m_statistic.layoutKey, answer.fields);
    showChart(columns);
}
