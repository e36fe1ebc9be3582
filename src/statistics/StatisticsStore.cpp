/*
 * Answers each statistics window by running its prepared statement and, for the profit, seller and
 * cross-tab kinds, working out further columns for each row in C++. The profit kinds take a cost
 * price for each goods item from costPrices. RowCost then splits each row's quantity into returns
 * at their own cost and the rest at that price, and flooredProfit and percentOf turn money and
 * cost into the profit shown. The cross-tabs build their columns from the depots or months found
 * in the data and write matching layout rows through LayoutStore before returning. Each answer
 * holds the rows, then the field list and pivot columns where a window needs them.
 */
#include "StatisticsStore.h"

#include <QSet>
#include <algorithm>
#include <vector>

#include "CrossTab.h"
#include "StatStatements.h"
#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/Transaction.h"
#include "common/LayoutStore.h"
#include "engine/Money.h"

namespace {

RecordSet run(Database& db, const StatStatement& st) {
    return db.query(st.sql, st.params);
}

// A stored amount or an engine's sum of them; null counts 0.
Money moneyOf(const QVariant& value) {
    // Any value fromVariant turns down, not only null, gives an empty optional here and so counts
    // as 0.
    return Money::fromVariant(value).value_or(Money());
}

// Profit and its percentage as the statistics show them: never below 0, and
// 0 % where nothing was sold for money.
Money flooredProfit(Money money, Money cost) {
    // A loss shows as no profit: money 100 against cost 130 gives 0, not -30.
    return std::max(Money(), money - cost);
}

double percentOf(Money profit, Money money) {
    // Profit 25 on money 100 gives 25.0. Zero money gives 0 rather than dividing by zero, and a
    // negative result, as when returns make money negative, is clamped to 0.
    return !money.isZero() ? std::max(0.0, profit.toDouble() / money.toDouble() * 100) : 0.0;
}

QVariant ratio(double money, double number) {
    // A null QVariant, not 0, stands for "no quantity". costPrices then keeps the catalogue price,
    // and sellProfit leaves sellPrice empty.
    return number != 0 ? QVariant(money / number) : QVariant();
}

// What `number` pieces cost at `price` (an average price may have any
// number of places), rounded once to the ten-thousandth.
Money costOf(double price, double number) {
    // The product is taken before Money rounds it, so a price's extra places reach the result:
    // 1.23456 × 100 gives 123.456, where rounding the price first would give 123.46.
    return Money(price * number);
}

// What the rows of a profit statement cost: the part of a row's net
// quantity that came back from customers at a cost of its own
// (returnNumber, returnCost), the rest at the chosen price.
class RowCost {
public:
    // Only a reference to rows is kept, so the RecordSet must outlive this object. Both column
    // indexes are looked up once, here.
    explicit RowCost(const RecordSet& rows)
        : m_rows(rows), m_number(rows.columnIndex("returnNumber")), m_cost(rows.columnIndex("returnCost")) {}
    Money operator()(int r, double price, double number) const {
        // With number 10, returnNumber 2, price 5 and returnCost 12, the cost is costOf(5, 8) = 40
        // plus 12 = 52.
        return costOf(price, number - m_rows.value(r, m_number).toDouble()) + moneyOf(m_rows.value(r, m_cost));
    }
    // The unit cost a row shows: the chosen price, or what its quantity
    // cost on average where returns at their own cost take part.
    double unit(int r, double price, double number, Money cost) const {
        // Without returns, or with no net quantity to divide by, the chosen price stands.
        // Otherwise, as in the example above, 52 / 10 gives a unit cost of 5.2.
        if (m_rows.value(r, m_number).toDouble() == 0 || number == 0) return price;
        return cost.toDouble() / number;
    }
    // What came back at its own cost, alone.
    Money returned(int r) const { return moneyOf(m_rows.value(r, m_cost)); }

private:
    // Borrowed, not copied: see the constructor.
    const RecordSet& m_rows;
    int m_number, m_cost;
};

// Fewer goods items than this are looked up one by one through the line
// index; more are read in one pass over every purchase.
constexpr int kFewGoods = 40;

// Depot comparison and monthly columns: after the fixed columns and the
// totals (6.05), in the data's order for any number of them.
constexpr double kDepotColumnsFirst = 6.1;
// Month columns follow the depot ones: the first month gets 10.0001, the next 10.0002.
constexpr double kMonthColumnsFirst = 10;
constexpr double kColumnStep = 0.0001;

// One layout row for a cross-tab column, filed under the window's key, with sumField 1 and dotSize
// 2 set the same way for every pivot column.
LayoutRow pivotRow(const QString& key, const QString& field, const QString& name, double showId, int width) {
    LayoutRow r;
    r.tableName = key;
    r.field = field;
    r.name = name;
    r.showId = showId;
    r.width = width;
    r.sumField = 1;
    r.dotSize = 2;
    return r;
}

// Name -> code of a (name, code) statement.
QHash<QString, QString> codesByName(Database& db, const StatStatement& st) {
    QHash<QString, QString> codes;
    const RecordSet rows = db.query(st.sql, st.params);
    // QHash::insert replaces, so when two rows share a name, the later row's code wins.
    for (int r = 0; r < rows.rowCount(); ++r) codes.insert(rows.value(r, 0).toString(), rows.value(r, 1).toString());
    return codes;
}

// The rows ordered by these columns' texts (nulls first, as the engine
// orders them), keeping their order otherwise.
RecordSet sortedBy(const RecordSet& rows, const QStringList& columns) {
    // Each row's sort key joins its columns' texts, each ended by 0x1f so that "ab","c" and
    // "a","bc" stay apart. A null becomes 0x1 and any other value 0x2 plus its text, so null sorts
    // before the empty text and both before "A". Texts compare by UTF-16 code unit, so "10" sorts
    // before "9".
    QList<int> index;
    for (const QString& c : columns) index << rows.columnIndex(c);
    std::vector<std::pair<QString, int>> order;
    order.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QString key;
        for (int c : index) {
            const QVariant& v = rows.value(r, c);
            key += v.isNull() ? QString(QChar(0x1)) : QChar(0x2) + v.toString();
            key += QChar(0x1f);
        }
        order.emplace_back(std::move(key), r);
    }
    // A stable sort keeps the statement's order among rows whose keys are equal.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    RecordSet out(rows.columns());
    out.reserve(rows.rowCount());
    for (const auto& [key, r] : order) out.appendRow(rows.row(r));
    return out;
}

