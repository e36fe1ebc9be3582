#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

#include "engine/BillParts.h"

class Database;

// A master record taking a new code or name. Other records keep depots,
// customers, suppliers and staff by name, goods, colours and sizes by code:
// the bills of every kind (through the bill store, with the lot ledger),
// opening stock, barcodes, group members, goods colours and sizes, the
// customers' designated depots. A change follows into all of them in the
// transaction that writes the record; a code or name another record has is
// refused, as two records of one name or code could no longer be told apart.
class RenameStore {
public:
    // What the program keeps of one kind of master record.
    struct Record {
        QString table;
        QString keyColumn;  // what its editor finds the row by (id or the code)
        QString codeColumn;
        QString nameColumn;
        bool keptByName = false;  // others keep its name, else its code
        // Tables other than bills that keep it, with their column.
        QList<std::pair<QString, QString>> others;
        // The refusal when the code changed and another record has the new
        // one (or the new name), and when only the name changed.
        QString codeTaken;
        QString nameTaken;
    };
    static const Record& record(MasterRecord what);

    explicit RenameStore(Database& db) : m_db(db) {}

    // The refusal of giving the record found by `key` this code and name:
    // another record has the changed code or the changed name. Empty when
    // the change may be written.
    QString refusal(MasterRecord what, const QVariant& key, const QString& code, const QString& name);

    // Writes the record (`writeRow` updates its own row) and lets everything
    // that keeps its old code or name follow, in one transaction. A refused
    // change throws DbError with the refusal and writes nothing. A name that
    // another record still has stays where it is kept: those rows may be
    // that record's.
    void rename(MasterRecord what, const QVariant& key, const QString& code, const QString& name,
                const std::function<void()>& writeRow);

private:
    bool otherHas(const Record& r, const QString& column, const QString& value, const QVariant& key);
    Database& m_db;
};
