#include "EntryStore.h"

#include <QPair>
#include <QStringList>

#include "app/Database.h"

namespace {
const char* const kJoined =
    "SELECT e.entryCode AS entryCode, e.goodsCode AS goodsCode, g.goodsName AS goodsName, e.colorCode AS "
    "colorCode,"
    " c.colorName AS colorName, e.sizeCode AS sizeCode, s.sizeName AS sizeName FROM tGoodsEntry e"
    " LEFT JOIN tGoods g ON g.goodsCode = e.goodsCode LEFT JOIN Dict_color c ON c.colorCode = e.colorCode"
    " LEFT JOIN Dict_size s ON s.sizeCode = e.sizeCode";

// The searchable columns and the expression behind each.
const QList<QPair<QString, QString>>& searchColumns() {
    static const QList<QPair<QString, QString>> all = {
        {"goodsCode", "e.goodsCode"}, {"goodsName", "g.goodsName"}, {"colorCode", "e.colorCode"},
        {"colorName", "c.colorName"}, {"sizeCode", "e.sizeCode"},   {"sizeName", "s.sizeName"}};
    return all;
}
}  // namespace

QString EntryStore::listStatement(const QMap<QString, QString>& contains, QVariantList& params) {
    QString sql = kJoined;
    QStringList where;
    for (const auto& [column, expression] : searchColumns())
        if (contains.contains(column)) {
            where << expression + " LIKE ? ESCAPE '\\'";
            params << "%" + escapeLike(contains.value(column)) + "%";
        }
    if (!where.isEmpty()) sql += " WHERE " + where.join(" AND ");
    return sql + " ORDER BY e.rowid";
}

QList<BoundStatement> EntryStore::deleteStatements(const QString& code) {
    return {{"DELETE FROM tGoodsEntry WHERE entryCode = ?", {code}}};
}

RecordSet EntryStore::allBarcodes() {
    return m_db.query("SELECT entryCode, goodsCode, colorCode, sizeCode FROM tGoodsEntry");
}

bool EntryStore::exists(const QString& code) {
    return !m_db.scalar("SELECT 1 FROM tGoodsEntry WHERE entryCode = ? LIMIT 1", {code}).isNull();
}

QVariant EntryStore::variantBarcode(const QString& goods, const QString& colour, const QString& size) {
    return m_db.scalar(
        "SELECT entryCode FROM tGoodsEntry WHERE goodsCode = ? AND colorCode = ? AND sizeCode = ? LIMIT 1",
        {goods, colour, size});
}

void EntryStore::insert(const QString& code, const QString& goods, const QString& colour, const QString& size) {
    m_db.exec("INSERT INTO tGoodsEntry (entryCode, goodsCode, colorCode, sizeCode) VALUES (?, ?, ?, ?)",
              {code, goods, colour, size});
}

void EntryStore::update(const QString& oldCode, const QString& code, const QString& goods, const QString& colour,
                        const QString& size) {
    m_db.exec("UPDATE tGoodsEntry SET entryCode = ?, goodsCode = ?, colorCode = ?, sizeCode = ? WHERE entryCode = ?",
              {code, goods, colour, size, oldCode});
}

void EntryStore::rename(const QVariant& current, const QString& code) {
    m_db.exec("UPDATE tGoodsEntry SET entryCode = ? WHERE entryCode = ?", {code, current});
}

RecordSet EntryStore::variantsOfGoodsNamed(const QString& name) {
    const QString goods = m_db.scalar("SELECT goodsCode FROM tGoods WHERE goodsName = ? LIMIT 1", {name}).toString();
    return m_db.query(
        "SELECT g.goodsCode, g.goodsName, gc.colorCode, c.colorName, gs.sizeCode, s.sizeName FROM tGoods g"
        " LEFT JOIN tGoodsColor gc ON gc.goodsCode = g.goodsCode LEFT JOIN Dict_color c ON c.colorCode = gc.colorCode"
        " LEFT JOIN tGoodsSize gs ON gs.goodsCode = g.goodsCode LEFT JOIN Dict_size s ON s.sizeCode = gs.sizeCode"
        " WHERE g.goodsCode = ? ORDER BY c.[position], gc.colorCode, s.rowPosition, s.colPosition",
        {goods});
}
