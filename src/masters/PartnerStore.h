#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class Database;

// Customers (tCustom), suppliers (tProvider) and staff (tEmployee). The
// values come in the order of the table's column list.
class PartnerStore {
public:
    explicit PartnerStore(Database& db) : m_db(db) {}

    static const QStringList& customColumns();
    static const QStringList& providerColumns();
    static const QStringList& employeeColumns();

    bool customCodeTaken(const QString& code);
    // A supplier ("provider") or customer ("custom") of exactly this name.
    bool exists(const QString& side, const QString& name);
    // The names of the suppliers ("provider") or customers ("custom") not stopped, in entry order.
    QStringList activeNames(const QString& side);
    bool employeeCodeTaken(const QString& code);

    void insertCustom(const QVariantList& values);
    void updateCustom(const QVariant& id, const QVariantList& values);
    void insertProvider(const QVariantList& values);
    // The supplier's bills carry its name: they follow it.
    void updateProvider(const QVariant& id, const QVariantList& values, const QString& oldName,
                        const QString& newName);
    void insertEmployee(const QVariantList& values);
    void updateEmployee(const QString& oldCode, const QVariantList& values);

private:
    Database& m_db;
};
