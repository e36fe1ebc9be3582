#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "app/RecordSet.h"
#include "schema/NewDatabaseRows.h"

class Database;

// The reads and deletes every master list shares, on a table and columns
// the program names (never user text); values are bound.
class MasterTableStore {
public:
    explicit MasterTableStore(Database& db) : m_db(db) {}

    // A list window's rows.
    RecordSet list(const QString& statement, const QVariantList& params);
    // Whether a row has this code or this name.
    bool codeOrNameExists(const QString& table, const QString& codeColumn, const QString& nameColumn,
                          const QString& code, const QString& name);
    // Whether a row has this code.
    bool codeExists(const QString& table, const QString& codeColumn, const QString& code);
    // The code the last-code recall proposes: `last` (the code saved last)
    // when no row has it, else the first code after it that no row has; with
    // no code saved yet, the first free one after the highest the table
    // holds ("01" for an empty table).
    QString nextFreeCode(const QString& table, const QString& codeColumn, const QString& last);
    // The code after `code`: its trailing digits counted up one, keeping
    // their width ("09" -> "10", "C099" -> "C100", "99" -> "100"); a code
    // that ends in no digit gets "1" appended.
    static QString nextCode(const QString& code);
    static QList<BoundStatement> deleteByCode(const QString& table, const QString& codeColumn, const QString& code);

    // The table column behind a layout caption, checked against the table's
    // real columns; empty when there is none.
    QString columnForCaption(const QString& layoutKey, const QString& table, const QString& caption);

    // The search panel's rows: `condition` is the window's fixed condition
    // (program text), the keyword matches `column` literally, the kind
    // either by code prefix in the kind family or by name.
    struct Search {
        QString table;
        QString condition;
        QString column;
        QString keyword;
        QString kindColumn;
        QString kindFamily;
        QString kindCodePrefix;  // set: kinds whose code starts so
        QString kindName;        // set: the kind column contains it
    };
    RecordSet search(const Search& s);

private:
    Database& m_db;
};
