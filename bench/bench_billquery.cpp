// The bill queries on a synthetic shop of about `lines` bill lines (default
// 1,000,000), copied first. Measured: the bill list's 查询 over all dates
// with the first bill's lines shown (bar 300 ms), deleting a bill with the
// list shown again (bar 300 ms); the line list of every line (bar 3 × the
// baseline scan, peak memory printed), of one goods code over all dates
// (bar 0.05 ×), and an advanced search by colour and season (bar 1 ×).
//
//   build/bench/bench_billquery [lines]

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/MessageService.h"
#include "queries/BillDetail.h"
#include "queries/BillStat.h"

namespace {
long peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

template <typename F>
double onceMs(F work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const int lines = linesArgument(argc, argv);
    ShopCopy shop(lines);
    if (!shop.isOpen()) return 1;
    Database& db = shop.db();
    MessageService::setInterceptor([](const MessageService::Message&) { return QMessageBox::Ok; });
    const double baseline = baselineMs(db);

    TfrmBillStat list(shop.data());
    list.findChild<QDateEdit*>("dtpBegin")->setDate(QDate(2000, 1, 1));
    const double listing = medianMs([&] { list.query(); });
    const int heads = list.model(0).rowCount();
    const int firstLines = list.model(1).rowCount();
    const double deleting = onceMs([&] { list.deleteBill(); });  // the newest bill, list shown again

    const long before = peakMb();
    TfrmBillDetail detail(shop.data());
    LineFilter all;
    all.dated = false;
    const double readOnly = onceMs([&] { BillQueryStore(db).detailLines(all); });
    const double everyLine = onceMs([&] { detail.showLines({all}); });
    const int shown = detail.model(0).rowCount();
    const long after = peakMb();
    LineFilter one;
    one.dated = false;
    one.goodsCode = db.scalar("SELECT goodsCode FROM tGoods ORDER BY goodsCode LIMIT 1 OFFSET 7").toString();
    const double oneGoods = medianMs([&] { detail.showLines({one}); });
    const int oneShown = detail.model(0).rowCount();
    LineFilter advanced;
    advanced.dated = false;
    advanced.colour = db.scalar("SELECT colorName FROM Dict_color ORDER BY colorCode LIMIT 1").toString();
    advanced.season = db.scalar("SELECT seasonName FROM tGoods WHERE seasonName <> '' LIMIT 1").toString();
    const double byColourSeason = medianMs([&] { detail.showLines({advanced}); }, 3);
    const int advancedShown = detail.model(0).rowCount();

    std::printf("bill lines: %d, bills listed: %d\n",
                db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)").toInt(),
                heads);
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    std::printf("bill list over all dates, %d lines of the first shown: %7.1f ms  (bar 300 ms)\n", firstLines, listing);
    std::printf("delete the newest bill, list shown again:          %7.1f ms  (bar 300 ms)\n", deleting);
    std::printf("line list of all %d lines: %.1f ms = %.2f × baseline (bar 3 ×), peak memory %ld MB -> %ld MB\n",
                shown, everyLine, everyLine / baseline, before, after);
    std::printf("  of which reading the lines alone: %.1f ms\n", readOnly);
    std::printf("one goods code over all dates (%d lines): %.1f ms = %.3f × baseline (bar 0.05 ×)\n", oneShown,
                oneGoods, oneGoods / baseline);
    std::printf("colour %s and season %s (%d lines): %.1f ms = %.2f × baseline (bar 1 ×)\n",
                qPrintable(advanced.colour), qPrintable(advanced.season), advancedShown, byColourSeason,
                byColourSeason / baseline);
    return 0;
}
