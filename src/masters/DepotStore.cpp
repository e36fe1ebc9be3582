/*
 * Stores depots, bank accounts and the company row through Database and TableWriter, one table
 * each. The column lists fix the order of the values that callers pass. Depot updates run inside
 * RenameStore, so that a changed code or name is carried into the records that refer to the depot.
 * Bank updates are plain updates by code.
 */
#include "DepotStore.h"

#include "RenameStore.h"

#include "app/Database.h"
#include "app/TableWriter.h"

const QStringList& DepotStore::depotColumns() {
    // A function-local static, built once on first use. Callers build their value lists in this
    // order.
    static const QStringList c = {"depotCode", "depotName", "depotKind", "linkMan", "phone",
                                  "mobile",    "manager",   "address",   "remark",  "stop"};
    return c;
}

const QStringList& DepotStore::bankColumns() {
    static const QStringList c = {"bankCode", "bankName", "otherName", "account", "accountName", "remark"};
    return c;
}

bool DepotStore::depotExists(const QString& name) {
    // A non-null scalar means some row matched the name.
    return !m_db.scalar("SELECT 1 FROM tDepot WHERE depotName = ? LIMIT 1", {name}).isNull();
}

void DepotStore::insertDepot(const QVariantList& values) {
    TableWriter::insert(m_db, "tDepot", depotColumns(), values);
}

void DepotStore::updateDepot(const QString& oldCode, const QVariantList& values) {
    // The new code and name are read from values[0] and values[1], which holds only while
    // depotColumns() starts with depotCode and depotName. The table update runs as the lambda
    // inside rename.
    RenameStore(m_db).rename(MasterRecord::Depot, oldCode, values.value(0).toString(), values.value(1).toString(),
                             [&] { TableWriter::update(m_db, "tDepot", depotColumns(), values, "depotCode", oldCode); });
}

void DepotStore::insertBank(const QVariantList& values) {
    TableWriter::insert(m_db, "Dict_bank", bankColumns(), values);
}

void DepotStore::updateBank(const QString& oldCode, const QVariantList& values) {
    // Keyed by the old code, so the bank code itself can be changed. No rename is carried into
    // other tables.
    TableWriter::update(m_db, "Dict_bank", bankColumns(), values, "bankCode", oldCode);
}

RecordSet DepotStore::company() {
    return m_db.query("SELECT * FROM tCompany LIMIT 1");
}

void DepotStore::saveCompany(const QStringList& columns, const QVariantList& values) {
    // An empty table gets an insert; otherwise the existing row is updated with no key column.
    if (m_db.scalar("SELECT count(*) FROM tCompany").toInt() == 0)
        TableWriter::insert(m_db, "tCompany", columns, values);
    else
        TableWriter::update(m_db, "tCompany", columns, values);
}
