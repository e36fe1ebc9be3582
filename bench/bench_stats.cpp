// The statistics on a synthetic shop of about `lines` bill lines (default
// 1,000,000), copied first, over the last year and over the last month:
// each statistic timed from its 查询 to the painted window (statement, the
// work per result row, the grid laid out and drawn), min / median / max of
// three runs, as a ratio to the baseline scan measured before and after.
//
// Every answer is checked twice before it is timed: its totals against a
// plain statement over the lines written here, and its rows (count and the
// sum of every number column) against the same statistic read from the
// lines instead of the movement summary. A wrong or empty answer fails the
// run (exit 2), as does a baseline that moved by more than a quarter.
//
//   build/bench/bench_stats [lines] [part of a figure's name: that one alone]
//
// With TARLO_PEER_SQL=FILE set it also writes the statements of the main
// figures, from the summary and from the lines, with their values written
// in, for bench/peer_stats.sh to time on a plain SQLite of today.

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <cmath>
#include <cstdio>
#include <functional>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "common/DataGrid.h"
#include "statistics/StatStatements.h"
#include "statistics/StatisticsKinds.h"
#include "statistics/StatisticsStore.h"

namespace {

const QStringList kSales = {QStringLiteral("批发单"), QStringLiteral("批发退货单"), QStringLiteral("零售单"),
                            QStringLiteral("零售退货单")};
const QStringList kWholesale = kSales.mid(0, 2);
const QStringList kRetail = kSales.mid(2, 2);

QString marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << "?";
    return m.join(", ");
}

// Totals a statistic must show, from the lines and their heads.
struct Totals {
    double quantity = 0, money = 0;
};

// Σ number × sign and Σ money × sign (negated: sales positive) of the
// counted lines of these kinds in the period; with `bothSides` a transfer
// also counts for its receiving depot, turned round.
Totals plainNet(Database& db, const QStringList& kinds, const StatFilter& f, bool negate = true,
                bool counted = true, bool bothSides = false) {
    Totals t;
    const QString from = f.from.toString(Qt::ISODate), to = f.to.addDays(1).toString(Qt::ISODate);
    for (const auto& [lines, heads] : {std::pair{"tBillDetail", "tBill"}, std::pair{"tRetailDetail", "tRetail"}}) {
        QVariantList params;
        QString sql = QString("SELECT SUM(d.number * %1), SUM(d.money * %1) FROM %2 d JOIN %3 h"
                              " ON h.billCode = d.billCode WHERE h.makerDate >= ? AND h.makerDate < ?")
                          .arg(counted ? "d.sign" : "1", lines, heads);
        params << from << to;
        if (counted) sql += " AND d.sign <> 0";
        if (!kinds.isEmpty()) {
            sql += " AND h.billType IN (" + marks(kinds.size()) + ")";
            for (const QString& k : kinds) params << k;
        }
        const RecordSet r = db.query(sql, params);
        const double sign = negate ? -1 : 1;
        t.quantity += sign * r.value(0, 0).toDouble();
        t.money += sign * r.value(0, 1).toDouble();
        if (bothSides && QString(heads) == "tBill") {
            // the receiving side of each transfer: the opposite movement
            const RecordSet in = db.query(
                "SELECT SUM(-d.number * d.sign), SUM(-d.money * d.sign) FROM tBillDetail d JOIN tBill h"
                " ON h.billCode = d.billCode WHERE h.makerDate >= ? AND h.makerDate < ? AND d.sign <> 0"
                " AND h.billType = ?",
                {from, to, QStringLiteral("调拨单")});
            t.quantity += sign * in.value(0, 0).toDouble();
            t.money += sign * in.value(0, 1).toDouble();
        }
    }
    return t;
}

double columnSum(const RecordSet& rows, const QStringList& columns) {
    double s = 0;
    for (const QString& c : columns) {
        const int at = rows.columnIndex(c);
        if (at < 0) continue;
        for (int r = 0; r < rows.rowCount(); ++r) s += rows.value(r, at).toDouble();
    }
    return s;
}

bool close(double a, double b) {
    return std::fabs(a - b) <= 0.005 + 1e-9 * std::fabs(b);
}

// Rows and the sum of every number column: two answers agree when these do.
struct RowSums {
    int rows = 0;
    double sum = 0;
};
RowSums rowSums(const RecordSet& rows) {
    RowSums s{rows.rowCount(), 0};
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QVariant& v = rows.value(r, c);
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                s.sum += v.toDouble();
        }
    return s;
}

struct Figure {
    const char* name;
    std::function<StatisticsDefinition(TfrmData&)> make;
    StatFilter filter;
    // The answer's quantity and money columns and what they must total.
    QStringList quantityColumns, moneyColumns;
    std::function<Totals(Database&, const StatFilter&)> expected;
    // The same answer from a store (the lines' reference).
    std::function<StatAnswer(StatisticsStore&, const StatFilter&)> answer;
};

