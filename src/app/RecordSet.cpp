#include "RecordSet.h"

RecordSet::RecordSet(const QStringList& columns) : m_columns(columns) {
    for (int i = 0; i < columns.size(); ++i) {
        const QString key = columns[i].toLower();
        if (!m_index.contains(key)) m_index.insert(key, i);  // first of duplicate names wins
        // the exact spelling answers as the case-folded lookup would
        if (!m_exact.contains(columns[i])) m_exact.insert(columns[i], m_index.value(key));
    }
}

int RecordSet::columnIndex(const QString& name) const {
    // Most lookups spell the name as the statement did: no lower-case copy then.
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.constEnd()) return *exact;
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
