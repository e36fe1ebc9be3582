#pragma once

#include <QString>

#include "app/RecordSet.h"
#include "app/FifoStock.h"

class Database;

// The statements of the stock query.
namespace StockReport {

// Stock on hand valued first in first out: per goods code (and colour name,
// size name when asked), goodsCode, goodsName, colorName, sizeName,
// goodsNumber and totalmoney; every group some variant of which is held or
// owed, a variant issued beyond what it received counting below zero at no
// value, so the quantities add up to the ledger's. The filter limits the
// lines that enter the calculation, not the totals.
RecordSet fifoStock(Database& db, const StockFilter& filter, bool byColour, bool bySize);

// Shows exactly the size-column slots (in every layout) whose position some
// bill line's size has.
void showUsedSizeColumns(Database& db);
// Stock per depot, goods and colour with one column per size position, of
// the kind, the depot and the goods code when given (all when empty).
RecordSet sizeAcross(Database& db, const QString& kindName, const QString& depot = {},
                     const QString& goodsCode = {});

// The counted lines of one goods item with tNum = number × sign and tMon =
// money × sign; each given condition narrows them.
struct MovementFilter {
    QString goodsCode;
    QString depot;
    QString colour;  // name
    QString size;    // name
};
RecordSet movements(Database& db, const MovementFilter& filter);

}  // namespace StockReport
