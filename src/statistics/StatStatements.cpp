/*
 * Builds the SQL text and bound parameters of the statistics queries. Each statement fixes its own
 * columns, grouping and order, and calls lines() for the rows it reads. Those rows come either
 * from a UNION ALL over the bill and retail line tables joined to their heads, or from
 * tMoveSummary. Placeholders in the column text are mapped to each source's expressions.
 * Parameters are appended to st.params in the order their marks appear in the text, so any value
 * bound in an outer clause that precedes the inner lines must be pushed first.
 */
#include "StatStatements.h"

namespace StatStatements {

// A fixed order: the first two entries are wholesale and the last two retail. wholesaleKinds and
// retailKinds slice the list by position, so reordering it changes both.
const QStringList& salesKinds() {
    static const QStringList kinds = {QStringLiteral("批发单"), QStringLiteral("批发退货单"),
                                      QStringLiteral("零售单"), QStringLiteral("零售退货单")};
    return kinds;
}

const QStringList& wholesaleKinds() {
    static const QStringList kinds = salesKinds().mid(0, 2);
    return kinds;
}

const QStringList& retailKinds() {
    static const QStringList kinds = salesKinds().mid(2, 2);
    return kinds;
}

namespace {

const QString kTransfer = QStringLiteral("调拨单");
const QStringList kPurchaseKinds = {QStringLiteral("进货单"), QStringLiteral("进货退货单")};

QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// n marks joined by commas: 3 gives "?, ?, ?" and 0 gives an empty string, which is why callers
// add the IN clause only for a non-empty list.
QString marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << "?";
    return m.join(", ");
}

// Which lines a statement reads.
struct LineQuery {
    QStringList kinds;                // empty: every kind
    bool counted = true;              // only lines that move stock (sign <> 0)
    bool bothTransferSides = false;   // a transfer also as the entering depot's line
    bool dated = true;
    QDate from, to;
    QString goodsCode, goodsName, partner, depot;
    StatSource source = StatSource::Lines;
};

LineQuery linesOf(const StatFilter& f, const QStringList& kinds, bool counted = true,
                  StatSource source = StatSource::Lines) {
    LineQuery q;
    // Uncounted reads, as in kindSummary and kindDetail, always go to the line tables whatever
    // source is asked for.
    q.source = counted ? source : StatSource::Lines;  // the summary keeps counted lines only
    q.kinds = kinds;
    q.counted = counted;
    q.from = f.from;
    q.to = f.to;
    q.goodsCode = f.goodsCode;
    q.goodsName = f.goodsName;
    return q;
}

// Placeholders the statements' columns use for what a line means, so that
// one text reads either source: %KIND%, %PARTNER%, %DAY% (yyyy-MM-dd),
// %MONTH% (yyyy-MM), %DEPOT% and %QTY%, %MONEY% (the movement's depot,
// quantity and money: a transfer's receiving side has the receiving depot
// and the opposite sign), %RETQTY% and %RETCOST% (the part of the quantity
// that carries its own cost, goods back from a customer, and that cost,
// each line's rounded to the ten-thousandth), %RETAIL% (1 for the
// counter's lines). Codes and the price are d.goodsCode, d.colorCode,
// d.sizeCode and d.price in both.
QString linePlaceholders(QString cols, const QString& depot, const QString& sign, const char* isRetail) {
    // The sign argument is "d.sign" for a normal line and "-d.sign" for a transfer's receiving
    // side. Return quantity and cost come only from lines with a costPrice, and the cost is
    // rounded to four places: number 3, sign 1 and cost 12.34567 give 37.037.
    return cols.replace("%KIND%", "h.billType")
        .replace("%PARTNER%", "h.custName")
        .replace("%DAY%", "substr(h.makerDate, 1, 10)")
        .replace("%MONTH%", "substr(h.makerDate, 1, 7)")
        .replace("%DEPOT%", depot)
        .replace("%QTY%", "d.number * " + sign)
        .replace("%MONEY%", "d.money * " + sign)
        .replace("%RETQTY%", "CASE WHEN d.costPrice IS NULL THEN 0 ELSE d.number * d.sign END")
        .replace("%RETCOST%",
                 "CASE WHEN d.costPrice IS NULL THEN 0 ELSE ROUND(d.number * d.sign * d.costPrice * 10000) / 10000.0 END")
        .replace("%RETAIL%", isRetail);
}

QString summaryPlaceholders(QString cols) {
    // In the summary, money and return cost are held scaled by ten thousand, so they are divided
    // back: a stored 123450 reads as 12.345.
    return cols.replace("%KIND%", "d.billType")
        .replace("%PARTNER%", "d.custName")
        .replace("%DAY%", "d.day")
        .replace("%MONTH%", "substr(d.day, 1, 7)")
        .replace("%DEPOT%", "d.depotName")
        .replace("%QTY%", "d.qty")
        .replace("%MONEY%", "(d.money / 10000.0)")
        .replace("%RETQTY%", "d.retQty")
        .replace("%RETCOST%", "(d.retCost / 10000.0)")
        .replace("%RETAIL%", "d.retail");
}

// The goods, partner and depot conditions of a query, on the columns that
// hold them in one source.
void filterConditions(const LineQuery& q, const QString& partnerColumn, const QString& depotColumn,
                      QStringList& where, QVariantList& params) {
    // Each empty filter adds nothing. A goods name matches exactly, through the codes tGoods keeps
    // under that name.
    if (!q.goodsCode.isEmpty()) {
        where << "d.goodsCode = ?";
        params << q.goodsCode;
    }
    if (!q.goodsName.isEmpty()) {
        where << "d.goodsCode IN (SELECT goodsCode FROM tGoods WHERE goodsName = ?)";
        params << q.goodsName;
    }
    if (!q.partner.isEmpty()) {
        where << partnerColumn + " = ?";
        params << q.partner;
    }
    if (!q.depot.isEmpty()) {
        where << depotColumn + " = ?";
        params << q.depot;
    }
}

// The counted movements as the summary keeps them, one row per day, kind,
// side, depot, partner, variant and price.
QString summaryLines(const LineQuery& q, const QString& columns, QVariantList& params) {
    QStringList where;
    if (!q.kinds.isEmpty()) {
        where << "d.billType IN (" + marks(q.kinds.size()) + ")";
        for (const QString& k : q.kinds) params << k;
    }
    // Only the side 0 rows are read unless both transfer sides are asked for.
    if (!q.bothTransferSides) where << "d.side = 0";
    if (q.dated) {
        where << "d.day >= ? AND d.day < ?";
        // The end of the period is exclusive at the next day, so entries from any time on the last
        // day still pass the string comparison.
        params << iso(q.from) << iso(q.to.addDays(1));
    }
    filterConditions(q, "d.custName", "d.depotName", where, params);
    return "SELECT " + summaryPlaceholders(columns) + " FROM tMoveSummary d" +
           (where.isEmpty() ? QString() : " WHERE " + where.join(" AND "));
}

// The lines as one union over the tables that keep them (or the summary's
// rows, see summaryLines). `columns` use d (line), h (head) and the
// placeholders above. Values are appended to params in the order of their
// marks.
QString lines(const LineQuery& q, const QString& columns, QVariantList& params) {
    // The summary path returns here; the splitting into bill, transfer and retail parts below
    // applies only to the line tables.
    if (q.source == StatSource::Summary) return summaryLines(q, columns, params);
    QStringList billKinds, retail;
    // Named kinds are split by table: retail kinds read tRetail and all others read tBill.
    for (const QString& k : q.kinds) (retailKinds().contains(k) ? retail : billKinds) << k;
    // No named kinds means every kind: both tables are read with no kind condition.
    const bool all = q.kinds.isEmpty();

    QStringList parts;
    auto part = [&](const char* lineTable, const char* headTable, const QString& depot, const QString& sign,
                    const char* isRetail, const QStringList& kinds, bool transferIn) {
        const QString cols = linePlaceholders(columns, depot, sign, isRetail);
        QStringList where;
        if (transferIn) {
            where << "h.billType = ?";
            params << kTransfer;
        } else if (!kinds.isEmpty()) {
            where << "h.billType IN (" + marks(kinds.size()) + ")";
            for (const QString& k : kinds) params << k;
        }
        if (q.dated) {
            where << "h.makerDate >= ? AND h.makerDate < ?";
            params << iso(q.from) << iso(q.to.addDays(1));
        }
        if (q.counted) where << "d.sign <> 0";
        // The depot condition uses each part's own depot expression, so on the receiving part a
        // depot filter matches the transfer's entering depot.
        filterConditions(q, "h.custName", depot, where, params);
        // Over a period the heads come first, through their kind-and-date
        // index (CROSS JOIN keeps that order); the planner would otherwise
        // scan every line when no kind is named.
        parts << "SELECT " + cols + " FROM " +
                     (q.dated ? QString(headTable) + " h CROSS JOIN " + lineTable + " d"
                              : QString(lineTable) + " d JOIN " + headTable + " h") +
                     " ON h.billCode = d.billCode" + (where.isEmpty() ? QString() : " WHERE " + where.join(" AND "));
    };
    // Parts are emitted in the order bill, transfer in, retail, and each part appends its
    // parameters in that same order, matching the order of its marks in the UNION.
    if (all || !billKinds.isEmpty()) part("tBillDetail", "tBill", "h.depotName", "d.sign", "0", billKinds, false);
    if (q.bothTransferSides && (all || billKinds.contains(kTransfer)))
        part("tBillDetail", "tBill", "h.DBdepotName", "-d.sign", "0", {}, true);
    if (all || !retail.isEmpty()) part("tRetailDetail", "tRetail", "h.depotName", "d.sign", "1", retail, false);
    // A non-empty kind list always lands in billKinds or retail, so at least one part is present.
    return parts.join(" UNION ALL ");
}

// Names of the summed codes of x: goods g, colour c, size s.
const char* const kGoodsName = " LEFT JOIN tGoods g ON g.goodsCode = x.goodsCode";
const char* const kColourName = " LEFT JOIN Dict_color c ON c.colorCode = x.colorCode";
const char* const kSizeName = " LEFT JOIN Dict_size s ON s.sizeCode = x.sizeCode";
// The smallest code of x's depot name (dc.depotCode), for ordering by it.
const char* const kDepotCode =
    " LEFT JOIN (SELECT depotName AS name, MIN(depotCode) AS depotCode FROM tDepot WHERE depotName IS NOT NULL"
    " GROUP BY depotName) dc ON dc.name = x.depotName";
const char* const kVariantOrder =
    " ORDER BY x.goodsCode, c.position, x.colorCode, s.rowPosition, s.colPosition, x.sizeCode";

// The grouping by goods item, plus colour and size when chosen.
QString goodsKeys(const StatFilter& f, const QString& prefix = {}) {
    // With byColour only and no prefix, this gives "goodsCode, colorCode".
    QString keys = prefix + "goodsCode";
    if (f.byColour) keys += ", " + prefix + "colorCode";
    if (f.bySize) keys += ", " + prefix + "sizeCode";
    return keys;
}

QString variantNames(const StatFilter& f) {
    // Colour and size names are selected only when that key is grouped, to match variantJoins and
    // variantOrder.
    return QString(f.byColour ? ", x.colorCode AS colorCode, c.colorName AS colorName" : "") +
           (f.bySize ? ", x.sizeCode AS sizeCode, s.sizeName AS sizeName" : "");
}

QString variantJoins(const StatFilter& f) {
    return QString(kGoodsName) + (f.byColour ? kColourName : "") + (f.bySize ? kSizeName : "");
}

QString variantOrder(const StatFilter& f) {
    return QString(f.byColour ? ", c.position, x.colorCode" : "") +
           (f.bySize ? ", s.rowPosition, s.colPosition, x.sizeCode" : "");
}

// The quantity is negated after the sign is applied: a line with number 2 and sign -1 yields qty
// 2.
const char* const kNetColumns = "-%QTY% AS qty, -%MONEY% AS mon";
// The part of a line's net quantity that came back from a customer at a cost
// of its own (the line's costPrice, as the lot ledger takes it in), and what
// it cost; 0 for every other line.
const char* const kReturnColumns = ", -%RETQTY% AS retQty, -%RETCOST% AS retCost";
const char* const kReturnSums = ", SUM(retQty) AS returnNumber, SUM(retCost) AS returnCost";
const char* const kReturnOut = ", x.returnNumber AS returnNumber, x.returnCost AS returnCost";

}  // namespace

