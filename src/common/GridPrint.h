#pragma once

#include <QFont>
#include <QString>

#include "PagedPrint.h"

class DataGrid;
class QTextDocument;
class QWidget;

// Printing a grid: a title, optional rich text before and after, the grid's
// visible columns with their (multi-level) captions and footer, fitted to the
// page width, rows as tall as their text.
struct GridPrintOptions {
    QString title;
    QString beforeHtml;
    QString afterHtml;
    PageFooter footer = standardFooter();
    double marginMm = 12;
};

QString gridToHtml(const DataGrid& grid, const GridPrintOptions& options);
// Fills the document (font, text) for printing.
void buildGridDocument(QTextDocument& document, const DataGrid& grid, const GridPrintOptions& options);

void previewGrid(const DataGrid& grid, const GridPrintOptions& options, QWidget* parent = nullptr);
void printGridToPdf(const DataGrid& grid, const GridPrintOptions& options, const QString& path);

// The font of printed pages: 宋体 9 points, or a CJK font that is installed.
QFont printFont(int points = 9);
