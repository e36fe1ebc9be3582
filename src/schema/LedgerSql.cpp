#include "LedgerSql.h"

namespace {

const char* const kTransfer = "调拨单";

using LedgerSql::Source;
const Source kSources[] = {{1, "tBillDetail", "tBill", true}, {2, "tRetailDetail", "tRetail", false}};

// The movement columns of line `d` (a line alias or NEW/OLD) with head `h`.
QString movementColumns(const Source& s, const QString& d, const QString& h) {
    const QString transfer =
        s.transfers ? QString("CASE WHEN %1.billType = '%2' THEN 1 ELSE 0 END, %1.DBdepotName").arg(h, kTransfer)
                    : "0, NULL";
    return QString("%1, %2.BillDetailID, %2.goodsCode, %2.colorCode, %2.sizeCode, %3, %4, %5,"
                   " %6.makerDate, %6.depotName, %7")
        .arg(s.id)
        .arg(d, LedgerSql::movementNumber(d), LedgerSql::movementPrice(d), LedgerSql::movementSign(d, d + ".sign"),
             h, transfer);
}

const char* const kLogColumns =
    "INSERT INTO tLotChange (dir, source, lineId, goodsCode, colorCode, sizeCode, number, price, sign,"
    " makerDate, depotName, transfer, toDepot, billType, custName, money, linePrice, costPrice) ";

// What the movement summary keeps of a line beside its movement: the
// bill's kind and partner, the line's money × sign, price and cost.
QString summaryColumns(const QString& d, const QString& h) {
    return QString(", %2.billType, %2.custName, %1.money * %1.sign, %1.price, %1.costPrice").arg(d, h);
}

// One line changed: logged with its head as the head stands (no head yet:
// the head's own trigger logs the line when it comes).
QString lineLog(const Source& s, int dir, const QString& row) {
    return QString(kLogColumns) + QString("SELECT %1, ").arg(dir) + movementColumns(s, row, "h") +
           summaryColumns(row, "h") + " FROM " + s.head + " h WHERE h.billCode = " + row + ".billCode AND " + row + ".sign <> 0;";
}

// A head changed: every counted line of it, logged with that head.
QString headLog(const Source& s, int dir, const QString& row) {
    return QString(kLogColumns) + QString("SELECT %1, ").arg(dir) + movementColumns(s, "d", row) +
           summaryColumns("d", row) + " FROM " + s.lines + " d WHERE d.billCode = " + row + ".billCode AND d.sign <> 0;";
}

QStringList triggers(const Source& s) {
    const QString prefix = QString("CREATE TRIGGER trLot%1").arg(s.lines);
    const QString headPrefix = QString("CREATE TRIGGER trLot%1").arg(s.head);
    // the partner too: the movement summary keeps it
    QString headColumns = "billCode, makerDate, depotName, billType, custName";
    QString headChanged =
        "OLD.billCode IS NOT NEW.billCode OR OLD.makerDate IS NOT NEW.makerDate"
        " OR OLD.depotName IS NOT NEW.depotName OR OLD.billType IS NOT NEW.billType"
        " OR OLD.custName IS NOT NEW.custName";
    if (s.transfers) {
        headColumns += ", DBdepotName";
        headChanged += " OR OLD.DBdepotName IS NOT NEW.DBdepotName";
    }
    return {
        prefix + "Insert AFTER INSERT ON " + s.lines + " BEGIN " + lineLog(s, 1, "NEW") + " END",
        prefix + "Delete AFTER DELETE ON " + s.lines + " BEGIN " + lineLog(s, -1, "OLD") + " END",
        prefix + "Update AFTER UPDATE OF BillDetailID, billCode, goodsCode, colorCode, sizeCode, number, price,"
                 " sign, costPrice ON " +
            s.lines + " BEGIN " + lineLog(s, -1, "OLD") + " " + lineLog(s, 1, "NEW") + " END",
        headPrefix + "Insert AFTER INSERT ON " + s.head + " BEGIN " + headLog(s, 1, "NEW") + " END",
        headPrefix + "Delete AFTER DELETE ON " + s.head + " BEGIN " + headLog(s, -1, "OLD") + " END",
        headPrefix + "Update AFTER UPDATE OF " + headColumns + " ON " + s.head + " WHEN " + headChanged +
            " BEGIN " + headLog(s, -1, "OLD") + " " + headLog(s, 1, "NEW") + " END",
    };
}

}  // namespace