// Colour columns come before size columns, in the order sellers, depotComparison and monthly all
// add them after their fixed columns.
QStringList variantFields(const StatFilter& f) {
    QStringList fields;
    if (f.byColour) fields << "colorCode" << "colorName";
    if (f.bySize) fields << "sizeCode" << "sizeName";
    return fields;
}

}  // namespace

// The database is held by reference and must outlive the store. A store that reads the lines skips
// the pending ledger step.
StatisticsStore::StatisticsStore(Database& db, StatSource source) : m_db(db), m_source(source) {
    // what was written outside the bill store reaches the summary first
    if (source == StatSource::Summary) LotLedger::applyPending(db);
}

// Starts from the catalogue price of each code in rows. If a code appears twice, the last row's
// buyPrice wins, and a null buyPrice becomes 0. Only codes already in the map are ever averaged.
QHash<QString, double> StatisticsStore::costPrices(const RecordSet& rows, bool average) {
    QHash<QString, double> prices;
    const int code = rows.columnIndex("goodsCode"), buy = rows.columnIndex("buyPrice");
    for (int r = 0; r < rows.rowCount(); ++r) prices.insert(rows.value(r, code).toString(), rows.value(r, buy).toDouble());
    if (!average || prices.isEmpty()) return prices;

    // Replaces a price only when the average exists and is not 0. For example, purchases of 10 for
    // 500 with a return of 2 for 100 give (500 − 100) / (10 − 2) = 50, while a zero net quantity
    // keeps the catalogue price.
    auto take = [&prices](const QString& goods, Money money, double number) {
        auto found = prices.find(goods);
        if (found == prices.end()) return;
        const QVariant avg = ratio(money.toDouble(), number);
        if (!avg.isNull() && avg.toDouble() != 0) *found = avg.toDouble();
    };
    // Money and quantity per goods item (codes compare without regard to
    // case, as the engine's do) from rows of goods code, money, quantity.
    QHash<QByteArray, std::pair<Money, double>> sums;
    // Streams the statement's rows rather than loading them. Money is added as Money so the sums
    // stay exact, and the quantities as doubles. Keys are lower-cased UTF-8, so codes that differ
    // only in ASCII case fall together.
    auto sumRows = [&](const StatStatement& st) {
        Statement rows = m_db.prepare(st.sql);
        rows.bind(st.params);
        while (rows.next()) {
            auto& sum = sums[rows.utf8At(0).toLower()];
            sum.first += Money(rows.realAt(1));
            sum.second += rows.realAt(2);
        }
    };
    // Three ways to the sums: one summary statement, one query per goods item for short lists, or
    // one pass over every purchase line for longer ones.
    if (m_source == StatSource::Summary) {
        // the movement totals per kind and goods item
        sumRows(StatStatements::purchaseSums(QString(), m_source));
    } else if (prices.size() < kFewGoods) {
        // Each lookup applies take at once, so this branch returns early and never uses sums. An
        // item without purchases returns no row and keeps its catalogue price.
        for (auto it = prices.cbegin(); it != prices.cend(); ++it) {
            const RecordSet one = run(m_db, StatStatements::purchaseSums(it.key(), m_source));
            if (!one.isEmpty()) take(it.key(), moneyOf(one.value(0, 1)), one.value(0, 2).toDouble());
        }
        return prices;
    } else {
        // Every purchase line once, summed here: the engine would sort them by goods.
        sumRows(StatStatements::purchaseLines());
    }
    // Matches each code, lower-cased as the sums were, and leaves items without any purchase at
    // their catalogue price.
    for (auto it = prices.begin(); it != prices.end(); ++it) {
        const auto found = sums.constFind(it.key().toUtf8().toLower());
        if (found != sums.cend()) take(it.key(), found->first, found->second);
    }
    return prices;
}

