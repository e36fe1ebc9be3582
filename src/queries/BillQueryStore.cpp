#include "BillQueryStore.h"

#include "app/Database.h"
#include "schema/BillKinds.h"

namespace {
QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

}  // namespace

QStringList BillQueryStore::headColumns(const QString& headTable) {
    // Only a known head table's name reaches the statement text.
    static const QStringList known = {"tBill", "tRetail", "tBalance", "tYingKui", "tFeiYong", "tCashMove"};
    if (!known.contains(headTable)) return {};
    return m_db.query("PRAGMA table_info(" + headTable + ")").texts(1);
}

QStringList BillQueryStore::billTypes() {
    const RecordSet rows = m_db.query("SELECT DISTINCT billType FROM tBill WHERE billType IS NOT NULL ORDER BY billType");
    return rows.texts(0);
}

RecordSet BillQueryStore::heads(const QDate& from, const QDate& to, const QString& billType) {
    // The columns the list's layout shows: 100,000 heads must list in a blink.
    QString sql =
        "SELECT b.isDraft, b.isBalance, b.billCode, b.billType, b.makerDate, b.custName, b.totalMoney,"
        " b.depotName, b.maker, b.isReceive, b.isCancel FROM tBill b WHERE b.makerDate >= ? AND b.makerDate < ?";
    QVariantList params{iso(from), iso(to.addDays(1))};
    if (!billType.isEmpty()) {
        sql += " AND b.billType = ?";
        params << billType;
    }
    return m_db.query(sql + " ORDER BY b.makerDate DESC, b.billCode DESC", params);
}

RecordSet BillQueryStore::lines(const QString& billCode) {
    return m_db.query("SELECT * FROM vBillDetail WHERE billCode = ? ORDER BY BillDetailID", {billCode});
}

QString BillQueryStore::linesStatement(const LineFilter& filter, QVariantList& params) {
    return linesStatement(QList<LineFilter>{filter}, params);
}

QString BillQueryStore::linesStatement(const QList<LineFilter>& filters, QVariantList& params) {
    // Both line tables with their heads, only the columns the list shows (a
    // million lines must fit in memory). Heads are read newest first through
    // their date index, so the lines come in order without a sort.
    QStringList where;
    QVariantList values;
    bool byGoods = false;
    for (const LineFilter& f : filters) {
        if (f.dated) {
            where << "h.makerDate >= ? AND h.makerDate < ?";
            values << iso(f.from) << iso(f.to.addDays(1));
        }
        // Goods, colour and size conditions are put on the line's own codes, so
        // that a line is dropped before its head is looked up.
        const std::pair<const char*, const QString*> equal[] = {
            {"d.goodsCode IN (SELECT goodsCode FROM tGoods WHERE typeName = ?)", &f.kindName},
            {"d.goodsCode = ?", &f.goodsCode},
            {"h.billType = ?", &f.billType},
            {"h.billCode = ?", &f.billCode},
            {"h.custName = ?", &f.partner},
            {"d.goodsCode IN (SELECT goodsCode FROM tGoods WHERE seasonName = ?)", &f.season},
            {"d.goodsCode IN (SELECT goodsCode FROM tGoods WHERE brandName = ?)", &f.brand},
            {"d.colorCode IN (SELECT colorCode FROM Dict_color WHERE colorName = ?)", &f.colour},
            {"d.sizeCode IN (SELECT sizeCode FROM Dict_size WHERE sizeName = ?)", &f.size}};
        for (const auto& [column, value] : equal)
            if (!value->isEmpty()) {
                where << QString(column);
                values << *value;
            }
        // A filter on the lines' goods keeps few of them: those are read first
        // (one pass over the lines, or the goods' index) and sorted afterwards.
        byGoods = byGoods || !f.goodsCode.isEmpty() || !f.kindName.isEmpty() || !f.season.isEmpty() ||
                  !f.brand.isEmpty() || !f.colour.isEmpty() || !f.size.isEmpty();
    }
    const QString order = byGoods ? "%2 d CROSS JOIN %1 h ON h.billCode = d.billCode"
                                  : "%1 h CROSS JOIN %2 d ON d.billCode = h.billCode";
    auto part = [&](const char* head, const char* lines, const char* remark) {
        return "SELECT d.BillDetailID AS BillDetailID, h.billCode AS billCode, h.billType AS billType,"
               " h.makerDate AS makerDate, h.custName AS custName, d.goodsCode AS goodsCode,"
               " g.goodsName AS goodsName, g.typeName AS typeName, c.colorName AS colorName, s.sizeName AS sizeName,"
               " d.number AS number, d.price AS price, d.discount AS discount, d.money AS money,"
               " g.seasonName AS seasonName, g.brandName AS brandName, " +
               QString(remark) + " AS remark FROM " + order.arg(head, lines) +
               " LEFT JOIN tGoods g ON g.goodsCode = d.goodsCode"
               " LEFT JOIN Dict_color c ON c.colorCode = d.colorCode"
               " LEFT JOIN Dict_size s ON s.sizeCode = d.sizeCode" +
               (where.isEmpty() ? QString() : " WHERE " + where.join(" AND "));
    };
    params = values + values;
    // A bill's lines come in their order through the line table's code index
    // (its entries are ordered by the line's key): sorting them again would
    // cost as much as the whole read.
    return part("tBill", "tBillDetail", "h.remark") + " UNION ALL " + part("tRetail", "tRetailDetail", "h.remark") +
           " ORDER BY makerDate DESC, billCode DESC";
}

