#include "StockReport.h"

#include <QHash>
#include <algorithm>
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
    // The ledger keeps each variant's totals: no lot is read. Stock on hand:
    // a variant issued beyond what it received shows below zero.
    FifoSummary summary(byColour, bySize, true);
    LotLedger::stockSummary(db, filter, summary);
    return summary.rows(db);
}

void StockReport::showUsedSizeColumns(Database& db) {
    LotLedger::applyPending(db);
    // A size some line of tBillDetail uses: a line the ledger leaves out, or
    // a counted one of a variant the ledger holds (its retail lines apart).
    const QString used =
        "CAST(field AS INTEGER) IN (SELECT DISTINCT s.colPosition FROM Dict_size s WHERE s.colPosition IS NOT NULL"
        " AND (EXISTS (SELECT 1 FROM tBillDetail d WHERE coalesce(d.sign, 0) = 0 AND d.sizeCode = s.sizeCode)"
        " OR EXISTS (SELECT 1 FROM tLotScope l WHERE l.allDepots = 1 AND l.sizeCode = s.sizeCode AND EXISTS"
        " (SELECT 1 FROM tBillDetail d WHERE d.goodsCode IS l.goodsCode AND d.colorCode IS l.colorCode"
        " AND d.sizeCode = l.sizeCode AND d.sign <> 0))))";
    const QVariantList range = {LayoutStore::kSizeSlotFirst, LayoutStore::kSizeSlotEnd};
    // Most queries find the slots as the last one left them: nothing to write.
    if (db.scalar("SELECT count(*) FROM tFieldShow WHERE showId >= ? AND showId < ? AND show IS NOT (CASE WHEN NOT " +
                      used + " THEN 0 ELSE 1 END)",
                  range)
            .toInt() == 0)
        return;
    Transaction tx(db);
    db.exec("UPDATE tFieldShow SET show = 1 WHERE showId >= ? AND showId < ?", range);
    db.exec("UPDATE tFieldShow SET show = 0 WHERE showId >= ? AND showId < ? AND NOT " + used, range);
    tx.commit();
}

namespace {
// One text column of the ledger as NOCASE groups it: each spelling is looked
// up as it stands and folded only the first time it comes; each folded text
// gets a number (null: -1) and keeps the first spelling seen for showing.
class FoldedColumn {
public:
    int idOf(const Statement& row, int column) {
        const QByteArrayView text = row.textView(column);
        if (!text.data()) return -1;
        bool added = false;
        const int spelling = m_spellings.add(text, &added);
        if (added) {
            bool first = false;
            m_foldedOf.push_back(m_folded.add(foldInto(m_buffer, text), &first));
            if (first) m_shown.push_back(row.value(column));
        }
        return m_foldedOf[size_t(spelling)];
    }
    int count() const { return m_folded.size(); }
    const QVariant& shown(int id) const { return id < 0 ? m_null : m_shown[size_t(id)]; }
    QByteArrayView folded(int id) const { return m_folded.key(id); }
    // Each number's place in NOCASE order, null first.
    std::vector<int> ranks() const {
        std::vector<int> out = m_folded.places();
        for (int& r : out) ++r;
        return out;
    }
    static int rankOf(const std::vector<int>& ranks, int id) { return id < 0 ? 0 : ranks[size_t(id)]; }

private:
    ByteKeys m_spellings, m_folded;
    std::vector<int> m_foldedOf;  // per spelling
    std::vector<QVariant> m_shown;
    std::string m_buffer;
    QVariant m_null;
};
}  // namespace

