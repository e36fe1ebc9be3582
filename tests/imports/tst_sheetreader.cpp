/*
 * Tests SheetReader, which turns a CSV or .xlsx file into a header list and rows of cell texts.
 * CSV input is read in UTF-8 with or without a byte order mark, in GB18030, and with either line
 * ending, including quoted fields that hold commas, doubled quotes and line breaks. Workbooks come
 * from the program's own grid export and template writer, and from libxlsxwriter directly. Files
 * that cannot be read raise SheetError with a message.
 */
#include <xlsxwriter.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "app/RecordSetModel.h"
#include "common/DataGrid.h"
#include "common/ExcelExport.h"
#include "imports/SheetReader.h"
#include "support/TestMain.h"

Q_DECLARE_METATYPE(QList<QStringList>)

namespace {
const QStringList kHeader = {"货品编号", "货品名称", "颜色", "进货价"};
// The parsed form of csvText. A quoted comma stays within one cell, doubled quotes become one
// quote, a quoted line break is kept, and an empty last field is an empty cell.
const QList<QStringList> kRows = {{"A01", "女式衬衫", "白色,黑色", "50"},
                                  {"A02", "含,逗号", "带\"引号\"", ""},
                                  {"A03", "两行\n文字", "", "12.5"}};

QString csvText() {
    // The CSV is spelled out by hand, with CRLF endings and the quoting rows need.
    QString text = kHeader.join(',') + "\r\n";
    text += "A01,女式衬衫,\"白色,黑色\",50\r\n";
    text += "A02,\"含,逗号\",\"带\"\"引号\"\"\",\r\n";
    text += "A03,\"两行\n文字\",,12.5\r\n";
    return text;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The QFile closes, and so flushes, when f goes out of scope at return, before the caller
    // reads the path.
    return f.fileName();
}
}  // namespace

