// "今日经营" on a synthetic shop of about `lines` bill lines (default
// 1,000,000), copied first: the start page's figures timed as the user
// waits for them, from the moment they are asked for (the page chosen, a
// bill stored) to the first figures painted and to the whole page painted,
// min / median / max of five runs, as a ratio to the baseline scan measured
// before and after. Cold: a new page, whose reader opens its own connection
// first (as at start-up); warm: the page read again (as after a bill).
//
// The figures are checked before they are timed, against computations of
// their own: sales and bills from the lines and heads, profit from the
// statistics read from the lines, stock from the one-pass valuation of
// every line, what is owed partner by partner as the settlement windows
// show it, running out from the lines' sales and the depots' stock. A wrong
// answer fails the run (exit 2), as does a baseline that moved by more than
// a quarter (exit 3).
//
//   build/bench/bench_today [lines]

#include <QApplication>
#include <QLabel>
#include <cmath>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/FifoStock.h"
#include "app/LotLedger.h"
#include "app/StartPageOptions.h"
#include "settlement/SettlementStore.h"
#include "today/TodayPanel.h"
#include "today/TodayStore.h"

namespace {

bool close(double a, double b) {
    return std::fabs(a - b) <= 0.005 + 1e-9 * std::fabs(b);
}

const QStringList kSales = {QStringLiteral("批发单"), QStringLiteral("批发退货单"), QStringLiteral("零售单"),
                            QStringLiteral("零售退货单")};

// Net pieces, money and posted bills of the sales from..to, from the lines and heads.
struct Sold {
    double pieces = 0, money = 0;
    int bills = 0;
};
Sold plainSales(Database& db, const QDate& from, const QDate& to) {
    Sold s;
    const QVariantList params{from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate), kSales[0], kSales[1],
                              kSales[2], kSales[3]};
    for (const auto& [lines, heads] : {std::pair{"tBillDetail", "tBill"}, std::pair{"tRetailDetail", "tRetail"}}) {
        const RecordSet r = db.query(QString("SELECT -SUM(d.number * d.sign), -SUM(d.money * d.sign) FROM %1 d"
                                             " JOIN %2 h ON h.billCode = d.billCode WHERE h.makerDate >= ?"
                                             " AND h.makerDate < ? AND d.sign <> 0 AND h.billType IN (?, ?, ?, ?)")
                                         .arg(lines, heads),
                                     params);
        s.pieces += r.value(0, 0).toDouble();
        s.money += r.value(0, 1).toDouble();
        s.bills += db.scalar(QString("SELECT count(*) FROM %1 WHERE makerDate >= ? AND makerDate < ?"
                                     " AND COALESCE(isDraft, 0) = 0 AND billType IN (?, ?, ?, ?)")
                                 .arg(heads),
                             params)
                       .toInt();
    }
    return s;
}

// Running out from the lines' sales and the stock of each depot added up.
int plainRunningOut(Database& db, const QDate& day, int coverDays) {
    QHash<QByteArray, double> stock;
    const QHash<QByteArray, double> byDepot = LotLedger::stockOnHand(db, true, true);
    for (auto it = byDepot.cbegin(); it != byDepot.cend(); ++it)
        stock[it.key().mid(it.key().indexOf('\x1f') + 1)] += it.value();
    QHash<QByteArray, double> sold;
    const QVariantList params{day.addDays(1 - TodayStore::kSalesDays).toString(Qt::ISODate),
                              day.addDays(1).toString(Qt::ISODate), kSales[0], kSales[1], kSales[2], kSales[3]};
    for (const auto& [lines, heads] : {std::pair{"tBillDetail", "tBill"}, std::pair{"tRetailDetail", "tRetail"}}) {
        const RecordSet r = db.query(QString("SELECT d.goodsCode, d.colorCode, d.sizeCode, -d.number * d.sign FROM %1 d"
                                             " JOIN %2 h ON h.billCode = d.billCode WHERE h.makerDate >= ?"
                                             " AND h.makerDate < ? AND d.sign <> 0 AND h.billType IN (?, ?, ?, ?)")
                                         .arg(lines, heads),
                                     params);
        for (int i = 0; i < r.rowCount(); ++i)
            sold[(r.value(i, 0).toString() + '\x1f' + r.value(i, 1).toString() + '\x1f' + r.value(i, 2).toString())
                     .toUtf8()
                     .toLower()] += r.value(i, 3).toDouble();
    }
    int n = 0;
    for (auto it = sold.cbegin(); it != sold.cend(); ++it)
        if (it.value() > 0 && stock.value(it.key()) * 30 < coverDays * it.value()) ++n;
    return n;
}