StatStatement kindSummary(const StatFilter& f) {
    StatStatement st;
    // Uncounted: every line of the one kind, including those with sign 0, read from the line
    // tables.
    LineQuery q = linesOf(f, {f.billKind}, false);
    q.partner = f.partner;
    st.sql = "SELECT x.goodsCode AS goodsCode, g.goodsName AS goodsName, c.colorName AS colorName,"
             " s.sizeName AS sizeName, x.innum AS innum, x.inmoney AS inmoney"
             " FROM (SELECT goodsCode, colorCode, sizeCode, SUM(number) AS innum, SUM(money) AS inmoney FROM (" +
             lines(q,
                   "d.goodsCode AS goodsCode, d.colorCode AS colorCode, d.sizeCode AS sizeCode,"
                   " d.number AS number, d.money AS money",
                   st.params) +
             ") GROUP BY goodsCode, colorCode, sizeCode) x" + kGoodsName + kColourName + kSizeName + kVariantOrder;
    return st;
}

StatStatement kindDetail(const StatFilter& f) {
    StatStatement st;
    LineQuery q = linesOf(f, {f.billKind}, false);
    q.partner = f.partner;
    // Newest bills come first; lineId only orders the lines within a bill and is not selected in
    // the outer query.
    st.sql = "SELECT x.billCode AS billCode, x.billType AS billType, x.makerDate AS makerDate,"
             " x.custName AS custName, x.depotName AS depotName, x.isDraft AS isDraft, x.maker AS maker,"
             " x.f_user AS f_user, x.goodsCode AS goodsCode, g.goodsName AS goodsName, c.colorName AS colorName,"
             " s.sizeName AS sizeName, x.number AS number, x.price AS price, x.discount AS discount,"
             " x.money AS money, x.sign AS sign, x.remark AS remark FROM (" +
             lines(q,
                   "d.BillDetailID AS lineId, h.billCode AS billCode, h.billType AS billType,"
                   " h.makerDate AS makerDate, h.custName AS custName, %DEPOT% AS depotName,"
                   " h.isDraft AS isDraft, h.maker AS maker, h.f_user AS f_user, h.remark AS remark,"
                   " d.goodsCode AS goodsCode, d.colorCode AS colorCode, d.sizeCode AS sizeCode,"
                   " d.number AS number, d.price AS price, d.discount AS discount, d.money AS money,"
                   " d.sign AS sign",
                   st.params) +
             ") x" + kGoodsName + kColourName + kSizeName + " ORDER BY x.makerDate DESC, x.billCode DESC, x.lineId";
    return st;
}

