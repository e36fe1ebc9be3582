#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QTextDocument;
class QWidget;

// A footer line on every printed page. In `right` (and the others), %1 is
// the page number and %2 the number of pages.
struct PageFooter {
    QString left;
    QString centre;
    QString right = QStringLiteral("第 %1 页  共 %2 页");
};

// The default footer of grid prints: print date and time left, pages right.
PageFooter standardFooter();

// Prints the document page by page, fitted to the page width, with the
// footer at the bottom of each page. Returns the number of pages.
int printDocument(QTextDocument& document, QPrinter& printer, const PageFooter& footer);

// Writes the document to a PDF file (A4, margins in millimetres).
void printDocumentToPdf(QTextDocument& document, const QString& path, const PageFooter& footer,
                        double marginMm = 12);

// Shows a print preview of pages the caller paints on the printer it is
// given (printing or saving as PDF from there), the printer set up as the
// pages need. This is the one place print previews are opened.
void previewPages(QPrinter& printer, const QString& title, QWidget* parent,
                  const std::function<void(QPrinter& target)>& paint);

// Shows a print preview of the document (previewPages).
void previewDocument(QTextDocument& document, const PageFooter& footer, const QString& title,
                     QWidget* parent = nullptr, double marginMm = 12);
