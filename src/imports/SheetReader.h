#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A table read from a spreadsheet file: the first row's texts as the
// column names, then every row as texts, each as long as the header (empty
// cells empty; trailing empty rows dropped).
struct Sheet {
    QStringList header;
    QList<QStringList> rows;
};

// A file that cannot be read as a table; what() is the message the user reads.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Reads the first sheet of an .xlsx workbook or a .csv file (by the file's
// ending). Text cells are read as written, numbers as their digits
// ("12.5"), cells of a date format as ISO days ("2024-05-12").
namespace SheetReader {

Sheet read(const QString& path);
Sheet readXlsx(const QString& path);
Sheet readCsv(const QByteArray& bytes);

// The text of CSV bytes: UTF-8 (with or without its byte-order mark) when
// they are valid UTF-8, else GB18030.
QString decodeText(const QByteArray& bytes);
// Comma-separated fields with double-quoted fields that may hold commas,
// quotes ("") and line breaks.
QList<QStringList> splitCsv(const QString& text);

}  // namespace SheetReader
