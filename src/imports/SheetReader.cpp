/*
 * Reads a spreadsheet file into a Sheet of plain texts. For .xlsx it opens the zip with libzint's
 * sibling libzip, finds the first sheet through the workbook relationships, and loads the shared
 * strings and the date-showing cell styles. It then streams the sheet's cells into rows by their
 * references, turning shared-string indexes, booleans, date serials and exponent numbers into
 * text. For CSV it decodes the bytes as UTF-8 or GB18030 and splits quoted fields. Both paths end
 * in toSheet, which pads rows, drops trailing blank rows and splits off the header. Every read
 * failure is raised as a SheetError carrying the user's message.
 */
#include "SheetReader.h"

#include <zip.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

namespace SheetReader {

namespace {

QString unreadable(const QString& path) {
    return QStringLiteral("无法读取文件“%1”，它不是有效的Excel(.xlsx)文件！").arg(QFileInfo(path).fileName());
}

// Rows made as wide as the widest, trailing empty rows dropped, then split
// into header and data.
Sheet toSheet(QList<QStringList> rows) {
    // A row counts as blank when every cell is empty after trimming, so rows of spaces are dropped
    // too. Only rows at the end go; blank rows in the middle stay.
    while (!rows.isEmpty()) {
        const QStringList& last = rows.last();
        if (std::any_of(last.begin(), last.end(), [](const QString& t) { return !t.trimmed().isEmpty(); })) break;
        rows.removeLast();
    }
    Sheet sheet;
    if (rows.isEmpty()) return sheet;
    // Padding to the widest row means every data row and the header have the same length, and
    // later code can index any column safely.
    qsizetype width = 0;
    for (const QStringList& r : rows) width = std::max(width, r.size());
    for (QStringList& r : rows)
        while (r.size() < width) r << QString();
    sheet.header = rows.takeFirst();
    // Only header texts are trimmed; data cells keep their spaces.
    for (QString& h : sheet.header) h = h.trimmed();
    sheet.rows = std::move(rows);
    return sheet;
}

// The archive's members, read whole.
class Archive {
public:
    explicit Archive(const QString& path) : m_path(path) {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        // An unopenable archive is reported as not a valid .xlsx rather than as a zip error.
        if (!m_zip) throw SheetError(unreadable(path));
    }
    ~Archive() {
        if (m_zip) zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Matches the member name exactly, as UTF-8.
    bool has(const QString& name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    QByteArray member(const QString& name) const {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // The size is needed up front to allocate the buffer, so a member whose stat lacks it is
        // treated as unreadable.
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw SheetError(unreadable(m_path));
        // zip_fclose runs on every exit, including the throws below.
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(m_zip, n.constData(), 0), zip_fclose);
        if (!file) throw SheetError(unreadable(m_path));
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        qint64 done = 0;
        // zip_fread may return fewer bytes than asked for, so reading loops until the stated size
        // is filled. A zero or negative return before then means the member is shorter than stated
        // or broken.
        while (done < qint64(st.size)) {
            const zip_int64_t got = zip_fread(file.get(), bytes.data() + done, st.size - done);
            if (got <= 0) throw SheetError(unreadable(m_path));
            done += got;
        }
        return bytes;
    }

private:
    QString m_path;
    zip_t* m_zip = nullptr;
};

// "xl/worksheets/../x.xml" -> "xl/x.xml"; a target starting with "/" is
// from the archive's root.
QString resolve(const QString& base, const QString& target) {
    // Paths are relative to base unless the target starts with "/". A ".." above the root is
    // ignored rather than failing.
    QStringList parts = target.startsWith('/') ? QStringList() : base.split('/', Qt::SkipEmptyParts);
    for (const QString& p : target.split('/', Qt::SkipEmptyParts)) {
        if (p == "..") {
            if (!parts.isEmpty()) parts.removeLast();
        } else if (p != ".") {
            parts << p;
        }
    }
    return parts.join('/');
}

// The path of the workbook's first sheet, through the workbook's
// relationships.
QString firstSheetPath(const Archive& zip) {
    QString relId;
    QXmlStreamReader book(zip.member("xl/workbook.xml"));
    // Takes the id of the first sheet element only. Attributes are matched by local name, so the
    // namespaced r:id is found.
    while (!book.atEnd() && relId.isEmpty()) {
        book.readNext();
        if (book.isStartElement() && book.name() == u"sheet")
            for (const QXmlStreamAttribute& a : book.attributes())
                if (a.name() == u"id") relId = a.value().toString();
    }
    if (!relId.isEmpty() && zip.has("xl/_rels/workbook.xml.rels")) {
        QXmlStreamReader xml(zip.member("xl/_rels/workbook.xml.rels"));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Relationship" &&
                xml.attributes().value("Id") == relId)
                return resolve("xl", xml.attributes().value("Target").toString());
        }
    }
    // Without a usable relationship, the conventional first-sheet path is tried, and readXlsx
    // checks that it exists.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// The text of an <si> or <is>: its runs' <t> joined, phonetic runs left out.
QString richText(QXmlStreamReader& xml) {
    // Remembers whether this is an si or an is element, so reading stops at its own end tag.
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // rPh elements hold phonetic guides with their own t elements. The counter skips
            // those, even when nested.
            if (xml.name() == u"rPh") ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0) text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh") --phonetic;
            else if (xml.name() == end) break;
        }
    }
    return text;
}

