// The stock answers on a synthetic shop of about `lines` bill lines
// (default 1,000,000), each as a ratio to the baseline scan in the same run:
// first-in-first-out valuation of everything (bar 3 ×), of one goods item in
// one depot (bar 0.1 ×), the sizes-across view, and one goods item's
// movements. The shop is generated once into bench-shop-<lines>.mdb in the
// temporary folder and reused by later runs.
//
//   build/bench/bench_stock [lines]

#include <QCoreApplication>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/Data.h"
#include "app/FifoStock.h"
#include "reports/StockReport.h"
#include "schema/SchemaSql.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lines = linesArgument(argc, argv);
    const QString dir = syntheticShopFolder(lines);
    TfrmData data(DataOptions{dir, {}, {}});
    if (!data.open()) return 1;
    Database& db = data.conn();
    const int total =
        db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)").toInt();

    const double baseline = baselineMs(db);
    if (qEnvironmentVariableIsSet("TARLO_BENCH_FIFO_ONLY")) {
        for (int i = 0; i < 5; ++i) buildFifoStock(db);
        return 0;
    }
    if (qEnvironmentVariableIsSet("TARLO_BENCH_DETAIL")) {
        std::printf("  buildFifoStock alone: %.1f ms\n", medianMs([&] { buildFifoStock(db); }, 3));
        std::printf(
            "  read of sCount: %.1f ms\n",
            medianMs(
                [&] {
                    Statement st = db.prepare(
                        "SELECT goodsCode, colorCode, sizeCode, colorName, sizeName, makerDate, "
                        "billDetailId, number, price, sign FROM sCount WHERE (sign = 1 OR sign = -1)");
                    int n = 0;
                    while (st.next()) ++n;
                },
                3));
        const QString lean =
            "SELECT goodsCode, colorCode, sizeCode, makerDate, billDetailId, number, price, sign FROM (" +
            SchemaSql::countedLinesSql(
                "d.goodsCode AS goodsCode, d.colorCode AS colorCode, d.sizeCode AS sizeCode, h.makerDate AS "
                "makerDate,"
                " d.BillDetailID AS billDetailId, d.number AS number, d.price AS price, d.money AS money,"
                " %SIGN% AS sign, %DEPOT% AS depotName",
                "") +
            ") WHERE (sign = 1 OR sign = -1)";
        std::printf("  read of the lean lines: %.1f ms\n", medianMs(
                                                               [&] {
                                                                   Statement st = db.prepare(lean);
                                                                   int n = 0;
                                                                   while (st.next()) ++n;
                                                               },
                                                               3));
        RecordSet plan = db.query("EXPLAIN QUERY PLAN " + lean);
        for (int i = 0; i < plan.rowCount(); ++i)
            std::printf("    %s\n", qPrintable(plan.value(i, 3).toString()));
        std::printf("  rows in tTempDepotCount: %d\n",
                    db.scalar("SELECT count(*) FROM tTempDepotCount").toInt());
    }
    const double all = medianMs([&] { StockReport::fifoStock(db, {}, true, true); }, 3);
    const QString goods = db.scalar("SELECT goodsCode FROM tGoods ORDER BY ID LIMIT 1 OFFSET 7").toString();
    StockFilter one;
    one.goodsCode = goods;
    one.depot = QStringLiteral("总仓");
    const double oneItem = medianMs([&] { StockReport::fifoStock(db, one, true, true); });
    const double across = medianMs([&] { StockReport::sizeAcross(db, {}); }, 3);
    const double moves = medianMs([&] { StockReport::movements(db, {goods, {}, {}, {}}); });

    std::printf("bill lines: %d\n", total);
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    std::printf("FIFO valuation of everything:          %8.1f ms  ratio %.2f  (bar 3)\n", all,
                all / baseline);
    std::printf("FIFO of one goods item in one depot:   %8.1f ms  ratio %.3f (bar 0.1)\n", oneItem,
                oneItem / baseline);
    std::printf("sizes-across view, all goods:          %8.1f ms  ratio %.2f\n", across, across / baseline);
    std::printf("movements of one goods item:           %8.1f ms  ratio %.3f\n", moves, moves / baseline);
    return 0;
}
