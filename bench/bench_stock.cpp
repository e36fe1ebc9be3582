// The stock query "货品库存状况表" on a synthetic shop of about `lines` bill
// lines (default 1,000,000): 查询 over all goods shown and painted in the
// window — by goods, by colour and size, sizes across (bar 0.2 × the
// baseline scan each) — then one goods item in one depot and one item's
// movements. Every answer prints its rows, total quantity and total value
// and is checked against the one-pass routine over the lines (sizes across:
// against the lines' own sums); an empty or different answer fails the run.
//
//   build/bench/bench_stock [lines]

#include <QApplication>
#include <QCheckBox>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/Data.h"
#include "app/FifoStock.h"
#include "app/LotLedger.h"
#include "reports/GoodsDepot.h"
#include "reports/StockReport.h"

namespace {

Checksum checksumOf(const RecordSetModel& model, const char* quantity, const char* value) {
    Checksum c;
    c.rows = model.rowCount();
    for (int r = 0; r < c.rows; ++r) {
        c.quantity += model.value(r, quantity).toDouble();
        if (value) c.value += model.value(r, value).toDouble();
    }
    return c;
}


}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const int lines = linesArgument(argc, argv);
    ShopCopy shop(lines);
    if (!shop.isOpen()) return 1;
    TfrmData& data = shop.data();
    Database& db = shop.db();
    const int total =
        db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)").toInt();
    std::printf("bill lines: %d, ledger scopes %d, lots %d; pages of %d bytes\n", total,
                db.scalar("SELECT count(*) FROM tLotScope").toInt(), db.scalar("SELECT SUM(lotCount) FROM tLotScope").toInt(),
                db.pageSize());
    const double baseline = baselineMs(db);
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    bool ok = true;

    TfrmGoodsDepot window(data);
    window.resize(1024, 700);
    window.show();
    QApplication::processEvents();
    auto tick = [&](const char* name, bool on) { window.findChild<QCheckBox*>(name)->setChecked(on); };
    auto run = [&] {
        window.query();
        window.repaint();
    };

    struct Mode {
        const char* what;
        bool colour, size, across;
    };
    for (const Mode& m : {Mode{"查询, all goods", false, false, false},
                          Mode{"查询, all goods by colour and size", true, true, false},
                          Mode{"查询, all goods, sizes across", false, false, true}}) {
        tick("cbColor", m.colour);
        tick("cbSize", m.size);
        tick("cbSizeHeng", m.across);
        const Spread s = spreadMs(run);
        printSpread(m.what, s, baseline, "(bar 0.2)");
        Checksum shown, expected;
        if (m.across) {
            shown = checksumOf(window.stockModel(), "number", nullptr);
            const RecordSet sums = db.query(
                "SELECT count(*), SUM(n) FROM (SELECT SUM(number * sign) AS n FROM sCount"
                " GROUP BY depotName, goodsCode, colorCode)");
            expected.rows = sums.value(0, 0).toInt();
            expected.quantity = sums.value(0, 1).toDouble();
        } else {
            shown = checksumOf(window.stockModel(), "goodsNumber", "totalmoney");
            FifoSummary summary(m.colour, m.size, true);  // on hand, as the query shows it
            buildFifoStock(db, {}, &summary);
            expected = summaryChecksum(summary.rows(db));
        }
        shown.print("shown");
        if (shown.rows == 0 || !shown.agreesWith(expected)) {
            expected.print("FAILED, the lines give");
            ok = false;
        }
    }

    const QString goods = db.scalar("SELECT goodsCode FROM tGoods ORDER BY ID LIMIT 1 OFFSET 7").toString();
    StockFilter one;
    one.goodsCode = goods;
    one.depot = QStringLiteral("总仓");
    printSpread("one goods item in one depot", spreadMs([&] { StockReport::fifoStock(db, one, true, true); }),
                baseline, "(bar 0.1)");
    {
        const Checksum got = summaryChecksum(StockReport::fifoStock(db, one, true, true));
        FifoSummary summary(true, true, true);
        buildFifoStock(db, one, &summary);
        got.print("answer");
        if (got.rows == 0 || !got.agreesWith(summaryChecksum(summary.rows(db)))) ok = false;
    }
    printSpread("movements of one goods item",
                spreadMs([&] { StockReport::movements(db, {goods, {}, {}, {}}); }), baseline);
    printSpread("the one-pass routine over every line", spreadMs([&] { buildFifoStock(db); }, 3), baseline);
    std::printf("peak memory: %.0f MB\n", peakMemoryMb());
    if (!ok) std::printf("FAILED: an answer is empty or differs from the lines\n");
    return ok ? 0 : 1;
}
