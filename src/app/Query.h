#pragma once

#include <QString>
#include <QVariantList>

#include "RecordSetModel.h"

class Database;

// A named query object: its statement text and values, and the record set
// it last opened, shown through its model.
class Query {
public:
    explicit Query(Database& db, QString name = {});
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& name() const { return m_name; }
    const QString& sql() const { return m_sql; }
    const QVariantList& params() const { return m_params; }
    bool isOpen() const { return m_open; }

    // Replaces the statement and opens it. Engine errors propagate (DbError).
    void open(const QString& sql, const QVariantList& params = {});
    // Replaces the statement and executes it without a result.
    void exec(const QString& sql, const QVariantList& params = {});
    // Opens the current statement again.
    void reopen();
    void close();

    RecordSetModel& model() { return m_model; }
    const RecordSet& records() const { return m_model.recordSet(); }
    int rowCount() const { return m_model.recordSet().rowCount(); }
    bool isEmpty() const { return m_model.recordSet().isEmpty(); }
    QVariant value(int row, const QString& column) const { return m_model.recordSet().value(row, column); }

private:
    Database& m_db;
    QString m_name;
    QString m_sql;
    QVariantList m_params;
    bool m_open = false;
    RecordSetModel m_model;
};
