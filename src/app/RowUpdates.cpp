/*
 * Gathers changes to rows addressed by key and writes them in batches of m_perStatement rows, one
 * engine-specific statement per batch. add writes as soon as a batch fills, and flush writes what
 * remains.
 */
#include "RowUpdates.h"

#include "Database.h"

RowUpdates::RowUpdates(Database& db, QString table, QString key, QStringList columns, bool add)
    : m_db(db),
      m_table(std::move(table)),
      m_key(std::move(key)),
      m_columns(std::move(columns)),
      m_add(add),
      m_perStatement(SqlDialect::rowsPerUpdate(db.engine())) {}

void RowUpdates::add(const QVariantList& row) {
    m_values << row;
    // If rowsPerUpdate gives 50, the 50th add writes all 50 rows and restarts the count.
    if (++m_rows == m_perStatement) write(m_rows);
}

void RowUpdates::flush() {
    if (m_rows > 0) write(m_rows);
}

void RowUpdates::write(int rows) {
    m_db.prepare(SqlDialect::updateRowsSql(m_db.engine(), m_table, m_key, m_columns, rows, m_add)).bind(m_values).run();
    m_values.clear();
    m_rows = 0;
}