// A statement with its values written in (text quoted): for the command
// line tool only, never for the program.
QString withValues(const StatStatement& st) {
    QString sql;
    int next = 0;
    for (const QChar c : st.sql) {
        if (c != '?') {
            sql += c;
            continue;
        }
        const QVariant& v = st.params.value(next++);
        sql += v.typeId() == QMetaType::QString ? "'" + v.toString().replace("'", "''") + "'" : v.toString();
    }
    return sql;
}

void writePeerStatements(const QString& path, const QList<std::pair<QString, StatStatement>>& statements) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    for (const auto& [name, st] : statements)
        file.write((".print " + name + "\n.once /dev/null\n" + withValues(st) + ";\n").toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    ShopCopy shop(linesArgument(argc, argv));
    if (!shop.isOpen()) return 1;
    TfrmData& data = shop.data();
    Database& db = shop.db();

    StatFilter year;
    year.to = QDate::currentDate();
    year.from = year.to.addYears(-1);
    StatFilter month = year;
    month.from = year.to.addMonths(-1);
    StatFilter average = year;
    average.averageCost = true;
    StatFilter grouped = year;
    grouped.byColour = grouped.bySize = grouped.showGoods = grouped.showDepot = true;
    StatFilter byDepot = grouped;
    byDepot.byDepot = true;

    auto ofKind = [](StatFilter f, const QString& kind) {
        f.billKind = kind;
        return f;
    };
    using S = StatisticsStore;
    auto net = [](const QStringList& kinds) {
        return [kinds](Database& d, const StatFilter& f) { return plainNet(d, kinds, f); };
    };
    const QString purchase = QStringLiteral("进货单");
    const QList<Figure> figures = {
        {"进货统计 (one kind, drafts too)", [&](TfrmData& d) { return StatisticsKinds::kindSummary(d, purchase); },
         ofKind(year, purchase), {"innum"}, {"inmoney"},
         [&](Database& d, const StatFilter& f) { return plainNet(d, {purchase}, f, false, false); },
         [](S& s, const StatFilter& f) { return s.kindSummary(f); }},
        {"货品进销存统计", &StatisticsKinds::goodsFlow, year, {"num"}, {},
         [](Database& d, const StatFilter& f) { return plainNet(d, {}, f, false, true, true); },
         [](S& s, const StatFilter& f) { return s.goodsFlow(f); }},
        {"成本利润统计, 进货价", &StatisticsKinds::gainByDay, year, {"sellNumber"}, {"sellMoney"}, net(kWholesale),
         [](S& s, const StatFilter& f) { return s.gainByDay(f); }},
        {"成本利润统计, 进货均价", &StatisticsKinds::gainByDay, average, {"sellNumber"}, {"sellMoney"}, net(kWholesale),
         [](S& s, const StatFilter& f) { return s.gainByDay(f); }},
        {"客户利润统计, 进货均价", &StatisticsKinds::customerGain, average, {"sellNumber"}, {"sellMoney"},
         net(kWholesale), [](S& s, const StatFilter& f) { return s.customerGain(f); }},
        {"客户利润统计, 一个月", &StatisticsKinds::customerGain, month, {"sellNumber"}, {"sellMoney"},
         net(kWholesale), [](S& s, const StatFilter& f) { return s.customerGain(f); }},
        {"销货毛利统计, 进货均价", &StatisticsKinds::sellProfit, average, {"sellNumber"}, {"sellMoney"}, net(kSales),
         [](S& s, const StatFilter& f) { return s.sellProfit(f); }},
        {"销售排行", &StatisticsKinds::ranking, year, {"salenum"}, {"salemon"}, net(kRetail),
         [](S& s, const StatFilter& f) { return s.ranking(f); }},
        {"畅销货品统计", &StatisticsKinds::bestSellers, year, {"batchNum"}, {"batchMoney"}, net(kWholesale),
         [](S& s, const StatFilter& f) { return s.sellers(f, false); }},
        {"滞销货品统计, 颜色+尺码", &StatisticsKinds::slowMovers, grouped, {"batchNum"}, {"batchMoney"},
         net(kWholesale), [](S& s, const StatFilter& f) { return s.sellers(f, true); }},
        {"销货逐日统计", &StatisticsKinds::dailySales, year, {"sellNumber"}, {"sellMoney"}, net(kSales),
         [](S& s, const StatFilter& f) { return s.dailySales(f); }},
        {"销货逐日统计, 一个月", &StatisticsKinds::dailySales, month, {"sellNumber"}, {"sellMoney"}, net(kSales),
         [](S& s, const StatFilter& f) { return s.dailySales(f); }},
        {"销货逐日统计, 货品+仓库", &StatisticsKinds::dailySales, grouped, {"sellNumber"}, {"sellMoney"},
         net(kSales), [](S& s, const StatFilter& f) { return s.dailySales(f); }},
        {"仓库销存对比统计", &StatisticsKinds::depotComparison, year, {"s2.tSaleNum"}, {}, net(kSales),
         [](S& s, const StatFilter& f) { return s.depotComparison(f); }},
        {"仓库销存对比统计, 颜色+尺码", &StatisticsKinds::depotComparison, grouped, {"s2.tSaleNum"}, {},
         net(kSales), [](S& s, const StatFilter& f) { return s.depotComparison(f); }},
        {"销货按月分布统计, 按仓库, 颜色+尺码", &StatisticsKinds::monthly, byDepot, {}, {}, net(kSales),
         [](S& s, const StatFilter& f) { return s.monthly(f); }},
    };

    if (!qEnvironmentVariableIsEmpty("TARLO_PEER_SQL")) {
        QList<std::pair<QString, StatStatement>> peer;
        for (StatSource source : {StatSource::Summary, StatSource::Lines}) {
            const QString from = source == StatSource::Summary ? " (summary)" : " (lines)";
            peer << std::pair{QStringLiteral("货品进销存统计") + from, StatStatements::goodsFlow(year, source)}
                 << std::pair{QStringLiteral("客户利润统计") + from, StatStatements::wholesaleByCustomer(year, source)}
                 << std::pair{QStringLiteral("进货均价") + from, StatStatements::purchaseSums(QString(), source)}
                 << std::pair{QStringLiteral("畅销货品统计") + from, StatStatements::wholesaleSellers(year, source)}
                 << std::pair{QStringLiteral("销货逐日统计") + from, StatStatements::dailySales(year, source)}
                 << std::pair{QStringLiteral("仓库销存对比统计") + from,
                              StatStatements::depotComparison(year, source)}
                 << std::pair{QStringLiteral("销货按月分布统计, 按仓库, 颜色+尺码") + from,
                              StatStatements::monthlySales(byDepot, source)};
        }
        writePeerStatements(qEnvironmentVariable("TARLO_PEER_SQL"), peer);
    }
    std::printf("bill lines: %d; year %s .. %s\n",
                db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)").toInt(),
                qPrintable(year.from.toString(Qt::ISODate)), qPrintable(year.to.toString(Qt::ISODate)));
    SteadyBaseline baseline(db);
    bool right = true;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Figure& fig : figures) {
        if (!only.isEmpty() && !QString::fromUtf8(fig.name).contains(only)) continue;
        // The answer, checked.
        StatisticsStore summary(db), lines(db, StatSource::Lines);
        const StatAnswer got = fig.answer(summary, fig.filter);
        const StatAnswer reference = fig.answer(lines, fig.filter);
        const Totals want = fig.expected(db, fig.filter);
        QStringList quantities = fig.quantityColumns;
        if (quantities.isEmpty()) quantities = got.pivotColumns;  // the monthly cross-tab: its months
        const double quantity = columnSum(got.rows, quantities), money = columnSum(got.rows, fig.moneyColumns);
        const RowSums a = rowSums(got.rows), b = rowSums(reference.rows);
        QStringList wrong;
        if (got.rows.rowCount() == 0) wrong << "empty";
        if (!close(quantity, want.quantity))
            wrong << QString("quantity %1, the lines say %2").arg(quantity, 0, 'f', 2).arg(want.quantity, 0, 'f', 2);
        if (!fig.moneyColumns.isEmpty() && !close(money, want.money))
            wrong << QString("money %1, the lines say %2").arg(money, 0, 'f', 2).arg(want.money, 0, 'f', 2);
        if (a.rows != b.rows || std::fabs(a.sum - b.sum) > 0.01 * std::max(1.0, a.rows * 1.0))
            wrong << QString("rows %1 / Σ %2, from the lines %3 / Σ %4")
                         .arg(a.rows)
                         .arg(a.sum, 0, 'f', 2)
                         .arg(b.rows)
                         .arg(b.sum, 0, 'f', 2);
        if (!wrong.isEmpty()) right = false;

        // The window: 查询 to painted, with this filter.
        StatisticsDefinition def = fig.make(data);
        def.runsOnShow = false;
        const StatFilter filter = fig.filter;
        def.answer = [inner = def.answer, filter](Database& d, const StatFilter&) { return inner(d, filter); };
        StatisticsWindow window(data, def);
        window.resize(1024, 700);
        window.show();
        QApplication::processEvents();
        const Spread s = spreadMs(
            [&] {
                window.query();
                QApplication::processEvents();
                window.grab();  // drawn
            },
            3);
        printSpread(fig.name, s, baseline.ms(), "(bar 0.3 ×)");
        const Spread answerOnly = spreadMs([&] { fig.answer(summary, fig.filter); }, 3);
        std::printf("      the answer alone %.1f ms, the window %.1f ms more\n", answerOnly.median,
                    s.median - answerOnly.median);
        std::printf("      %d rows, quantity %.2f, money %.2f%s%s\n", window.model(0).rowCount(), quantity, money,
                    wrong.isEmpty() ? "; agrees with the lines" : "; WRONG: ",
                    qPrintable(wrong.join("; ")));
    }
    std::printf("peak memory %.0f MB\n", peakMemoryMb());
    const bool steady = baseline.held();
    std::printf(right ? "every answer agrees with the lines\n" : "SOME ANSWER IS WRONG OR EMPTY\n");
    return right && steady ? 0 : 2;
}
