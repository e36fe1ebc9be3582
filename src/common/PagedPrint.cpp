/*
 * Prints a QTextDocument page by page on a QPrinter with a three-part footer line, and wraps that
 * in PDF export and print preview. printDocument lays the document out at the printer's resolution
 * in page-sized slices and leaves room for the footer. The PDF and preview functions set up an A4
 * printer with equal margins in millimetres and hand it to printDocument.
 */
#include "PagedPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include "app/Windows.h"

PageFooter standardFooter() {
    PageFooter footer;
    footer.left = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
    return footer;
}

int printDocument(QTextDocument& document, QPrinter& printer, const PageFooter& footer) {
    QPainter painter(&printer);
    // A painter that cannot start on the printer gives 0 pages and nothing is drawn.
    if (!painter.isActive()) return 0;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QFontMetricsF metrics(document.defaultFont(), &printer);
    // Two line heights are kept below the body for the footer line.
    const qreal footerHeight = metrics.height() * 2;

    // Lay the document out in printer pixels, as wide as the page.
    document.documentLayout()->setPaintDevice(&printer);
    // Setting the page size to the body height makes pageCount and the layout break the text where
    // each page's body ends.
    document.setPageSize(QSizeF(page.width(), page.height() - footerHeight));
    const int pages = document.pageCount();
    const qreal bodyHeight = page.height() - footerHeight;

    painter.setFont(document.defaultFont());
    for (int p = 0; p < pages; ++p) {
        if (p > 0) printer.newPage();
        painter.save();
        // Shifting up by p body heights brings page p's slice to the top. For example, with a body
        // of 1000 pixels the third page draws document y 2000 to 3000, clipped to that slice.
        painter.translate(0, -p * bodyHeight);
        const QRectF visible(0, p * bodyHeight, page.width(), bodyHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = visible;
        painter.setClipRect(visible);
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        const QRectF line(0, page.height() - metrics.height() * 1.2, page.width(), metrics.height());
        // Only right gets the page numbers: on page 3 of 5 the default gives "第 3 页  共 5 页". left
        // and centre are drawn as they stand.
        const QString right = QString(footer.right).arg(p + 1).arg(pages);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, footer.left);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, footer.centre);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, right);
    }
    return pages;
}

void printDocumentToPdf(QTextDocument& document, const QString& path, const PageFooter& footer,
                        double marginMm) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    printDocument(document, printer, footer);
}

void previewPages(QPrinter& printer, const QString& title, QWidget* parent,
                  const std::function<void(QPrinter& target)>& paint) {
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title.isEmpty() ? QStringLiteral("打印预览") : title);
    preview.resize(960, 760);  // where no window manager maximises it
    preview.setWindowState(Qt::WindowMaximized);
    // The dialog emits paintRequested whenever it needs pages, so paint must draw the whole job
    // each time it is called.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) { paint(*target); });
    Windows::runModal(&preview);
}

void previewDocument(QTextDocument& document, const PageFooter& footer, const QString& title, QWidget* parent,
                     double marginMm) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    previewPages(printer, title, parent, [&](QPrinter& target) { printDocument(document, target, footer); });
}
