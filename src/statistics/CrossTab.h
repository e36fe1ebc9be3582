#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/RecordSet.h"

// One column of a cross-tab: the value field of the grouped rows whose
// column key is `key` (or of every row when `everyKey`), summed exactly
// (as decimals of up to four places).
struct CrossTabColumn {
    QString name;
    QString key;
    QString valueField;
    bool everyKey = false;
};

// Turns grouped rows (row key columns, a column key, values), ordered so
// that the rows of one row key come together, into one row per row key in
// that order: the row key columns, then a column per CrossTabColumn. A
// cell without any value is null.
RecordSet crossTab(const RecordSet& grouped, const QStringList& rowColumns, const QString& keyField,
                   const QList<CrossTabColumn>& columns);