QStringList sharedStrings(const Archive& zip) {
    QStringList strings;
    if (!zip.has("xl/sharedStrings.xml")) return strings;
    QXmlStreamReader xml(zip.member("xl/sharedStrings.xml"));
    while (!xml.atEnd()) {
        xml.readNext();
        // Strings are appended in document order, so a cell's shared-string index is its position
        // in this list.
        if (xml.isStartElement() && xml.name() == u"si") strings << richText(xml);
    }
    return strings;
}

// Whether a number format shows a date: the built-in date formats, or a
// custom format with a day, month or year outside quotes and brackets.
bool isDateFormat(int id, const QString& code) {
    // These ids are the spreadsheet standard's built-in date and time formats, which need no
    // numFmt entry.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    // Quoted literals and bracketed parts such as colours or locales are skipped. "yyyy-mm-dd" is
    // a date, while "[Red]0.00" and "0.0" are not.
    bool quoted = false, bracket = false;
    for (const QChar c : code) {
        if (c == '"') quoted = !quoted;
        else if (c == '[') bracket = true;
        else if (c == ']') bracket = false;
        else if (!quoted && !bracket && (c == 'y' || c == 'Y' || c == 'd' || c == 'D' || c == 'm' || c == 'M'))
            return true;
    }
    return false;
}