StatStatement goodsFlow(const StatFilter& f, StatSource source) {
    StatStatement st;
    const QString purchase = QStringLiteral("进货"), retail = QStringLiteral("零售");
    // The four marks of the outer CASE expressions come before the inner lines' marks in the text,
    // so these are bound first. Each is compared with the first two characters of the kind name.
    st.params << purchase << purchase << retail << retail;
    LineQuery q = linesOf(f, {}, true, source);
    // With both sides of a transfer read, its quantity cancels in num: 5 leaving with sign s and 5
    // entering with -s sum to 0.
    q.bothTransferSides = true;
    st.sql = "SELECT x.goodsCode AS goodsCode, g.goodsName AS goodsName, c.colorName AS colorName,"
             " s.sizeName AS sizeName, x.num AS num, x.buynumber AS buynumber, x.buymey AS buymey,"
             " x.salenumber AS salenumber, x.salemey AS salemey"
             " FROM (SELECT goodsCode, colorCode, sizeCode, SUM(qty) AS num,"
             " SUM(CASE WHEN substr(billType, 1, 2) = ? THEN qty ELSE 0 END) AS buynumber,"
             " SUM(CASE WHEN substr(billType, 1, 2) = ? THEN mon ELSE 0 END) AS buymey,"
             " SUM(CASE WHEN substr(billType, 1, 2) = ? THEN qty ELSE 0 END) AS salenumber,"
             " SUM(CASE WHEN substr(billType, 1, 2) = ? THEN mon ELSE 0 END) AS salemey FROM (" +
             lines(q,
                   "d.goodsCode AS goodsCode, d.colorCode AS colorCode, d.sizeCode AS sizeCode,"
                   " %KIND% AS billType, %QTY% AS qty, %MONEY% AS mon",
                   st.params) +
             ") GROUP BY goodsCode, colorCode, sizeCode) x" + kGoodsName + kColourName + kSizeName + kVariantOrder;
    return st;
}

