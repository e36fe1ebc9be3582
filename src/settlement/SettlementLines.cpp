#include "SettlementLines.h"

#include <QVBoxLayout>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "common/GridPrint.h"
#include "common/Layouts.h"
#include "trading/BillStore.h"

SettlementLines::SettlementLines(TfrmData& data, const BillKindDescription& kind, const QString& layout,
                                 QWidget* parent)
    : BillLinesPanel(parent), m_data(data), m_kind(kind), m_layout(layout) {
    setObjectName("pnlLines");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_grid = new DataGrid(this);
    m_grid->setObjectName("gridLines");
    m_grid->setSourceModel(&m_model);
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(m_grid);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &BillLinesPanel::changed);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &BillLinesPanel::changed);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &BillLinesPanel::changed);
    load({});
}

void SettlementLines::load(const QString& billCode) {
    m_model.setRecordSet(BillStore(m_data.conn(), m_kind.storage).lines(billCode));
    showLayout();
}

void SettlementLines::setRows(const RecordSet& rows) {
    RecordSet lines = BillStore(m_data.conn(), m_kind.storage).lines({});
    for (int r = 0; r < rows.rowCount(); ++r) {
        RecordSet::Row row(lines.columnCount());
        for (int c = 0; c < lines.columnCount(); ++c) {
            const int from = rows.columnIndex(lines.columns()[c]);
            if (from >= 0) row[c] = rows.value(r, from);
        }
        lines.appendRow(std::move(row));
    }
    m_model.setRecordSet(std::move(lines));
    showLayout();
}

void SettlementLines::append(const QVariantMap& line) {
    const RecordSet& rs = m_model.recordSet();
    RecordSet::Row row(rs.columnCount());
    for (auto it = line.begin(); it != line.end(); ++it) {
        const int c = rs.columnIndex(it.key());
        if (c >= 0) row[c] = it.value();
    }
    m_model.appendRow(row);
}

void SettlementLines::removeCurrent() {
    const int row = m_grid->currentSourceRow();
    if (row >= 0) m_model.removeRows(row, 1);
}

void SettlementLines::removeRows(const QList<int>& rowsDescending) {
    for (int row : rowsDescending) m_model.removeRows(row, 1);
}

QList<BillLine> SettlementLines::lines() const {
    QList<BillLine> out;
    for (int r = 0; r < m_model.rowCount(); ++r) {
        BillLine line;
        for (const LineColumn& c : m_kind.storage.lines)
            if (c.field == LineField::Extra) line.extra.insert(c.column, m_model.value(r, c.column));
        out << line;
    }
    return out;
}

double SettlementLines::total() const {
    double sum = 0;
    for (int r = 0; r < m_model.rowCount(); ++r) sum += m_model.value(r, "payMoney").toDouble();
    return sum;
}

void SettlementLines::showLayout() {
    applyLayout(*m_grid, m_data, m_layout);
}

void SettlementLines::saveLayout() {
    ::saveLayout(*m_grid, m_data, m_layout, 0);
}

void SettlementLines::printLines(const QString& title) {
    GridPrintOptions options;
    options.title = title;
    previewGrid(*m_grid, options, window());
}
