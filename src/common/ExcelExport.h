#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class DataGrid;
class QWidget;

// Export of a grid to an Excel workbook (.xlsx): the visible columns in the
// order shown, their captions (levels joined by "/"), and one row per data
// row in the grid's order, numbers as numbers. A list read in pages is
// written whole: its rows are read again, page by page, as they are
// written (rows go to the file as they come; a full sheet goes on in the
// next).

// The file name for a chosen name: trimmed, ".xlsx" added unless present.
QString excelFileName(const QString& chosen);

// A workbook of one sheet: the header row in bold, then the rows (numbers
// as numbers, texts as texts, null cells left empty). Throws
// std::runtime_error when it cannot be written.
void writeRowsToExcel(const QString& path, const QStringList& header, const QList<QVariantList>& rows);

// Writes the workbook; throws std::runtime_error when it cannot be written.
void writeGridToExcel(const DataGrid& grid, const QString& path);

// Asks where to save (a save dialog unless askFileName is given), writes,
// then offers to open the file. No rows: "没有数据,不能导出成Excel文件!".
// Returns the path written, or empty.
QString exportGridToExcel(DataGrid& grid, const QString& suggestedName, QWidget* parent = nullptr,
                          const std::function<QString(const QString&)>& askFileName = {});
