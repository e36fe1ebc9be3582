/*
 * Answers the catalogue, partner, account and bill questions that checking a bill asks of the shop
 * database. Goods existence, colours and sizes are cached per goods code; prefetch fills all three
 * caches for a bill's codes with chunked IN queries, so later per-line calls find their answer
 * without a statement. Stored kind texts are cached as well, while the partner, depot, account and
 * bill checks query every time. Tables and columns for bill kinds come from the kind's storage,
 * and user values are always bound.
 */
#include "CatalogueLookups.h"

#include <QSet>

#include "app/Database.h"
#include "BillStorage.h"
#include "app/RecordSet.h"
#include "schema/BillKinds.h"

namespace {
// Returns the first column of every row, as strings, for a query with one bound value.
QStringList column(Database& db, const char* sql, const QString& value) {
    const RecordSet rows = db.query(sql, {value});
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, 0).toString();
    return out;
}
}  // namespace

// A code that is empty, already cached, or repeated in the list is skipped. The repeat check is
// case-sensitive, so "A" and "a" are both queried.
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
    // Codes go out in chunks: 950 codes make chunks of 400, 400 and 150.
    for (int from = 0; from < wanted.size(); from += kChunk) {
        const QStringList chunk = wanted.mid(from, kChunk);
        QVariantList values;
        for (const QString& c : chunk) values << c;
        // Codes compare without regard to case, as the catalogue's columns do.
        QSet<QString> found;
        QHash<QString, QStringList> colours, sizes;
        // Builds one placeholder per code: three codes give "?, ?, ?, ", and chopping two
        // characters leaves "?, ?, ?".
        const QString marks = QString("?, ").repeated(chunk.size()).chopped(2);
        Statement goods = m_db.prepare("SELECT goodsCode FROM tGoods WHERE goodsCode IN (" + marks + ")");
        goods.bind(values);
        while (goods.next()) found.insert(goods.value(0).toString().toLower());
        // Colour names and size names are gathered under each goods code, lower-cased so that they
        // match the input codes whatever their case.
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
        // Every code in the chunk is cached, found or not. A missing code gets false and empty
        // lists, so later goodsExists, colours or sizes calls for it run no query. The keys keep
        // the caller's spelling.
        for (const QString& c : chunk) {
            const QString key = c.toLower();
            m_goods.insert(c, found.contains(key));
            m_colours.insert(c, colours.value(key));
            m_sizes.insert(c, sizes.value(key));
        }
    }
}

// For a code that was not prefetched, this runs a single query. The answer is cached either way,
// false included.
bool CatalogueLookups::goodsExists(const QString& goodsCode) {
    auto it = m_goods.constFind(goodsCode);
    if (it == m_goods.constEnd())
        it = m_goods.insert(goodsCode,
                            m_db.scalar("SELECT 1 FROM tGoods WHERE goodsCode = ?", {goodsCode}).isValid());
    return *it;
}

// Side "custom" looks up customers by name; any other side looks up providers.
bool CatalogueLookups::partnerExists(const QString& side, const QString& name) {
    const char* sql = side == "custom" ? "SELECT 1 FROM tCustom WHERE customName = ? LIMIT 1"
                                       : "SELECT 1 FROM tProvider WHERE providerName = ? LIMIT 1";
    return !m_db.scalar(sql, {name}).isNull();
}

bool CatalogueLookups::depotExists(const QString& name) {
    return !m_db.scalar("SELECT 1 FROM tDepot WHERE depotName = ? LIMIT 1", {name}).isNull();
}

// Queries once per goods code and caches the list, empty included. The returned reference points
// into the cache and holds only until the next insert into that cache.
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

// Looks in tBill first and then in tRetail. A code found in neither caches an empty text, so it is
// looked up only once.
QString CatalogueLookups::storedKindText(const QString& code) {
    auto known = m_kindTexts.constFind(code);
    if (known != m_kindTexts.constEnd()) return *known;
    QVariant kind = m_db.scalar("SELECT billType FROM tBill WHERE billCode = ?", {code});
    if (kind.isNull()) kind = m_db.scalar("SELECT billType FROM tRetail WHERE billCode = ?", {code});
    return *m_kindTexts.insert(code, kind.toString());
}

bool CatalogueLookups::accountExists(const QString& name) {
    return !m_db.scalar("SELECT 1 FROM Dict_bank WHERE bankName = ? LIMIT 1", {name}).isNull();
}