// For each cell style (the s attribute), whether it shows a date.
QList<bool> dateStyles(const Archive& zip) {
    QList<bool> styles;
    if (!zip.has("xl/styles.xml")) return styles;
    QHash<int, QString> custom;
    QXmlStreamReader xml(zip.member("xl/styles.xml"));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"numFmt")
                custom.insert(xml.attributes().value("numFmtId").toInt(), xml.attributes().value("formatCode").toString());
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && xml.name() == u"xf") {
                const int id = xml.attributes().value("numFmtId").toInt();
                // An id with no custom entry gives an empty code, which only the built-in ranges
                // can make a date.
                styles << isDateFormat(id, custom.value(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return styles;
}

// "BC12" -> column 54 (0-based), -1 when the reference names none.
int columnOf(QStringView reference) {
    int column = 0, letters = 0;
    for (const QChar c : reference) {
        const char16_t u = c.unicode();
        // Letters are read in base 26 from 1: "BC" is 2 × 26 + 3 = 55, then 0-based 54. Digits or
        // anything else end the letters.
        if (u >= 'A' && u <= 'Z') column = column * 26 + (u - 'A' + 1);
        else if (u >= 'a' && u <= 'z') column = column * 26 + (u - 'a' + 1);
        else break;
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

// "12" of "B12", -1 when the reference holds none.
int rowOf(QStringView reference) {
    qsizetype i = 0;
    while (i < reference.size() && reference[i].isLetter()) ++i;
    bool ok = false;
    const int row = reference.mid(i).toInt(&ok);
    // Returns the row 0-based: "B12" gives 11, and "B" alone fails toInt and gives -1.
    return ok ? row - 1 : -1;
}

// A serial day of the 1900 date system as an ISO day.
QString serialDay(const QString& number) {
    bool ok = false;
    const double serial = number.toDouble(&ok);
    // Text that is not a number, or a serial below 1, is returned unchanged.
    if (!ok || serial < 1) return number;
    // Day 60 is the 29 February 1900 that never was.
    const QDate day = QDate(1899, 12, 30).addDays(qint64(serial < 61 ? serial + 1 : serial));
    return day.toString(Qt::ISODate);
}

// A number as the sheet holds it ("1.2E-3"), as plain decimal digits.
QString plainNumber(const QString& text) {
    if (!text.contains('E') && !text.contains('e')) return text;
    bool ok = false;
    const double d = text.toDouble(&ok);
    // Ten decimals, then the trailing zeros and a bare point are stripped: "1.2E-3" becomes
    // "0.0012000000" and then "0.0012", and "1E3" becomes "1000". Numbers without an exponent are
    // kept exactly as stored.
    return ok ? QString::number(d, 'f', 10).remove(QRegularExpression("\\.?0+$")) : text;
}

}  // namespace

Sheet readXlsx(const QString& path) {
    const Archive zip(path);
    // A zip without a workbook part is not a workbook, so it gets the same not-an-xlsx message.
    if (!zip.has("xl/workbook.xml")) throw SheetError(unreadable(path));
    const QString sheetPath = firstSheetPath(zip);
    if (!zip.has(sheetPath)) throw SheetError(unreadable(path));
    const QStringList strings = sharedStrings(zip);
    const QList<bool> dates = dateStyles(zip);

    QList<QStringList> rows;
    QXmlStreamReader xml(zip.member(sheetPath));
    int rowIndex = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"row") {
            const int r = xml.attributes().value("r").toInt();
            // A row's r attribute is 1-based. Without one, the row follows the previous row.
            // Missing rows are filled in as empty, so the list index is always the sheet row.
            rowIndex = r > 0 ? r - 1 : rowIndex + 1;
            while (rows.size() <= rowIndex) rows << QStringList();
            continue;
        }
        if (xml.name() != u"c") continue;
        // A cell before any row element is put in the first row.
        if (rowIndex < 0) rowIndex = 0;
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView ref = a.value("r");
        const QString type = a.value("t").toString();
        const int style = a.value("s").toInt();
        int row = rowIndex;
        int column = -1;
        if (!ref.isEmpty()) {
            column = columnOf(ref);
            // A cell's own reference wins over the enclosing row element when the two disagree.
            if (const int r = rowOf(ref); r >= 0) row = r;
        }
        while (rows.size() <= row) rows << QStringList();
        QStringList& cells = rows[row];
        // A cell without a reference is placed after the cells already in its row.
        if (column < 0) column = int(cells.size());
        QString value;
        bool hasValue = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"c") break;
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                value = richText(xml);
                hasValue = true;
            }
        }
        // A cell with no v or is element, for example one that only carries a style, leaves its
        // place empty.
        if (!hasValue) continue;
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            // An index that is not a number or is out of range gives an empty cell rather than an
            // error.
            value = ok && index >= 0 && index < strings.size() ? strings[index] : QString();
        } else if (type == u"b") {
            value = value == "1" ? QStringLiteral("是") : QStringLiteral("否");
        } else if (type.isEmpty() || type == u"n") {
            // Untyped cells and those of type n are numbers, shown as ISO days when their style
            // shows a date. Other types, such as str and e, keep their text as stored.
            value = style >= 0 && style < dates.size() && dates[style] ? serialDay(value) : plainNumber(value);
        }
        while (cells.size() <= column) cells << QString();
        cells[column] = value;
    }
    // Malformed XML anywhere in the sheet is reported as an unreadable file.
    if (xml.hasError()) throw SheetError(unreadable(path));
    return toSheet(std::move(rows));
}

QString decodeText(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    // The byte-order mark is dropped only for the UTF-8 attempt.
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    // Any invalid UTF-8 sequence switches the whole text to GB18030.
    if (!utf8.hasError()) return text;
    QStringDecoder gb("GB18030");
    // When Qt has no GB18030 codec, the UTF-8 result with its replacement characters is returned.
    if (!gb.isValid()) return text;
    return gb.decode(bytes);
}

QList<QStringList> splitCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    // Works as a small state machine: inside quotes every character is literal until a closing
    // quote, and outside quotes commas and line ends split fields and rows.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside quotes is one literal quote: "a,\"b,\"\"c\"\"\"" splits
                // into a and b,"c".
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a field. Elsewhere it is kept as a literal
        // character.
        if (c == '"' && field.isEmpty()) {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row << field;
            field.clear();
            any = true;
        } else if (c == '\r' || c == '\n') {
            // CRLF, CR and LF each end one row. A blank line gives a row of one empty field.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
            // any records whether the current line has begun, so text after the last line break
            // still forms a row, while a final line break adds no empty row.
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

Sheet readCsv(const QByteArray& bytes) {
    return toSheet(splitCsv(decodeText(bytes)));
}

Sheet read(const QString& path) {
    // The kind is chosen by the file's ending only, in any letter case.
    if (path.endsWith(".xlsx", Qt::CaseInsensitive)) return readXlsx(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("无法打开文件“%1”！").arg(QFileInfo(path).fileName()));
    // The file is opened before its ending is checked, so a missing file is reported as unopenable
    // whatever its ending. .txt files are read as CSV.
    if (!path.endsWith(".csv", Qt::CaseInsensitive) && !path.endsWith(".txt", Qt::CaseInsensitive))
        throw SheetError(QStringLiteral("只能导入Excel(.xlsx)或CSV(.csv)文件！"));
    return readCsv(file.readAll());
}

}  // namespace SheetReader