StatStatement wholesaleByDayAndGoods(const StatFilter& f, StatSource source) {
    StatStatement st;
    st.sql = QString("SELECT x.makerDate AS makerDate, x.goodsCode AS goodsCode, g.buyPrice AS buyPrice,"
                     " x.sellNumber AS sellNumber, x.sellMoney AS sellMoney") +
             kReturnOut + " FROM (SELECT makerDate, goodsCode, SUM(qty) AS sellNumber, SUM(mon) AS sellMoney" +
             kReturnSums + " FROM (" +
             lines(linesOf(f, wholesaleKinds(), true, source),
                   QString("%DAY% AS makerDate, d.goodsCode AS goodsCode, ") + kNetColumns + kReturnColumns,
                   st.params) +
             ") GROUP BY makerDate, goodsCode) x" + kGoodsName + " ORDER BY x.makerDate, x.goodsCode";
    return st;
}

StatStatement wholesaleByCustomer(const StatFilter& f, StatSource source) {
    StatStatement st;
    // The partner filter is applied on the lines before grouping; the customer code joined later
    // is used only for ordering.
    LineQuery q = linesOf(f, wholesaleKinds(), true, source);
    q.partner = f.partner;
    st.sql = QString("SELECT x.makerDate AS makerDate, cc.customCode AS customCode, x.custName AS custName,"
                     " x.goodsCode AS goodsCode, g.goodsName AS goodsName, x.sellNumber AS sellNumber,"
                     " x.price AS price, x.sellMoney AS sellMoney, g.buyPrice AS buyPrice") +
             kReturnOut +
             " FROM (SELECT makerDate, custName, goodsCode, price, SUM(qty) AS sellNumber, SUM(mon) AS sellMoney" +
             kReturnSums + " FROM (" +
             lines(q,
                   QString("%DAY% AS makerDate, %PARTNER% AS custName, d.goodsCode AS goodsCode,"
                           " d.price AS price, ") +
                       kNetColumns + kReturnColumns,
                   st.params) +
             ") GROUP BY makerDate, custName, goodsCode, price) x" + kGoodsName +
             " LEFT JOIN (SELECT customName, MIN(customCode) AS customCode FROM tCustom"
             " WHERE customName IS NOT NULL GROUP BY customName) cc ON cc.customName = x.custName"
             " ORDER BY x.makerDate, cc.customCode, x.custName, x.goodsCode, x.price";
    return st;
}

