// Loading 100,000 rows into a DataGrid with a layout and footer sums,
// as a ratio to loading the same rows into a record set alone.
//
//   build/bench/bench_grid [rows]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/Transaction.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"

namespace {

// Writes `rows` detail lines and a seven-field layout stored under the table name 'bench', all in
// one transaction.
void fill(Database& db, int rows) {
    Transaction tx(db);
    Statement insert = db.prepare(
        "INSERT INTO tBillDetail (billCode, goodsCode, colorCode, sizeCode, number, discount, price, money, "
        "sign)"
        " VALUES (?, ?, ?, ?, ?, 1, ?, ?, 1)");
    for (int i = 0; i < rows; ++i) {
        // Number runs 1 to 7 and price 10 to 59. For example, i = 57 gives number 2, price 17 and
        // money 34.
        const double number = 1 + i % 7;
        const double price = 10 + i % 50;
        // Twenty rows share each bill code, padded to four digits, so i = 57 gives
        // "JH-2026-01-01-0002". Colour codes are 00 to 11.
        insert.bind({QString("JH-2026-01-01-%1").arg(i / 20, 4, 10, QChar('0')), QString("G%1").arg(i % 5000),
                     QString("%1").arg(i % 12, 2, 10, QChar('0')), QString("S%1").arg(i % 6), number, price,
                     number * price});
        insert.run();
    }
    // Each entry is field|caption|DotSize|SumField. The entry's index becomes showId, and every
    // width is 90.
    const QStringList layout = {"billCode|单号|0|2", "goodsCode|货品代码|0|0", "colorCode|颜色|0|0",
                                "sizeCode|尺码|0|0", "number|数量|2|1",        "price|单价|1|0",
                                "money|金额|3|1"};
    for (int i = 0; i < layout.size(); ++i) {
        const QStringList f = layout[i].split('|');
        db.exec(
            "INSERT INTO tFieldShow (TableName, field, name, show, showId, width, DotSize, SumField) "
            "VALUES ('bench', ?, ?, 1, ?, 90, ?, ?)",
            {f[0], f[1], i, f[2].toInt(), f[3].toInt()});
    }
    tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;

    ScratchProgram program;
    if (!program.isOpen()) return 1;
    TfrmData& data = program.data();
    fill(data.conn(), rows);
    const QString sql = "SELECT * FROM tBillDetail";

    // The run aborts if the query returns a different row count, so a short fill cannot produce a
    // figure.
    const double baseline = medianMs([&] {
        const RecordSet rs = data.conn().query(sql);
        if (rs.rowCount() != rows) std::abort();
    });

    DataGrid grid;
    grid.resize(1000, 700);
    grid.show();
    QString footer;
    // Each pass makes its own model. The grid is detached before the lambda ends because the model
    // is local and is destroyed there.
    const double gridLoad = medianMs([&] {
        RecordSetModel model;
        model.setRecordSet(data.conn().query(sql));
        grid.setSourceModel(&model);
        applyLayout(grid, data, "bench");
        // The footer from the last pass is kept so it can be printed beside the timing.
        footer = grid.footerText(4);
        grid.repaint();
        grid.setSourceModel(nullptr);
    });

    // This model lives for the rest of main, so the grid can still use it during the sort passes.
    RecordSetModel model;
    model.setRecordSet(data.conn().query(sql));
    grid.setSourceModel(&model);
    applyLayout(grid, data, "bench");
    // Each pass clicks the title of column 1 on the fully loaded grid, and the result is reported
    // as a ratio to the baseline.
    const double sort = medianMs([&] { grid.clickTitle(1, false); });

    std::printf("rows: %d\n", rows);
    std::printf("baseline (query into a record set): %.1f ms\n", baseline);
    std::printf("grid with layout, footer sums, painted: %.1f ms  ratio %.2f  (footer %s)\n", gridLoad,
                gridLoad / baseline, qPrintable(footer));
    std::printf("sort by a text column: %.1f ms  ratio %.2f\n", sort, sort / baseline);
    return 0;
}
