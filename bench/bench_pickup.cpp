// Following an order on a synthetic shop of about `lines` bill lines
// (default 1,000,000): a 500-line purchase order partly delivered by three
// purchase bills. Measured: the chooser's OK until the new purchase bill
// shows the order's outstanding lines (bar 100 ms), and saving and posting
// that bill with its order check (bar 50 ms). The shop is copied first, so
// the reused shop stays as generated.
//
//   build/bench/bench_pickup [lines]

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/Data.h"
#include "trading/GoodsLinesPanel.h"
#include "trading/StockBill.h"
#include "trading/TradingWindows.h"

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const int lines = linesArgument(argc, argv);
    ShopCopy shop(lines);
    if (!shop.isOpen()) return 1;
    TfrmData& data = shop.data();
    Database& db = shop.db();
    registerTradingWindows();

    const RecordSet variants = db.query(
        "SELECT gc.goodsCode, c.colorName, s.sizeName FROM tGoodsColor gc"
        " JOIN tGoodsSize gs ON gs.goodsCode = gc.goodsCode"
        " JOIN Dict_color c ON c.colorCode = gc.colorCode JOIN Dict_size s ON s.sizeCode = gs.sizeCode"
        " ORDER BY gc.goodsCode LIMIT 500");
    const QString partner = db.scalar("SELECT providerName FROM tProvider LIMIT 1").toString();
    auto headOf = [&](const QString& code, const QString& order) {
        BillHead h;
        h.code = code;
        h.partner = partner;
        h.depot = QStringLiteral("总仓");
        h.date = QDate::currentDate();
        h.orderCode = order;
        return h;
    };
    auto linesOf = [&](double number) {
        QList<BillLine> out;
        for (int r = 0; r < variants.rowCount(); ++r)
            out << BillLine{variants.value(r, 0).toString(), variants.value(r, 1).toString(),
                            variants.value(r, 2).toString(), number, 1, 30, 30 * number};
        return out;
    };
    BillStore(db, purchaseOrderKind().storage).save(headOf("JD-BENCH", {}), linesOf(12), false, false);
    BillStore purchases(db, purchaseBillKind().storage);
    for (int i = 1; i <= 3; ++i)
        purchases.save(headOf(QString("JH-BENCH-%1").arg(i), "JD-BENCH"), linesOf(2), false, false);

    const double baseline = baselineMs(db);
    TfrmStockBill bill(data);
    bill.newBill();
    const double pickUp = medianMs([&] {
        bill.takeLink("JD-BENCH", partner);
        QCoreApplication::processEvents();
    });
    const int shown = bill.goodsLines()->count();
    const QList<BillLine> picked = bill.goodsLines()->lines();
    int n = 0;
    const double save = medianMs(
        [&] { purchases.save(headOf(QString("JH-BENCH-NEW-%1").arg(++n), "JD-BENCH"), picked, false, false); });

    const double plain = medianMs(
        [&] { purchases.save(headOf(QString("JH-BENCH-NEW-%1").arg(++n), {}), picked, false, false); });

    std::printf("bill lines: %d\n",
                db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)").toInt());
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    std::printf("chooser OK to %d outstanding lines shown:   %6.1f ms  (bar 100 ms)\n", shown, pickUp);
    std::printf("save and post that bill with its order check: %6.1f ms  (bar 50 ms)\n", save);
    std::printf("the same bill without an order, for comparison: %6.1f ms\n", plain);
    return shown == 500 ? 0 : 2;
}