StatStatement salesByDepotAndGoods(const StatFilter& f, StatSource source) {
    StatStatement st;
    LineQuery q = linesOf(f, salesKinds(), true, source);
    q.partner = f.partner;
    q.depot = f.depot;
    st.sql = QString("SELECT x.depotName AS depotName, x.goodsCode AS goodsCode, g.goodsName AS goodsName,"
                     " x.sellNumber AS sellNumber, x.sellMoney AS sellMoney, g.buyPrice AS buyPrice") +
             kReturnOut + " FROM (SELECT depotName, goodsCode, SUM(qty) AS sellNumber, SUM(mon) AS sellMoney" +
             kReturnSums + " FROM (" +
             lines(q, QString("%DEPOT% AS depotName, d.goodsCode AS goodsCode, ") + kNetColumns + kReturnColumns,
                   st.params) +
             ") GROUP BY depotName, goodsCode) x" + kGoodsName + " ORDER BY x.depotName, x.goodsCode";
    return st;
}

StatStatement retailRanking(const StatFilter& f, StatSource source) {
    StatStatement st;
    LineQuery q = linesOf(f, retailKinds(), true, source);
    q.depot = f.depot;
    st.sql = QString("SELECT x.goodsCode AS goodsCode, g.goodsName AS goodsName, c.colorName AS colorName,"
                     " s.sizeName AS sizeName, x.salenum AS salenum, x.salemon AS salemon, g.buyPrice AS buyPrice,"
                     " NULL AS gain") +
             kReturnOut + " FROM (SELECT goodsCode, colorCode, sizeCode, SUM(qty) AS salenum, SUM(mon) AS salemon" +
             kReturnSums + " FROM (" +
             lines(q,
                   QString("d.goodsCode AS goodsCode, d.colorCode AS colorCode, d.sizeCode AS sizeCode, ") +
                       kNetColumns + kReturnColumns,
                   st.params) +
             ") GROUP BY goodsCode, colorCode, sizeCode) x" + kGoodsName + kColourName + kSizeName +
             " ORDER BY x.salenum DESC, x.goodsCode, c.position, x.colorCode, s.rowPosition, s.colPosition, x.sizeCode";
    return st;
}