class TestSheetReader : public QObject {
    Q_OBJECT
private slots:
    // The same rows whatever the encoding of the file.
    void csvEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << csvText().toUtf8();
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + csvText().toUtf8();
        // The data function fails if this Qt build cannot encode GB18030.
        QStringEncoder gb("GB18030");
        QVERIFY(gb.isValid());
        QTest::newRow("GB18030") << QByteArray(gb.encode(csvText()));
        // LF endings and a missing final line break must still yield the same last row.
        QTest::newRow("LF endings, no final break") << csvText().replace("\r\n", "\n").chopped(1).toUtf8();
    }
    void csvEncodings() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const Sheet sheet = SheetReader::read(writeFile(dir, "货品.csv", bytes));
        QCOMPARE(sheet.header, kHeader);
        QCOMPARE(sheet.rows, kRows);
    }

    // GB18030 bytes that happen to be no valid UTF-8 are not taken for it.
    void decoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("GB18030 颜色") << QByteArray("\xD1\xD5\xC9\xAB") << QString("颜色");
        QTest::newRow("UTF-8 颜色") << QString("颜色").toUtf8() << QString("颜色");
        // Pure ASCII decodes the same under either encoding.
        QTest::newRow("plain ASCII") << QByteArray("A01,5") << QString("A01,5");
    }
    void decoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(SheetReader::decodeText(bytes), text);
    }

    // A grid exported by the program reads back as shown: texts, numbers,
    // empty cells in their columns.
    void exportedGridReadsBack() {
        // Null cells and numbers are mixed in, to check how the export writes them and how the
        // reader reads them back.
        RecordSet rs({"goodsCode", "goodsName", "number", "money", "remark"});
        rs.appendRow({"A01", "衬衫", 3.0, 37.5, "含'引号%"});
        rs.appendRow({"B02", QVariant(), 12.0, 100.25, QVariant()});
        rs.appendRow({"C03", "裤子", QVariant(), -0.5, "末行"});
        RecordSetModel model;
        model.setRecordSet(rs);
        DataGrid grid;
        grid.setSourceModel(&model);
        // The bar in the caption 货品|代码 reads back as 货品/代码.
        grid.setColumns({GridColumn{"goodsCode", "货品|代码"}, GridColumn{"goodsName", "名称"},
                         GridColumn{"number", "数量", 60, 1, 0}, GridColumn{"money", "金额", 60, 1, 2},
                         GridColumn{"remark", "备注"}});
        QTemporaryDir dir;
        const QString path = dir.filePath("导出.xlsx");
        writeGridToExcel(grid, path);
        const Sheet sheet = SheetReader::read(path);
        QCOMPARE(sheet.header, QStringList({"货品/代码", "名称", "数量", "金额", "备注"}));
        // Worked example: 3.0 reads back as 3 and 100.25 as 100.25. Null cells become empty
        // strings in their own columns.
        QCOMPARE(sheet.rows, QList<QStringList>({{"A01", "衬衫", "3", "37.5", "含'引号%"},
                                                 {"B02", "", "12", "100.25", ""},
                                                 {"C03", "裤子", "", "-0.5", "末行"}}));
    }

    // Inline strings, skipped columns, a date cell and a number kept as
    // text, as other programs write them.
    void cellKinds() {
        QTemporaryDir dir;
        const QString path = dir.filePath("杂项.xlsx");
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;  // texts written inline in their cells
        lxw_workbook* book = workbook_new_opt(path.toUtf8().constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "yyyy-mm-dd");
        // Column 1 of the header is never written, so it reads back as an empty heading.
        worksheet_write_string(sheet, 0, 0, "编号", nullptr);
        worksheet_write_string(sheet, 0, 2, "生日", nullptr);
        worksheet_write_string(sheet, 0, 3, "金额", nullptr);
        // Written as a string, so 0012 keeps its leading zeros.
        worksheet_write_string(sheet, 1, 0, "0012", nullptr);
        lxw_datetime day = {1990, 5, 12, 0, 0, 0};
        // A date-formatted number reads back as year-month-day text.
        worksheet_write_datetime(sheet, 1, 2, &day, date);
        worksheet_write_number(sheet, 1, 3, 0.001, nullptr);
        // Row 2 is left blank and row 3 holds only column 3. The blank row still comes back as
        // four empty cells, and the last row is padded to the header's width.
        worksheet_write_number(sheet, 3, 3, 7, nullptr);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        const Sheet read = SheetReader::read(path);
        QCOMPARE(read.header, QStringList({"编号", "", "生日", "金额"}));
        QCOMPARE(read.rows, QList<QStringList>({{"0012", "", "1990-05-12", "0.001"}, {"", "", "", ""}, {"", "", "", "7"}}));
    }

    // The import's template: headings and the example row.
    void rowsWrittenReadBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath("模板.xlsx");
        // Template rows: the number 50.0 reads back as 50, and a null or empty value reads back as
        // empty.
        writeRowsToExcel(path, {"货品编号", "进货价", "备注"}, {{"A1001", 50.0, QString()}, {"B", QVariant(), "x"}});
        const Sheet sheet = SheetReader::read(path);
        QCOMPARE(sheet.header, QStringList({"货品编号", "进货价", "备注"}));
        QCOMPARE(sheet.rows, QList<QStringList>({{"A1001", "50", ""}, {"B", "", "x"}}));
    }

    void unreadableFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an archive") << "坏.xlsx" << QByteArray("not a zip")
                                        << "无法读取文件“坏.xlsx”，它不是有效的Excel(.xlsx)文件！";
        // A .xls name is refused with the supported-types message, even though its bytes are never
        // a workbook.
        QTest::newRow("old workbook") << "旧.xls" << QByteArray("x") << "只能导入Excel(.xlsx)或CSV(.csv)文件！";
    }
    void unreadableFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        try {
            // read must throw SheetError; returning normally fails the test.
            SheetReader::read(writeFile(dir, name, bytes));
            QFAIL("read");
        } catch (const SheetError& e) {
            QCOMPARE(e.message(), message);
        }
    }
};

TARLO_TEST_MAIN(TestSheetReader)
#include "tst_sheetreader.moc"
