/*
 * Fills an HTML print template. load and fromText keep the raw text, while setField and setDataSet
 * check names against the template before storing values. render substitutes in two passes: first
 * it repeats the detail band row once per record, then it replaces text fields and sum or capitals
 * totals. printBillToPdf and previewBill chain these steps into a QTextDocument, and previewBill
 * turns an Error into a message for the user.
 */
#include "BillReport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

#include "Formatting.h"
#include "GridPrint.h"
#include "PagedPrint.h"
#include "app/MessageService.h"
#include "engine/Money.h"

namespace {

const QRegularExpression& placeholder() {
    // Group 1 is the name and group 2 the optional decimals; "{{ frxDBStock.price | 2 }}" yields
    // "frxDBStock.price" and "2", because the lazy name stops before trailing spaces.
    static const QRegularExpression re("\\{\\{\\s*([^}|]+?)\\s*(?:\\|\\s*(\\d+)\\s*)?\\}\\}");
    return re;
}

QString bandPattern(const QString& dataSet) {
    // Matches from the <tr carrying data-band="name" to the first </tr> after it. Callers add
    // DotMatchesEverything so the row may span lines, and the name is escaped so its characters
    // match literally.
    return "<tr\\b[^>]*\\bdata-band\\s*=\\s*\"" + QRegularExpression::escape(dataSet) + "\"[^>]*>.*?</tr>";
}

QString valueText(const QVariant& v, const QString& decimals) {
    if (v.isNull()) return {};
    // Decimals apply only to numeric types; a string value prints as it stands even when decimals
    // are given.
    if (!decimals.isEmpty() && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                                v.typeId() == QMetaType::Int))
        return formatNumber(v.toDouble(), gridNumberFormat(decimals.toInt()));
    if (v.typeId() == QMetaType::Double) return formatNumber(v.toDouble(), {});
    return v.toString();
}

}  // namespace

