/*
 * Builds the SQL text for the movement summary and the purchase totals. It covers their tables,
 * indexes and drops, one statement that refills the summary from every counted line, and the small
 * parameterized statements that find, add to, insert and delete single rows. rebuildSql groups
 * three arms under the shared key columns: bill lines on their own depot, bill lines on the
 * receiving depot of the bound kind, and counter lines. rebuildTotalsSql sums the summary's
 * own-side rows of the purchase kinds, so it must run after the summary is filled. Nothing here
 * executes; callers bind the placeholders in the order each statement lists them.
 */
#include "SummarySql.h"

#include "BillKinds.h"

namespace {

// The grouping key shared by rebuildSql's INSERT column list, its SELECT list and its GROUP BY, so
// all three name the columns in the same order.
const char* const kKeyColumns =
    "day, billType, retail, side, depotName, custName, goodsCode, colorCode, sizeCode, price";

// The summary's columns of one arm of counted lines `d` with heads `h`:
// `receivingSide` turns the movement round (a transfer's receiving depot).
QString arm(const char* lines, const char* head, bool retail, bool receivingSide) {
    // The receiving side negates quantity and money: a line of number 3 and sign -1 gives qty -3
    // on its own depot and 3 on the receiving one.
    const QString sign = receivingSide ? "-d.number * d.sign" : "d.number * d.sign";
    const QString money = receivingSide ? "-(d.money * d.sign)" : "d.money * d.sign";
    // Money and return cost are scaled by 10000 and rounded per line before any summing, so the
    // sums stay exact integers; a money of 12.34567 becomes 123457. retQty and retCost count only
    // lines that have a costPrice. Lines of sign 0 are left out. The receiving arm adds a billType
    // filter, its one placeholder.
    return QString(
               "SELECT substr(h.makerDate, 1, 10) AS day, h.billType AS billType, %1 AS retail, %2 AS side,"
               " %3 AS depotName, h.custName AS custName, d.goodsCode AS goodsCode, d.colorCode AS colorCode,"
               " d.sizeCode AS sizeCode, d.price AS price, %4 AS qty, CAST(ROUND(%5 * 10000) AS INTEGER) AS money,"
               " CASE WHEN d.costPrice IS NULL THEN 0 ELSE %4 END AS retQty,"
               " CASE WHEN d.costPrice IS NULL THEN 0 ELSE CAST(ROUND(%4 * d.costPrice * 10000) AS INTEGER) END"
               " AS retCost FROM %6 d JOIN %7 h ON h.billCode = d.billCode WHERE d.sign <> 0%8")
        .arg(retail ? 1 : 0)
        .arg(receivingSide ? 1 : 0)
        .arg(receivingSide ? "h.DBdepotName" : "h.depotName", sign, money, lines, head,
             receivingSide ? " AND h.billType = ?" : "");
}

}  // namespace

