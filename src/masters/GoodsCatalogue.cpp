/*
 * Answers the catalogue lookups a bill makes while its lines are typed: one goods item with a
 * chosen price, the variant behind a barcode, a goods item's colours and sizes, and the name lists
 * for depots, staff and the colour and size dictionaries. Each method runs one query through the
 * shared Database and copies the result into plain values. A missing row gives an Item or Scan
 * with found left false.
 */
#include "GoodsCatalogue.h"

#include "app/Database.h"

QStringList GoodsCatalogue::column(const QString& sql, const QString& value) {
    // A null value runs the statement with no parameters, as the list methods do. Any other value,
    // even an empty string, is bound to the single "?".
    return (value.isNull() ? m_db.query(sql) : m_db.query(sql, {value})).texts();
}

namespace {
// A price column is one of three program identifiers, never user text.
QString priceExpression(const QString& column) {
    // Only these three names reach the SQL text. Any other column, including an empty one, becomes
    // the constant 0: "cost" gives "0", and the price comes back as 0.0.
    static const QStringList known = {"buyPrice", "tradePrice", "sellPrice"};
    return known.contains(column) ? "g." + column : QStringLiteral("0");
}

QList<QPair<QString, QString>> pairs(const RecordSet& rs) {
    QList<QPair<QString, QString>> out;
    // Columns 0 and 1 become each pair's first and second, so the queries that use this put the
    // code before the name.
    for (int i = 0; i < rs.rowCount(); ++i) out.append({rs.value(i, 0).toString(), rs.value(i, 1).toString()});
    return out;
}
}  // namespace

GoodsCatalogue::Item GoodsCatalogue::item(const QString& goodsCode, const QString& priceColumn) {
    const RecordSet rs = m_db.query(
        "SELECT g.goodsName, g.stop, " + priceExpression(priceColumn) + " FROM tGoods g WHERE g.goodsCode = ?",
        {goodsCode});
    Item out;
    // An unknown code leaves found false and the other fields at their defaults.
    if (rs.isEmpty()) return out;
    out.found = true;
    out.name = rs.value(0, 0).toString();
    // Any non-zero stop value counts as stopped. A null stop reads as 0, which means not stopped.
    out.stopped = rs.value(0, 1).toInt() != 0;
    out.price = rs.value(0, 2).toDouble();
    return out;
}

GoodsCatalogue::Scan GoodsCatalogue::barcode(const QString& entryCode, const QString& priceColumn) {
    // Stopped goods are filtered out in SQL, so a barcode of a stopped item reads as not found.
    // The LEFT JOINs keep a variant whose colour or size has no dictionary row, with that name
    // empty. LIMIT 1 takes one row if the code matches several.
    const RecordSet rs = m_db.query(
        "SELECT e.goodsCode, g.goodsName, c.colorName, s.sizeName, " + priceExpression(priceColumn) +
            " FROM tGoodsEntry e JOIN tGoods g ON g.goodsCode = e.goodsCode"
            " LEFT JOIN Dict_color c ON c.colorCode = e.colorCode LEFT JOIN Dict_size s ON s.sizeCode = e.sizeCode"
            " WHERE e.entryCode = ? AND g.stop = 0 LIMIT 1",
        {entryCode});
    Scan out;
    if (rs.isEmpty()) return out;
    out.found = true;
    out.goodsCode = rs.value(0, 0).toString();
    out.goodsName = rs.value(0, 1).toString();
    out.colorName = rs.value(0, 2).toString();
    out.sizeName = rs.value(0, 3).toString();
    out.price = rs.value(0, 4).toDouble();
    return out;
}

QList<QPair<QString, QString>> GoodsCatalogue::colours(const QString& goodsCode) {
    return pairs(m_db.query(
        "SELECT colorCode, colorName FROM vGoodsColor WHERE goodsCode = ? ORDER BY position, colorCode",
        {goodsCode}));
}

QList<QPair<QString, QString>> GoodsCatalogue::sizes(const QString& goodsCode) {
    return pairs(m_db.query(
        "SELECT sizeCode, sizeName FROM vGoodsSize WHERE goodsCode = ? ORDER BY colPosition, rowPosition, sizeCode",
        {goodsCode}));
}

QString GoodsCatalogue::storedCode(const QString& goodsCode) {
    // A code with no row gives a null variant, whose string is empty.
    return m_db.scalar("SELECT goodsCode FROM tGoods WHERE goodsCode = ?", {goodsCode}).toString();
}

QStringList GoodsCatalogue::colourNames(const QString& goodsCode) {
    // Names come from the dictionary and are ordered by the dictionary's position, not by the
    // order the goods item's colours were stored in.
    return column(
        "SELECT colorName FROM Dict_color WHERE colorCode IN"
        " (SELECT colorCode FROM tGoodsColor WHERE goodsCode = ?) ORDER BY position, colorCode",
        goodsCode);
}

QStringList GoodsCatalogue::sizeNames(const QString& goodsCode) {
    return column(
        "SELECT sizeName FROM Dict_size WHERE sizeCode IN"
        " (SELECT sizeCode FROM tGoodsSize WHERE goodsCode = ?) ORDER BY colPosition, rowPosition, sizeCode",
        goodsCode);
}

QStringList GoodsCatalogue::allColourNames() {
    return column("SELECT colorName FROM Dict_color ORDER BY position, colorCode");
}

QStringList GoodsCatalogue::allSizeNames() {
    return column("SELECT sizeName FROM Dict_size ORDER BY colPosition, rowPosition, sizeCode");
}

QStringList GoodsCatalogue::depotNames() {
    return column("SELECT depotName FROM tDepot ORDER BY id");
}

QStringList GoodsCatalogue::employeeNames() {
    return column("SELECT EmpName FROM tEmployee ORDER BY id");
}
