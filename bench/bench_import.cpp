// 数据导入 of 50,000 goods rows from a CSV file: 12,500 goods items, each in
// two colours and two sizes, one row a variant with its barcode. Timed as
// the user waits: the file chosen until the preview is painted, and 导入
// until the summary is shown. The baseline, measured in the same run, is
// the floor of any import: the same goods, colours, sizes and barcodes
// written by plain prepared inserts in one transaction. The answer is
// checked against the generator's own counts and a sample of rows; a wrong
// one fails the run. The .xlsx of the same rows (written by the program's
// export) is read too.
//
//   build/bench/bench_import [rows]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "app/Transaction.h"
#include "common/ExcelExport.h"
#include "imports/DataImport.h"
#include "imports/SheetReader.h"

namespace {
const QStringList kColours = {"01", "02", "03", "04"};
const QStringList kColourNames = {"白色", "黑色", "红色", "蓝色"};
const QStringList kSizes = {"1", "2", "3", "4", "5"};
const QStringList kSizeNames = {"S", "M", "L", "XL", "XXL"};

void catalogue(Database& db) {
    Transaction tx(db);
    for (int i = 0; i < kColours.size(); ++i)
        db.exec("INSERT INTO Dict_color (colorCode, colorName, position) VALUES (?, ?, ?)", {kColours[i], kColourNames[i], i});
    for (int i = 0; i < kSizes.size(); ++i)
        db.exec("INSERT INTO Dict_size (sizeCode, sizeName, rowPosition, colPosition) VALUES (?, ?, 1, ?)",
                {kSizes[i], kSizeNames[i], i + 1});
    db.exec("INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', '01', '上装')");
    db.exec("INSERT INTO Dict_brand (brandCode, brandName, position) VALUES ('01', '优选', 1)");
    tx.commit();
}

struct Row {
    QString code, name, colour, size, barcode;
};

// Row r: goods r / 4, its variant r % 4.
Row rowOf(int r) {
    const int goods = r / 4, variant = r % 4;
    return {QString("A%1").arg(goods, 6, 10, QChar('0')), QStringLiteral("衬衫%1号").arg(goods),
            kColourNames[(goods + variant / 2) % kColours.size()], kSizeNames[(goods + variant % 2) % kSizes.size()],
            QString("69%1").arg(r, 11, 10, QChar('0'))};
}

const QStringList kHeader = {"货品编号", "货品名称", "货品类型", "品牌名称", "颜色", "尺码", "进货价", "批发价", "零售价", "条码"};

QByteArray csv(int rows) {
    QString text = kHeader.join(',') + "\r\n";
    for (int r = 0; r < rows; ++r) {
        const Row x = rowOf(r);
        text += QStringList{x.code, r % 4 == 0 ? x.name : QString(), r % 4 == 0 ? QStringLiteral("上装") : QString(),
                            r % 4 == 0 ? QStringLiteral("优选") : QString(), x.colour, x.size,
                            r % 4 == 0 ? QString::number(40 + r % 50) : QString(), r % 4 == 0 ? "80" : "",
                            r % 4 == 0 ? "120.5" : "", x.barcode}
                    .join(',') +
                "\r\n";
    }
    return text.toUtf8();
}

// The floor: the same records by plain inserts.
double plainInsert(int rows) {
    ScratchProgram p;
    Database& db = p.db();
    catalogue(db);
    QElapsedTimer t;
    t.start();
    Transaction tx(db);
    Statement g = db.prepare(
        "INSERT INTO tGoods (goodsCode, goodsName, typeName, brandName, buyPrice, tradePrice, sellPrice) VALUES (?, ?, ?, ?, ?, 80, 120.5)");
    Statement c = db.prepare("INSERT INTO tGoodsColor (goodsCode, colorCode) VALUES (?, ?)");
    Statement s = db.prepare("INSERT INTO tGoodsSize (goodsCode, sizeCode) VALUES (?, ?)");
    Statement e = db.prepare("INSERT INTO tGoodsEntry (entryCode, goodsCode, colorCode, sizeCode) VALUES (?, ?, ?, ?)");
    for (int r = 0; r < rows; ++r) {
        const Row x = rowOf(r);
        const QString colour = kColours[kColourNames.indexOf(x.colour)], size = kSizes[kSizeNames.indexOf(x.size)];
        if (r % 4 == 0) {
            g.bind({x.code, x.name, QStringLiteral("上装"), QStringLiteral("优选"), 40 + r % 50}).run();
        }
        if (r % 4 == 0 || r % 4 == 2) c.bind({x.code, colour}).run();
        if (r % 4 < 2) s.bind({x.code, size}).run();
        e.bind({x.barcode, x.code, colour, size}).run();
    }
    tx.commit();
    return t.nsecsElapsed() / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 50000;
    QStringList said;
    answerEveryMessage(said);

    QTemporaryDir dir;
    const QString csvPath = dir.filePath("goods.csv");
    {
        QFile f(csvPath);
        f.open(QIODevice::WriteOnly);
        f.write(csv(rows));
    }
    // The median of three: the machine may be busy with other work.
    auto floorMs = [&] { return spreadOf({plainInsert(rows), plainInsert(rows), plainInsert(rows)}).median; };
    const double baseline = floorMs();

    std::vector<double> previews, imports;
    bool right = true;
    for (int run = 0; run < 3; ++run) {
        ScratchProgram program;
        catalogue(program.db());
        TfrmDataImport window(program.data());
        showPainted(window);
        PaintWatch watch(window.preview()->viewport());
        watch.arm();
        QElapsedTimer t;
        t.start();
        window.loadFile(csvPath);
        previews.push_back(watch.wait());
        const int added = window.plan().count(RowStatus::Add);
        said.clear();
        t.restart();
        const ImportSummary summary = window.importRows();
        QApplication::processEvents();
        imports.push_back(t.nsecsElapsed() / 1e6);

        // The answer against the generator's counts and a sample of rows.
        Database& db = program.db();
        const int goods = (rows + 3) / 4;
        const bool counts = added == rows && summary.added == goods && summary.barcodes == rows &&
                            db.scalar("SELECT count(*) FROM tGoods").toInt() == goods &&
                            db.scalar("SELECT count(*) FROM tGoodsEntry").toInt() == rows &&
                            db.scalar("SELECT count(*) FROM tGoodsColor").toInt() + db.scalar("SELECT count(*) FROM tGoodsSize").toInt() ==
                                4 * goods;
        bool sample = true;
        for (int r = 0; r < rows; r += 997) {
            const Row x = rowOf(r);
            const RecordSet e = db.query(
                "SELECT g.goodsName, c.colorName, s.sizeName FROM tGoodsEntry e JOIN tGoods g ON g.goodsCode = e.goodsCode"
                " JOIN Dict_color c ON c.colorCode = e.colorCode JOIN Dict_size s ON s.sizeCode = e.sizeCode WHERE e.entryCode = ?",
                {x.barcode});
            sample = sample && e.rowCount() == 1 && e.value(0, 0).toString() == rowOf(r - r % 4).name &&
                     e.value(0, 1).toString() == x.colour && e.value(0, 2).toString() == x.size;
        }
        if (!counts || !sample)
            std::printf("  run %d: WRONG ANSWER (rows %d, added %d goods, %d barcodes)\n", run, added, summary.added,
                        summary.barcodes);
        right = right && counts && sample;
    }

    // The same rows in a workbook the program's export writes, read back.
    const QString xlsxPath = dir.filePath("goods.xlsx");
    {
        const Sheet sheet = SheetReader::read(csvPath);
        QList<QVariantList> cells;
        for (const QStringList& r : sheet.rows) {
            QVariantList v;
            for (const QString& c : r) v << c;
            cells << v;
        }
        writeRowsToExcel(xlsxPath, sheet.header, cells);
    }
    int xlsxRows = 0;
    const Spread xlsx = spreadMs([&] { xlsxRows = int(SheetReader::read(xlsxPath).rows.size()); }, 3);
    right = right && xlsxRows == rows;

    std::printf("goods rows: %d (%d goods items, %d barcodes)\n", rows, (rows + 3) / 4, rows);
    std::printf("baseline (plain inserts of the same records): %.1f ms\n", baseline);
    printSpread("file chosen -> preview painted (CSV)", spreadOf(previews), baseline, "bar 5000 ms");
    printSpread("导入 -> summary shown", spreadOf(imports), baseline, "bar 30000 ms");
    printSpread("the same rows read from .xlsx", xlsx, baseline);
    const double after = floorMs();
    const bool steady = std::fabs(after - baseline) <= 0.25 * baseline;
    std::printf("baseline after: %.1f ms%s\n", after, steady ? "" : "  RUN REFUSED: it moved by more than 25 %");
    const bool inBars = spreadOf(previews).median <= 5000 && spreadOf(imports).median <= 30000;
    std::printf("%s\n", right ? (inBars ? "answers right, within the bars" : "answers right, OVER A BAR") : "WRONG ANSWER");
    return right && steady ? 0 : 2;
}