namespace SummarySql {

QStringList statements() {
    // The summary's table and index come first, then the totals' from totalsStatements, so a new
    // database gets both.
    return QStringList{
        // no constraint that may abort a statement (as the ledger's tables)
        "CREATE TABLE tMoveSummary (day TEXT, billType TEXT COLLATE NOCASE, retail INTEGER, side INTEGER,"
        " depotName TEXT COLLATE NOCASE, custName TEXT COLLATE NOCASE, goodsCode TEXT COLLATE NOCASE,"
        " colorCode TEXT COLLATE NOCASE, sizeCode TEXT COLLATE NOCASE, price REAL, lines INTEGER, qty REAL,"
        " money INTEGER, retQty REAL, retCost INTEGER)",
        // a period's rows, and a key's row within its day
        "CREATE INDEX ixMoveSummaryDay ON tMoveSummary(day, goodsCode, colorCode, sizeCode)",
    } + totalsStatements();
}

QStringList totalsStatements() {
    return {
        "CREATE TABLE tMoveTotals (billType TEXT COLLATE NOCASE, goodsCode TEXT COLLATE NOCASE, lines INTEGER,"
        " qty REAL, money INTEGER)",
        "CREATE INDEX ixMoveTotalsKey ON tMoveTotals(billType, goodsCode)",
    };
}

// Each index is dropped before its table, and IF EXISTS lets the drops run on a database that
// lacks either table.
QStringList dropStatements() {
    return {"DROP INDEX IF EXISTS ixMoveSummaryDay", "DROP TABLE IF EXISTS tMoveSummary",
            "DROP INDEX IF EXISTS ixMoveTotalsKey", "DROP TABLE IF EXISTS tMoveTotals"};
}

QStringList totalledKinds() {
    return {billKind(BillKindId::Purchase).kindText, billKind(BillKindId::PurchaseReturn).kindText};
}

QString transferKind() {
    return billKind(BillKindId::Transfer).kindText;
}

// One "?" per totalled kind, bound in totalledKinds order. Only side 0 rows are summed, so a
// kind's totals count each line once.
QString rebuildTotalsSql() {
    QStringList marks;
    for (int i = 0; i < totalledKinds().size(); ++i) marks << "?";
    return "INSERT INTO tMoveTotals (billType, goodsCode, lines, qty, money) SELECT billType, goodsCode,"
           " SUM(lines), SUM(qty), SUM(money) FROM tMoveSummary WHERE side = 0 AND billType IN (" +
           marks.join(", ") + ") GROUP BY billType, goodsCode";
}

// IS rather than = so that a null billType or goodsCode matches a stored null.
QString findTotalsSql() {
    return "SELECT rowid, lines FROM tMoveTotals WHERE billType IS ? AND goodsCode IS ?";
}

// Unlike findTotalsSql, billType is compared with =, so a null kind finds no rows; one "?" follows
// per goods item.
QString kindTotalsSql(int goods) {
    return "SELECT rowid, lines, goodsCode FROM tMoveTotals WHERE billType = ? AND goodsCode IN (" +
           QStringList(goods, QStringLiteral("?")).join(", ") + ")";
}

// One five-mark group per row: rows 2 gives "(?, ?, ?, ?, ?), (?, ?, ?, ?, ?)".
QString insertTotalsSql(int rows) {
    return "INSERT INTO tMoveTotals (billType, goodsCode, lines, qty, money) VALUES " +
           QStringList(rows, QStringLiteral("(?, ?, ?, ?, ?)")).join(", ");
}

QString deleteTotalsSql() {
    return "DELETE FROM tMoveTotals WHERE rowid = ?";
}

// The count(*) of each group becomes its lines. Only the receiving arm has a placeholder, bound to
// transferKind(), so only transfers get side 1 rows. Rows are inserted without looking for
// existing ones, so the table must be empty first.
QString rebuildSql() {
    return QString("INSERT INTO tMoveSummary (%1, lines, qty, money, retQty, retCost) SELECT %1, count(*), SUM(qty),"
                   " SUM(money), SUM(retQty), SUM(retCost) FROM (")
               .arg(kKeyColumns) +
           arm("tBillDetail", "tBill", false, false) + " UNION ALL " + arm("tBillDetail", "tBill", false, true) +
           " UNION ALL " + arm("tRetailDetail", "tRetail", true, false) + QString(") GROUP BY %1").arg(kKeyColumns);
}

// Every text or price key column is compared with IS so that null parts match; retail and side use
// = since every arm sets them.
QString findSql() {
    return "SELECT rowid, lines FROM tMoveSummary WHERE day IS ? AND goodsCode IS ? AND colorCode IS ?"
           " AND sizeCode IS ? AND billType IS ? AND retail = ? AND side = ? AND depotName IS ? AND custName IS ?"
           " AND price IS ?";
}

// The day is matched with =, and one "?" follows per goods item; each row's key comes back with it
// so callers can match rows without one findSql per key.
QString dayRowsSql(int goods) {
    return "SELECT rowid, lines, day, goodsCode, colorCode, sizeCode, billType, retail, side, depotName,"
           " custName, price FROM tMoveSummary WHERE day = ? AND goodsCode IN (" +
           QStringList(goods, QStringLiteral("?")).join(", ") + ")";
}

QString addSql() {
    return "UPDATE tMoveSummary SET lines = lines + ?, qty = qty + ?, money = money + ?, retQty = retQty + ?,"
           " retCost = retCost + ? WHERE rowid = ?";
}

QString insertSql() {
    return "INSERT INTO tMoveSummary (day, goodsCode, colorCode, sizeCode, billType, retail, side, depotName,"
           " custName, price, lines, qty, money, retQty, retCost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
}

// Each group of fifteen marks follows insertSql's column order, so a batch binds as that many
// single inserts in a row.
QString insertManySql(int count) {
    QStringList rows;
    for (int i = 0; i < count; ++i) rows << "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    return "INSERT INTO tMoveSummary (day, goodsCode, colorCode, sizeCode, billType, retail, side, depotName,"
           " custName, price, lines, qty, money, retQty, retCost) VALUES " +
           rows.join(", ");
}

QString deleteSql() {
    return "DELETE FROM tMoveSummary WHERE rowid = ?";
}

}  // namespace SummarySql
