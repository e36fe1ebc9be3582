#include "StatisticsStore.h"

#include <QSet>
#include <algorithm>

#include "CrossTab.h"
#include "StatStatements.h"
#include "app/Database.h"
#include "app/Transaction.h"
#include "common/LayoutStore.h"

namespace {

RecordSet run(Database& db, const StatStatement& st) {
    return db.query(st.sql, st.params);
}

// Profit and its percentage as the statistics show them: never below 0, and
// 0 % where nothing was sold for money.
double flooredProfit(double money, double cost) {
    return std::max(0.0, money - cost);
}

double percentOf(double profit, double money) {
    return money != 0 ? std::max(0.0, profit / money * 100) : 0.0;
}

QVariant ratio(double money, double number) {
    return number != 0 ? QVariant(money / number) : QVariant();
}

// Fewer goods items than this are looked up one by one through the line
// index; more are read in one pass over every purchase.
constexpr int kFewGoods = 40;

// Depot comparison and monthly columns: after the fixed columns and the
// totals (6.05), in the data's order for any number of them.
constexpr double kDepotColumnsFirst = 6.1;
constexpr double kMonthColumnsFirst = 10;
constexpr double kColumnStep = 0.0001;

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

QStringList variantFields(const StatFilter& f) {
    QStringList fields;
    if (f.byColour) fields << "colorCode" << "colorName";
    if (f.bySize) fields << "sizeCode" << "sizeName";
    return fields;
}

}  // namespace

QHash<QString, double> StatisticsStore::costPrices(const RecordSet& rows, bool average) {
    QHash<QString, double> prices;
    const int code = rows.columnIndex("goodsCode"), buy = rows.columnIndex("buyPrice");
    for (int r = 0; r < rows.rowCount(); ++r) prices.insert(rows.value(r, code).toString(), rows.value(r, buy).toDouble());
    if (!average || prices.isEmpty()) return prices;

    auto take = [&prices](const RecordSet& sums) {
        for (int r = 0; r < sums.rowCount(); ++r) {
            auto found = prices.find(sums.value(r, 0).toString());
            if (found == prices.end()) continue;
            const QVariant avg = ratio(sums.value(r, 1).toDouble(), sums.value(r, 2).toDouble());
            if (!avg.isNull() && avg.toDouble() != 0) *found = avg.toDouble();
        }
    };
    if (prices.size() < kFewGoods) {
        for (auto it = prices.cbegin(); it != prices.cend(); ++it) take(run(m_db, StatStatements::purchaseSums(it.key())));
    } else {
        take(run(m_db, StatStatements::purchaseSums({})));
    }
    return prices;
}

QStringList StatisticsStore::customerNames() {
    return m_db.query("SELECT customName FROM tCustom WHERE customName IS NOT NULL ORDER BY id").texts(0);
}

StatAnswer StatisticsStore::kindSummary(const StatFilter& f) {
    return {run(m_db, StatStatements::kindSummary(f)), {}, {}};
}

StatAnswer StatisticsStore::kindDetail(const StatFilter& f) {
    return {run(m_db, StatStatements::kindDetail(f)), {}, {}};
}

StatAnswer StatisticsStore::goodsFlow(const StatFilter& f) {
    return {run(m_db, StatStatements::goodsFlow(f)), {}, {}};
}

StatAnswer StatisticsStore::gainByDay(const StatFilter& f) {
    const RecordSet lines = run(m_db, StatStatements::wholesaleByDayAndGoods(f));
    const QHash<QString, double> cost = costPrices(lines, f.averageCost);
    RecordSet days({"makerDate", "sellNumber", "sellMoney", "costMoney", "profit", "profitPercent", "gain",
                    "gainPercent"});
    double number = 0, money = 0, costMoney = 0;
    auto close = [&](const QVariant& day) {
        const double profit = flooredProfit(money, costMoney);
        const double percent = percentOf(profit, money);
        days.appendRow({day, number, money, costMoney, profit, percent, profit, percent});
        number = money = costMoney = 0;
    };
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QVariant day = lines.value(r, "makerDate");
        if (r > 0 && day != lines.value(r - 1, "makerDate")) close(lines.value(r - 1, "makerDate"));
        const double n = lines.value(r, "sellNumber").toDouble();
        number += n;
        money += lines.value(r, "sellMoney").toDouble();
        costMoney += n * cost.value(lines.value(r, "goodsCode").toString());
    }
    if (lines.rowCount() > 0) close(lines.value(lines.rowCount() - 1, "makerDate"));
    return {days, {}, {}};
}

StatAnswer StatisticsStore::customerGain(const StatFilter& f) {
    const RecordSet sold = run(m_db, StatStatements::wholesaleByCustomer(f));
    const QHash<QString, double> cost = costPrices(sold, f.averageCost);
    RecordSet rows({"makerDate", "customCode", "custName", "goodsCode", "goodsName", "sellNumber", "price",
                    "sellMoney", "stockPrice", "stockMoney", "gainMoney", "gainPercent"});
    for (int r = 0; r < sold.rowCount(); ++r) {
        const double number = sold.value(r, "sellNumber").toDouble();
        const double money = sold.value(r, "sellMoney").toDouble();
        const double price = cost.value(sold.value(r, "goodsCode").toString());
        const double gain = flooredProfit(money, price * number);
        rows.appendRow({sold.value(r, "makerDate"), sold.value(r, "customCode"), sold.value(r, "custName"),
                        sold.value(r, "goodsCode"), sold.value(r, "goodsName"), number, sold.value(r, "price"), money,
                        price, price * number, gain, percentOf(gain, money)});
    }
    return {rows, {}, {}};
}

