#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// Reading an ordered statement a page at a time by its key: the next page
// is the rows that come after the last row read, found by comparing with
// that row's key values (bound, never pasted), so no page reads again the
// rows before it as OFFSET would. Stores build their page statements with
// these pieces; the key ends in columns that tell every row apart.
namespace KeysetPaging {

// One column of the order: an expression of the statement (a column as the
// statement names it) and its direction. The engine puts nulls first in an
// ascending order and last in a descending one; the conditions follow it.
struct KeyColumn {
    QString expression;
    bool descending = false;
};

// A condition on the rows and its values, in the order of its "?" marks.
struct Condition {
    QString sql;
    QVariantList params;
};

// The conditions that pick the rows strictly after the row whose key values
// are `after` (in the key's order; empty: from the first row), one per
// stretch of rows, to be read in turn: the rows of the first condition come
// before those of the second. The first column's nulls are a stretch of
// their own, so that the stretch of values reads as a range of the first
// column (an index on it is used as it is).
QList<Condition> after(const QList<KeyColumn>& key, const QVariantList& after);

// "a DESC, b, ..." for an ORDER BY of the key (expressions as given).
QString orderBy(const QList<KeyColumn>& key);

}  // namespace KeysetPaging
