/*
 * A lines grid for bills whose lines are only extra columns. load reads a bill's lines through
 * BillStore into a RecordSetModel. lines() hands every row back as BillLine extras, and moneyTotal
 * sums the money column. Every reset, edit, insert or removal in the model emits changed.
 */
#include "PlainLines.h"

#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/MoneySums.h"
#include "app/Data.h"
#include "common/DataGrid.h"
#include "common/GridPrint.h"
#include "common/Layouts.h"
#include "engine/BillStore.h"

PlainLines::PlainLines(TfrmData& data, const BillKindDescription& kind, const QString& layout,
                       const QString& moneyColumn, QWidget* parent)
    : BillLinesPanel(parent), m_data(data), m_kind(kind), m_layout(layout), m_money(moneyColumn) {
    setObjectName("pnlLines");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_grid = new DataGrid(this);
    m_grid->setFitsWidth(true);  // a bill reads without scrolling sideways
    m_grid->setObjectName("gridLines");
    m_grid->setSourceModel(&m_model);
    m_grid->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                                    QAbstractItemView::SelectedClicked);
    // With no m_typed set, the handler returns false.
    m_grid->setEditHandler([this](int row, const QString& field, const QVariant& typed) {
        return m_typed && m_typed(row, field, typed.toString());
    });
    m_grid->view()->installEventFilter(this);
    column->addWidget(m_grid);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &BillLinesPanel::changed);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &BillLinesPanel::changed);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &BillLinesPanel::changed);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &BillLinesPanel::changed);
    // Loads with an empty bill code, so the grid has a model and layout before any bill is shown.
    load({});
}

void PlainLines::load(const QString& billCode) {
    m_model.setRecordSet(BillStore(m_data.conn(), m_kind.storage).lines(billCode));
    applyLayout(*m_grid, m_data, m_layout);
}

void PlainLines::setEditing(bool editing) {
    m_editing = editing;
    m_model.setEditable(editing);
}

bool PlainLines::eventFilter(QObject* watched, QEvent* event) {
    if (m_editing && watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With 3 rows and row 2 current, 2 ≥ 2 counts as last. With no rows, −1 ≥ −1 holds, so
        // Down adds the first line.
        const bool last = m_grid->view()->currentIndex().row() >= m_model.rowCount() - 1;
        if (key == Qt::Key_Insert || (key == Qt::Key_Down && last)) {
            addLine();
            return true;
        }
    }
    return BillLinesPanel::eventFilter(watched, event);
}

// A new row is blank except for the money column, which starts at 0.0; only the kind's Extra
// columns present in the record set are filled.
void PlainLines::addLine() {
    const RecordSet& rs = m_model.recordSet();
    RecordSet::Row row(rs.columnCount());
    for (const LineColumn& c : m_kind.storage.lines)
        if (c.field == LineField::Extra) {
            const int at = rs.columnIndex(c.column);
            if (at >= 0) row[at] = c.column == m_money ? QVariant(0.0) : QVariant(QString());
        }
    m_grid->setCurrentSourceRow(m_model.appendRow(row));
}

void PlainLines::removeCurrent() {
    const int row = m_grid->currentSourceRow();
    if (row >= 0) m_model.removeRows(row, 1);
}

// Rows must come highest first, so each removal leaves the indexes still to be removed unchanged.
void PlainLines::removeRows(const QList<int>& rowsDescending) {
    for (int row : rowsDescending) m_model.removeRows(row, 1);
}

QList<BillLine> PlainLines::lines() const {
    QList<BillLine> out;
    for (int r = 0; r < m_model.rowCount(); ++r) {
        BillLine line;
        for (const LineColumn& c : m_kind.storage.lines)
            if (c.field == LineField::Extra) line.extra.insert(c.column, m_model.value(r, c.column));
        out << line;
    }
    return out;
}

// Each cell goes through MoneySums::of; an empty grid sums to 0.
Money PlainLines::moneyTotal() const {
    Money sum;
    for (int r = 0; r < m_model.rowCount(); ++r) sum += MoneySums::of(m_model.value(r, m_money));
    return sum;
}

void PlainLines::saveLayout() {
    ::saveLayout(*m_grid, m_data, m_layout, 0);
}

void PlainLines::printLines(const QString& title) {
    GridPrintOptions options;
    options.title = title;
    previewGrid(*m_grid, options, window());
}
