/*
 * Reads one stored bill for the size-across view. The kind's id picks a BillStorage from
 * KindRegistry, and its table and column names are spliced into the SQL text. headColumns maps the
 * head values to one fixed set of aliases, so a single read path serves every kind. read() fetches
 * the lines joined to their head, then the head alone. It formats the header texts and pivots the
 * lines into a grid with a row per goods key and a column per size position.
 */
#include "SizeAcrossStore.h"

#include <QHash>
#include <algorithm>

#include "app/Database.h"
#include "engine/BillKindDef.h"

namespace {

const BillStorage& storageOf(const SizeAcrossKind& kind) {
    return KindRegistry::kind(kind.kindId).storage;
}

// The head values the view shows, under one set of names whatever columns
// the kind keeps them in (a value the kind does not keep is NULL).
QString headColumns(const BillStorage& s) {
    // Any field the storage has no column for is selected as NULL under the same alias, so the
    // header text for it reads as empty.
    const struct {
        HeadField field;
        const char* name;
    } values[] = {{HeadField::Date, "makerDate"},     {HeadField::Partner, "custName"},
                  {HeadField::Link, "GLbillcode"},    {HeadField::OldBill, "oldBill"},
                  {HeadField::Handler, "f_user"},     {HeadField::Maker, "maker"},
                  {HeadField::Depot, "depotName"},    {HeadField::ToDepot, "DBdepotName"},
                  {HeadField::Remark, "remark"},      {HeadField::Total, "totalMoney"},
                  {HeadField::Rebate, "rebateMoney"}, {HeadField::Paid, "payMoney"}};
    QStringList out;
    for (const auto& v : values) {
        const QString column = s.headColumn(v.field);
        out << (column.isEmpty() ? QString("NULL") : column) + " AS " + v.name;
    }
    return out.join(", ");
}

}  // namespace

QString SizeAcrossStore::rowPositionsStatement(const SizeAcrossKind& kind) {
    // The statement has one mark, for the bill code. Sizes missing from Dict_size, or without a
    // row position, are left out.
    return QString("SELECT DISTINCT s.rowPosition FROM %1 d JOIN Dict_size s ON s.sizeCode = d.sizeCode"
                   " WHERE d.billCode = ? AND s.rowPosition IS NOT NULL ORDER BY s.rowPosition")
        .arg(storageOf(kind).lineTable);
}

QString SizeAcrossStore::companyName() {
    return m_db.scalar("SELECT Company FROM tCompany LIMIT 1").toString();
}

