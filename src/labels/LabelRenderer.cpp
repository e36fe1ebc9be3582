/*
 * Draws goods labels. paint lays one label into any rectangle, and both the on-screen picture
 * (image) and printed or PDF pages (print, writePdf) go through it. print turns the millimetre
 * places from placeLabels into device dots and moves to a new page whenever a label's page number
 * is ahead. writePdf first sets up a PDF printer with setUpPrinter, so paper size and zero margins
 * agree with those millimetres.
 */
#include "LabelRenderer.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "BarcodeSymbol.h"
#include "common/GridPrint.h"

namespace {

// One line of text across the width, shrunk to fit, elided when it still does not.
void drawLine(QPainter& painter, const QRectF& box, const QString& text, bool bold, Qt::Alignment align) {
    if (text.isEmpty()) return;
    QFont font = printFont();
    font.setBold(bold);
    // Text starts at 82% of the box height: for a 20-pixel box that is 16 pixels. The loop below
    // shrinks it at most to 12, the first size not above 60% of 20, before the rest is elided.
    int pixels = std::max(1, int(box.height() * 0.82));
    font.setPixelSize(pixels);
    QFontMetricsF metrics(font, painter.device());
    // A little smaller rather than cut, down to two thirds of the line.
    while (metrics.horizontalAdvance(text) > box.width() && pixels > box.height() * 0.6) {
        font.setPixelSize(--pixels);
        metrics = QFontMetricsF(font, painter.device());
    }
    painter.setFont(font);
    painter.drawText(box, align | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, box.width()));
}

}  // namespace

namespace LabelRenderer {

void paint(QPainter& painter, const QRectF& rect, const LabelContent& label) {
    painter.save();
    painter.setPen(Qt::black);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Padding is 5% of the shorter side. Each of the four text lines takes 13.5% of the padded
    // height, so text fills 54%, and the barcode, after a gap of 0.15 of a line, gets the rest: on
    // an inner height of 100 it runs from about 56 to 100.
    const qreal pad = std::min(rect.width(), rect.height()) * 0.05;
    const QRectF inner = rect.adjusted(pad, pad, -pad, -pad);
    // Four lines of text above the barcode.
    const qreal line = inner.height() * 0.135;
    QRectF box(inner.left(), inner.top(), inner.width(), line);
    drawLine(painter, box, label.shopName, true, Qt::AlignHCenter);
    box.translate(0, line);
    drawLine(painter, box, label.goodsCode + "  " + label.goodsName, false, Qt::AlignLeft);
    box.translate(0, line);
    drawLine(painter, box, QStringLiteral("颜色：%1    尺码：%2").arg(label.colorName, label.sizeName), false,
             Qt::AlignLeft);
    box.translate(0, line);
    drawLine(painter, box, QStringLiteral("零售价：¥%1").arg(label.price), true, Qt::AlignLeft);
    const qreal top = box.bottom() + line * 0.15;
    BarcodeSymbol(label.barcode).paint(painter, QRectF(inner.left(), top, inner.width(), inner.bottom() - top));
    painter.restore();
}

QImage image(const LabelContent& label, const QSizeF& size, double dotsPerMm) {
    QImage picture(qRound(size.width() * dotsPerMm), qRound(size.height() * dotsPerMm), QImage::Format_RGB32);
    picture.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    picture.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paint(painter, QRectF(0, 0, picture.width(), picture.height()), label);
    return picture;
}

void setUpPrinter(QPrinter& printer, const LabelLayout& layout) {
    const QSizeF paper = layout.pageSize();
    QPageSize size = layout.kind == LabelLayout::Kind::Sheet
                         ? QPageSize(QPageSize::A4)
                         : QPageSize(paper, QPageSize::Millimeter, QStringLiteral("标签"), QPageSize::ExactMatch);
    // ExactMatch keeps a roll page at the label's own size rather than a near standard size; full
    // page with zero margins puts the painter's origin at the paper's corner, where the millimetre
    // places are measured from.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

int print(QPrinter& printer, const LabelLayout& layout, const QList<LabelContent>& labels, int start) {
    if (labels.isEmpty()) return 0;
    QPainter painter(&printer);
    // An inactive painter yields 0 pages, which callers such as exportPdf take as failure.
    if (!painter.isActive()) return 0;
    // Device dots per millimetre from dots per inch; at 600 dpi one millimetre is about 23.6 dots.
    const qreal dots = printer.resolution() / 25.4;
    const QList<LabelPlace> places = placeLabels(layout, labels.size(), start);
    int page = 0;
    for (int i = 0; i < labels.size(); ++i) {
        const LabelPlace& place = places[i];
        for (; page < place.page; ++page) printer.newPage();
        const QRectF& mm = place.rect;
        paint(painter, QRectF(mm.x() * dots, mm.y() * dots, mm.width() * dots, mm.height() * dots), labels[i]);
    }
    // page ends at the last label's page index, so page + 1 is the number of pages used.
    return page + 1;
}

int writePdf(const QString& path, const LabelLayout& layout, const QList<LabelContent>& labels, int start) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(QStringLiteral("货品标签"));
    setUpPrinter(printer, layout);
    return print(printer, layout, labels, start);
}

}  // namespace LabelRenderer
