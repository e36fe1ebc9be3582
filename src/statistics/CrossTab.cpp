#include "CrossTab.h"

#include <QHash>

#include "engine/Money.h"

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

    // Cells are summed as exact decimals (the values have at most four
    // places: quantities, amounts) and written once their row is done.
    QList<std::optional<Money>> sums(columns.size());
    auto flush = [&](int row) {
        for (int i = 0; i < sums.size(); ++i)
            if (sums[i]) out.setValue(row, rowColumns.size() + i, sums[i]->toDouble());
        std::fill(sums.begin(), sums.end(), std::nullopt);
    };

    // Rows of one key come together: a new output row starts where any key
    // column differs from the row above. Codes and names compare without
    // regard to case, as the engine grouped them (a group may show either
    // spelling).
    auto sameValue = [](const QVariant& a, const QVariant& b) {
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
            return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
        return a == b;
    };
    int current = -1;
    for (int r = 0; r < grouped.rowCount(); ++r) {
        bool same = r > 0;
        for (int i = 0; same && i < rowIndex.size(); ++i)
            same = sameValue(grouped.value(r, rowIndex[i]), grouped.value(r - 1, rowIndex[i]));
        if (!same) {
            if (current >= 0) flush(current);
            RecordSet::Row row(names.size());
            for (int i = 0; i < rowIndex.size(); ++i) row[i] = grouped.value(r, rowIndex[i]);
            out.appendRow(std::move(row));
            current = out.rowCount() - 1;
        }
        auto add = [&](const QPair<int, int>& t) {
            const QVariant& v = grouped.value(r, t.second);
            if (v.isNull()) return;
            std::optional<Money>& sum = sums[t.first - rowColumns.size()];
            sum = sum.value_or(Money()) + Money(v.toDouble());
        };
        for (const auto& t : everyKey) add(t);
        const auto found = targets.constFind(grouped.value(r, key).toString());
        if (found != targets.cend())
            for (const auto& t : *found) add(t);
    }
    if (current >= 0) flush(current);
    return out;
}
