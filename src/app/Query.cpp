/*
 * Keeps a statement, its bound values and the last result it opened in its model. Both open and
 * exec clear the shown rows first.
 */
#include "Query.h"

#include "Database.h"

Query::Query(Database& db, QString name) : m_db(db), m_name(std::move(name)) {}

void Query::open(const QString& sql, const QVariantList& params) {
    close();
    m_sql = sql;
    m_params = params;
    reopen();
}

void Query::exec(const QString& sql, const QVariantList& params) {
    close();
    m_sql = sql;
    m_params = params;
    m_db.exec(sql, params);
}

void Query::reopen() {
    // Cleared first, so a query that throws leaves the object marked closed.
    m_open = false;
    m_model.setRecordSet(m_db.query(m_sql, m_params));
    m_open = true;
}

void Query::close() {
    m_open = false;
    m_model.setRecordSet(RecordSet());
}
