/*
 * Sums quantity times sign over the sCount lines of one goods code, colour, size and depot, and
 * gives 0 when no line matches.
 */
#include "StockQuery.h"

#include "app/Database.h"

double stockOf(Database& db, const QString& goodsCode, const QString& colorCode, const QString& sizeCode,
               const QString& depotName) {
    return db
        .scalar(
            "SELECT COALESCE(SUM(number * sign), 0) FROM sCount WHERE goodsCode = ? AND colorCode = ?"
            " AND sizeCode = ? AND depotName = ?",
            {goodsCode, colorCode, sizeCode, depotName})
        .toDouble();
}
