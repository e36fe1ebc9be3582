// A stocktaking on a synthetic shop of about `lines` bill lines (default
// 1,000,000): 5,000 variants of the main depot scanned by barcode into a
// stocktaking (bar 5 s in all), then 生成盈亏 until the profit-and-loss
// window shows its bill, 确认 there until the adjustment window shows its
// bill (bar: the whole chain within 2 × the baseline scan). The shop is
// copied first, so the reused shop stays as generated.
//
//   build/bench/bench_stocktaking [lines]

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "stock/StockWindows.h"
#include "stock/StocktakingBill.h"
#include "trading/GoodsLinesPanel.h"

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const int lines = linesArgument(argc, argv);
    ShopCopy shop(lines);
    if (!shop.isOpen()) return 1;
    TfrmData& data = shop.data();
    Database& db = shop.db();
    registerStockWindows();

    const RecordSet barcodes = db.query("SELECT entryCode FROM tGoodsEntry ORDER BY entryCode LIMIT 5000");
    const double baseline = baselineMs(db);

    TfrmPandian count(data);
    count.newBill();
    count.findChild<QComboBox*>("cmbDepot")->setEditText(QStringLiteral("总仓"));
    GoodsLinesPanel* panel = count.goodsLines();
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < barcodes.rowCount(); ++r) panel->scan(barcodes.value(r, 0).toString(), "1");
    const double scanning = t.nsecsElapsed() / 1e6;
    const int scanned = panel->count();

    double toProfitLoss = 0, toAdjustment = 0;
    int profitLossLines = 0, adjustmentLines = 0;
    Windows::setModalRunner([&](QWidget* w) {
        auto* bill = qobject_cast<BillEditor*>(w);
        if (!bill) return 0;
        if (bill->objectName() == "TfrmYingkui") {
            toProfitLoss = t.nsecsElapsed() / 1e6;
            profitLossLines = bill->goodsLines()->count();
            t.restart();
            bill->post();
        } else {
            toAdjustment = t.nsecsElapsed() / 1e6;
            adjustmentLines = bill->goodsLines()->count();
        }
        return 0;
    });
    t.restart();
    count.post();

    std::printf("bill lines: %d\n",
                db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)").toInt());
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    std::printf("%d barcodes scanned into %d lines:        %8.1f ms  (bar 5000 ms)\n", barcodes.rowCount(), scanned,
                scanning);
    std::printf("生成盈亏 until %d profit-and-loss lines shown: %8.1f ms\n", profitLossLines, toProfitLoss);
    std::printf("确认 until %d adjustment lines shown:          %8.1f ms\n", adjustmentLines, toAdjustment);
    std::printf("the chain: %.1f ms = %.2f × baseline  (bar 2 ×)\n", toProfitLoss + toAdjustment,
                (toProfitLoss + toAdjustment) / baseline);
    return scanned == barcodes.rowCount() && profitLossLines == scanned ? 0 : 2;
}