StatAnswer StatisticsStore::sellProfit(const StatFilter& f) {
    const RecordSet sold = run(m_db, StatStatements::salesByDepotAndGoods(f));
    const QHash<QString, double> cost = costPrices(sold, f.averageCost);
    RecordSet rows({"depotCode", "depotName", "goodsCode", "goodsName", "sellNumber", "sellPrice", "sellMoney",
                    "costPrice", "costMoney", "profit", "profitPercent"});
    for (int r = 0; r < sold.rowCount(); ++r) {
        const double number = sold.value(r, "sellNumber").toDouble();
        const double money = sold.value(r, "sellMoney").toDouble();
        const double price = cost.value(sold.value(r, "goodsCode").toString());
        const double profit = flooredProfit(money, price * number);
        rows.appendRow({sold.value(r, "depotCode"), sold.value(r, "depotName"), sold.value(r, "goodsCode"),
                        sold.value(r, "goodsName"), number, ratio(money, number), money, price, price * number,
                        profit, percentOf(profit, money)});
    }
    return {rows, {}, {}};
}

StatAnswer StatisticsStore::ranking(const StatFilter& f) {
    return {run(m_db, StatStatements::retailRanking(f)), {}, {}};
}

StatAnswer StatisticsStore::sellers(const StatFilter& f, bool slow) {
    const RecordSet sold = run(m_db, StatStatements::wholesaleSellers(f));
    // Stock on hand only of the goods items shown.
    QStringList goods;
    QSet<QString> seen;
    const int code = sold.columnIndex("goodsCode");
    for (int r = 0; r < sold.rowCount(); ++r) {
        const QString g = sold.value(r, code).toString();
        if (!seen.contains(g)) {
            seen.insert(g);
            goods << g;
        }
    }
    auto stockKey = [&f](const RecordSet& rows, int r) {
        QString key = rows.value(r, "depotName").toString() + QChar(0x1f) + rows.value(r, "goodsCode").toString();
        if (f.byColour) key += QChar(0x1f) + rows.value(r, "colorCode").toString();
        if (f.bySize) key += QChar(0x1f) + rows.value(r, "sizeCode").toString();
        return key;
    };
    QHash<QString, double> stock;
    auto take = [&](const RecordSet& rows) {
        for (int r = 0; r < rows.rowCount(); ++r) stock.insert(stockKey(rows, r), rows.value(r, "depotNum").toDouble());
    };
    if (goods.size() < kFewGoods) {
        for (const QString& g : goods) take(run(m_db, StatStatements::depotStock(g, f.byColour, f.bySize)));
    } else if (!goods.isEmpty()) {
        take(run(m_db, StatStatements::depotStock({}, f.byColour, f.bySize)));
    }

    QStringList fields;
    if (slow) fields << "drugDay";
    fields << "depotCode" << "depotName" << "goodsCode" << "goodsName" << "buyPrice" << "tradePrice"
           << variantFields(f) << "batchNum" << "batchMoney" << "batchAVGPrice" << "depotNum";
    RecordSet rows(fields);
    rows.reserve(sold.rowCount());
    for (int r = 0; r < sold.rowCount(); ++r) {
        RecordSet::Row row;
        for (const QString& field : fields) {
            if (field == "drugDay")
                row << QDate::fromString(sold.value(r, "lastDate").toString(), Qt::ISODate).daysTo(f.to);
            else if (field == "depotNum")
                row << stock.value(stockKey(sold, r));
            else
                row << sold.value(r, field);
        }
        rows.appendRow(row);
    }
    return {rows, fields, {}};
}

StatAnswer StatisticsStore::dailySales(const StatFilter& f) {
    QStringList fields{"makerDate"};
    if (f.showGoods) fields << "goodsCode" << "goodsName";
    if (f.showDepot) fields << "depotName";
    fields << "batchNumber" << "batchMoney" << "retailNumber" << "retailMoney" << "sellNumber" << "sellMoney";
    return {run(m_db, StatStatements::dailySales(f)), fields, {}};
}

StatAnswer StatisticsStore::depotComparison(const StatFilter& f) {
    const QString key = QStringLiteral("ckxcdbtj");
    const RecordSet depots = run(m_db, StatStatements::depots());
    QList<CrossTabColumn> columns{{"s1.tNum", {}, "tNum", true}, {"s2.tSaleNum", {}, "tSaleNum", true}};
    QList<LayoutRow> layout{pivotRow(key, "s1.tNum", QStringLiteral("合计|存"), 6.05, 35),
                            pivotRow(key, "s2.tSaleNum", QStringLiteral("合计|销"), 6.05, 35)};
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
    RecordSet rows = crossTab(run(m_db, StatStatements::depotComparison(f)), rowColumns, "depotName", columns);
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
    const RecordSet grouped = run(m_db, StatStatements::monthlySales(f));
    QStringList months;
    const int month = grouped.columnIndex("month");
    for (int r = 0; r < grouped.rowCount(); ++r) {
        const QString m = grouped.value(r, month).toString();
        if (!months.contains(m)) months << m;
    }
    std::sort(months.begin(), months.end());
    QList<CrossTabColumn> columns;
    QList<LayoutRow> layout;
    for (int n = 0; n < months.size(); ++n) {
        columns << CrossTabColumn{months[n], months[n], "qty"};
        layout << pivotRow(key, months[n], months[n], kMonthColumnsFirst + (n + 1) * kColumnStep, 50);
    }
    QStringList rowColumns = f.byDepot ? QStringList{"depotCode", "depotName"} : QStringList{"customCode", "custName"};
    rowColumns << "goodsCode" << "goodsName" << variantFields(f);
    RecordSet rows = crossTab(grouped, rowColumns, "month", columns);
    LayoutStore(m_db).ensureRows(layout);
    return {rows, rowColumns + months, months};
}
