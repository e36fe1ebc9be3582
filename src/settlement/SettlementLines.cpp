/*
 * Shows a settlement's lines read-only in the plain lines panel, with payMoney as the summed money
 * column. setRows replaces all the lines and append adds one; both copy values by column name.
 */
#include "SettlementLines.h"

#include "app/Data.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "engine/BillStore.h"

SettlementLines::SettlementLines(TfrmData& data, const BillKindDescription& kind, const QString& layout,
                                 QWidget* parent)
    : PlainLines(data, kind, layout, "payMoney", parent) {
    grid()->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model().setEditable(false);
}

void SettlementLines::setRows(const RecordSet& rows) {
    // Starts from BillStore's lines for an empty code to get the storage's columns. Input columns
    // without a match are dropped, and line columns without a value stay empty.
    RecordSet lines = BillStore(data().conn(), kind().storage).lines({});
    for (int r = 0; r < rows.rowCount(); ++r) {
        RecordSet::Row row(lines.columnCount());
        for (int c = 0; c < lines.columnCount(); ++c) {
            const int from = rows.columnIndex(lines.columns()[c]);
            if (from >= 0) row[c] = rows.value(r, from);
        }
        lines.appendRow(std::move(row));
    }
    model().setRecordSet(std::move(lines));
    applyLayout(*grid(), data(), layout());
}

void SettlementLines::append(const QVariantMap& line) {
    const RecordSet& rs = model().recordSet();
    RecordSet::Row row(rs.columnCount());
    for (auto it = line.begin(); it != line.end(); ++it) {
        const int c = rs.columnIndex(it.key());
        if (c >= 0) row[c] = it.value();
    }
    model().appendRow(row);
}