QStringList StatisticsStore::customerNames() {
    // Names only, skipping nulls, in the table's id order; duplicate names are kept.
    return m_db.query("SELECT customName FROM tCustom WHERE customName IS NOT NULL ORDER BY id").texts(0);
}

StatAnswer StatisticsStore::kindSummary(const StatFilter& f) {
    // Like the next two, this returns the statement's rows as they are, with no columns worked out
    // here and no field or pivot list.
    return {run(m_db, StatStatements::kindSummary(f)), {}, {}};
}

StatAnswer StatisticsStore::kindDetail(const StatFilter& f) {
    return {run(m_db, StatStatements::kindDetail(f)), {}, {}};
}

StatAnswer StatisticsStore::goodsFlow(const StatFilter& f) {
    return {run(m_db, StatStatements::goodsFlow(f, m_source)), {}, {}};
}

StatAnswer StatisticsStore::gainByDay(const StatFilter& f) {
    // The lines come ordered by day, one row per day and goods item; they are folded into one row
    // per day.
    const RecordSet lines = run(m_db, StatStatements::wholesaleByDayAndGoods(f, m_source));
    const QHash<QString, double> cost = costPrices(lines, f.averageCost);
    const RowCost rowCost(lines);
    const int day = lines.columnIndex("makerDate"), goods = lines.columnIndex("goodsCode"),
              sold = lines.columnIndex("sellNumber"), paid = lines.columnIndex("sellMoney");
    RecordSet days({"makerDate", "sellNumber", "sellMoney", "costMoney", "profit", "profitPercent", "gain",
                    "gainPercent"});
    double number = 0;
    Money money, costMoney;
    // Appends one day's totals and resets the running sums for the next day. Profit and gain are
    // the same value, as are their percents. For example, 5 sold for 100 at price 12 plus 2 sold
    // for 30 at price 10 give 7, 130, cost 80, profit 50 and 38.46 %.
    auto close = [&](const QVariant& date) {
        const Money profit = flooredProfit(money, costMoney);
        const double percent = percentOf(profit, money);
        days.appendRow({date, number, money.toDouble(), costMoney.toDouble(), profit.toDouble(), percent,
                        profit.toDouble(), percent});
        number = 0;
        money = costMoney = Money();
    };
    // The rows come by day: a day's goods are summed into one row.
    for (int r = 0; r < lines.rowCount(); ++r) {
        // A day ends when the date changes from the previous row. A date that comes back after
        // another day would open a second row, so this depends on the statement's order.
        if (r > 0 && lines.value(r, day) != lines.value(r - 1, day)) close(lines.value(r - 1, day));
        const double n = lines.value(r, sold).toDouble();
        number += n;
        money += moneyOf(lines.value(r, paid));
        // A goods code that costPrices does not know costs at price 0.
        costMoney += rowCost(r, cost.value(lines.value(r, goods).toString()), n);
    }
    // With no lines there are no days. Otherwise the last day, which no change of date closed, is
    // closed here.
    if (lines.rowCount() > 0) close(lines.value(lines.rowCount() - 1, day));
    return {days, {}, {}};
}