BillReport BillReport::load(const QString& path) {
    QFile file(path);
    // Existence is checked separately so that a missing file and an unreadable one give different
    // messages.
    if (!file.exists()) throw Error(QStringLiteral("找不到打印模板：") + path);
    if (!file.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("无法读取打印模板：") + path);
    return fromText(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
}

BillReport BillReport::fromText(const QString& html, const QString& name) {
    BillReport report;
    report.m_html = html;
    report.m_name = name;
    return report;
}

QStringList BillReport::fieldNames() const {
    QStringList names;
    auto it = placeholder().globalMatch(m_html);
    while (it.hasNext()) {
        const QString n = it.next().captured(1);
        // Names with '.' are band columns and names with ':' are totals; only plain text fields
        // are listed, each once.
        if (!n.contains('.') && !n.contains(':') && !names.contains(n)) names << n;
    }
    return names;
}

void BillReport::setField(const QString& name, const QString& value) {
    // Each call scans the whole template again through fieldNames.
    if (!fieldNames().contains(name))
        throw Error(QStringLiteral("打印模板 %1 中没有字段 %2").arg(m_name, name));
    m_fields[name] = value;
}

void BillReport::setDataSet(const QString& name, const RecordSet& lines) {
    // Only one data set is kept; a later call replaces the earlier name and lines.
    if (!QRegularExpression(bandPattern(name), QRegularExpression::DotMatchesEverythingOption)
             .match(m_html)
             .hasMatch())
        throw Error(QStringLiteral("打印模板 %1 中没有数据集 %2").arg(m_name, name));
    m_dataSet = name;
    m_lines = lines;
}

QString BillReport::render() const {
    QString html = m_html;
    const QString prefix = m_dataSet + ".";
    // Throws when the band names a column that the lines lack; totals use this check too.
    auto column = [&](const QString& field) {
        const int c = m_lines.columnIndex(field);
        if (c < 0)
            throw Error(QStringLiteral("打印模板 %1：数据集 %2 中没有列 %3").arg(m_name, m_dataSet, field));
        return c;
    };

    // The detail band, once per line.
    if (!m_dataSet.isEmpty()) {
        const QRegularExpression band(bandPattern(m_dataSet), QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = band.match(html);
        // This is the whole band text, including its <tr> and </tr> tags.
        const QString row = m.captured(0);
        // A long band goes out as tables of a few dozen rows, one under the
        // other: the text layout's time grows faster than the rows of one
        // table. The template's band cells carry their widths, so the
        // columns stay in line.
        const qsizetype tableStart = html.lastIndexOf("<table", m.capturedStart());
        const QString tableTag = tableStart >= 0 ? html.mid(tableStart, html.indexOf('>', tableStart) - tableStart + 1)
                                                 : QString();
        constexpr int kRowsPerTable = 30;
        QString rows;
        for (int r = 0; r < m_lines.rowCount(); ++r) {
            if (r > 0 && r % kRowsPerTable == 0 && !tableTag.isEmpty()) rows += "</table>" + tableTag;
            QString filled;
            qsizetype last = 0;
            auto it = placeholder().globalMatch(row);
            while (it.hasNext()) {
                const auto p = it.next();
                filled += row.mid(last, p.capturedStart() - last);
                last = p.capturedEnd();
                const QString name = p.captured(1);
                // "#" is the 1-based line number.
                if (name == prefix + "#")
                    filled += QString::number(r + 1);
                else if (name.startsWith(prefix))
                    filled += valueText(m_lines.value(r, column(name.mid(prefix.size()))), p.captured(2))
                                  .toHtmlEscaped();
                else
                    filled += p.captured(0);  // a text field or total: filled below
            }
            rows += filled + row.mid(last);
        }
        // The band is replaced by all filled rows; with no lines it simply disappears.
        html.replace(m.capturedStart(), m.capturedLength(), rows);
    }

    // Text fields and totals.
    QString out;
    qsizetype last = 0;
    auto it = placeholder().globalMatch(html);
    while (it.hasNext()) {
        const auto p = it.next();
        out += html.mid(last, p.capturedStart() - last);
        last = p.capturedEnd();
        const QString name = p.captured(1);
        const int colon = name.indexOf(':');
        // The operator must be non-empty, so a name that starts with ':' is treated as a text
        // field and prints empty.
        if (colon > 0) {
            const QString op = name.left(colon);
            const QString target = name.mid(colon + 1);
            // A total over another data set, or one used when no data set is set, prints nothing.
            if (target.startsWith(prefix) && !m_dataSet.isEmpty()) {
                const int c = column(target.mid(prefix.size()));
                // The sum of the values as the band shows them at these
                // decimals (Money), so a total is the sum of its lines.
                const int decimals = p.captured(2).isEmpty() ? Money::kDecimals : p.captured(2).toInt();
                Money shown;
                double plain = 0;
                bool exact = true;
                for (int r = 0; r < m_lines.rowCount(); ++r) {
                    const double value = m_lines.value(r, c).toDouble();
                    plain += value;
                    // When showsAsMoney accepts them, two lines of 0.333 at 2 decimals each print
                    // 0.33 and total 0.66, not the 0.67 that the plain sum would round to. Once
                    // any value is refused, the plain double sum is used for all lines.
                    if (exact && showsAsMoney(value, decimals))
                        shown += Money(value).rounded(decimals);
                    else
                        exact = false;
                }
                const double sum = exact ? shown.toDouble() : plain;
                // "capitals" writes the total in capital numerals; any other operator, such as
                // "sum", formats it with the given decimals.
                out += op == "capitals" ? amountInCapitals(sum) : valueText(sum, p.captured(2));
            }
        } else {
            // Fields that were never set print empty, and set values are HTML-escaped.
            out += m_fields.value(name).toHtmlEscaped();
        }
    }
    // Appends whatever text follows the last placeholder.
    return out + html.mid(last);
}

void printBillToPdf(const QString& templatePath, const QMap<QString, QString>& fields, const QString& dataSet,
                    const RecordSet& lines, const QString& pdfPath) {
    BillReport report = BillReport::load(templatePath);
    // A key that is not in the template makes setField throw, which aborts the print.
    for (auto it = fields.begin(); it != fields.end(); ++it) report.setField(it.key(), it.value());
    report.setDataSet(dataSet, lines);
    QTextDocument document;
    document.setDefaultFont(printFont(10));
    document.setHtml(report.render());
    // Errors from load, setField, setDataSet or render propagate to the caller here.
    printDocumentToPdf(document, pdfPath, standardFooter());
}

bool previewBill(QWidget* parent, const QString& templatePath, const QMap<QString, QString>& fields,
                 const QString& dataSet, const RecordSet& lines) {
    QTextDocument document;
    document.setDefaultFont(printFont(10));
    try {
        BillReport report = BillReport::load(templatePath);
        for (auto it = fields.begin(); it != fields.end(); ++it) report.setField(it.key(), it.value());
        report.setDataSet(dataSet, lines);
        document.setHtml(report.render());
    } catch (const BillReport::Error& e) {
        MessageService::error(parent, e.text());
        return false;
    }
    // The preview title is the "Memo_BillTitle" field, and is empty when that field is absent.
    previewDocument(document, standardFooter(), fields.value("Memo_BillTitle"), parent);
    return true;
}
