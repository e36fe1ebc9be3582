#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "app/RecordSet.h"

class Database;

// Customers (tCustom), suppliers (tProvider) and staff (tEmployee). The
// values come in the order of the table's column list.
class PartnerStore {
public:
    explicit PartnerStore(Database& db) : m_db(db) {}

    static const QStringList& customColumns();
    static const QStringList& providerColumns();
    static const QStringList& employeeColumns();

    // Every row of the customers ("custom"), suppliers ("provider") or
    // staff ("employee") as stored.
    RecordSet allRows(const QString& side);
    bool customCodeTaken(const QString& code);
    // A supplier ("provider") or customer ("custom") of exactly this name.
    bool exists(const QString& side, const QString& name);
    // The names of the suppliers ("provider") or customers ("custom") not stopped, in entry order.
    QStringList activeNames(const QString& side);
    bool employeeCodeTaken(const QString& code);
    // What a bill made out to a partner starts from: its discount (1 when
    // it has none) and, for a customer, its designated depot.
    struct BillDefaults {
        double discount = 1;
        QString depot;
    };
    BillDefaults billDefaults(const QString& side, const QString& name);

    // Updates write the row and let a new name follow into the bills that
    // keep the old one (RenameStore); a code or name another record of the
    // table has is refused (DbError).
    void insertCustom(const QVariantList& values);
    void updateCustom(const QVariant& id, const QVariantList& values);
    void insertProvider(const QVariantList& values);
    void updateProvider(const QVariant& id, const QVariantList& values);
    void insertEmployee(const QVariantList& values);
    void updateEmployee(const QString& oldCode, const QVariantList& values);

private:
    Database& m_db;
};
