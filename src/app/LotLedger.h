#pragma once

#include <QHash>
#include <QString>
#include <functional>

class Database;
class FifoSummary;
struct StockFilter;

// The lot ledger: per goods variant and depot, and per variant over every
// depot, what was received and issued and which receipts are still (partly)
// in stock, first in, first out. Triggers log every change of a counted
// movement; the bill store applies the log within the transaction that
// wrote it (applyPending before its commit), and every stock answer applies
// what is left first (a line written by hand, by another program), so the stock answers read a few rows per variant instead of every line.
//
// A change at the end of a variant's history (an issue, a receipt after its
// oldest lot in stock, a receipt or issue taken away where nothing was used
// up before) is applied to the ledger's rows alone; any other change (a
// receipt dated before stock already used up, an issue given back) makes
// the variant be read again from its own lines.
namespace LotLedger {

// Brings the ledger up to date with the logged changes and empties the log;
// a very long log (data initialisation, a renamed goods code of a long
// history) rebuilds the whole ledger instead. Its own transaction, nested
// in the caller's.
void applyPending(Database& db);

// The whole ledger afresh from the counted lines, in one pass (an old file
// gaining its ledger, or a damaged ledger).
void rebuild(Database& db);

// Runs `work` (a bulk change of many lines: data initialisation) without
// logging each line, then rebuilds the ledger; inside one transaction, so
// a failure leaves the log switched on and the ledger as it was.
void withoutLog(Database& db, const std::function<void()>& work);

// The stock query's work table: tTempDepotCount as buildFifoStock fills it
// for the same filter, with the same rows in the same order. Depot, goods
// and kind are read from the ledger; a filter on each line's quantity or
// amount runs the one-pass routine over the lines.
void fillStock(Database& db, const StockFilter& filter, FifoSummary* summary = nullptr);

// The stock query's totals (what FifoSummary gathers from that work table)
// from each scope's stored totals, without the lots; per-line conditions
// run the one-pass routine.
void stockSummary(Database& db, const StockFilter& filter, FifoSummary& summary);

// The unit cost at which goods of a variant coming back from a customer on
// `date` (ISO text) enter stock: what the variant cost when it last left
// stock on or before that day (its most recent issue other than a transfer,
// costed first in, first out as the ledger uses up receipts), else the
// goods' purchase price (0 when it has none). The bill store keeps it in
// the line's costPrice (LedgerSql::movementPrice).
double returnCost(Database& db, const QString& goodsCode, const QString& colorCode, const QString& sizeCode,
                  const QString& date);

// Gives every counted line that brings goods back from a customer and has
// no cost yet (a file from before lines kept one) the cost it would have had
// when written: oldest first per variant, without the lines of its own bill.
// Changes the lines' costPrice; the caller rebuilds the ledger.
void costReturns(Database& db);

// Stock on hand of a variant in a depot (received less issued), 0 when it
// has no movement there.
double stockOf(Database& db, const QString& goodsCode, const QString& colorCode, const QString& sizeCode,
               const QString& depotName);

// Stock on hand of every goods item per depot (and colour, size), keyed by
// "depot\x1fgoods[\x1fcolour][\x1fsize]" in UTF-8 (the depot's name and
// codes, ASCII letters in lower case: they compare without regard to case);
// a transfer counts for both its depots.
QHash<QByteArray, double> stockOnHand(Database& db, bool byColour, bool bySize);

// What is on hand over every depot: the quantity (received less issued, a
// variant issued beyond what it received counting below zero), its value
// at the lots' prices (what the stock query totals with no filter), and
// how many variants are below zero.
struct StockTotals {
    double quantity = 0;
    double value = 0;
    int shortVariants = 0;
};
StockTotals stockTotals(Database& db);

// Stock on hand of every variant over every depot, keyed by
// "goods\x1fcolour\x1fsize" codes in UTF-8, ASCII letters in lower case.
QHash<QByteArray, double> variantStock(Database& db);

// Stock on hand of each variant of a goods item in a depot, keyed by its
// colour and size names ("酒红" + '\x1f' + "L"); variants without a
// movement there are absent.
QHash<QString, double> depotStock(Database& db, const QString& depotName, const QString& goodsCode);
}  // namespace LotLedger
