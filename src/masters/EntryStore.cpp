/*
 * Data access for the barcode table tGoodsEntry and for the goods variants barcodes are made for.
 * The list statement joins barcodes to goods, colour and size names and adds LIKE conditions;
 * small calls check, insert, update or rename single rows for the editor and the generator.
 * variants lists each goods item's colour × size combinations for a scope, with any barcode a
 * combination already has, and generateMissing walks those rows inside one transaction, inserting
 * a rule-made barcode where none exists and counting what it kept, made or refused.
 */
#include "EntryStore.h"

#include <QPair>
#include <QSet>
#include <QStringList>

#include "app/Database.h"
#include "app/Transaction.h"

namespace {
// Left joins keep a barcode listed even when its goods, colour or size is missing from the joined
// tables; those names then come back null.
const char* const kJoined =
    "SELECT e.entryCode AS entryCode, e.goodsCode AS goodsCode, g.goodsName AS goodsName, e.colorCode AS "
    "colorCode,"
    " c.colorName AS colorName, e.sizeCode AS sizeCode, s.sizeName AS sizeName FROM tGoodsEntry e"
    " LEFT JOIN tGoods g ON g.goodsCode = e.goodsCode LEFT JOIN Dict_color c ON c.colorCode = e.colorCode"
    " LEFT JOIN Dict_size s ON s.sizeCode = e.sizeCode";

// The variants of goods items: every colour × size the goods item is
// offered in, by left joins, so that a goods item without colours or sizes
// still gives its rows.
const char* const kVariants =
    "SELECT g.goodsCode AS goodsCode, g.goodsName AS goodsName, gc.colorCode AS colorCode, c.colorName AS"
    " colorName, gs.sizeCode AS sizeCode, s.sizeName AS sizeName%1 FROM tGoods g"
    " LEFT JOIN tGoodsColor gc ON gc.goodsCode = g.goodsCode LEFT JOIN Dict_color c ON c.colorCode = gc.colorCode"
    " LEFT JOIN tGoodsSize gs ON gs.goodsCode = g.goodsCode LEFT JOIN Dict_size s ON s.sizeCode = gs.sizeCode"
    " WHERE %2 ORDER BY %3c.[position], gc.colorCode, s.rowPosition, s.colPosition";

// Bound lists stay well under the engine's limit of variables a statement.
constexpr int kCodesAStatement = 400;

// The searchable columns and the expression behind each.
const QList<QPair<QString, QString>>& searchColumns() {
    // Built once on first call; this order fixes the order of the conditions and of their bound
    // values.
    static const QList<QPair<QString, QString>> all = {
        {"goodsCode", "e.goodsCode"}, {"goodsName", "g.goodsName"}, {"colorCode", "e.colorCode"},
        {"colorName", "c.colorName"}, {"sizeCode", "e.sizeCode"},   {"sizeName", "s.sizeName"}};
    return all;
}
}  // namespace

// Only columns in the list are used, each as a substring match; e.g. {goodsName: X} gives WHERE
// g.goodsName LIKE ? ESCAPE '\' bound to %X% after escapeLike. An empty map lists the whole table.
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

// Null when the combination has no barcode, which callers test with isNull.
QVariant EntryStore::variantBarcode(const QString& goods, const QString& colour, const QString& size) {
    return m_db.scalar(
        "SELECT entryCode FROM tGoodsEntry WHERE goodsCode = ? AND colorCode = ? AND sizeCode = ? LIMIT 1",
        {goods, colour, size});
}

void EntryStore::insert(const QString& code, const QString& goods, const QString& colour, const QString& size) {
    m_db.exec("INSERT INTO tGoodsEntry (entryCode, goodsCode, colorCode, sizeCode) VALUES (?, ?, ?, ?)",
              {code, goods, colour, size});
}

// The row is found by its old barcode, so every column, the barcode included, can change.
void EntryStore::update(const QString& oldCode, const QString& code, const QString& goods, const QString& colour,
                        const QString& size) {
    m_db.exec("UPDATE tGoodsEntry SET entryCode = ?, goodsCode = ?, colorCode = ?, sizeCode = ? WHERE entryCode = ?",
              {code, goods, colour, size, oldCode});
}

void EntryStore::rename(const QVariant& current, const QString& code) {
    m_db.exec("UPDATE tGoodsEntry SET entryCode = ? WHERE entryCode = ?", {code, current});
}

// If several goods items share the name, LIMIT 1 takes one of them; kVariants gets no extra
// columns and no ordering prefix.
RecordSet EntryStore::variantsOfGoodsNamed(const QString& name) {
    const QString goods = m_db.scalar("SELECT goodsCode FROM tGoods WHERE goodsName = ? LIMIT 1", {name}).toString();
    return m_db.query(QString(kVariants).arg(QString(), "g.goodsCode = ?", QString()), {goods});
}

