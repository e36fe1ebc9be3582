#include "BillQueryStore.h"

#include <algorithm>

#include "app/Database.h"
#include "app/KeysetPaging.h"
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
    return m_db.columnsOf(headTable);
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

namespace {
// The line list's columns: each field and what it is in the statement (both
// line tables are read as `d` with their heads as `h`), and whether it is
// ordered as text is in the grids (CHINESE: by pinyin, digits by number;
// dates and numbers as they are). Only these fields order the list;
// `lineSource` tells the two line tables apart.
struct LineColumn {
    const char* field;
    const char* expression;
    bool text;
};
const LineColumn kLineColumns[] = {
    {"BillDetailID", "d.BillDetailID", false}, {"billCode", "h.billCode", true},
    {"billType", "h.billType", true},          {"makerDate", "h.makerDate", false},
    {"custName", "h.custName", true},          {"goodsCode", "d.goodsCode", true},
    {"goodsName", "g.goodsName", true},        {"typeName", "g.typeName", true},
    {"colorName", "c.colorName", true},        {"sizeName", "s.sizeName", true},
    {"number", "d.number", false},             {"price", "d.price", false},
    {"discount", "d.discount", false},         {"money", "d.money", false},
    {"seasonName", "g.seasonName", true},      {"brandName", "g.brandName", true},
    {"remark", "h.remark", true},              {"lineSource", nullptr, false}};

const LineColumn* lineColumn(const QString& field) {
    for (const LineColumn& c : kLineColumns)
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// What a column is in the part of a line table (1 tBillDetail, 2 tRetailDetail).
QString expressionIn(const LineColumn& c, int source) {
    return c.expression ? QString(c.expression) : QString::number(source);
}

// The list's own order: bills newest first, a bill's lines in their order.
const PageOrder& ownOrder() {
    static const PageOrder order{{"makerDate", true}, {"billCode", true}, {"lineSource", false},
                                 {"BillDetailID", false}};
    return order;
}

// The conditions every filter puts on the lines (h the head, d the line).
struct LineConditions {
    QStringList where;
    QVariantList values;
    bool byGoods = false;  // a filter on the lines' goods: lines are read before their heads

    QString clause(const QString& more = {}) const {
        QStringList all = where;
        if (!more.isEmpty()) all << more;
        return all.isEmpty() ? QString() : " WHERE " + all.join(" AND ");
    }
    // The two tables joined in the order that suits the filters.
    QString from(const char* head, const char* lines) const {
        return QString(byGoods ? "%2 d CROSS JOIN %1 h ON h.billCode = d.billCode"
                               : "%1 h CROSS JOIN %2 d ON d.billCode = h.billCode")
            .arg(head, lines);
    }
};

LineConditions lineConditions(const QList<LineFilter>& filters) {
    LineConditions out;
    for (const LineFilter& f : filters) {
        if (f.dated) {
            out.where << "h.makerDate >= ? AND h.makerDate < ?";
            out.values << iso(f.from) << iso(f.to.addDays(1));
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
                out.where << QString(column);
                out.values << *value;
            }
        // A filter on the lines' goods keeps few of them: those are read first
        // (one pass over the lines, or the goods' index) and sorted afterwards.
        out.byGoods = out.byGoods || !f.goodsCode.isEmpty() || !f.kindName.isEmpty() || !f.season.isEmpty() ||
                      !f.brand.isEmpty() || !f.colour.isEmpty() || !f.size.isEmpty();
    }
    return out;
}

// The key of `placing` as the columns of one line table's part (source 1
// or 2), or as the statement's own columns (source 0). The fields asked for
// order text as the grids do; the list's own order (dates, codes) follows
// the heads' date index.
QList<KeysetPaging::KeyColumn> keyIn(const PageOrder& placing, int asked, int source) {
    QList<KeysetPaging::KeyColumn> key;
    for (int i = 0; i < placing.size(); ++i) {
        const LineColumn& c = *lineColumn(placing[i].field);
        QString expression = source == 0 ? QString(QLatin1String(c.field)) : expressionIn(c, source);
        if (i < asked && c.text) expression += QLatin1String(" COLLATE ") + Database::kChinese;
        key << KeysetPaging::KeyColumn{expression, placing[i].descending};
    }
    return key;
}

// The line list's statements in `order` after `after`, one per stretch of
// rows (KeysetPaging::after), each with its values; `limited`: a "LIMIT ?"
// follows, its value left to the caller.
QList<std::pair<QString, QVariantList>> lineStatements(const QList<LineFilter>& filters, const PageOrder& order,
                                                       const QVariantList& after, bool limited) {
    const LineConditions where = lineConditions(filters);
    const PageOrder placing = BillQueryStore::linePlacing(order);
    // The fields of `order` lead `placing`, each once.
    QStringList leading;
    for (const PageKey& k : order)
        if (lineColumn(k.field) && !leading.contains(k.field, Qt::CaseInsensitive)) leading << k.field;
    const int asked = leading.size();

    auto part = [&](const char* head, const char* lines, int source, const QString& condition) {
        QStringList columns;
        for (const LineColumn& c : kLineColumns)
            columns << expressionIn(c, source) + " AS " + QLatin1String(c.field);
        return "SELECT " + columns.join(", ") + " FROM " + where.from(head, lines) +
               " LEFT JOIN tGoods g ON g.goodsCode = d.goodsCode"
               " LEFT JOIN Dict_color c ON c.colorCode = d.colorCode"
               " LEFT JOIN Dict_size s ON s.sizeCode = d.sizeCode" +
               where.clause(condition);
    };
    const QList<KeysetPaging::Condition> bills = KeysetPaging::after(keyIn(placing, asked, 1), after);
    const QList<KeysetPaging::Condition> retail = KeysetPaging::after(keyIn(placing, asked, 2), after);
    QList<std::pair<QString, QVariantList>> out;
    for (int i = 0; i < bills.size(); ++i) {
        // Each part comes in the order through its heads' date index (or the
        // goods' lines, sorted): the two are merged, and a LIMIT stops the
        // read at the page's end.
        const QString sql = part("tBill", "tBillDetail", 1, bills[i].sql) + " UNION ALL " +
                            part("tRetail", "tRetailDetail", 2, retail[i].sql) + " ORDER BY " +
                            KeysetPaging::orderBy(keyIn(placing, asked, 0)) + (limited ? " LIMIT ?" : "");
        out.push_back({sql, where.values + bills[i].params + where.values + retail[i].params});
    }
    return out;
}

}  // namespace

bool BillQueryStore::ordersLinesBy(const QString& field) {
    return lineColumn(field) != nullptr;
}

PageOrder BillQueryStore::linePlacing(const PageOrder& order) {
    PageOrder placing;
    auto placed = [&](const QString& field) {
        return std::any_of(placing.begin(), placing.end(),
                           [&](const PageKey& k) { return k.field.compare(field, Qt::CaseInsensitive) == 0; });
    };
    for (const PageKey& k : order)
        if (const LineColumn* c = lineColumn(k.field); c && !placed(k.field))
            placing << PageKey{QLatin1String(c->field), k.descending};
    for (const PageKey& k : ownOrder())
        if (!placed(k.field)) placing << k;
    return placing;
}

RecordSet BillQueryStore::linePage(const QList<LineFilter>& filters, const PageOrder& order,
                                   const QVariantList& after, int limit) {
    RecordSet page;
    for (const auto& [sql, params] : lineStatements(filters, order, after, true)) {
        const int left = limit - page.rowCount();
        RecordSet rows = m_db.query(sql, params + QVariantList{left});
        if (page.columnCount() == 0) {
            page = std::move(rows);
        } else {
            for (int r = 0; r < rows.rowCount(); ++r) page.appendRow(rows.row(r));
        }
        if (page.rowCount() >= limit) break;
    }
    return page;
}

void BillQueryStore::readLines(const QList<LineFilter>& filters, const PageOrder& order, const QVariantList& after,
                               int chunk, const std::function<void(const RecordSet&)>& take) {
    // One statement (per stretch of rows) read to its end, its rows handed
    // over as they come: nothing but the chunk is held.
    RecordSet rows;
    for (const auto& [sql, params] : lineStatements(filters, order, after, false)) {
        Statement statement = m_db.prepare(sql);
        statement.bind(params);
        while (statement.next()) {
            if (rows.columnCount() == 0) {
                QStringList columns;
                for (int i = 0; i < statement.columnCount(); ++i) columns << statement.columnName(i);
                rows = RecordSet(columns);
            }
            RecordSet::Row row(rows.columnCount());
            for (int i = 0; i < row.size(); ++i) row[i] = statement.value(i);
            rows.appendRow(std::move(row));
            if (rows.rowCount() >= chunk) {
                take(rows);
                rows.clearRows();
            }
        }
    }
    if (!rows.isEmpty()) take(rows);
}

PageTotals BillQueryStore::lineTotals(const QList<LineFilter>& filters) {
    // Amounts are added in whole ten-thousandths (as Money keeps them), so a
    // million lines carry no binary remainder.
    const LineConditions where = lineConditions(filters);
    auto part = [&](const char* head, const char* lines) {
        return "SELECT COUNT(*) AS n, SUM(CAST(ROUND(d.number * 10000) AS INTEGER)) AS quantity,"
               " SUM(CAST(ROUND(d.money * 10000) AS INTEGER)) AS money FROM " +
               where.from(head, lines) + where.clause();
    };
    const RecordSet row = m_db.query("SELECT SUM(n), SUM(quantity), SUM(money) FROM (" +
                                         part("tBill", "tBillDetail") + " UNION ALL " +
                                         part("tRetail", "tRetailDetail") + ")",
                                     where.values + where.values);
    PageTotals totals;
    totals.rows = row.value(0, 0).toLongLong();
    totals.sums.insert("number", row.value(0, 1).toLongLong() / 10000.0);
    totals.sums.insert("money", row.value(0, 2).toLongLong() / 10000.0);
    return totals;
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
