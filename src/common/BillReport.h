#pragma once

#include <QMap>
#include <QString>
#include <stdexcept>

#include "app/RecordSet.h"

class QWidget;

// A bill print template: an HTML file (Reports/<name>.html beside the
// program) with named text fields and one detail band.
//
//   {{Memo1}}                      a text field the bill window fills
//   <tr data-band="frxDBStock">    the detail band: this table row repeats
//     {{frxDBStock.goodsCode}}     once per working line, with its values
//     {{frxDBStock.price|2}}       a number with 2 decimals
//     {{frxDBStock.#}}             the line number
//   {{sum:frxDBStock.money|2}}     a total over the lines
//   {{capitals:frxDBStock.money}}  that total in Chinese capital numerals
//
// Text fields the window does not fill print empty.
class BillReport {
public:
    // A template that is missing, unreadable or not fit to fill; the text is
    // meant for the user.
    class Error : public std::runtime_error {
    public:
        explicit Error(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
        const QString& text() const { return m_text; }

    private:
        QString m_text;
    };

    // Throws Error when the file is missing or unreadable.
    static BillReport load(const QString& path);
    static BillReport fromText(const QString& html, const QString& name = {});

    // Throws Error when the template has no such field.
    void setField(const QString& name, const QString& value);
    // Throws Error when the template has no band of that name.
    void setDataSet(const QString& name, const RecordSet& lines);

    // The filled page. Throws Error when the band names a column the lines lack.
    QString render() const;
    const QString& name() const { return m_name; }
    QStringList fieldNames() const;

private:
    QString m_name;
    QString m_html;
    QMap<QString, QString> m_fields;
    QString m_dataSet;
    RecordSet m_lines;
};

// What a bill window's "打印" does: loads the template, fills the fields and
// lines, and shows the preview. Problems are reported to the user; the
// bill is not touched. Returns false when nothing could be shown.
bool previewBill(QWidget* parent, const QString& templatePath, const QMap<QString, QString>& fields,
                 const QString& dataSet, const RecordSet& lines);
// The same, written to a PDF file instead of a preview (for tests and saving).
void printBillToPdf(const QString& templatePath, const QMap<QString, QString>& fields, const QString& dataSet,
                    const RecordSet& lines, const QString& pdfPath);