RecordSet EntryStore::variants(const Scope& scope) {
    // Extra columns: the price and the barcode the combination already has, if any. COALESCE lets
    // a goods item without colours or sizes, whose joined code is null, match a barcode stored
    // with an empty code.
    const QString columns =
        ", g.sellPrice AS sellPrice, (SELECT e.entryCode FROM tGoodsEntry e WHERE e.goodsCode = g.goodsCode"
        " AND e.colorCode = COALESCE(gc.colorCode, '') AND e.sizeCode = COALESCE(gs.sizeCode, '') LIMIT 1)"
        " AS entryCode";
    const QString order = "g.goodsCode, ";
    switch (scope.kind) {
        case Scope::Kind::All:
            return m_db.query(QString(kVariants).arg(columns, "1 = 1", order));
        case Scope::Kind::GoodsKind:
            // Kinds whose code starts with the chosen code are taken, and goods are matched
            // through the kind's name.
            return m_db.query(QString(kVariants).arg(columns,
                                                     "g.typeName IN (SELECT name FROM tKind WHERE TableName = ?"
                                                     " AND code LIKE ? ESCAPE '\\')",
                                                     order),
                              {QStringLiteral("goodsKind"), escapeLike(scope.kindCode) + "%"});
        case Scope::Kind::Goods:
            break;
    }
    // The goods items named, in the order named, a few hundred a statement.
    RecordSet out;
    QStringList codes = scope.goodsCodes;
    // A goods code named twice yields its rows once.
    codes.removeDuplicates();
    // E.g. 900 codes run as three statements of 400, 400 and 100; the CASE numbers from + i keep
    // one running order across them.
    for (int from = 0; from < codes.size(); from += kCodesAStatement) {
        const QStringList chunk = codes.mid(from, kCodesAStatement);
        QVariantList params;
        QString when;
        for (int i = 0; i < chunk.size(); ++i) {
            params << chunk[i];
            when += QString(" WHEN ? THEN %1").arg(from + i);
        }
        // The same codes bind the IN list and the CASE of the order.
        const QString where = "g.goodsCode IN (" + QStringList(chunk.size(), "?").join(", ") + ")";
        RecordSet rows =
            m_db.query(QString(kVariants).arg(columns, where, "CASE g.goodsCode" + when + " END, "), params + params);
        // The first chunk's result supplies the columns; later chunks append rows. With no codes
        // the result has no columns and no rows.
        if (out.columnCount() == 0)
            out = std::move(rows);
        else
            for (int r = 0; r < rows.rowCount(); ++r) out.appendRow(rows.row(r));
    }
    return out;
}

EntryStore::BatchResult EntryStore::generateMissing(const Scope& scope, BarcodeRule::Order order) {
    const RecordSet rows = variants(scope);
    BatchResult result;
    QSet<QString> goods, madeGoods;
    // One transaction for the whole run; exists also sees codes inserted earlier in it, so two
    // variants given the same code yield one barcode and one refusal.
    Transaction tx(m_db);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString goodsCode = rows.value(r, "goodsCode").toString();
        goods << goodsCode;
        if (!rows.value(r, "entryCode").toString().isEmpty()) {
            ++result.kept;
            continue;
        }
        const QString colour = rows.value(r, "colorCode").toString(), size = rows.value(r, "sizeCode").toString();
        const QString code = BarcodeRule::code(goodsCode, colour, size, order);
        if (exists(code)) {
            result.refused << code;
            continue;
        }
        insert(code, goodsCode, colour, size);
        ++result.made;
        madeGoods << goodsCode;
    }
    tx.commit();
    // goods counts each distinct goods item that gave a row, whether or not anything was made for
    // it.
    result.goods = goods.size();
    result.madeGoods = madeGoods.size();
    return result;
}

QString EntryStore::BatchResult::summary() const {
    if (goods == 0) return QStringLiteral("没有符合条件的货品，没有生成条码。");
    QString text;
    if (made == 0)
        text = QStringLiteral("共%1个货品，没有生成新条码。").arg(goods);
    else
        text = QStringLiteral("共%1个货品，已为其中%2个货品生成%3个条码。").arg(goods).arg(madeGoods).arg(made);
    if (kept > 0) text += QStringLiteral("\n已有条码的%1个款色码保持不变。").arg(kept);
    if (!refused.isEmpty()) {
        constexpr int kListed = 20;
        text += QStringLiteral("\n下列条码已被其他货品使用，未生成：") + refused.mid(0, kListed).join(' ');
        // E.g. 25 refused codes list the first 20 followed by the total of 25.
        if (refused.size() > kListed) text += QStringLiteral(" 等%1个").arg(refused.size());
    }
    return text;
}
