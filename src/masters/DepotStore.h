#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "app/RecordSet.h"

class Database;

// Depots (tDepot), bank and cash accounts (Dict_bank) and the shop's own
// data (the one row of tCompany).
class DepotStore {
public:
    explicit DepotStore(Database& db) : m_db(db) {}

    static const QStringList& depotColumns();
    static const QStringList& bankColumns();

    bool depotExists(const QString& name);
    void insertDepot(const QVariantList& values);
    // A new name follows everywhere the depot is kept (RenameStore); a code
    // or name another depot has is refused (DbError).
    void updateDepot(const QString& oldCode, const QVariantList& values);
    void insertBank(const QVariantList& values);
    void updateBank(const QString& oldCode, const QVariantList& values);
    // The company row (no row in a new database).
    RecordSet company();
    // Writes the company row, making it when there is none.
    void saveCompany(const QStringList& columns, const QVariantList& values);

private:
    Database& m_db;
};