StatStatement wholesaleSellers(const StatFilter& f, StatSource source) {
    StatStatement st;
    LineQuery q = linesOf(f, wholesaleKinds(), true, source);
    q.depot = f.depot;
    st.sql = "SELECT dc.depotCode AS depotCode, x.depotName AS depotName, x.goodsCode AS goodsCode,"
             " g.goodsName AS goodsName, g.buyPrice AS buyPrice, g.tradePrice AS tradePrice" +
             variantNames(f) +
             ", x.batchNum AS batchNum, x.batchMoney AS batchMoney,"
             " CASE WHEN x.batchNum <> 0 THEN x.batchMoney / x.batchNum END AS batchAVGPrice,"
             " x.lastDate AS lastDate"
             " FROM (SELECT depotName, " +
             goodsKeys(f) + ", SUM(qty) AS batchNum, SUM(mon) AS batchMoney, MAX(makerDate) AS lastDate FROM (" +
             lines(q,
                   QString("%DEPOT% AS depotName, d.goodsCode AS goodsCode, d.colorCode AS colorCode,"
                           " d.sizeCode AS sizeCode, %DAY% AS makerDate, ") +
                       kNetColumns,
                   st.params) +
             ") GROUP BY depotName, " + goodsKeys(f) + ") x" + variantJoins(f) + kDepotCode +
             " ORDER BY dc.depotCode, x.depotName, x.goodsCode" + variantOrder(f);
    return st;
}

