#include "StockReport.h"

#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/Transaction.h"
#include "common/LayoutStore.h"

RecordSet StockReport::fifoStock(Database& db, const StockFilter& filter, bool byColour, bool bySize) {
    // The ledger keeps each variant's totals: no lot is read.
    FifoSummary summary(byColour, bySize);
    LotLedger::stockSummary(db, filter, summary);
    return summary.rows(db);
}

void StockReport::showUsedSizeColumns(Database& db) {
    Transaction tx(db);
    db.exec("UPDATE tFieldShow SET show = 1 WHERE showId >= ? AND showId < ?",
            {LayoutStore::kSizeSlotFirst, LayoutStore::kSizeSlotEnd});
    db.exec(
        "UPDATE tFieldShow SET show = 0 WHERE showId >= ? AND showId < ? AND CAST(field AS INTEGER) NOT IN"
        " (SELECT DISTINCT s.colPosition FROM Dict_size s WHERE s.colPosition IS NOT NULL"
        " AND EXISTS (SELECT 1 FROM tBillDetail d WHERE d.sizeCode = s.sizeCode))",
        {LayoutStore::kSizeSlotFirst, LayoutStore::kSizeSlotEnd});
    tx.commit();
}

RecordSet StockReport::sizeAcross(Database& db, const QString& kindName) {
    LotLedger::applyPending(db);  // the view reads the ledger
    StockFilter kind;
    kind.kindName = kindName;
    QVariantList params;
    const QString condition = kind.sql(db, params);
    return db.query("SELECT * FROM vSizeDepotDetail WHERE 1 = 1" + condition +
                        " ORDER BY depotName, goodsCode, colorCode",
                    params);
}

RecordSet StockReport::movements(Database& db, const MovementFilter& filter) {
    QString sql =
        "SELECT *, number * sign AS tNum, money * sign AS tMon FROM v_BillDetailxjxc"
        " WHERE sign <> 0 AND goodsCode = ?";
    QVariantList params{filter.goodsCode};
    auto add = [&](const char* column, const QString& value) {
        if (value.isEmpty()) return;
        sql += QString(" AND %1 = ?").arg(column);
        params << value;
    };
    add("depotName", filter.depot);
    add("colorName", filter.colour);
    add("sizeName", filter.size);
    return db.query(sql + " ORDER BY makerDate, billDetailId", params);
}
