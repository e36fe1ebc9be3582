/*
 * Renames a master record (depot, goods, colour, size, customer, supplier or employee) and carries
 * the old code or name over to the rows elsewhere that refer to it. A static Record per kind names
 * the table, its key, code and name columns, whether others keep the name or the code, and the
 * non-bill tables that keep it. refusal checks a changed code or name against the other rows of
 * the same table. rename calls refusal first, reads the old kept value, runs the caller's writeRow
 * inside a Transaction, moves bill references through BillStore and then the listed tables, and
 * commits.
 */
#include "RenameStore.h"

#include "app/Database.h"
#include "app/DbError.h"
#include "app/Transaction.h"
#include "engine/BillStore.h"

namespace {
// The refusal used for both codeTaken and nameTaken by every kind that gives no text of its own:
// depot, colour, size, supplier and employee.
const QString kCodeOrName = QStringLiteral("代码或名称重复，请重新输入！");

// Fills a Record in field order; with only six arguments both refusals are kCodeOrName, so a taken
// code and a taken name are refused with one text.
RenameStore::Record make(const char* table, const char* key, const char* code, const char* name, bool byName,
                         const QList<std::pair<QString, QString>>& others,
                         const QString& codeTaken = kCodeOrName, const QString& nameTaken = kCodeOrName) {
    return {table, key, code, name, byName, others, codeTaken, nameTaken};
}

// The tables that keep a variant's codes besides the bill lines.
QList<std::pair<QString, QString>> variantTables(const QString& column, const QString& groupTable,
                                                 const QString& goodsTable) {
    // For colour this yields tColors.colorCode, tGoodsColor.colorCode, tGoodsEntry.colorCode and
    // tStart.colorCode: one column name in four tables.
    return {{groupTable, column}, {goodsTable, column}, {"tGoodsEntry", column}, {"tStart", column}};
}
}  // namespace

// The Records are function-local statics, built on the first call and returned by reference, so
// callers may hold the reference.
const RenameStore::Record& RenameStore::record(MasterRecord what) {
    // Depots are kept by name: tStart stores it in depotName and tCustom in its depot column.
    static const Record depot = make("tDepot", "depotCode", "depotCode", "depotName", true,
                                     {{"tStart", "depotName"}, {"tCustom", "depot"}});
    static const Record goods =
        make("tGoods", "goodsCode", "goodsCode", "goodsName", false,
             {{"tGoodsColor", "goodsCode"},
              {"tGoodsSize", "goodsCode"},
              {"tGoodsEntry", "goodsCode"},
              {"tStart", "goodsCode"}},
             QStringLiteral("货品代码或名称重复，请重新输入！"), QStringLiteral("名称已存在，请重新输入！"));
    static const Record colour = make("Dict_color", "colorCode", "colorCode", "colorName", false,
                                      variantTables("colorCode", "tColors", "tGoodsColor"));
    static const Record size = make("Dict_size", "sizeCode", "sizeCode", "sizeName", false,
                                    variantTables("sizeCode", "tSizes", "tGoodsSize"));
    // Customers and suppliers are keyed by id, so a new code does not change which row the key
    // finds.
    static const Record customer =
        make("tCustom", "id", "customCode", "customName", true, {},
             QStringLiteral("编号或名称重复，请重新输入！"), QStringLiteral("编号或名称重复，请重新输入！"));
    static const Record supplier = make("tProvider", "id", "providerCode", "providerName", true, {});
    static const Record employee = make("tEmployee", "empCode", "empCode", "empName", true, {});
    switch (what) {
        case MasterRecord::Depot:
            return depot;
        case MasterRecord::Goods:
            return goods;
        case MasterRecord::Colour:
            return colour;
        case MasterRecord::Size:
            return size;
        case MasterRecord::Customer:
            return customer;
        case MasterRecord::Supplier:
            return supplier;
        case MasterRecord::Employee:
            // Employee falls out of the switch to the return below, as would any value the switch
            // does not list.
            break;
    }
    return employee;
}

// True when a row of r.table other than the one whose key is `key` holds `value` in `column`;
// scalar gives a null QVariant when no row matches, and LIMIT 1 stops at the first hit.
bool RenameStore::otherHas(const Record& r, const QString& column, const QString& value,
                           const QVariant& key) {
    // Table and column names are the program's own.
    return !m_db.scalar("SELECT 1 FROM " + r.table + " WHERE " + column + " = ? AND " + r.keyColumn +
                            " <> ? LIMIT 1",
                        {value, key})
                .isNull();
}

QString RenameStore::refusal(MasterRecord what, const QVariant& key, const QString& code,
                             const QString& name) {
    const Record& r = record(what);
    const RecordSet stored = m_db.query("SELECT " + r.codeColumn + ", " + r.nameColumn + " FROM " + r.table +
                                            " WHERE " + r.keyColumn + " = ?",
                                        {key});
    // A key that finds no row has nothing stored to compare with, so nothing is refused.
    if (stored.rowCount() == 0) return {};
    const bool codeChanged = code != stored.value(0, 0).toString();
    // Only changed values are checked, so saving a record with its stored code and name is never
    // refused, even if another row shares them.
    const bool nameChanged = name != stored.value(0, 1).toString();
    if (codeChanged && otherHas(r, r.codeColumn, code, key)) return r.codeTaken;
    // Once the code changed, a taken name also reports codeTaken; for goods, code changed and name
    // taken gives the goods-code text, name alone taken gives the name text.
    if (nameChanged && otherHas(r, r.nameColumn, name, key)) return codeChanged ? r.codeTaken : r.nameTaken;
    return {};
}

void RenameStore::rename(MasterRecord what, const QVariant& key, const QString& code, const QString& name,
                         const std::function<void()>& writeRow) {
    const Record& r = record(what);
    // The refusal is checked before the transaction opens, so a refused change throws before
    // writeRow runs.
    const QString refused = refusal(what, key, code, name);
    if (!refused.isEmpty()) throw DbError(refused);
    const QString kept = r.keptByName ? r.nameColumn : r.codeColumn;
    // Read before writeRow, which may overwrite this very column.
    const QVariant old =
        m_db.scalar("SELECT " + kept + " FROM " + r.table + " WHERE " + r.keyColumn + " = ?", {key});
    Transaction tx(m_db);
    writeRow();
    // newValue is the new value of the same column as `old`: the name for kinds kept by name, else
    // the code.
    const QString oldValue = old.toString(), newValue = r.keptByName ? name : code;
    // The row's key now (a code key took the new code).
    const QVariant self = r.keyColumn == r.codeColumn ? QVariant(code) : key;
    // Rows that keep a name another record still has may be that one's.
    if (!old.isNull() && oldValue != newValue && !otherHas(r, kept, oldValue, self)) {
        // Bills are moved first, then each listed table, all inside the open transaction.
        BillStore::renameReferences(m_db, what, oldValue, newValue);
        // Each pair is updated by an exact match on the old value in its own column.
        for (const auto& [table, column] : r.others)
            m_db.exec("UPDATE " + table + " SET " + column + " = ? WHERE " + column + " = ?",
                      {newValue, oldValue});
    }
    // Reached only when writeRow and every update returned without throwing.
    tx.commit();
}
