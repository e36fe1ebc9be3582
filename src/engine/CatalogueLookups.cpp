#include "CatalogueLookups.h"

#include <QSet>

#include "app/Database.h"

namespace {
QStringList column(Database& db, const char* sql, const QString& value) {
    const RecordSet rows = db.query(sql, {value});
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, 0).toString();
    return out;
}
}  // namespace

void CatalogueLookups::prefetch(const QStringList& goodsCodes) {
    QStringList wanted;
    QSet<QString> seen;
    for (const QString& code : goodsCodes)
        if (!code.isEmpty() && !m_goods.contains(code) && !seen.contains(code)) {
            seen.insert(code);
            wanted << code;
        }
    // Within the engine's limit of bound values per statement.
    constexpr int kChunk = 400;
    for (int from = 0; from < wanted.size(); from += kChunk) {
        const QStringList chunk = wanted.mid(from, kChunk);
        QVariantList values;
        for (const QString& c : chunk) values << c;
        // Codes compare without regard to case, as the catalogue's columns do.
        QSet<QString> found;
        QHash<QString, QStringList> colours, sizes;
        const QString marks = QString("?, ").repeated(chunk.size()).chopped(2);
        Statement goods = m_db.prepare("SELECT goodsCode FROM tGoods WHERE goodsCode IN (" + marks + ")");
        goods.bind(values);
        while (goods.next()) found.insert(goods.value(0).toString().toLower());
        Statement colourRows = m_db.prepare(
            "SELECT g.goodsCode, c.colorName FROM tGoodsColor g JOIN Dict_color c ON c.colorCode = g.colorCode"
            " WHERE g.goodsCode IN (" + marks + ")");
        colourRows.bind(values);
        while (colourRows.next()) colours[colourRows.value(0).toString().toLower()] << colourRows.value(1).toString();
        Statement sizeRows = m_db.prepare(
            "SELECT g.goodsCode, s.sizeName FROM tGoodsSize g JOIN Dict_size s ON s.sizeCode = g.sizeCode"
            " WHERE g.goodsCode IN (" + marks + ")");
        sizeRows.bind(values);
        while (sizeRows.next()) sizes[sizeRows.value(0).toString().toLower()] << sizeRows.value(1).toString();
        for (const QString& c : chunk) {
            const QString key = c.toLower();
            m_goods.insert(c, found.contains(key));
            m_colours.insert(c, colours.value(key));
            m_sizes.insert(c, sizes.value(key));
        }
    }
}

bool CatalogueLookups::goodsExists(const QString& goodsCode) {
    auto it = m_goods.constFind(goodsCode);
    if (it == m_goods.constEnd())
        it = m_goods.insert(goodsCode,
                            m_db.scalar("SELECT 1 FROM tGoods WHERE goodsCode = ?", {goodsCode}).isValid());
    return *it;
}

bool CatalogueLookups::partnerExists(const QString& side, const QString& name) {
    const char* sql = side == "custom" ? "SELECT 1 FROM tCustom WHERE customName = ? LIMIT 1"
                                       : "SELECT 1 FROM tProvider WHERE providerName = ? LIMIT 1";
    return !m_db.scalar(sql, {name}).isNull();
}

bool CatalogueLookups::depotExists(const QString& name) {
    return !m_db.scalar("SELECT 1 FROM tDepot WHERE depotName = ? LIMIT 1", {name}).isNull();
}

const QStringList& CatalogueLookups::cached(QHash<QString, QStringList>& cache, const char* sql,
                                            const QString& goodsCode) {
    auto it = cache.constFind(goodsCode);
    if (it == cache.constEnd()) it = cache.insert(goodsCode, column(m_db, sql, goodsCode));
    return *it;
}

const QStringList& CatalogueLookups::colours(const QString& goodsCode) {
    return cached(m_colours,
                  "SELECT colorName FROM Dict_color WHERE colorCode IN"
                  " (SELECT colorCode FROM tGoodsColor WHERE goodsCode = ?)",
                  goodsCode);
}

const QStringList& CatalogueLookups::sizes(const QString& goodsCode) {
    return cached(m_sizes,
                  "SELECT sizeName FROM Dict_size WHERE sizeCode IN"
                  " (SELECT sizeCode FROM tGoodsSize WHERE goodsCode = ?)",
                  goodsCode);
}

QString CatalogueLookups::storedKindText(const QString& code) {
    QVariant kind = m_db.scalar("SELECT billType FROM tBill WHERE billCode = ?", {code});
    if (kind.isNull()) kind = m_db.scalar("SELECT billType FROM tRetail WHERE billCode = ?", {code});
    return kind.toString();
}

bool CatalogueLookups::accountExists(const QString& name) {
    return !m_db.scalar("SELECT 1 FROM Dict_bank WHERE bankName = ? LIMIT 1", {name}).isNull();
}

bool CatalogueLookups::accountCodeExists(const QString& code) {
    return !m_db.scalar("SELECT 1 FROM Dict_bank WHERE bankCode = ? LIMIT 1", {code}).isNull();
}

double CatalogueLookups::accountBalance(const QString& name) {
    return m_db
        .scalar(
            "SELECT COALESCE(SUM(d.moveMoney), 0) FROM tCashMoveDetail d JOIN tCashMove m ON m.billcode = d.moveCode"
            " WHERE COALESCE(m.isDraft, 0) = 0 AND d.moveObjectCode ="
            " (SELECT bankCode FROM Dict_bank WHERE bankName = ?)",
            {name})
        .toDouble();
}

bool CatalogueLookups::settlementExists(const QString& code) {
    return !m_db.scalar("SELECT 1 FROM tBalance WHERE billCode = ?", {code}).isNull();
}

bool CatalogueLookups::billSettled(const QString& code) {
    return !m_db.scalar("SELECT 1 FROM tBalanceDetail WHERE balanceDetailCode = ? LIMIT 1", {code}).isNull();
}