namespace LedgerSql {

QStringList statements() {
    QStringList out = {
        // The ledger's tables have no constraint that may abort a statement:
        // such a statement keeps a journal of its own inside the bill's
        // transaction, every page it touches again encrypted once more.
        "CREATE TABLE tLotScope (scopeId INTEGER PRIMARY KEY, variantKey TEXT, depotKey TEXT,"
        " goodsCode TEXT COLLATE NOCASE, colorCode TEXT COLLATE NOCASE, sizeCode TEXT COLLATE NOCASE,"
        " depotName TEXT COLLATE NOCASE, allDepots INTEGER, received REAL, issued REAL, lines INTEGER,"
        " lotCount INTEGER, stockQty REAL, stockValue REAL, firstGoods TEXT, lots BLOB)",
        "CREATE UNIQUE INDEX ixLotScopeKey ON tLotScope(variantKey, depotKey)",
        // a depot's (or every depot's) scopes by goods, colour and size; the
        // totals stay out of the indexes: a bill rewrites them for every
        // variant it touches
        "CREATE INDEX ixLotScopeDepot ON tLotScope(depotKey, goodsCode, colorCode, sizeCode)",
        // which sizes the counted lines use (the stock query's size columns);
        // not a partial index: this engine rewrites a partial index's entry
        // on every update of the row
        "CREATE INDEX ixLotScopeSize ON tLotScope(sizeCode, allDepots)",
        "CREATE TABLE tLotChange (id INTEGER PRIMARY KEY, dir INTEGER, source INTEGER, lineId INTEGER,"
        " goodsCode TEXT, colorCode TEXT, sizeCode TEXT, number REAL, price REAL, sign INTEGER,"
        " makerDate TEXT, depotName TEXT, transfer INTEGER, toDepot TEXT, billType TEXT, custName TEXT,"
        " money REAL, linePrice REAL, costPrice REAL)",
    };
    return out + triggerStatements();
}

QStringList triggerStatements() {
    QStringList out;
    for (const Source& s : kSources) out << triggers(s);
    return out;
}

QStringList dropTriggerStatements() {
    QStringList out;
    for (const Source& s : kSources)
        for (const char* table : {s.lines, s.head})
            for (const char* event : {"Insert", "Delete", "Update"})
                out << QString("DROP TRIGGER IF EXISTS trLot%1%2").arg(table, event);
    return out;
}

QStringList indexStatements() {
    QStringList out;
    for (const QString& sql : statements())
        if (sql.contains(" INDEX ")) out << sql;
    return out;
}

QStringList dropIndexStatements() {
    return {"DROP INDEX IF EXISTS ixLotScopeKey", "DROP INDEX IF EXISTS ixLotScopeDepot",
            "DROP INDEX IF EXISTS ixLotScopeSize"};
}

QStringList dropStatements() {
    QStringList out = dropTriggerStatements();
    for (const char* table : {"tLotChange", "tLotScope"})
        out << QString("DROP TABLE IF EXISTS ") + table;
    return out;
}

QString movementNumber(const QString& d) {
    return QString("CASE WHEN %1.costPrice IS NOT NULL AND %1.sign = -1 THEN -%1.number ELSE %1.number END").arg(d);
}

QString movementPrice(const QString& d) {
    return QString("COALESCE(%1.costPrice, %1.price)").arg(d);
}

QString movementSign(const QString& d, const QString& sign) {
    return QString("CASE WHEN %1.costPrice IS NOT NULL AND %1.sign = -1 THEN 1 ELSE %2 END").arg(d, sign);
}

QString movementsSql(const QString& variantCondition, const QString& extraColumns) {
    QStringList arms;
    for (const Source& s : kSources)
        arms << "SELECT " + movementColumns(s, "d", "h") + extraColumns + " FROM " + s.lines + " d JOIN " +
                    s.head + " h ON h.billCode = d.billCode WHERE d.sign <> 0" + variantCondition;
    return arms.join(" UNION ALL ");
}

QString uncostedReturnsSql(int kindCount) {
    QStringList marks;
    for (int i = 0; i < kindCount; ++i) marks << "?";
    QStringList arms;
    for (const Source& s : kSources)
        arms << QString("SELECT %1, d.BillDetailID, d.billCode, h.makerDate, d.goodsCode, d.colorCode, d.sizeCode"
                        " FROM %2 d JOIN %3 h ON h.billCode = d.billCode WHERE h.billType IN (%4)"
                        " AND d.sign * d.number > 0 AND d.costPrice IS NULL")
                    .arg(s.id)
                    .arg(s.lines, s.head, marks.join(", "));
    return arms.join(" UNION ALL ");
}

QString setCostSql(const Source& s) {
    return QString("UPDATE %1 SET costPrice = ? WHERE BillDetailID = ?").arg(s.lines);
}

QList<Source> sources() {
    return {kSources[0], kSources[1]};
}

QString headsSql(const Source& s) {
    return QString("SELECT billCode, makerDate, depotName, %1 FROM %2")
        .arg(s.transfers ? QString("CASE WHEN billType = '%1' THEN 1 ELSE 0 END, DBdepotName").arg(kTransfer)
                         : "0, NULL",
             s.head);
}

QString linesSql(const Source& s) {
    return QString("SELECT d.BillDetailID, d.billCode, d.goodsCode, d.colorCode, d.sizeCode, %1, %2, %3 FROM %4 d"
                   " WHERE d.sign <> 0")
        .arg(movementNumber("d"), movementPrice("d"), movementSign("d", "d.sign"), s.lines);
}

QString changesSql() {
    return "SELECT dir, source, lineId, goodsCode, colorCode, sizeCode, number, price, sign, makerDate,"
           " depotName, transfer, toDepot, billType, custName, money, linePrice, costPrice FROM tLotChange"
           " ORDER BY id";
}

}  // namespace LedgerSql
