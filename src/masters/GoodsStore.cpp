/*
 * Reads and writes a goods item with its colour and size lists in tGoods, tGoodsColor and
 * tGoodsSize. Inserts and updates take values in the fixed columns() order, with the code at index
 * 0 and the name at index 1. An update runs in one transaction: it goes through RenameStore for
 * code changes, replaces the colour and size rows wholesale, and records a price change in the
 * audit trail.
 */
#include "GoodsStore.h"

#include "RenameStore.h"

#include "app/AuditTrail.h"
#include "app/Database.h"
#include "app/TableWriter.h"
#include "app/Transaction.h"

const QStringList& GoodsStore::columns() {
    // The order matters: callers build their value lists from it, and insert and update read the
    // code and name at positions 0 and 1.
    static const QStringList c = {"goodsCode",  "goodsName",      "typeName",  "buyPrice",   "sellPrice",
                                  "tradePrice", "colorSizesName", "brandName", "seasonName", "yearName",
                                  "patternName", "addTime",       "remark",    "stop",       "goodsImg"};
    return c;
}

QList<BoundStatement> GoodsStore::deleteStatements(const QString& code) {
    // Deleting a goods item also removes its colour and size rows. The statements are handed back
    // for the caller to run.
    return {{"DELETE FROM tGoods WHERE goodsCode = ?", {code}},
            {"DELETE FROM tGoodsColor WHERE goodsCode = ?", {code}},
            {"DELETE FROM tGoodsSize WHERE goodsCode = ?", {code}}};
}

QStringList GoodsStore::colours(const QString& goodsCode) {
    // rowid order returns the colours in the order writeVariants inserted them, which is the order
    // of the list it was given.
    return m_db.query("SELECT colorCode FROM tGoodsColor WHERE goodsCode = ? ORDER BY rowid", {goodsCode}).texts();
}

RecordSet GoodsStore::allGoods() {
    return m_db.query("SELECT * FROM tGoods");
}

RecordSet GoodsStore::allColours() {
    return m_db.query("SELECT goodsCode, colorCode FROM tGoodsColor ORDER BY rowid");
}

RecordSet GoodsStore::allSizes() {
    return m_db.query("SELECT goodsCode, sizeCode FROM tGoodsSize ORDER BY rowid");
}

QStringList GoodsStore::sizes(const QString& goodsCode) {
    return m_db.query("SELECT sizeCode FROM tGoodsSize WHERE goodsCode = ? ORDER BY rowid", {goodsCode}).texts();
}

void GoodsStore::insert(const QVariantList& values, const QStringList& colours, const QStringList& sizes) {
    // The variants are written under the code in values[0], the same code just inserted.
    TableWriter::insert(m_db, "tGoods", columns(), values);
    writeVariants(values.value(0).toString(), colours, sizes);
}

void GoodsStore::update(const QString& oldCode, const QVariantList& values, const QStringList& colours,
                        const QStringList& sizes) {
    const QString code = values.value(0).toString();
    Transaction tx(m_db);
    // Prices are read under the old code before anything changes, because the row may be renamed.
    const QString before = prices(oldCode);
    // Inside the rename callback, the tGoods row and the old colour and size rows are matched by
    // oldCode.
    RenameStore(m_db).rename(MasterRecord::Goods, oldCode, code, values.value(1).toString(), [&] {
        TableWriter::update(m_db, "tGoods", columns(), values, "goodsCode", oldCode);
        m_db.exec("DELETE FROM tGoodsColor WHERE goodsCode = ?", {oldCode});
        m_db.exec("DELETE FROM tGoodsSize WHERE goodsCode = ?", {oldCode});
    });
    // The new variant rows use the new code and are written after the old ones are deleted, so the
    // lists are replaced rather than merged.
    writeVariants(code, colours, sizes);
    // A price changed is in the audit trail.
    const QString after = prices(code);
    // The comparison is on the formatted text, so a change to any of the three prices, or a price
    // being set or cleared, writes one entry holding both texts.
    if (after != before) {
        AuditEntry entry;
        entry.action = AuditTrail::GoodsPrice;
        entry.docKind = QStringLiteral("货品");
        entry.docCode = code;
        entry.summary = values.value(1).toString();
        entry.before = before;
        entry.after = after;
        AuditTrail(m_db).write(entry);
    }
    // The commit comes last, after the audit entry, so the rename, the variant rows and the entry
    // are committed together.
    tx.commit();
}

QString GoodsStore::prices(const QString& goodsCode) {
    const RecordSet row =
        m_db.query("SELECT buyPrice, tradePrice, sellPrice FROM tGoods WHERE goodsCode = ?", {goodsCode});
    // An unknown code gives an empty string.
    if (row.rowCount() == 0) return {};
    const auto shown = [&](int column) {
        // Null prices show as empty. Other prices use up to 15 significant digits: 12.5 gives
        // "12.5" and 100 gives "100".
        return row.value(0, column).isNull() ? QString() : QString::number(row.value(0, column).toDouble(), 'g', 15);
    };
    return QStringLiteral("进货价：%1\n批发价：%2\n零售价：%3").arg(shown(0), shown(1), shown(2));
}

void GoodsStore::writeVariants(const QString& code, const QStringList& colours, const QStringList& sizes) {
    // Colours and sizes are stored as two independent lists. A variant is a colour and size pair
    // drawn from them, as EntryStore::variants builds.
    for (const QString& colour : colours)
        m_db.exec("INSERT INTO tGoodsColor (goodsCode, colorCode) VALUES (?, ?)", {code, colour});
    for (const QString& size : sizes) m_db.exec("INSERT INTO tGoodsSize (goodsCode, sizeCode) VALUES (?, ?)", {code, size});
}
