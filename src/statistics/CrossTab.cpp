#include "CrossTab.h"

#include <QHash>

RecordSet crossTab(const RecordSet& grouped, const QStringList& rowColumns, const QString& keyField,
                   const QList<CrossTabColumn>& columns) {
    QStringList names = rowColumns;
    for (const CrossTabColumn& c : columns) names << c.name;
    RecordSet out(names);

    QList<int> rowIndex;
    for (const QString& c : rowColumns) rowIndex << grouped.columnIndex(c);
    const int key = grouped.columnIndex(keyField);
    // Where each grouped row's values go: by column key, the cells it fills.
    QHash<QString, QList<QPair<int, int>>> targets;  // key -> (output column, grouped value column)
    QList<QPair<int, int>> everyKey;
    for (int i = 0; i < columns.size(); ++i) {
        const QPair<int, int> target{rowColumns.size() + i, grouped.columnIndex(columns[i].valueField)};
        if (columns[i].everyKey)
            everyKey << target;
        else
            targets[columns[i].key] << target;
    }

    QHash<QString, int> rowOf;
    for (int r = 0; r < grouped.rowCount(); ++r) {
        QString id;
        for (int c : rowIndex) id += grouped.value(r, c).toString() + QChar(0x1f);
        auto found = rowOf.find(id);
        if (found == rowOf.end()) {
            RecordSet::Row row(names.size());
            for (int i = 0; i < rowIndex.size(); ++i) row[i] = grouped.value(r, rowIndex[i]);
            out.appendRow(std::move(row));
            found = rowOf.insert(id, out.rowCount() - 1);
        }
        auto add = [&](const QPair<int, int>& t) {
            const QVariant& v = grouped.value(r, t.second);
            if (v.isNull()) return;
            const QVariant& was = out.value(*found, t.first);
            out.setValue(*found, t.first, was.isNull() ? v.toDouble() : was.toDouble() + v.toDouble());
        };
        for (const auto& t : everyKey) add(t);
        for (const auto& t : targets.value(grouped.value(r, key).toString())) add(t);
    }
    return out;
}
