/*
 * Composes the SQL for one dictionary table from its configured table and column names, with
 * values bound as parameters. Changes to a kept record go through RenameStore.
 */
#include "DictionaryStore.h"

#include "RenameStore.h"

#include "app/Database.h"

QString DictionaryStore::listStatement(const Table& t, bool goodsFilter) {
    QString sql = "SELECT * FROM " + t.table;
    // Only colours are filtered; the single ? takes the goods code. The list is ordered by
    // position, then by code within equal positions.
    if (goodsFilter && t.table == "Dict_color")
        sql += " WHERE colorCode IN (SELECT colorCode FROM tGoodsColor WHERE goodsCode = ?)";
    return sql + " ORDER BY [position], " + t.codeColumn;
}

QList<BoundStatement> DictionaryStore::deleteStatements(const Table& t, const QString& code) {
    return {{"DELETE FROM " + t.table + " WHERE " + t.codeColumn + " = ?", {code}}};
}

void DictionaryStore::insert(const QString& code, const QString& name, int position) {
    m_db.exec("INSERT INTO " + m_t.table + " (" + m_t.codeColumn + ", " + m_t.nameColumn +
                  ", [position]) VALUES (?, ?, ?)",
              {code, name, position});
}

void DictionaryStore::update(const QString& oldCode, const QString& code, const QString& name, int position) {
    auto writeRow = [&] {
        m_db.exec("UPDATE " + m_t.table + " SET " + m_t.codeColumn + " = ?, " + m_t.nameColumn +
                      " = ?, [position] = ? WHERE " + m_t.codeColumn + " = ?",
                  {code, name, position, oldCode});
    };
    // With a kept record, the row write is handed to RenameStore as a callback, together with the
    // old code, the new code and the name. Otherwise the row is written on its own.
    if (m_t.kept)
        RenameStore(m_db).rename(*m_t.kept, oldCode, code, name, writeRow);
    else
        writeRow();
}

bool DictionaryStore::nameExists(const QString& name) {
    // Only the dictionary's own table and column names reach the text.
    return !m_db.scalar("SELECT 1 FROM " + m_t.table + " WHERE " + m_t.nameColumn + " = ? LIMIT 1", {name}).isNull();
}