StatAnswer StatisticsStore::customerGain(const StatFilter& f) {
    // One output row per statement row; nothing is grouped here.
    const RecordSet sold = run(m_db, StatStatements::wholesaleByCustomer(f, m_source));
    const QHash<QString, double> cost = costPrices(sold, f.averageCost);
    const RowCost rowCost(sold);
    const int day = sold.columnIndex("makerDate"), customer = sold.columnIndex("custName"),
              goods = sold.columnIndex("goodsCode"), goodsName = sold.columnIndex("goodsName"),
              count = sold.columnIndex("sellNumber"), price = sold.columnIndex("price"),
              paid = sold.columnIndex("sellMoney"), code = sold.columnIndex("customCode");
    RecordSet rows({"makerDate", "customCode", "custName", "goodsCode", "goodsName", "sellNumber", "price",
                    "sellMoney", "stockPrice", "stockMoney", "gainMoney", "gainPercent"});
    rows.reserve(sold.rowCount());
    for (int r = 0; r < sold.rowCount(); ++r) {
        const double number = sold.value(r, count).toDouble();
        const Money money = moneyOf(sold.value(r, paid));
        const double chosen = cost.value(sold.value(r, goods).toString());
        const Money stockMoney = rowCost(r, chosen, number);
        // The cost price shown is the row's average unit cost when returns at their own cost take
        // part, so costPrice × number equals stockMoney.
        const double costPrice = rowCost.unit(r, chosen, number, stockMoney);
        const Money gain = flooredProfit(money, stockMoney);
        rows.appendRow({sold.value(r, day), sold.value(r, code), sold.value(r, customer), sold.value(r, goods), sold.value(r, goodsName), number,
                        sold.value(r, price), money.toDouble(), costPrice, stockMoney.toDouble(),
                        gain.toDouble(), percentOf(gain, money)});
    }
    return {rows, {}, {}};  // by day and customer code, as the statement orders them
}

StatAnswer StatisticsStore::sellProfit(const StatFilter& f) {
    const RecordSet sold = run(m_db, StatStatements::salesByDepotAndGoods(f, m_source));
    // Depot codes are matched by depot name, since the sales rows carry only the name.
    const QHash<QString, QString> codes = codesByName(m_db, StatStatements::depots());
    const QHash<QString, double> cost = costPrices(sold, f.averageCost);
    const RowCost rowCost(sold);
    const int depot = sold.columnIndex("depotName"), goods = sold.columnIndex("goodsCode"),
              goodsName = sold.columnIndex("goodsName"), count = sold.columnIndex("sellNumber"),
              paid = sold.columnIndex("sellMoney");
    RecordSet rows({"depotCode", "depotName", "goodsCode", "goodsName", "sellNumber", "sellPrice", "sellMoney",
                    "costPrice", "costMoney", "profit", "profitPercent"});
    rows.reserve(sold.rowCount());
    for (int r = 0; r < sold.rowCount(); ++r) {
        const double number = sold.value(r, count).toDouble();
        const Money money = moneyOf(sold.value(r, paid));
        const double chosen = cost.value(sold.value(r, goods).toString());
        const Money costMoney = rowCost(r, chosen, number);
        const double costPrice = rowCost.unit(r, chosen, number, costMoney);
        const Money profit = flooredProfit(money, costMoney);
        const auto code = codes.constFind(sold.value(r, depot).toString());
        // A depot name with no code gives a null code, which sortedBy puts first. sellPrice is
        // money over quantity, or empty when the quantity is 0.
        rows.appendRow({code == codes.cend() ? QVariant() : QVariant(*code), sold.value(r, depot),
                        sold.value(r, goods), sold.value(r, goodsName), number,
                        ratio(money.toDouble(), number), money.toDouble(), costPrice, costMoney.toDouble(),
                        profit.toDouble(), percentOf(profit, money)});
    }
    // Sorted here because the codes were added after the statement ran; within a depot, the
    // statement's order is kept.
    return {sortedBy(rows, {"depotCode"}), {}, {}};
}

