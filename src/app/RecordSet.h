#pragma once

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

// An in-memory result: column names and typed rows. Column names are looked
// up without regard to case, as the statements write them freely.
class RecordSet {
public:
    using Row = QVector<QVariant>;

    RecordSet() = default;
    explicit RecordSet(const QStringList& columns);

    const QStringList& columns() const { return m_columns; }
    int columnCount() const { return m_columns.size(); }
    int rowCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Index of a column, -1 when the result has none of that name.
    int columnIndex(const QString& name) const;
    bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }

    const QVariant& value(int row, int column) const { return m_rows[row][column]; }
    // Value by column name; a null QVariant for an unknown column.
    QVariant value(int row, const QString& column) const;
    void setValue(int row, int column, const QVariant& value) { m_rows[row][column] = value; }

    const Row& row(int row) const { return m_rows[row]; }
    // A column's values as text, in row order.
    QStringList texts(int column = 0) const;
    void appendRow(Row row);
    void insertRow(int position, Row row);
    void removeRow(int position) { m_rows.remove(position); }
    void clearRows() { m_rows.clear(); }
    void reserve(int rows) { m_rows.reserve(rows); }

private:
    QStringList m_columns;
    QHash<QString, int> m_index;  // lower-case name -> position
    QHash<QString, int> m_exact;  // name as the statement gave it -> position (no case folding)
    QVector<Row> m_rows;
};