bool CatalogueLookups::accountCodeExists(const QString& code) {
    return !m_db.scalar("SELECT 1 FROM Dict_bank WHERE bankCode = ? LIMIT 1", {code}).isNull();
}

// Sums moveMoney over the posted cash-move lines of the account's code; a null draft mark counts
// as posted. With no lines, or an unknown name, the sum is 0.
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

// Returns nullopt when no posted bill matches. A retail bill is matched by code and customer, and
// a return makes its total negative. An expense bill is matched by code alone and is negated when
// owed to the shop. Any other bill is matched by code, kind text and partner, and a null total
// gives 0, not nullopt.
std::optional<Money> CatalogueLookups::billTotal(const QString& lineKind, const QString& code,
                                                const QString& partner, bool owedToShop) {
    const auto money = [](const QVariant& v) { return Money(v.toDouble()); };
    if (lineKind == QStringLiteral("零售单")) {
        // A return owes the customer.
        const RecordSet r = m_db.query(
            "SELECT billType, totalMoney FROM tRetail WHERE billCode = ? AND custName = ?"
            " AND COALESCE(isDraft, 0) = 0",
            {code, partner});
        if (r.isEmpty()) return std::nullopt;
        const Money total = money(r.value(0, "totalMoney"));
        return r.value(0, "billType").toString() == billKind(BillKindId::RetailReturn).kindText ? -total : total;
    }
    if (lineKind == QStringLiteral("费用单")) {
        const QVariant total =
            m_db.scalar("SELECT FYMoney FROM tFeiYong WHERE billCode = ? AND COALESCE(isDraft, 0) = 0", {code});
        if (total.isNull()) return std::nullopt;
        return owedToShop ? -money(total) : money(total);
    }
    const QVariant total = m_db.scalar(
        "SELECT COALESCE(totalMoney, 0) FROM tBill WHERE billCode = ? AND billType = ? AND custName = ?"
        " AND COALESCE(isDraft, 0) = 0",
        {code, lineKind, partner});
    if (total.isNull()) return std::nullopt;
    return money(total);
}

// Returns the code of one other bill of this kind for the partner, or empty when there is none.
// `except` keeps the bill being checked out of the match.
QString CatalogueLookups::otherBillOfPartner(const BillStorage& kind, const QString& partner,
                                            const QString& except) {
    // Table and column names are the kind's own, never typed by a user.
    const QString code = kind.headColumn(HeadField::Code);
    return m_db
        .scalar("SELECT " + code + " FROM " + kind.headTable + " WHERE " + kind.headColumn(HeadField::KindText) +
                    " = ? AND " + kind.headColumn(HeadField::Partner) + " = ? AND " + code + " <> ? LIMIT 1",
                {kind.kindText, partner, except})
        .toString();
}

// Does the same, matched by an account code in the bill's lines rather than by the partner.
QString CatalogueLookups::otherBillOfAccount(const BillStorage& kind, const QString& accountCode,
                                            const QString& except) {
    const QString code = "h." + kind.headColumn(HeadField::Code);
    return m_db
        .scalar("SELECT " + code + " FROM " + kind.headTable + " h JOIN " + kind.lineTable + " d ON d." +
                    kind.lineColumn(LineField::BillCode) + " = " + code + " WHERE h." +
                    kind.headColumn(HeadField::KindText) + " = ? AND d.moveObjectCode = ? AND " + code +
                    " <> ? LIMIT 1",
                {kind.kindText, accountCode, except})
        .toString();
}

// Asks whether any posted bill of the follower kind links to `code`. The kind-text filter is added
// only when the follower's storage names a kind-text column.
bool CatalogueLookups::followedByPosted(const BillStorage& follower, const QString& code) {
    // Table and column names are the kind's own, never typed by a user.
    QString sql = "SELECT 1 FROM " + follower.headTable + " WHERE " + follower.headColumn(HeadField::Link) +
                  " = ? AND COALESCE(" + follower.headColumn(HeadField::Draft) + ", 0) = 0";
    QVariantList params{code};
    if (const QString kind = follower.headColumn(HeadField::KindText); !kind.isEmpty()) {
        sql += " AND " + kind + " = ?";
        params << follower.kindText;
    }
    return !m_db.scalar(sql + " LIMIT 1", params).isNull();
}

// A bill counts as settled as soon as any settlement detail line lists it, whatever that
// settlement's draft mark.
bool CatalogueLookups::billSettled(const QString& code) {
    return !m_db.scalar("SELECT 1 FROM tBalanceDetail WHERE balanceDetailCode = ? LIMIT 1", {code}).isNull();
}
