// The counter on a database holding `bills` retail sales (default 100,000):
// opening the retail sale window until its first bill is shown (bar 300 ms),
// and a 30-line sale from "收款" through the checkout to the receipt's bytes
// on the port (bar 30 ms), beside the baseline scan of all bill lines.
//
//   build/bench/bench_retail [bills]

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "app/Data.h"
#include "app/Transaction.h"
#include "app/Windows.h"
#include "common/ReceiptSettings.h"
#include "trading/GoodsLinesPanel.h"
#include "trading/RetailBill.h"
#include "trading/RetailCheckout.h"
#include "trading/TradingKinds.h"
#include "trading/TradingWindows.h"

namespace {
// The sale window, noting when the receipt has gone out.
class TimedSale : public TfrmRetailBill {
public:
    using TfrmRetailBill::TfrmRetailBill;
    // main starts the clock just before post.
    QElapsedTimer clock;
    // receiptMs stays at -1 until stored runs.
    double receiptMs = -1;

protected:
    // The time is recorded once the base class's stored has returned, so the receipt figure runs
    // from post to that point.
    void stored(const QString& code, bool draft) override {
        TfrmRetailBill::stored(code, draft);
        receiptMs = clock.nsecsElapsed() / 1e6;
    }
};
}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const int bills = argc > 1 ? std::atoi(argv[1]) : 100000;
    ScratchProgram program;
    if (!program.isOpen()) return 1;
    TfrmData& data = program.data();
    Database& db = data.conn();
    registerTradingWindows();
    {
        Transaction tx(db);
        // One colour, one size, one depot and the walk-in customer serve all 30 goods, each priced
        // at 99.
        db.exec("INSERT INTO Dict_color (colorCode, colorName) VALUES ('01', '黑色')");
        db.exec("INSERT INTO Dict_size (sizeCode, sizeName, rowPosition, colPosition) VALUES ('S1', 'M', 1, 1)");
        db.exec("INSERT INTO tDepot (depotCode, depotName) VALUES ('01', '门店')");
        db.exec("INSERT INTO tCustom (customCode, customName) VALUES ('C1', '散客')");
        for (int g = 0; g < 30; ++g) {
            const QString code = QString("G%1").arg(g);
            db.exec("INSERT INTO tGoods (goodsCode, goodsName, sellPrice, stop) VALUES (?, ?, 99, 0)",
                    {code, QString("商品%1").arg(g)});
            db.exec("INSERT INTO tGoodsColor (goodsCode, colorCode) VALUES (?, '01')", {code});
            db.exec("INSERT INTO tGoodsSize (goodsCode, sizeCode) VALUES (?, 'S1')", {code});
        }
        // Every head totals 198, which matches its single line of 2 x 99. isBalance alternates
        // through b % 2.
        Statement head = db.prepare(
            "INSERT INTO tRetail (billCode, custName, billType, isDraft, inOrOut, maker, depotName, makerDate,"
            " totalMoney, isBalance) VALUES (?, '散客', '零售单', 0, '出库', 'Admin', '门店', ?, 198, ?)");
        Statement line = db.prepare(
            "INSERT INTO tRetailDetail (billCode, goodsCode, colorCode, sizeCode, number, price, discount, mlqje,"
            " ml, money, sign) VALUES (?, ?, '01', 'S1', 2, 99, 1, 198, 0, 198, -1)");
        const QDate start(2020, 1, 1);
        for (int b = 0; b < bills; ++b) {
            // Sixty bills are placed on each day, and the suffix is padded to four digits: b = 125
            // gives "LS-2020-01-03-0005". 100,000 bills span 1,667 days.
            const QString day = start.addDays(b / 60).toString(Qt::ISODate);
            const QString code = QString("LS-%1-%2").arg(day).arg(b % 60, 4, 10, QChar('0'));
            head.bind({code, day, b % 2}).run();
            // One line per bill, for goods b % 30.
            line.bind({code, QString("G%1").arg(b % 30)}).run();
        }
        tx.commit();
    }
    const double baseline = baselineMs(db);
    // Only the construction and destruction of the window are timed; the window is never shown.
    const double open = medianMs([&] { TfrmRetailBill window(data); });
    {
        const BillKindDescription& kind = retailBillKind();
        QVariantList params;
        const QString sql = BillStore(db, kind.storage)
                                .listStatement(kind.listFields, kind.listJoin, {}, QDate::currentDate(), params);
        std::printf("list query alone: %.1f ms\n", medianMs([&] { db.query(sql, params); }));
    }

    // Receipts on, to a file standing for the port.
    const QString device = QDir(QDir::tempPath()).filePath("tarlo-bench-receipt.bin");
    // A file left over from an earlier run is removed. Each sale is then judged by how much this
    // file grows.
    QFile::remove(device);
    // The receipt port and device are set in the configuration, and printing is switched on in the
    // stored settings.
    data.config().writeString("Receipt", "Port", "LPT1");
    data.config().writeString("Receipt", "Device", device);
    ReceiptSettings settings = ReceiptSettings::read(db);
    settings.printing = true;
    ReceiptSettings::save(db, settings);
    // Modal dialogs are answered without user input. The checkout is given 10000 received, which
    // covers the 30 x 99 = 2,970 sale, and is confirmed. Any other modal dialog returns 0.
    Windows::setModalRunner([](QWidget* w) {
        if (auto* checkout = qobject_cast<TfrmRetailBalance*>(w)) {
            checkout->findChild<QLineEdit*>("edtShouKuan")->setText("10000");
            checkout->confirm();
            return checkout->result();
        }
        return 0;
    });
    // One window is reused for all five sales, and newBill starts each one.
    TimedSale window(data);
    std::vector<double> times, whole;
    for (int run = 0; run < 5; ++run) {
        window.newBill();
        window.findChild<QLineEdit*>("RzBEProvider")->setText("散客");
        window.findChild<QComboBox*>("cmbDepot")->setEditText("门店");
        // Each of the 30 goods is added once, at 99.
        for (int g = 0; g < 30; ++g)
            window.goodsLines()->workingLines().append(BillLine{QString("G%1").arg(g), "黑色", "M", 1, 1, 99, 0},
                                                       QString("商品%1").arg(g));
        // post must make the file grow past this size, or the run exits 2.
        const qint64 before = QFileInfo(device).size();
        window.clock.start();
        window.post();
        times.push_back(window.receiptMs);
        // whole is taken after post returns, so it includes the work done after stored, up to when
        // the list is shown again.
        whole.push_back(window.clock.nsecsElapsed() / 1e6);
        if (QFileInfo(device).size() <= before) {
            std::printf("no receipt written\n");
            return 2;
        }
    }
    // After sorting, the middle element is the median of the five runs, at index 2.
    std::sort(times.begin(), times.end());
    std::sort(whole.begin(), whole.end());
    std::printf("retail bills: %d\n", bills);
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    std::printf("open the retail sale window, first bill shown: %.1f ms  (bar 300 ms)\n", open);
    std::printf("30-line sale, 收款 to receipt bytes:          %.1f ms  (bar 30 ms)\n", times[times.size() / 2]);
    std::printf("  and until the list of %d bills is shown again: %.1f ms\n", bills, whole[whole.size() / 2]);
    // The device file is removed so the next run starts without it.
    QFile::remove(device);
    return 0;
}
