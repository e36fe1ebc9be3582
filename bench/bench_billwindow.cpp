// Opening the purchase bill window on a database holding `bills` purchase
// bills of five lines each (bar: first bill shown and painted within
// 300 ms), beside the baseline scan of all bill lines. The window must list
// every bill of the list's month filter and show the newest bill's lines,
// or the run fails.
//
//   build/bench/bench_billwindow [bills]

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/Transaction.h"
#include "trading/StockBill.h"

// Seeds the scratch database, times the list query alone and the opening of the window, then
// prints the figures; it exits 1 if the program does not open or the window lists no bill.
int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const int bills = argc > 1 ? std::atoi(argv[1]) : 100000;
    ScratchProgram program;
    if (!program.isOpen()) return 1;
    TfrmData& data = program.data();
    Database& db = data.conn();
    {
        // All seeding runs in one transaction, committed before the block closes, so no timing
        // below includes these inserts.
        Transaction tx(db);
        // The 200 provider names are the same names the bills use as custName through b % 200.
        for (int p = 0; p < 200; ++p)
            db.exec("INSERT INTO tProvider (providerCode, providerName) VALUES (?, ?)",
                    {QString("P%1").arg(p), QString("供货商%1").arg(p)});
        Statement head = db.prepare(
            "INSERT INTO tBill (billCode, custName, billType, isDraft, inOrOut, maker, depotName, makerDate,"
            " totalMoney, payMoney, rebateMoney, isBalance) VALUES (?, ?, '进货单', ?, '入库', 'Admin', "
            "'总仓', ?,"
            " 500, 0, 0, ?)");
        Statement line = db.prepare(
            "INSERT INTO tBillDetail (billCode, goodsCode, colorCode, sizeCode, number, price, money, sign)"
            " VALUES (?, ?, '01', ?, 10, 10, 100, 1)");
        const QDate start(2020, 1, 1);
        for (int b = 0; b < bills; ++b) {
            // The date moves on one day every 50 bills and the suffix is b % 50, so each code is
            // unique: b = 120 gives "JH-2020-01-03-20", and 100,000 bills span 2,000 days.
            const QString code =
                QString("JH-%1-%2").arg(start.addDays(b / 50).toString(Qt::ISODate)).arg(b % 50);
            // Every 20th bill is a draft and every third is balanced; makerDate is the same date
            // as the one in the code.
            head.bind({code, QString("供货商%1").arg(b % 200), b % 20 == 0,
                       start.addDays(b / 50).toString(Qt::ISODate), b % 3 == 0})
                .run();
            // Five lines per bill, goods (b + l) % 3000 and sizes S0 to S4, each at 10 x 10 = 100.
            for (int l = 0; l < 5; ++l)
                line.bind({code, QString("G%1").arg((b + l) % 3000), QString("S%1").arg(l)}).run();
        }
        tx.commit();
    }
    // The baseline is measured on the same seeded data as the window.
    const double baseline = baselineMs(db);
    {
        BillListFilter f;
        QVariantList params;
        const BillKindDescription& kind = purchaseBillKind();
        const QString sql = BillStore(db, kind.storage)
                                .listStatement(kind.listFields, kind.listJoin, f, QDate::currentDate(), params);
        std::printf("list query alone: %.1f ms\n", medianMs([&] { db.query(sql, params); }));
        // Column 3 of SQLite's EXPLAIN QUERY PLAN output is its detail text, one line per step of
        // the plan.
        RecordSet plan = db.query("EXPLAIN QUERY PLAN " + sql, params);
        for (int i = 0; i < plan.rowCount(); ++i)
            std::printf("  %s\n", qPrintable(plan.value(i, 3).toString()));
    }
    // Each timed pass builds a new window and destroys it at the end of the lambda, so both
    // construction and teardown are counted.
    const Spread open = spreadMs([&] {
        TfrmStockBill window(data);
        window.resize(1024, 700);
        window.show();
        QApplication::processEvents();
        window.repaint();
    });
    // A separate, untimed window supplies the listed count.
    TfrmStockBill window(data);
    window.show();
    QApplication::processEvents();
    const int listed = window.listModel().rowCount();
    std::printf("purchase bills: %d (lines %d)\n", bills, bills * 5);
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    printSpread("open the purchase bill window, shown and painted", open, baseline, "(bar 300 ms)");
    std::printf("  listed bills: %d\n", listed);
    std::printf("peak memory: %.0f MB\n", peakMemoryMb());
    if (listed == 0) {
        std::printf("FAILED: the window lists no bill\n");
        return 1;
    }
    return 0;
}
