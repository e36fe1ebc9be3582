#include "RecordSet.h"

RecordSet::RecordSet(const QStringList& columns) : m_columns(columns) {
    for (int i = 0; i < columns.size(); ++i) {
        const QString key = columns[i].toLower();
        if (!m_index.contains(key)) m_index.insert(key, i);  // first of duplicate names wins
    }
}

int RecordSet::columnIndex(const QString& name) const {
    return m_index.value(name.toLower(), -1);
}

QVariant RecordSet::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    return c < 0 ? QVariant() : m_rows[row][c];
}

void RecordSet::appendRow(Row row) {
    row.resize(m_columns.size());
    m_rows.append(std::move(row));
}

void RecordSet::insertRow(int position, Row row) {
    row.resize(m_columns.size());
    m_rows.insert(position, std::move(row));
}

QStringList RecordSet::texts(int column) const {
    QStringList out;
    out.reserve(m_rows.size());
    for (const Row& row : m_rows) out << row.value(column).toString();
    return out;
}