// Every way the figures are worked out apart; the names of those that disagree.
QStringList check(Database& db, const TodayFigures& f) {
    QStringList wrong;
    auto expect = [&](const char* what, double got, double want) {
        std::printf("  %-28s %16.2f  expected %16.2f\n", what, got, want);
        if (!close(got, want)) wrong << what;
    };
    for (const auto& [what, sales, from] : {std::tuple{"today", f.today, f.day},
                                            std::tuple{"month", f.month, QDate(f.day.year(), f.day.month(), 1)}}) {
        const Sold s = plainSales(db, from, f.day);
        expect(qPrintable(QString("%1 pieces").arg(what)), sales.pieces, s.pieces);
        expect(qPrintable(QString("%1 money").arg(what)), sales.money.toDouble(), s.money);
        expect(qPrintable(QString("%1 bills").arg(what)), sales.bills, s.bills);
        const SalesFigures lines = TodayStore(db, StatSource::Lines).sales(from, f.day);
        expect(qPrintable(QString("%1 profit (lines)").arg(what)), sales.profit.toDouble(), lines.profit.toDouble());
    }
    FifoSummary summary(false, false, true);
    buildFifoStock(db, {}, &summary);
    const RecordSet stock = summary.rows(db);
    double pieces = 0, value = 0;
    for (int r = 0; r < stock.rowCount(); ++r) {
        pieces += stock.value(r, "goodsNumber").toDouble();
        value += stock.value(r, "totalmoney").toDouble();
    }
    expect("stock pieces (one pass)", f.stockPieces, pieces);
    expect("stock value (one pass)", f.stockValue, value);
    SettlementStore settlements(db);
    Money customers, suppliers;
    for (const QString& p :
         db.query("SELECT DISTINCT custName FROM tBill WHERE billType = ? AND custName <> ''", {QStringLiteral("批发单")}).texts(0))
        customers += settlements.owed(p, SettlementStore::settledKinds(false));
    for (const QString& p :
         db.query("SELECT DISTINCT custName FROM tBill WHERE billType = ? AND custName <> ''", {QStringLiteral("进货单")}).texts(0))
        suppliers += settlements.owed(p, SettlementStore::settledKinds(true));
    expect("customers owe (per partner)", f.customersOwe.toDouble(), customers.toDouble());
    expect("suppliers owed (per partner)", f.suppliersOwed.toDouble(), suppliers.toDouble());
    expect("running out (lines)", f.runningOut, plainRunningOut(db, f.day, f.coverDays));
    std::printf("  drafts %d, open orders %d + %d, variants below zero %d, accounts %d\n", f.drafts,
                f.purchaseOrders, f.wholesaleOrders, f.shortVariants, int(f.accounts.size()));
    return wrong;
}

// Times one reading of the page: to the first figures painted and to the whole page painted.
std::pair<double, double> timeRefresh(TodayPanel& panel) {
    QLabel* first = panel.figure("todaySales");
    QLabel* last = panel.figure("wholesaleOrders");
    // a figure read in this run is drawn in its own colour (one read before, grey)
    PaintWatch firstShown(first, [&panel] { return panel.figures().has(TodayFigures::TodayGroup); });
    PaintWatch allShown(last, [&panel] { return panel.isFilled(); });
    firstShown.arm();
    allShown.arm();
    panel.refresh();
    // Today's figures are read within refresh(): a warm run may leave the
    // label as it was, so its next paint is asked for (it comes after refresh).
    first->update();
    const double a = firstShown.wait();
    const double b = allShown.wait();
    return {a, b};
}

}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    ShopCopy shop(linesArgument(argc, argv));
    if (!shop.isOpen()) return 1;
    TfrmData& data = shop.data();
    Database& db = shop.db();
    for (int right = 1; right <= Session::kMaxRight; ++right) data.session().rights[right] = true;
    const QDate today = QDate::currentDate();
    const int cover = StartPageOptions::runOutDays(data.config());

    std::printf("lines: %lld\n", db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)")
                                       .toLongLong());
    SteadyBaseline baseline(db);

    // The figures, read on this connection, checked.
    TodayFigures f;
    f.day = today;
    f.coverDays = cover;
    {
        TodayStore store(db);
        for (int g = TodayFigures::TodayGroup; g < TodayFigures::AllGroups; g <<= 1) {
            const Spread s = spreadMs([&] { store.fill(f, TodayFigures::Group(g)); }, 3);
            printSpread(qPrintable(QString("  group %1 alone, this thread").arg(g)), s, baseline.ms());
        }
    }
    const QStringList wrong = check(db, f);

    const Spread open = spreadMs([&] {
        Database other;
        other.open(data.databasePath(), TfrmData::databaseKey(data.config()));
    });
    printSpread("second connection opened (keyed)", open, baseline.ms());

    std::vector<double> coldFirst, coldAll, warmFirst, warmAll;
    for (int run = 0; run < 5; ++run) {
        TodayPanel panel(data);
        panel.resize(1000, 240);
        showPainted(panel);
        const auto [a, b] = timeRefresh(panel);
        coldFirst.push_back(a);
        coldAll.push_back(b);
        if (run == 0 && panel.figures().today.money != f.today.money) {
            std::printf("THE PAGE SHOWS OTHER FIGURES THAN THE STORE\n");
            return 2;
        }
        const auto [c, d] = timeRefresh(panel);
        warmFirst.push_back(c);
        warmAll.push_back(d);
    }
    printSpread("cold: first figures shown", spreadOf(coldFirst), baseline.ms(), "(bar 100 ms)");
    printSpread("cold: whole page shown", spreadOf(coldAll), baseline.ms(), "(bar 0.2)");
    printSpread("warm: first figures shown", spreadOf(warmFirst), baseline.ms(), "(bar 100 ms)");
    printSpread("warm: whole page shown", spreadOf(warmAll), baseline.ms(), "(bar 0.2)");
    std::printf("peak memory: %.0f MB\n", peakMemoryMb());

    const bool steady = baseline.held();
    std::printf(wrong.isEmpty() ? "every figure agrees\n" : "WRONG: %s\n", qPrintable(wrong.join(", ")));
    if (!wrong.isEmpty()) return 2;
    return steady ? 0 : 3;
}