RecordSet StockReport::sizeAcross(Database& db, const QString& kindName, const QString& depot,
                                  const QString& goodsCode) {
    LotLedger::applyPending(db);
    // vSizeDepotDetail's rows, pivoted here from the ledger's depot scopes:
    // one pass over the table in its own order, the (depot, goods, colour)
    // groups summed as they come and put in the view's order at the end.
    std::string folded;
    QList<int> positions;
    {
        const RecordSet rows = db.query(SchemaSql::sizePositionsQuery());
        for (int i = 0; i < rows.rowCount(); ++i) positions << rows.value(i, 0).toInt();
    }
    ByteKeys sizeCodes;
    std::vector<int> columnOfSize;  // per folded size code: its position's column
    {
        Statement sizes =
            db.prepare("SELECT sizeCode, colPosition FROM Dict_size WHERE colPosition IS NOT NULL");
        while (sizes.next()) {
            bool added = false;
            sizeCodes.add(foldInto(folded, sizes.textView(0)), &added);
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
            goodsCodes.add(foldInto(folded, rows.textView(0)), &added);
            if (added) goods.push_back({rows.value(1), rows.value(2), rows.value(3), rows.value(4)});
        }
    }

    // The table read straight: through an index every row would be a
    // lookup of its own, several times slower.
    QString sql =
        "SELECT depotName, goodsCode, colorCode, sizeCode, received - issued FROM tLotScope NOT INDEXED"
        " WHERE allDepots = 0";
    QVariantList params;
    if (!depot.isEmpty()) {
        sql += " AND depotName = ?";
        params << depot;
    }
    if (!goodsCode.isEmpty()) {
        sql += " AND goodsCode = ?";
        params << goodsCode;
    }
    if (!kindName.isEmpty()) {
        StockFilter kind;
        kind.kindName = kindName;
        sql += " AND goodsCode IN (SELECT goodsCode FROM tGoods WHERE 1 = 1" + kind.kindSql(db, params) + ")";
    }
    Statement scopes = db.prepare(sql);
    scopes.bind(params);
    FoldedColumn depots, goodsIds, colours, sizes;
    std::vector<int> columnOfSizeId;  // per size id: its column, -2 not yet looked up
    struct Group {
        int depot, goods, colour;
    };
    std::vector<Group> groups;
    ByteKeys groupKeys;             // the three ids, as bytes
    const size_t width = size_t(positions.size()) + 1;  // the size columns, then the total
    std::vector<double> sums;       // width per group
    while (scopes.next()) {
        const Group g{depots.idOf(scopes, 0), goodsIds.idOf(scopes, 1), colours.idOf(scopes, 2)};
        bool added = false;
        const int at = groupKeys.add(QByteArrayView(reinterpret_cast<const char*>(&g), sizeof g), &added);
        if (added) {
            groups.push_back(g);
            sums.resize(sums.size() + width, 0.0);
        }
        double* row = sums.data() + size_t(at) * width;
        const double quantity = scopes.realAt(4);
        row[width - 1] += quantity;
        const int size = sizes.idOf(scopes, 3);
        if (size < 0) continue;
        if (size_t(size) >= columnOfSizeId.size()) columnOfSizeId.resize(size_t(size) + 1, -2);
        int& column = columnOfSizeId[size_t(size)];
        if (column == -2) {
            const int code = sizeCodes.find(sizes.folded(size));
            column = code < 0 ? -1 : columnOfSize[size_t(code)];
        }
        if (column >= 0) row[column] += quantity;
    }

    // The view's order: depot, goods code, colour code as NOCASE sorts them.
    const std::vector<int> depotRank = depots.ranks(), goodsRank = goodsIds.ranks(), colourRank = colours.ranks();
    struct Place {
        int depot, goods, colour, group;
        bool operator<(const Place& o) const {
            if (depot != o.depot) return depot < o.depot;
            if (goods != o.goods) return goods < o.goods;
            return colour < o.colour;
        }
    };
    std::vector<Place> order;
    order.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i)
        order.push_back({FoldedColumn::rankOf(depotRank, groups[i].depot),
                         FoldedColumn::rankOf(goodsRank, groups[i].goods),
                         FoldedColumn::rankOf(colourRank, groups[i].colour), int(i)});
    std::sort(order.begin(), order.end());

    // Goods data and colour names once per code.
    const RecordSet::Row noGoods = {QVariant(), QVariant(), QVariant(), QVariant()};
    std::vector<const RecordSet::Row*> itemOf(size_t(goodsIds.count()), &noGoods);
    for (int id = 0; id < goodsIds.count(); ++id) {
        const int at = goodsCodes.find(goodsIds.folded(id));
        if (at >= 0) itemOf[size_t(id)] = &goods[size_t(at)];
    }
    const CodeNames colourNames(db, "Dict_color", "colorCode", "colorName");
    std::vector<QVariant> colourName(size_t(colours.count()));
    for (int id = 0; id < colours.count(); ++id) colourName[size_t(id)] = colourNames.of(colours.folded(id)).name;

    QStringList columns = {"depotName", "goodsCode",  "goodsName", "typeName",
                           "brandName", "seasonName", "colorCode", "colorName"};
    for (int p : positions) columns << QString::number(p);
    columns << "number";
    RecordSet out(columns);
    out.reserve(int(order.size()));
    for (const Place& p : order) {
        const Group& g = groups[size_t(p.group)];
        RecordSet::Row row;
        row.reserve(columns.size());
        row << depots.shown(g.depot) << goodsIds.shown(g.goods)
            << (g.goods < 0 ? noGoods : *itemOf[size_t(g.goods)]) << colours.shown(g.colour)
            << (g.colour < 0 ? QVariant() : colourName[size_t(g.colour)]);
        const double* sum = sums.data() + size_t(p.group) * width;
        for (size_t i = 0; i < width; ++i) row << sum[i];
        out.appendRow(std::move(row));
    }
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
