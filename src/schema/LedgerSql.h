#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The lot ledger's tables and the triggers that log every change of a
// counted movement (a posted line with its head) for the ledger to apply.
//
// tLotScope: one row per goods variant (goods, colour and size code) and
//   depot, plus one per variant over every depot (allDepots = 1): what was
//   received and issued there, and how many movements it has. variantKey and
//   depotKey are the codes and the depot name folded as the text columns
//   compare them. `lots` holds the receipts still (partly) in stock, oldest
//   first, each with its own quantity and price and what orders it (codes
//   as written, bill date, line id and line table): one row to write per
//   scope a bill touches. lotCount, stockQty and stockValue are what those
//   lots come to (the oldest counting only what is left of it) and
//   firstGoods the goods code as the oldest spells it: the stock query's
//   totals without reading the lots.
// tLotChange: movements added (dir 1) or removed (dir -1) since the ledger
//   and the movement summary (SummarySql) were last brought up to date;
//   beside the movement each row keeps what the summary needs of it.
namespace LedgerSql {

// A line table with its head table.
struct Source {
    int id;  // 1 tBillDetail, 2 tRetailDetail
    const char* lines;
    const char* head;
    bool transfers;  // the head has a receiving depot
};
QList<Source> sources();
// Every head of a source: billCode, makerDate, depotName, transfer,
// toDepot (as the movement columns have them).
QString headsSql(const Source& source);
// Every counted line of a source in table order: BillDetailID, billCode,
// goodsCode, colorCode, sizeCode, and the movement's number, price and sign.
QString linesSql(const Source& source);

// A line that carries its cost (costPrice: goods back from a customer) is a
// receipt at that cost: a return's line as it stands, a sale's line of a
// negative quantity turned round (number × sign received, sign 1), so stock
// on hand stays number × sign. Any other line moves at its own price. The
// expressions over line alias `d` (and, for the sign, the movement's sign
// `sign`: a transfer's entering side has the opposite one) that the
// movement columns, the rebuild and the one-pass routine read.
QString movementNumber(const QString& d);
QString movementPrice(const QString& d);
QString movementSign(const QString& d, const QString& sign);

// The counted lines of the heads whose kind text is one of `kindCount`
// bound values (bound once per arm) that bring goods in and carry no cost
// yet: source, BillDetailID, billCode, makerDate, goodsCode, colorCode,
// sizeCode (a file from before lines kept their cost).
QString uncostedReturnsSql(int kindCount);
// Sets one line's cost: costPrice, then BillDetailID bound.
QString setCostSql(const Source& source);

// Tables, indexes and triggers of a new database (or of the upgrade that
// adds the ledger).
QStringList statements();
// The ledger's indexes alone, and their removal: a rebuild writes its rows
// without them and makes them afterwards (one sort instead of a search per
// row).
QStringList indexStatements();
QStringList dropIndexStatements();
// The logging triggers alone, and their removal (a bulk change runs
// without them and rebuilds the ledger after).
QStringList triggerStatements();
QStringList dropTriggerStatements();
// Drops the ledger's triggers and tables (before laying them down again).
QStringList dropStatements();

// The movement columns every source of movements selects, in this order:
// source (1 tBillDetail, 2 tRetailDetail), lineId, goodsCode, colorCode,
// sizeCode, number, price, sign, makerDate, depotName, transfer (1 when the
// line also enters toDepot with the opposite sign), toDepot.
// Every counted line with its head; `variantCondition` (may be empty) is
// added to both arms as " AND d.goodsCode = ? AND ..." — its values are
// bound once per arm. `extraColumns` (", d.billCode") follow the movement
// columns.
QString movementsSql(const QString& variantCondition = {}, const QString& extraColumns = {});
// The logged changes in log order: dir, the movement columns, then
// billType, custName, money × sign, the line's price and its costPrice.
QString changesSql();

}  // namespace LedgerSql
