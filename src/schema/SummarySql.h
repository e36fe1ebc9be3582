#pragma once

#include <QString>
#include <QStringList>

// The movement summary: every counted bill line summed per day, bill kind,
// depot side, partner, goods variant and price, so that a statistic over a
// period reads that period's sums instead of every line and its head.
//
// tMoveSummary: day (yyyy-MM-dd of the bill's date), billType, retail (1 for
//   the counter's lines), side (0 the bill's own depot; 1 the receiving
//   depot of a transfer, whose quantity and money are the line's opposite),
//   depotName, custName, goodsCode, colorCode, sizeCode, price; and what the
//   lines of that key come to: lines (how many), qty (Σ number × sign),
//   money (Σ money × sign in ten-thousandths), retQty and retCost (the part
//   of qty that carries its own cost, goods back from a customer, and that
//   cost in ten-thousandths, each line's rounded once).
// tMoveTotals: the same over all dates per bill kind and goods item, for
//   the purchase kinds (totalledKinds) only: lines, qty, money
//   (ten-thousandths). What a goods item's purchases came to (its average
//   purchase price) without reading the years of the shop; a sale touches
//   none of its rows.
// The lot ledger's log (LedgerSql) carries what a change means for them;
// the ledger's applyPending and rebuild keep them in step (MoveSummary).
namespace SummarySql {

// Tables and indexes of a new database (or of the upgrade that adds them).
QStringList statements();
QStringList dropStatements();
// The totals' table and index alone (the upgrade to version 12).
QStringList totalsStatements();

// The kinds whose totals are kept: purchases and purchase returns.
QStringList totalledKinds();

// Fills the empty summary from every counted line, in one statement; binds
// the transfer's kind text (transferKind()).
QString rebuildSql();
QString transferKind();
// Fills the empty totals from the summary; binds totalledKinds() in order.
QString rebuildTotalsSql();
// The totals' row of a kind and goods item: rowid, lines; bound billType,
// goodsCode (either may be null). The rows of a kind (bound first) for
// `goods` goods items (bound after it): rowid, lines, goodsCode. `rows`
// new ones: billType, goodsCode, lines, qty, money each. Removing one: the
// rowid. (Rows gain their amounts through RowUpdates.)
QString findTotalsSql();
QString kindTotalsSql(int goods);
QString insertTotalsSql(int rows = 1);
QString deleteTotalsSql();

// One key's row: rowid, lines; bound day, goodsCode, colorCode, sizeCode,
// billType, retail, side, depotName, custName, price.
QString findSql();
// The rows of a day (bound first) for `goods` goods items (bound after it):
// rowid, lines, then day, goodsCode, colorCode, sizeCode, billType, retail,
// side, depotName, custName, price.
QString dayRowsSql(int goods);
// Adds to a row: lines, qty, money, retQty, retCost, then the rowid.
QString addSql();
// A new row: the key (as findSql binds it) and the five sums.
QString insertSql();
// `count` new rows in one statement, each bound as insertSql binds one.
QString insertManySql(int count);
// Removes a row by rowid (its lines came to none).
QString deleteSql();

}  // namespace SummarySql
