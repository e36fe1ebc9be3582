#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "engine/BillParts.h"
#include "schema/NewDatabaseRows.h"

class Database;

// One goods dictionary (colours, brands, seasons, years, patterns): code,
// name and position. Table and column names are the program's own.
class DictionaryStore {
public:
    struct Table {
        QString table;
        QString codeColumn;
        QString nameColumn;
        // The record others keep by its code (colours): a change follows
        // into them and a code or name another entry has is refused.
        std::optional<MasterRecord> kept;
    };
    DictionaryStore(Database& db, Table table) : m_db(db), m_t(std::move(table)) {}

    // The list in position order; colours of one goods item when `goodsFilter`
    // is given (its value is then the statement's one parameter).
    static QString listStatement(const Table& t, bool goodsFilter);
    static QList<BoundStatement> deleteStatements(const Table& t, const QString& code);

    void insert(const QString& code, const QString& name, int position);
    bool nameExists(const QString& name);
    void update(const QString& oldCode, const QString& code, const QString& name, int position);

private:
    Database& m_db;
    Table m_t;
};
