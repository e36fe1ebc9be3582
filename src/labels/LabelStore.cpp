/*
 * Reads what labels show through the shared Database connection: the shop name from tCompany, and
 * goods variants either from EntryStore with a quantity column added or summed from a bill's
 * detail lines. Both variant methods return the same columns, so callers can handle their rows
 * alike.
 */
#include "LabelStore.h"

#include "app/Database.h"
#include "masters/EntryStore.h"

QString LabelStore::shopName() {
    return m_db.scalar("SELECT Company FROM tCompany LIMIT 1").toString().trimmed();
}

RecordSet LabelStore::goodsVariants(const QStringList& goodsCodes) {
    EntryStore::Scope scope;
    scope.kind = EntryStore::Scope::Kind::Goods;
    scope.goodsCodes = goodsCodes;
    // EntryStore's columns are copied as they stand, with "quantity" added as the last one; three
    // variants give three rows, each with quantity 1.
    const RecordSet variants = EntryStore(m_db).variants(scope);
    QStringList columns = variants.columns();
    columns << "quantity";
    RecordSet out(columns);
    out.reserve(variants.rowCount());
    for (int r = 0; r < variants.rowCount(); ++r) {
        RecordSet::Row row = variants.row(r);
        row << 1;
        out.appendRow(std::move(row));
    }
    return out;
}

RecordSet LabelStore::billVariants(const QString& billCode) {
    // Detail lines with the same goods, colour and size become one row with their numbers summed.
    // A null colour or size is matched as '' when looking up the barcode in tGoodsEntry, and rows
    // follow each group's earliest BillDetailID.
    return m_db.query(
        "SELECT d.goodsCode AS goodsCode, g.goodsName AS goodsName, d.colorCode AS colorCode, c.colorName AS"
        " colorName, d.sizeCode AS sizeCode, s.sizeName AS sizeName, g.sellPrice AS sellPrice,"
        " (SELECT e.entryCode FROM tGoodsEntry e WHERE e.goodsCode = d.goodsCode"
        "  AND e.colorCode = COALESCE(d.colorCode, '') AND e.sizeCode = COALESCE(d.sizeCode, '') LIMIT 1)"
        " AS entryCode, SUM(d.number) AS quantity"
        " FROM tBillDetail d LEFT JOIN tGoods g ON g.goodsCode = d.goodsCode"
        " LEFT JOIN Dict_color c ON c.colorCode = d.colorCode LEFT JOIN Dict_size s ON s.sizeCode = d.sizeCode"
        " WHERE d.billCode = ? GROUP BY d.goodsCode, d.colorCode, d.sizeCode ORDER BY MIN(d.BillDetailID)",
        {billCode});
}
