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
// The lot ledger's log (LedgerSql) carries what a change means for it; the
// ledger's applyPending and rebuild keep it in step (MoveSummary).
namespace SummarySql {

// Table and index of a new database (or of the upgrade that adds them).
QStringList statements();
QStringList dropStatements();

// Fills the empty table from every counted line, in one statement.
QString rebuildSql();

// One key's row: rowid, lines; bound day, goodsCode, colorCode, sizeCode,
// billType, retail, side, depotName, custName, price.
QString findSql();
// Adds to a row: lines, qty, money, retQty, retCost, then the rowid.
QString addSql();
// A new row: the key (as findSql binds it) and the five sums.
QString insertSql();
// Removes a row by rowid (its lines came to none).
QString deleteSql();

}  // namespace SummarySql
