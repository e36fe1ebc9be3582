#include "StockReport.h"

#include <QHash>
#include <vector>

#include "app/ByteKeys.h"
#include "app/CodeNames.h"
#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/StockWorkTable.h"
#include "app/Transaction.h"
#include "common/LayoutStore.h"
#include "schema/SchemaSql.h"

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
    // Codes are looked up folded, as NOCASE compares them.
    std::string folded;
    auto fold = [&folded](QByteArrayView v) { return foldInto(folded, v); };
    QList<int> positions;
    {
        const RecordSet rows = db.query(SchemaSql::sizePositionsQuery());
        for (int i = 0; i < rows.rowCount(); ++i) positions << rows.value(i, 0).toInt();
    }
    ByteKeys sizeCodes;
    std::vector<int> columnOfSize;  // per size code: its position's column
    {
        Statement sizes =
            db.prepare("SELECT sizeCode, colPosition FROM Dict_size WHERE colPosition IS NOT NULL");
        while (sizes.next()) {
            bool added = false;
            sizeCodes.add(fold(sizes.textView(0)), &added);
            if (added) columnOfSize.push_back(int(positions.indexOf(int(sizes.integerAt(1)))));
        }
    }
    ByteKeys goodsCodes;
    std::vector<RecordSet::Row> goods;  // per goods code: name, kind, brand, season
    {
        Statement rows =
            db.prepare("SELECT goodsCode, goodsName, typeName, brandName, seasonName FROM tGoods");
        while (rows.next()) {
            bool added = false;
            goodsCodes.add(fold(rows.textView(0)), &added);
            if (added) goods.push_back({rows.value(1), rows.value(2), rows.value(3), rows.value(4)});
        }
    }
    const CodeNames colours(db, "Dict_color", "colorCode", "colorName");
    QStringList columns = {"depotName", "goodsCode",  "goodsName", "typeName",
                           "brandName", "seasonName", "colorCode", "colorName"};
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
    auto appendKeyPart = [](std::string& out, QByteArrayView v) {
        if (!v.data()) {
            out.push_back('\x1e');
        } else {
            for (char c : v) out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
        }
        out.push_back('\x1f');
    };
    const RecordSet::Row noGoods = {QVariant(), QVariant(), QVariant(), QVariant()};
    RecordSet::Row row;
    std::vector<double> sums;
    double number = 0;
    bool open = false;
    auto flush = [&] {
        if (!open) return;
        for (double v : sums) row << v;
        row << number;
        out.appendRow(std::move(row));
    };
    // Depot and goods texts repeat from group to group: made once each.
    QByteArray depotText, goodsText;
    QVariant depot, goodsCode;
    const RecordSet::Row* item = &noGoods;
    while (scopes.next()) {
        key.clear();
        appendKeyPart(key, scopes.textView(0));
        appendKeyPart(key, scopes.textView(1));
        appendKeyPart(key, scopes.textView(2));
        if (!open || key != groupKey) {
            flush();
            open = true;
            groupKey = key;
            const QByteArrayView depotView = scopes.textView(0), goodsView = scopes.textView(1);
            if (depot.isNull() != !depotView.data() || depotView != QByteArrayView(depotText)) {
                depotText = depotView.toByteArray();
                depot = scopes.value(0);
            }
            if (goodsCode.isNull() != !goodsView.data() || goodsView != QByteArrayView(goodsText)) {
                goodsText = goodsView.toByteArray();
                goodsCode = scopes.value(1);
                const int at = goodsView.data() ? goodsCodes.find(fold(goodsView)) : -1;
                item = at < 0 ? &noGoods : &goods[size_t(at)];
            }
            row = RecordSet::Row();
            row.reserve(columns.size());
            row << depot << goodsCode << *item << scopes.value(2) << colours.of(scopes.textView(2)).name;
            sums.assign(size_t(positions.size()), 0);
            number = 0;
        }
        const double quantity = scopes.realAt(4);
        number += quantity;
        const QByteArrayView sizeView = scopes.textView(3);
        const int size = sizeView.data() ? sizeCodes.find(fold(sizeView)) : -1;
        const int column = size < 0 ? -1 : columnOfSize[size_t(size)];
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
