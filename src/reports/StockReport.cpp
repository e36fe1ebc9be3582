#include "StockReport.h"

#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/Transaction.h"
#include "app/StockWorkTable.h"
#include "common/LayoutStore.h"
#include "schema/SchemaSql.h"

#include <QHash>
#include <vector>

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
    LotLedger::applyPending(db);
    // vSizeDepotDetail's rows, pivoted here from the ledger's depot scopes
    // read in order through their index (the view groups and sorts them).
    QList<int> positions;
    {
        const RecordSet rows = db.query(SchemaSql::sizePositionsQuery());
        for (int i = 0; i < rows.rowCount(); ++i) positions << rows.value(i, 0).toInt();
    }
    QHash<QByteArray, int> columnOfSize;  // folded size code -> position's column
    {
        Statement sizes = db.prepare("SELECT sizeCode, colPosition FROM Dict_size WHERE colPosition IS NOT NULL");
        while (sizes.next()) columnOfSize.insert(foldCase(sizes.utf8At(0)), int(positions.indexOf(int(sizes.integerAt(1)))));
    }
    QHash<QByteArray, RecordSet::Row> goods;  // folded code -> name, kind, brand, season
    {
        Statement rows = db.prepare("SELECT goodsCode, goodsName, typeName, brandName, seasonName FROM tGoods");
        while (rows.next())
            goods.insert(foldCase(rows.utf8At(0)), {rows.value(1), rows.value(2), rows.value(3), rows.value(4)});
    }
    QHash<QByteArray, QVariant> colours;
    {
        Statement rows = db.prepare("SELECT colorCode, colorName FROM Dict_color");
        while (rows.next()) colours.insert(foldCase(rows.utf8At(0)), rows.value(1));
    }
    QStringList columns = {"depotName", "goodsCode", "goodsName", "typeName", "brandName", "seasonName",
                           "colorCode", "colorName"};
    for (int p : positions) columns << QString::number(p);
    columns << "number";
    RecordSet out(columns);

    QString sql =
        "SELECT depotName, goodsCode, colorCode, sizeCode, received - issued FROM tLotScope"
        " WHERE allDepots = 0";
    QVariantList params;
    if (!kindName.isEmpty()) {
        StockFilter kind;
        kind.kindName = kindName;
        sql += " AND goodsCode IN (SELECT goodsCode FROM tGoods WHERE 1 = 1" + kind.kindSql(db, params) + ")";
    }
    Statement scopes = db.prepare(sql + " ORDER BY depotName, goodsCode, colorCode");
    scopes.bind(params);
    // The current group's folded depot, goods and colour (a missing one apart).
    std::string groupKey, key;
    auto foldInto = [](std::string& out, QByteArrayView v) {
        if (!v.data()) {
            out.push_back('\x1e');
        } else {
            for (char c : v) out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
        }
        out.push_back('\x1f');
    };
    RecordSet::Row row;
    std::vector<double> sums;
    double number = 0;
    bool open = false;
    auto flush = [&] {
        if (!open) return;
        for (double v : sums) row << v;
        row << number;
        out.appendRow(row);
    };
    std::string size;
    while (scopes.next()) {
        key.clear();
        foldInto(key, scopes.textView(0));
        const size_t depotEnd = key.size();
        foldInto(key, scopes.textView(1));
        const size_t goodsEnd = key.size();
        foldInto(key, scopes.textView(2));
        if (!open || key != groupKey) {
            flush();
            open = true;
            groupKey = key;
            const QByteArray code = QByteArray::fromStdString(key.substr(depotEnd, goodsEnd - depotEnd - 1));
            const QByteArray colour = QByteArray::fromStdString(key.substr(goodsEnd, key.size() - goodsEnd - 1));
            const RecordSet::Row item = goods.value(code, {QVariant(), QVariant(), QVariant(), QVariant()});
            row = {scopes.value(0), scopes.value(1)};
            row << item << scopes.value(2) << colours.value(colour);
            sums.assign(size_t(positions.size()), 0);
            number = 0;
        }
        const double quantity = scopes.realAt(4);
        number += quantity;
        size.clear();
        foldInto(size, scopes.textView(3));
        size.pop_back();
        const int column = columnOfSize.value(QByteArray::fromRawData(size.data(), qsizetype(size.size())), -1);
        if (column >= 0) sums[size_t(column)] += quantity;
    }
    flush();
    return out;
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