StatStatement dailySales(const StatFilter& f, StatSource source) {
    StatStatement st;
    LineQuery q = linesOf(f, salesKinds(), true, source);
    q.depot = f.depot;
    // The same keys are used for grouping and ordering; the replace prefixes each key after the
    // first, so "makerDate, goodsCode" becomes "x.makerDate, x.goodsCode".
    QString keys = "makerDate";
    if (f.showGoods) keys += ", goodsCode";
    if (f.showDepot) keys += ", depotName";
    st.sql = QString("SELECT x.makerDate AS makerDate") +
             (f.showGoods ? ", x.goodsCode AS goodsCode, g.goodsName AS goodsName" : "") +
             (f.showDepot ? ", x.depotName AS depotName" : "") +
             ", x.batchNumber AS batchNumber, x.batchMoney AS batchMoney, x.retailNumber AS retailNumber,"
             " x.retailMoney AS retailMoney, x.batchNumber + x.retailNumber AS sellNumber,"
             " NULL AS sellMoney"
             " FROM (SELECT " +
             keys +
             ", SUM(CASE WHEN retail = 0 THEN qty ELSE 0 END) AS batchNumber,"
             " SUM(CASE WHEN retail = 0 THEN mon ELSE 0 END) AS batchMoney,"
             " SUM(CASE WHEN retail = 1 THEN qty ELSE 0 END) AS retailNumber,"
             " SUM(CASE WHEN retail = 1 THEN mon ELSE 0 END) AS retailMoney FROM (" +
             lines(q,
                   QString("%DAY% AS makerDate, d.goodsCode AS goodsCode, %DEPOT% AS depotName,"
                           " %RETAIL% AS retail, ") +
                       kNetColumns,
                   st.params) +
             ") GROUP BY " + keys + ") x" + (f.showGoods ? kGoodsName : "") + " ORDER BY x." +
             QString(keys).replace(", ", ", x.");
    return st;
}

StatStatement depotComparison(const StatFilter& f, StatSource source) {
    StatStatement st;
    // The sales kinds of the outer IN list are bound before the inner lines' parameters, since
    // their marks come first in the text.
    st.params = QVariantList(salesKinds().cbegin(), salesKinds().cend());
    LineQuery q = linesOf(f, {}, true, source);
    q.bothTransferSides = true;
    st.sql = "SELECT x.goodsCode AS goodsCode, g.goodsName AS goodsName, g.brandName AS brandName,"
             " g.seasonName AS seasonName, g.yearName AS yearName, g.patternName AS patternName" +
             variantNames(f) +
             ", x.depotName AS depotName, x.tNum AS tNum, x.tSaleNum AS tSaleNum"
             " FROM (SELECT " +
             goodsKeys(f) +
             ", depotName, SUM(qty) AS tNum,"
             " SUM(CASE WHEN billType IN (" +
             marks(salesKinds().size()) + ") THEN -qty END) AS tSaleNum FROM (" +
             lines(q,
                   "d.goodsCode AS goodsCode, d.colorCode AS colorCode, d.sizeCode AS sizeCode,"
                   " %DEPOT% AS depotName, %KIND% AS billType, %QTY% AS qty",
                   st.params) +
             ") GROUP BY " + goodsKeys(f) + ", depotName) x" + variantJoins(f) + " ORDER BY x.goodsCode" +
             variantOrder(f);
    return st;
}

