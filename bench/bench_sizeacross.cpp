// The size-across view and the prints of a 500-line purchase bill over eight
// size positions, written into a copy of the synthetic shop of about `lines`
// bill lines (default 1,000,000): the view opened and painted (bar 200 ms),
// its print laid out to the last page (bar 1 s), and the bill's own print
// laid out to the last page (bar 1 s). Each figure: min / median / max of
// five runs, with the rows and pages it produced.
//
//   build/bench/bench_sizeacross [lines]

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "Timing.h"
#include "common/BillReport.h"
#include "common/DataGrid.h"
#include "common/GridPrint.h"
#include "sizeacross/SizeAcrossView.h"
#include "engine/BillStore.h"
#include "trading/TradingKinds.h"

namespace {
void report(const char* what, const Spread& s, double bar, const QString& size) {
    std::printf("%-44s min %7.1f  median %7.1f  max %7.1f ms  (bar %.0f ms) %s  %s\n", what, s.min, s.median, s.max,
                bar, qPrintable(size), s.median <= bar ? "ok" : "OVER");
}
}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    ShopCopy shop(linesArgument(argc, argv));
    if (!shop.isOpen()) return 1;
    Database& db = shop.db();

    // Eight sizes of one size row, 63 goods and colours: 504 lines.
    const RecordSet sizes = db.query(
        "SELECT sizeName FROM Dict_size WHERE rowPosition = (SELECT rowPosition FROM Dict_size GROUP BY rowPosition"
        " ORDER BY COUNT(*) DESC LIMIT 1) ORDER BY colPosition LIMIT 8");
    const RecordSet goods = db.query(
        "SELECT gc.goodsCode, c.colorName FROM tGoodsColor gc JOIN Dict_color c ON c.colorCode = gc.colorCode"
        " ORDER BY gc.goodsCode LIMIT 63");
    QList<BillLine> billLines;
    for (int g = 0; g < goods.rowCount(); ++g)
        for (int s = 0; s < sizes.rowCount(); ++s)
            billLines << BillLine{goods.value(g, 0).toString(), goods.value(g, 1).toString(),
                                  sizes.value(s, 0).toString(), 2, 1, 15, 30};
    BillHead head;
    head.code = "JH-BENCH-0001";
    head.partner = QStringLiteral("供货商");
    head.depot = QStringLiteral("总仓");
    head.handler = QStringLiteral("张三");
    head.date = QDate::currentDate();
    BillStore(db, purchaseBillKind().storage).save(head, billLines, false, false);

    const SizeAcrossKind& kind = *SizeAcrossKind::find("stockBill");
    int rows = 0, columns = 0;
    const Spread view = spreadMs([&] {
        TfrmCMHPshow v(shop.data(), kind, head.code);
        v.show();
        v.grid()->repaint();
        QApplication::processEvents();
        rows = v.bill().grid.rowCount();
        columns = v.bill().columnPositions.size();
    });

    TfrmCMHPshow shown(shop.data(), kind, head.code);
    QTemporaryDir dir;
    int acrossPages = 0;
    const Spread across = spreadMs([&] {
        QTextDocument document;
        const GridPrintOptions options = shown.printOptions();
        buildGridDocument(document, *shown.grid(), options);
        printDocumentToPdf(document, dir.filePath("across.pdf"), options.footer);
        acrossPages = document.pageCount();
    });

    const RecordSet stored = BillStore(db, purchaseBillKind().storage).lines(head.code);
    const QString reports = QDir(QCoreApplication::applicationDirPath()).filePath("../bin/Reports/stockBillPrint.html");
    const Spread bill = spreadMs([&] {
        printBillToPdf(reports, {{"Memo_BillTitle", QStringLiteral("进货单")}, {"Memo30", head.code}}, "frxDBStock",
                       stored, dir.filePath("bill.pdf"));
    });

    std::printf("bill lines in the shop: %d; bill %s: %d lines, %d rows × %d size columns\n",
                db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)").toInt(),
                qPrintable(head.code), int(billLines.size()), rows, columns);
    report("size-across view opened and painted", view, 200, QString("%1 rows").arg(rows));
    report("size-across print, every page laid out", across, 1000, QString("%1 pages").arg(acrossPages));
    report("bill print, every page laid out", bill, 1000, QString("%1 lines").arg(stored.rowCount()));
    return 0;
}
