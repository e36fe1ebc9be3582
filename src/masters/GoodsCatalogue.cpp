#include "GoodsCatalogue.h"

#include "app/Database.h"

QStringList GoodsCatalogue::column(const QString& sql, const QString& value) {
    const RecordSet rs = value.isNull() ? m_db.query(sql) : m_db.query(sql, {value});
    QStringList out;
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.value(i, 0).toString();
    return out;
}

QString GoodsCatalogue::storedCode(const QString& goodsCode) {
    return m_db.scalar("SELECT goodsCode FROM tGoods WHERE goodsCode = ?", {goodsCode}).toString();
}

QStringList GoodsCatalogue::colourNames(const QString& goodsCode) {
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

QStringList GoodsCatalogue::depotNames() {
    return column("SELECT depotName FROM tDepot ORDER BY id");
}

QStringList GoodsCatalogue::employeeNames() {
    return column("SELECT EmpName FROM tEmployee ORDER BY id");
}