RecordSet BillQueryStore::detailLines(const LineFilter& filter) {
    return detailLines(QList<LineFilter>{filter});
}

RecordSet BillQueryStore::detailLines(const QList<LineFilter>& filters) {
    QVariantList params;
    const QString sql = linesStatement(filters, params);
    return m_db.query(sql, params);
}

RecordSet BillQueryStore::history(const QString& partner, const QStringList& billTypes, bool supplier,
                                  const QDate& from, const QDate& to) {
    const QString join = supplier ? " LEFT JOIN tProvider p ON p.providerName = d.custName"
                                  : " LEFT JOIN tCustom p ON p.customName = d.custName";
    const QString code = supplier ? "p.providerCode" : "p.customCode", name = supplier ? "p.providerName" : "p.customName",
                  discount = supplier ? "p.providerDiscount" : "p.customDiscount";
    QStringList marks;
    QVariantList params{partner, iso(from), iso(to.addDays(1))};
    for (const QString& t : billTypes) marks << "?", params << t;
    return m_db.query(
        "SELECT d.billType, d.makerDate, d.goodsCode, d.goodsName, SUM(d.number) AS number1, d.price, d.discount,"
        " SUM(d.money) AS money1, d.billCode, " + code + " AS custCode, " + name + " AS custName, " + discount +
            " AS custDiscount, d.remark FROM vBillDetail d" + join +
            " WHERE d.custName = ? AND d.makerDate >= ? AND d.makerDate < ? AND d.billType IN (" + marks.join(", ") +
            ") GROUP BY d.billType, d.makerDate, d.goodsCode, d.goodsName, d.price, d.discount, d.billCode, " + code +
            ", " + name + ", " + discount + ", d.remark ORDER BY d.makerDate DESC, d.billCode DESC",
        params);
}

RecordSet BillQueryStore::tradingBillsToRefer(int side, const QString& prefix) {
    QStringList kinds;
    if (side != 1) kinds << billKind(BillKindId::Purchase).kindText << billKind(BillKindId::PurchaseReturn).kindText;
    if (side != 0) kinds << billKind(BillKindId::Wholesale).kindText << billKind(BillKindId::WholesaleReturn).kindText;
    QVariantList params;
    QStringList marks;
    for (const QString& k : kinds) marks << "?", params << k;
    QString sql = "SELECT billCode, billType, custName, MAX(isBalance) AS isBalance FROM vBillDetail WHERE billType IN (" +
                  marks.join(", ") + ")";
    if (!prefix.isEmpty()) {
        sql += " AND (billCode LIKE ? ESCAPE '\\' OR billType LIKE ? ESCAPE '\\' OR custName LIKE ? ESCAPE '\\')";
        const QString like = escapeLike(prefix) + "%";
        params << like << like << like;
    }
    return m_db.query(sql + " GROUP BY billCode, billType, custName ORDER BY billCode DESC", params);
}

RecordSet BillQueryStore::settlementsToRefer(int side, const QString& prefix) {
    QString sql = "SELECT billCode, billType, connectUnit FROM tBalance WHERE COALESCE(isDraft, 0) = 0";
    QVariantList params;
    if (side == 0 || side == 1) {
        sql += " AND billType = ?";
        params << billKind(side == 0 ? BillKindId::PurchaseSettlement : BillKindId::SalesSettlement).kindText;
    }
    if (!prefix.isEmpty()) {
        sql += " AND connectUnit LIKE ? ESCAPE '\\'";
        params << escapeLike(prefix) + "%";
    }
    return m_db.query(sql + " ORDER BY billCode DESC", params);
}

QStringList BillQueryStore::seasonNames() {
    return m_db.query("SELECT seasonName FROM Dict_season ORDER BY seasonName").texts(0);
}

QStringList BillQueryStore::brandNames() {
    return m_db.query("SELECT brandName FROM Dict_brand ORDER BY brandName").texts(0);
}

QString BillQueryStore::kindTextOf(const QString& billCode) {
    return m_db.scalar("SELECT billType FROM tBill WHERE billCode = ?", {billCode}).toString();
}
