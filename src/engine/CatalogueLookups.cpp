#include "CatalogueLookups.h"

#include "app/Database.h"

namespace {
QStringList column(Database& db, const char* sql, const QString& value) {
    const RecordSet rows = db.query(sql, {value});
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, 0).toString();
    return out;
}
}  // namespace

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

const QStringList& CatalogueLookups::colours(const QString& goodsCode) {
    auto it = m_colours.constFind(goodsCode);
    if (it == m_colours.constEnd())
        it = m_colours.insert(goodsCode, column(m_db,
                                                "SELECT colorName FROM Dict_color WHERE colorCode IN"
                                                " (SELECT colorCode FROM tGoodsColor WHERE goodsCode = ?)",
                                                goodsCode));
    return *it;
}

const QStringList& CatalogueLookups::sizes(const QString& goodsCode) {
    auto it = m_sizes.constFind(goodsCode);
    if (it == m_sizes.constEnd())
        it = m_sizes.insert(goodsCode, column(m_db,
                                              "SELECT sizeName FROM Dict_size WHERE sizeCode IN"
                                              " (SELECT sizeCode FROM tGoodsSize WHERE goodsCode = ?)",
                                              goodsCode));
    return *it;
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
