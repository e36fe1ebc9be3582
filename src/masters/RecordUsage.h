#pragma once

#include <QString>

class Database;

// What still uses a master record: each check returns the refusal to show
// ("该颜色已被 276 条单据明细使用，不能删除！"), or nothing when the record
// is free to delete. Bills, bill lines, opening stock and barcodes point at
// these records by code or name; deleting a used one would leave them
// pointing at nothing.
class RecordUsage {
public:
    explicit RecordUsage(Database& db) : m_db(db) {}

    QString goods(const QString& goodsCode);
    QString colour(const QString& colorCode);
    QString size(const QString& sizeCode);
    QString depot(const QString& depotName);
    QString supplier(const QString& providerName);
    QString customer(const QString& customName);
    QString employee(const QString& empName);
    QString account(const QString& bankCode);

private:
    int count(const QString& sql, const QString& value);
    // Lines of every bill line table and opening stock rows with this value in `column`.
    QString lineUse(const QString& column, const QString& value, const QString& what);
    Database& m_db;
};