StatAnswer StatisticsStore::ranking(const StatFilter& f) {
    // The statement's own gain column is overwritten in place, row by row.
    RecordSet rows = run(m_db, StatStatements::retailRanking(f, m_source));
    const RowCost rowCost(rows);
    // The gain over the catalogue's purchase price (none: all of it).
    const int money = rows.columnIndex("salemon"), number = rows.columnIndex("salenum"),
              buy = rows.columnIndex("buyPrice"), gain = rows.columnIndex("gain");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant& sold = rows.value(r, money);
        // Rows without sales money keep whatever gain the statement gave.
        if (sold.isNull()) continue;
        const QVariant& price = rows.value(r, buy);
        const double n = rows.value(r, number).toDouble();
        // no purchase price: only what came back at its own cost is a cost
        const Money cost = price.isNull() ? rowCost.returned(r) : rowCost(r, price.toDouble(), n);
        // The gain is not floored and may be negative. For example, salemon 200 on 10 pieces at
        // buyPrice 15 with no returns gives 200 − 150 = 50.
        rows.setValue(r, gain, (moneyOf(sold) - cost).toDouble());
    }
    return {rows, {}, {}};
}

StatAnswer StatisticsStore::sellers(const StatFilter& f, bool slow) {
    const RecordSet sold = run(m_db, StatStatements::wholesaleSellers(f, m_source));
    const int depot = sold.columnIndex("depotName"), goods = sold.columnIndex("goodsCode"),
              colour = sold.columnIndex("colorCode"), size = sold.columnIndex("sizeCode"),
              lastDate = sold.columnIndex("lastDate");
    // Stock on hand over all dates, keyed as stockKey builds its keys below: depot, goods, then
    // the colour and size asked for, joined by 0x1f and lower-cased.
    const QHash<QByteArray, double> stock = depotStock(f.byColour, f.bySize);
    auto stockKey = [&](int r) {
        QString key = sold.value(r, depot).toString() + QChar(0x1f) + sold.value(r, goods).toString();
        if (f.byColour) key += QChar(0x1f) + sold.value(r, colour).toString();
        if (f.bySize) key += QChar(0x1f) + sold.value(r, size).toString();
        return key.toUtf8().toLower();
    };

    QStringList fields;
    if (slow) fields << "drugDay";
    fields << "depotCode" << "depotName" << "goodsCode" << "goodsName" << "buyPrice" << "tradePrice"
           << variantFields(f) << "batchNum" << "batchMoney" << "batchAVGPrice" << "depotNum";
    // Negative markers for the two columns that are worked out here rather than copied from the
    // statement.
    enum { DrugDay = -1, DepotNum = -2 };
    QList<int> from;
    for (const QString& field : fields)
        from << (field == "drugDay" ? int(DrugDay) : field == "depotNum" ? int(DepotNum) : sold.columnIndex(field));
    RecordSet rows(fields);
    rows.reserve(sold.rowCount());
    for (int r = 0; r < sold.rowCount(); ++r) {
        RecordSet::Row row;
        row.reserve(fields.size());
        for (int c : from) {
            // drugDay counts the days from the last sale to the filter's end: a last sale ten days
            // before f.to gives 10. QDate::daysTo gives 0 when the date does not parse.
            if (c == DrugDay)
                row << QDate::fromString(sold.value(r, lastDate).toString(), Qt::ISODate).daysTo(f.to);
            else if (c == DepotNum)
                row << stock.value(stockKey(r));
            else
                row << sold.value(r, c);
        }
        // A key missing from stock gives 0 on hand, since QHash::value returns a
        // default-constructed double.
        rows.appendRow(std::move(row));
    }
    return {rows, fields, {}};  // by depot code, as the statement orders them
}

QHash<QByteArray, double> StatisticsStore::depotStock(bool byColour, bool bySize) {
    return LotLedger::stockOnHand(m_db, byColour, bySize);
}

StatAnswer StatisticsStore::dailySales(const StatFilter& f) {
    // Date first, then goods and depot columns only when the filter shows them, then the six
    // quantity and money columns.
    QStringList fields{"makerDate"};
    if (f.showGoods) fields << "goodsCode" << "goodsName";
    if (f.showDepot) fields << "depotName";
    fields << "batchNumber" << "batchMoney" << "retailNumber" << "retailMoney" << "sellNumber" << "sellMoney";
    RecordSet rows = run(m_db, StatStatements::dailySales(f, m_source));
    // A day's sales: its wholesale and its retail money, added exactly.
    const int batch = rows.columnIndex("batchMoney"), retail = rows.columnIndex("retailMoney"),
              sold = rows.columnIndex("sellMoney");
    // sellMoney is rebuilt from the two moneys as Money, so the sum carries no floating-point
    // drift before it is turned back into a double.
    for (int r = 0; r < rows.rowCount(); ++r)
        rows.setValue(r, sold, (moneyOf(rows.value(r, batch)) + moneyOf(rows.value(r, retail))).toDouble());
    return {rows, fields, {}};
}

