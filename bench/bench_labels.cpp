// Labels to PDF: 1,000 labels of 200 goods variants (half with EAN-13
// barcodes, half with Code 128), written by the label window as its
// "导出PDF" writes them, on A4 sheets of 3 x 8 and on 50 x 30 mm roll
// labels. Each figure: min / median / max of three runs, against the bar
// of 10 s.
//
// The answer is checked on its own: the pages the PDF holds (pdfinfo) are
// the pages the layout gives for 1,000 labels, counted here.
//
//   build/bench/bench_labels
//   exit 0: done; 1: the shop did not open; 2: a PDF is wrong; 3: over the bar

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "labels/LabelPrint.h"

namespace {

constexpr int kLabels = 1000;
constexpr double kBarMs = 10000;

// 10 goods x 5 colours x 4 sizes; every other variant an EAN-13.
QStringList addGoods(Database& db) {
    QStringList goods;
    for (int c = 1; c <= 5; ++c)
        db.exec("INSERT INTO Dict_color (colorCode, colorName, position) VALUES (?, ?, ?)",
                {QString("0%1").arg(c), QStringList{"红", "蓝", "黑", "白", "灰"}[c - 1], c});
    const QStringList sizes = {"S", "M", "L", "XL"};
    for (int s = 0; s < sizes.size(); ++s)
        db.exec("INSERT INTO Dict_size (sizeCode, sizeName, rowPosition, colPosition) VALUES (?, ?, 1, ?)",
                {sizes[s], sizes[s], s + 1});
    int serial = 0;
    for (int g = 1; g <= 10; ++g) {
        const QString code = QString("NZ%1").arg(1000 + g);
        goods << code;
        db.exec("INSERT INTO tGoods (goodsCode, goodsName, sellPrice, stop) VALUES (?, ?, ?, 0)",
                {code, QString("纯棉休闲衬衫%1号").arg(g), 99 + g});
        for (int c = 1; c <= 5; ++c) db.exec("INSERT INTO tGoodsColor VALUES (?, ?)", {code, QString("0%1").arg(c)});
        for (const QString& s : sizes) {
            db.exec("INSERT INTO tGoodsSize VALUES (?, ?)", {code, s});
            for (int c = 1; c <= 5; ++c) {
                QString barcode = code + s + QString("0%1").arg(c);
                if (++serial % 2 == 0) {
                    const QString twelve = QString("690%1").arg(serial, 9, 10, QChar('0'));
                    int sum = 0;
                    for (int i = 0; i < 12; ++i) sum += (twelve[i].unicode() - '0') * (i % 2 ? 3 : 1);
                    barcode = twelve + QString::number((10 - sum % 10) % 10);
                }
                db.exec("INSERT INTO tGoodsEntry VALUES (?, ?, ?, ?)", {barcode, code, QString("0%1").arg(c), s});
            }
        }
    }
    db.exec("UPDATE tCompany SET Company = ?", {QStringLiteral("澜拓服装店")});
    return goods;
}

int pdfPages(const QString& path) {
    QProcess info;
    info.start("pdfinfo", {path});
    info.waitForFinished(60000);
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    ScratchProgram program;
    if (!program.isOpen()) return 1;
    QStringList said;
    answerEveryMessage(said);
    const QStringList goods = addGoods(program.db());
    TfrmLabelPrint window(program.data(), {goods, {}});
    window.copies()->setValue(kLabels / window.rows().rowCount());

    LabelLayout sheet;
    LabelLayout roll;
    roll.kind = LabelLayout::Kind::Roll;
    QTemporaryDir dir;
    bool right = true, within = true;
    std::printf("%d labels of %d variants to PDF (bar %.0f ms)\n", kLabels, window.rows().rowCount(), kBarMs);
    for (const auto& [name, layout] : {std::pair<const char*, LabelLayout>{"A4 3 x 8", sheet}, {"roll 50 x 30 mm", roll}}) {
        window.showLayout(layout);
        const QString path = dir.filePath(QString("%1.pdf").arg(layout.kind == LabelLayout::Kind::Roll ? "roll" : "sheet"));
        int pages = 0;
        const Spread spread = spreadMs([&] { pages = window.writePdf(path); }, 3);
        const int expected = labelPages(layout, kLabels, 1);
        const int inFile = pdfPages(path);
        std::printf("  %-16s %8.0f / %8.0f / %8.0f ms  (%.2f of the bar)  %d pages, file %d pages, %.1f MB\n", name,
                    spread.min, spread.median, spread.max, spread.median / kBarMs, pages, inFile,
                    QFileInfo(path).size() / 1e6);
        right = right && pages == expected && inFile == expected;
        within = within && spread.median <= kBarMs;
    }
    if (!said.isEmpty()) std::printf("messages: %s\n", qPrintable(said.join(" | ")));
    if (!right) {
        std::printf("WRONG: the PDF pages differ from the layout's\n");
        return 2;
    }
    return within ? 0 : 3;
}
