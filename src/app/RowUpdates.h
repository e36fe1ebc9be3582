#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// Many rows of one table changed by their key, gathered and written in as
// few statements as the engine allows (SqlDialect::updateRowsSql): on the
// file one prepared statement a row, on a server many rows a statement,
// each statement a round trip. Within the caller's transaction; what is
// gathered is written by flush() (or when enough has gathered).
class RowUpdates {
public:
    // `key` and `columns`: "name TYPE" in the file's words. `add`: each
    // value is added to the column instead of set.
    RowUpdates(Database& db, QString table, QString key, QStringList columns, bool add = false);
    RowUpdates(const RowUpdates&) = delete;
    RowUpdates& operator=(const RowUpdates&) = delete;

    // One row: its columns' values in order, then its key. Text as QString,
    // bytes as QByteArray, null as an invalid QVariant.
    void add(const QVariantList& row);
    void flush();

private:
    void write(int rows);

    Database& m_db;
    QString m_table, m_key;
    QStringList m_columns;
    bool m_add;
    int m_perStatement;
    QVariantList m_values;
    int m_rows = 0;
};