SizeAcrossBill SizeAcrossStore::read(const SizeAcrossKind& kind, const QString& billCode, int moneyDecimals) {
    SizeAcrossBill bill;
    const BillStorage& s = storageOf(kind);
    const QString lineTable = s.lineTable, headTable = s.headTable;
    // Only the registry's table and column names reach the statement text;
    // the code is bound.
    const RecordSet lines = m_db.query(
        "SELECT d.goodsCode AS goodsCode, g.goodsName AS goodsName, c.colorName AS colorName, h.custName AS custName,"
        " d.price AS price, s.colPosition AS colPosition, s.rowPosition AS rowPosition, d.number AS number,"
        " d.money AS money FROM " + lineTable + " d JOIN (SELECT billCode, " + headColumns(s) + " FROM " +
            headTable + " WHERE billCode = ?) h ON h.billCode = d.billCode"
            " LEFT JOIN tGoods g ON g.goodsCode = d.goodsCode LEFT JOIN Dict_color c ON c.colorCode = d.colorCode"
            " LEFT JOIN Dict_size s ON s.sizeCode = d.sizeCode WHERE d.billCode = ? ORDER BY d." + s.lineIdColumn,
        {billCode, billCode});
    // The five key columns are set first, so a bill without lines still yields a grid with those
    // headers.
    bill.grid = RecordSet({"goodsCode", "goodsName", "colorName", "custName", "price"});
    // A code with no lines counts as not found, even when its head exists; the head map then stays
    // empty.
    if (lines.isEmpty()) return bill;
    bill.found = true;

    const RecordSet head = m_db.query("SELECT " + headColumns(s) + " FROM " + headTable +
                                          " WHERE billCode = ? LIMIT 1",
                                      {billCode});
    auto text = [&head](const char* column) { return head.value(0, column).toString(); };
    auto money = [&](double value) { return QString::number(value, 'f', moneyDecimals); };
    // The stored total is taken as net of the rebate, so the goods total adds the rebate back.
    // With total 950 and rebate 50 at two decimals, the goods total is "1000.00" and the payable
    // amount is "950.00".
    const double total = head.value(0, "totalMoney").toDouble(), rebate = head.value(0, "rebateMoney").toDouble();
    // makerDate is cut to its first ten characters, the date part.
    bill.head = {{HeadValue::Date, text("makerDate").left(10)},
                 {HeadValue::Code, billCode},
                 {HeadValue::Partner, text("custName")},
                 {HeadValue::Link, text("GLbillcode")},
                 {HeadValue::OldBill, text("oldBill")},
                 {HeadValue::Handler, text("f_user")},
                 {HeadValue::Maker, text("maker")},
                 {HeadValue::Depot, text("depotName")},
                 {HeadValue::ToDepot, text("DBdepotName")},
                 {HeadValue::Remark, text("remark")},
                 {HeadValue::GoodsTotal, money(total + rebate)},
                 {HeadValue::Rebate, money(rebate)},
                 {HeadValue::Payable, money(total)},
                 {HeadValue::Paid, money(head.value(0, "payMoney").toDouble())}};
    bill.handler = text("f_user");
    bill.maker = text("maker");

    // The cross table: a row per goods, colour, partner and price, a column
    // per size column position; quantities summed, none dropped.
    const QString unplaced = QStringLiteral("--");
    QList<int> columns, rows;
    // A first pass collects the distinct column and row positions and the totals. A line whose
    // size has no Dict_size match gets a null colPosition through the LEFT JOIN and marks the bill
    // unplaced. Its quantity and money still count in the totals.
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QVariant col = lines.value(r, "colPosition"), row = lines.value(r, "rowPosition");
        if (col.isNull())
            bill.unplaced = true;
        else if (!columns.contains(col.toInt()))
            columns << col.toInt();
        if (!row.isNull() && !rows.contains(row.toInt())) rows << row.toInt();
        bill.totalNumber += lines.value(r, "number").toDouble();
        bill.totalMoney += lines.value(r, "money").toDouble();
    }
    std::sort(columns.begin(), columns.end());
    std::sort(rows.begin(), rows.end());
    bill.columnPositions = columns;
    bill.rowPositions = rows;
    QStringList names = bill.grid.columns();
    for (int c : columns) names << QString::number(c);
    if (bill.unplaced) names << unplaced;
    RecordSet grid(names);
    QHash<QString, int> rowOf;
    for (int r = 0; r < lines.rowCount(); ++r) {
        QString key;
        RecordSet::Row row(names.size());
        // The first five selected columns, goodsCode through price, make up the row key. They are
        // joined with the 0x1f separator so neighbouring values cannot run together: "A1" then "B"
        // and "A" then "1B" give different keys.
        for (int c = 0; c < 5; ++c) {
            row[c] = lines.value(r, c);
            key += row[c].toString() + QChar(0x1f);
        }
        auto found = rowOf.find(key);
        // A new key appends a row, so rows keep the order their first line has in the lineIdColumn
        // ordering.
        if (found == rowOf.end()) {
            grid.appendRow(row);
            found = rowOf.insert(key, grid.rowCount() - 1);
        }
        const QVariant col = lines.value(r, "colPosition");
        const int cell = grid.columnIndex(col.isNull() ? unplaced : QString::number(col.toInt()));
        const QVariant was = grid.value(*found, cell);
        // Quantities are added into the cell, not replaced; a still-empty cell reads as 0. Two
        // lines of the same key and size position, with 3 and 2, give 5. Unplaced lines land in
        // the "--" column.
        grid.setValue(*found, cell, was.toDouble() + lines.value(r, "number").toDouble());
    }
    bill.grid = grid;
    return bill;
}
