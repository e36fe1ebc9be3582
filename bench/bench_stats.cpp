// The statistics on a synthetic shop of about `lines` bill lines (default
// 1,000,000), copied first: each statistic's answer over the last year
// (statement and the work done per result row), with both cost choices,
// the groupings on and both cross-tabs, as a ratio to the baseline scan
// measured in the same run (bar 1 ×). Each figure is the median of three
// runs and prints its rows, so an empty answer shows.
//
//   build/bench/bench_stats [lines]

#include <QApplication>
#include <cstdio>
#include <functional>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "statistics/StatisticsStore.h"

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    ShopCopy shop(linesArgument(argc, argv));
    if (!shop.isOpen()) return 1;
    Database& db = shop.db();
    const double baseline = baselineMs(db);

    StatFilter year;
    year.to = QDate::currentDate();
    year.from = year.to.addYears(-1);
    StatFilter average = year;
    average.averageCost = true;
    StatFilter grouped = year;
    grouped.byColour = grouped.bySize = grouped.showGoods = grouped.showDepot = true;
    StatFilter byDepot = grouped;
    byDepot.byDepot = true;
    StatFilter purchases = year;
    purchases.billKind = QStringLiteral("进货单");
    StatFilter wholesale = year;
    wholesale.billKind = QStringLiteral("批发单");

    StatisticsStore store(db);
    using Figure = std::function<StatAnswer()>;
    const std::pair<const char*, Figure> figures[] = {
        {"进货统计 (summary of one kind)", [&] { return store.kindSummary(purchases); }},
        {"批发明细统计 (lines of one kind)", [&] { return store.kindDetail(wholesale); }},
        {"货品进销存统计", [&] { return store.goodsFlow(year); }},
        {"成本利润统计, 进货价", [&] { return store.gainByDay(year); }},
        {"成本利润统计, 进货均价", [&] { return store.gainByDay(average); }},
        {"客户利润统计, 进货价", [&] { return store.customerGain(year); }},
        {"客户利润统计, 进货均价", [&] { return store.customerGain(average); }},
        {"销货毛利统计, 进货价", [&] { return store.sellProfit(year); }},
        {"销货毛利统计, 进货均价", [&] { return store.sellProfit(average); }},
        {"销售排行", [&] { return store.ranking(year); }},
        {"畅销货品统计", [&] { return store.sellers(year, false); }},
        {"滞销货品统计, 颜色+尺码", [&] { return store.sellers(grouped, true); }},
        {"销货逐日统计", [&] { return store.dailySales(year); }},
        {"销货逐日统计, 货品+仓库", [&] { return store.dailySales(grouped); }},
        {"仓库销存对比统计", [&] { return store.depotComparison(year); }},
        {"仓库销存对比统计, 颜色+尺码", [&] { return store.depotComparison(grouped); }},
        {"销货按月分布统计, 按客户", [&] { return store.monthly(year); }},
        {"销货按月分布统计, 按仓库, 颜色+尺码", [&] { return store.monthly(byDepot); }},
    };

    std::printf("bill lines: %d; period %s .. %s\n",
                db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)").toInt(),
                qPrintable(year.from.toString(Qt::ISODate)), qPrintable(year.to.toString(Qt::ISODate)));
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    bool allWithin = true;
    for (const auto& [name, figure] : figures) {
        int rows = 0;
        const double ms = medianMs([&] { rows = figure().rows.rowCount(); }, 3);
        allWithin = allWithin && ms <= baseline && rows > 0;
        std::printf("%-40s %7.1f ms = %.2f × baseline (bar 1 ×), %d rows\n", name, ms, ms / baseline, rows);
    }
    std::printf(allWithin ? "every statistic within its bar\n" : "SOME STATISTIC OVER ITS BAR OR EMPTY\n");
    return allWithin ? 0 : 2;
}