StatStatement monthlySales(const StatFilter& f, StatSource source) {
    StatStatement st;
    LineQuery q = linesOf(f, salesKinds(), true, source);
    // Only one filter applies: the depot when grouping by depot, otherwise the partner.
    if (f.byDepot)
        q.depot = f.depot;
    else
        q.partner = f.partner;
    const QString owner = f.byDepot ? "oc.code AS depotCode, x.owner AS depotName"
                                    : "oc.code AS customCode, x.owner AS custName";
    // the owner's smallest code, to order by
    const QString ownerCode =
        f.byDepot ? " LEFT JOIN (SELECT depotName AS name, MIN(depotCode) AS code FROM tDepot"
                    " WHERE depotName IS NOT NULL GROUP BY depotName) oc ON oc.name = x.owner"
                  : " LEFT JOIN (SELECT customName AS name, MIN(customCode) AS code FROM tCustom"
                    " WHERE customName IS NOT NULL GROUP BY customName) oc ON oc.name = x.owner";
    st.sql = "SELECT " + owner + ", x.goodsCode AS goodsCode, g.goodsName AS goodsName" + variantNames(f) +
             ", x.month AS month, x.qty AS qty FROM (SELECT owner, " + goodsKeys(f) +
             ", month, SUM(qty) AS qty FROM (" +
             lines(q,
                   QString(f.byDepot ? "%DEPOT%" : "%PARTNER%") +
                       " AS owner, d.goodsCode AS goodsCode, d.colorCode AS colorCode, d.sizeCode AS sizeCode,"
                       " %MONTH% AS month, " + kNetColumns,
                   st.params) +
             ") GROUP BY owner, " + goodsKeys(f) + ", month) x" + variantJoins(f) + ownerCode +
             " ORDER BY oc.code, x.owner, x.goodsCode" + variantOrder(f) + ", x.month";
    return st;
}

StatStatement variantSales(const StatFilter& f, StatSource source) {
    StatStatement st;
    // Net quantity sold per goods, colour and size over all sales kinds, with no names and no
    // order.
    st.sql = "SELECT goodsCode, colorCode, sizeCode, SUM(qty) AS sold FROM (" +
             lines(linesOf(f, salesKinds(), true, source),
                   QString("d.goodsCode AS goodsCode, d.colorCode AS colorCode, d.sizeCode AS sizeCode, ") +
                       kNetColumns,
                   st.params) +
             ") GROUP BY goodsCode, colorCode, sizeCode";
    return st;
}

StatStatement purchaseSums(const QString& goodsCode, StatSource source) {
    StatStatement st;
    st.params = QVariantList(kPurchaseKinds.cbegin(), kPurchaseKinds.cend());
    // Both paths bind the two purchase kinds first and the goods code, when given, after them. The
    // summary path divides the scaled money back by ten thousand.
    if (source == StatSource::Summary) {
        st.sql = "SELECT goodsCode, SUM(money) / 10000.0 AS money, SUM(qty) AS number FROM tMoveTotals"
                 " WHERE billType IN (?, ?)";
        if (!goodsCode.isEmpty()) {
            st.sql += " AND goodsCode = ?";
            st.params << goodsCode;
        }
        st.sql += " GROUP BY goodsCode";
        return st;
    }
    st.sql = "SELECT d.goodsCode AS goodsCode, SUM(d.money * d.sign) AS money, SUM(d.number * d.sign) AS number"
             " FROM tBill h JOIN tBillDetail d ON d.billCode = h.billCode WHERE h.billType IN (?, ?)";
    if (!goodsCode.isEmpty()) {
        st.sql += " AND d.goodsCode = ?";
        st.params << goodsCode;
    }
    st.sql += " GROUP BY d.goodsCode";
    return st;
}

StatStatement purchaseLines() {
    StatStatement st;
    st.params = QVariantList(kPurchaseKinds.cbegin(), kPurchaseKinds.cend());
    // Signed purchase lines, one row each and ungrouped; CROSS JOIN keeps tBill as the outer loop.
    st.sql = "SELECT d.goodsCode AS goodsCode, d.money * d.sign AS money, d.number * d.sign AS number"
             " FROM tBill h CROSS JOIN tBillDetail d ON d.billCode = h.billCode WHERE h.billType IN (?, ?)";
    return st;
}

StatStatement depots() {
    // One row per depot name with its smallest code, ordered by the smallest id among the rows
    // with that name.
    return {"SELECT depotName, MIN(depotCode) AS depotCode FROM tDepot WHERE depotName IS NOT NULL"
            " GROUP BY depotName ORDER BY MIN(id)",
            {}};
}


}  // namespace StatStatements