StatAnswer StatisticsStore::depotComparison(const StatFilter& f) {
    // The window's key in the layout store, shared by every layout row this cross-tab writes.
    const QString key = QStringLiteral("ckxcdbtj");
    const RecordSet depots = run(m_db, StatStatements::depots());
    // The two total columns have no depot key and are marked everyKey, so they enter fields but
    // not the pivot list.
    QList<CrossTabColumn> columns{{"s1.tNum", {}, "tNum", true}, {"s2.tSaleNum", {}, "tSaleNum", true}};
    QList<LayoutRow> layout{pivotRow(key, "s1.tNum", QStringLiteral("合计|存"), 6.05, 35),
                            pivotRow(key, "s2.tSaleNum", QStringLiteral("合计|销"), 6.05, 35)};
    // Each depot adds a stock and a sales column named from its code; the depot code "01" gives
    // "s011.tNum" and "s012.tSaleNum", keyed by the depot's name.
    for (int i = 0; i < depots.rowCount(); ++i) {
        const QString name = depots.value(i, "depotName").toString();
        const QString code = depots.value(i, "depotCode").toString();
        const QString stock = "s" + code + "1.tNum", sales = "s" + code + "2.tSaleNum";
        columns << CrossTabColumn{stock, name, "tNum"} << CrossTabColumn{sales, name, "tSaleNum"};
        layout << pivotRow(key, stock, name + QStringLiteral("|存"), kDepotColumnsFirst + 2 * i * kColumnStep, 35)
               << pivotRow(key, sales, name + QStringLiteral("|销"), kDepotColumnsFirst + (2 * i + 1) * kColumnStep,
                           35);
    }
    const QStringList rowColumns = QStringList{"goodsCode", "goodsName", "brandName", "seasonName", "yearName",
                                               "patternName"} +
                                   variantFields(f);
    // The rows are turned so that each depotName value feeds the columns keyed by that name.
    RecordSet rows = crossTab(run(m_db, StatStatements::depotComparison(f, m_source)), rowColumns, "depotName", columns);
    // The layout rows are written before returning, so the window finds a layout row for each
    // column it is given.
    LayoutStore(m_db).ensureRows(layout);
    QStringList fields = rowColumns, pivot;
    for (const CrossTabColumn& c : columns) {
        fields << c.name;
        if (!c.everyKey) pivot << c.name;
    }
    return {rows, fields, pivot};
}

StatAnswer StatisticsStore::monthly(const StatFilter& f) {
    const QString key = QStringLiteral("xhayfbtj");
    // Month columns come from the months present in the data, not from the filter's range.
    const RecordSet grouped = run(m_db, StatStatements::monthlySales(f, m_source));
    QStringList months;
    const int month = grouped.columnIndex("month");
    for (int r = 0; r < grouped.rowCount(); ++r) {
        const QString m = grouped.value(r, month).toString();
        if (!months.contains(m)) months << m;
    }
    // Distinct months, sorted as text: months seen as B, A, B give the columns A, B.
    std::sort(months.begin(), months.end());
    QList<CrossTabColumn> columns;
    QList<LayoutRow> layout;
    for (int n = 0; n < months.size(); ++n) {
        columns << CrossTabColumn{months[n], months[n], "qty"};
        // showIds start one step above 10, at n + 1, so month 0 gets 10.0001.
        layout << pivotRow(key, months[n], months[n], kMonthColumnsFirst + (n + 1) * kColumnStep, 50);
    }
    // byDepot chooses depots or customers as the owner of each row.
    const QString name = f.byDepot ? "depotName" : "custName", code = f.byDepot ? "depotCode" : "customCode";
    // by the owner's code, as the statement orders them
    const QStringList rowColumns = QStringList{code, name, "goodsCode", "goodsName"} + variantFields(f);
    RecordSet rows = crossTab(grouped, rowColumns, "month", columns);
    LayoutStore(m_db).ensureRows(layout);
    // Every month column is a pivot column; the rows' own columns are not.
    return {rows, rowColumns + months, months};
}
