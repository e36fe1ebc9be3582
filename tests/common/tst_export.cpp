/*
 * Tests the export of a data grid to a spreadsheet file: the rule for the file name, a full export
 * whose workbook is read back with the unzip tool, and the two ways an export ends with no file. A
 * fixture fills a record-set model with two rows and shows four of its five columns in a data
 * grid. Each test builds its own fixture and passes exportGridToExcel a callback in place of the
 * file dialog. What the user would have been told or asked is read from a message recorder.
 */
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/Data.h"
#include "app/RecordSetModel.h"
#include "common/DataGrid.h"
#include "common/ExcelExport.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// Returns one member of the archive as UTF-8 text by running `unzip -p`, which writes it to
// standard output; if the process cannot run, the result is empty.
QString unzipped(const QString& file, const QString& member) {
    QProcess p;
    p.start("unzip", {"-p", file, member});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The remark column is in the record set but not in the grid, so roundTrip can check that only the
// grid's columns are written; one remark holds a quote and a percent sign, the other is null.
struct ExportFixture {
    ExportFixture() {
        RecordSet rs({"goodsCode", "goodsName", "number", "money", "remark"});
        rs.appendRow({"A01", "衬衫", 3.0, 37.5, "含'引号%"});
        rs.appendRow({"B02", "裤子", 12.0, 100.25, QVariant()});
        model.setRecordSet(rs);
        grid.setSourceModel(&model);
        QList<GridColumn> columns;
        columns << GridColumn{"goodsCode", "货品|代码"} << GridColumn{"goodsName", "名称"}
                << GridColumn{"number", "数量", 60, 1, 0} << GridColumn{"money", "金额", 60, 1, 2};
        grid.setColumns(columns);
    }
    RecordSetModel model;
    DataGrid grid;
};
}  // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void fileNameRule_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "库存"
                               << "库存.xlsx";
        QTest::newRow("trimmed") << "  库存 "
                                 << "库存.xlsx";
        QTest::newRow("has extension") << "/tmp/a.xlsx"
                                       << "/tmp/a.xlsx";
        // ".xls" does not count as the extension, so ".xlsx" is appended after it.
        QTest::newRow("old extension") << "a.xls"
                                       << "a.xls.xlsx";
    }
    void fileNameRule() {
        QFETCH(QString, chosen);
        QFETCH(QString, name);
        QCOMPARE(excelFileName(chosen), name);
    }

    void roundTrip() {
        if (QStandardPaths::findExecutable("unzip").isEmpty()) QSKIP("unzip not installed");
        ExportFixture f;
        f.grid.view()->horizontalHeader()->moveSection(3, 0);  // money shown first
        QTemporaryDir dir;
        MessageRecorder messages;
        // Cancel is the answer to the question asked once the file is written; the test then
        // checks that question's text and its two buttons.
        messages.answer(QMessageBox::Cancel);
        QString suggested;
        // The callback gets the suggested name and returns a path without extension; the returned
        // path shows that ".xlsx" was added, as fileNameRule expects.
        const QString path = exportGridToExcel(f.grid, "货品", nullptr, [&](const QString& s) {
            suggested = s;
            return dir.filePath("导出");
        });
        QCOMPARE(suggested, QString("货品"));
        QCOMPARE(path, dir.filePath("导出.xlsx"));
        const auto question = messages.take();
        QCOMPARE(question.text, "文件" + path + "已建立，是否打开文件？");
        QCOMPARE(question.buttons, QMessageBox::Ok | QMessageBox::Cancel);

        // The header "货品|代码" must appear as "货品/代码", so the bar in a caption is written as a
        // slash.
        const QString strings = unzipped(path, "xl/sharedStrings.xml");
        for (const char* text : {"金额", "货品/代码", "名称", "数量", "A01", "裤子"})
            QVERIFY2(strings.contains(QString::fromUtf8(text)), text);
        QVERIFY(!strings.contains("remark"));  // only the grid's columns
        const QString sheet = unzipped(path, "xl/worksheets/sheet1.xml");
        QVERIFY2(sheet.contains("<v>37.5</v>"), qPrintable(sheet));
        QVERIFY(sheet.contains("<v>100.25</v>"));
        // 12.0 is written as 12, with no decimal part.
        QVERIFY(sheet.contains("<v>12</v>"));
        // the first column of row 2 is the money of the first row: the order shown
        QVERIFY(sheet.indexOf("<v>37.5</v>") < sheet.indexOf("<v>3</v>"));
    }

    void noRowsNoFile() {
        ExportFixture f;
        // Rows are emptied but columns kept; the chooser must never be called, so no name is asked
        // when there is nothing to export.
        f.model.setRecordSet(RecordSet(f.model.recordSet().columns()));
        MessageRecorder messages;
        bool asked = false;
        QCOMPARE(exportGridToExcel(f.grid, "x", nullptr,
                                   [&](const QString&) {
                                       asked = true;
                                       return QString("/tmp/never");
                                   }),
                 QString());
        QVERIFY(!asked);
        QCOMPARE(messages.take().text, QString("没有数据,不能导出成Excel文件!"));
    }

    void unwritableFileIsReported() {
        ExportFixture f;
        MessageRecorder messages;
        // A folder that does not exist makes the write fail: the result is empty and the recorded
        // message carries the error icon.
        QCOMPARE(
            exportGridToExcel(f.grid, "x", nullptr, [](const QString&) { return QString("/no/such/dir/a"); }),
            QString());
        QCOMPARE(messages.take().icon, MessageService::Icon::Error);
    }
};

TARLO_TEST_MAIN(TestExport)
#include "tst_export.moc"
