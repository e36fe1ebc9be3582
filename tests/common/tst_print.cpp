/*
 * Checks bill and grid printing from template to output. Bill templates from the source tree's
 * report folder are filled with header fields and a data set of working lines, then rendered to
 * HTML or printed to PDF. The PDF is read back as text through the external pdftotext tool. The
 * shared workingLines record set feeds every bill test, so its three rows fix the names and
 * amounts the assertions look for. Tests that need pdftotext skip themselves when it is not on the
 * path.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include "app/RecordSetModel.h"
#include "common/BillReport.h"
#include "common/DataGrid.h"
#include "common/GridPrint.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {

// The path is joined at compile time from the TARLO_SOURCE_DIR macro, so the templates are read
// from the source tree. It ends in a slash, so callers append only the file name.
QString reportsDir() {
    return QStringLiteral(TARLO_SOURCE_DIR "/resources/Reports/");
}

// -layout keeps the page's column positions, and "-" sends the text to standard output. The call
// waits for the process with Qt's default timeout. If pdftotext yields nothing, the text is empty
// and the later contains checks fail.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Three working lines in the layout the bill templates read: 3 × 35 = 105, 2 × 35 × 0.9 = 63 and 1
// × 120 = 120, so the bill total is 288. The third name holds angle brackets, and the PDF check
// shows it survives rendering as text.
RecordSet workingLines(const QStringList& extra = {}) {
    RecordSet rs(QStringList{"goodsCode", "goodsName", "colorName", "sizeName", "number", "price", "discount",
                             "money"} +
                 extra);
    rs.appendRow({"A01", "纯棉衬衫", "红", "S", 3.0, 35.0, 1.0, 105.0, 0.0, 0.0});
    rs.appendRow({"A01", "纯棉衬衫", "蓝", "M", 2.0, 35.0, 0.9, 63.0, 0.0, 0.0});
    rs.appendRow({"B02", "牛仔裤<新>", "黑", "L", 1.0, 120.0, 1.0, 120.0, 0.0, 0.0});
    // Each extra column asked for takes the row's number, so templates that read extra quantity
    // columns get a value on every line.
    for (int r = 0; r < rs.rowCount(); ++r)
        for (const QString& c : extra) rs.setValue(r, rs.columnIndex(c), rs.value(r, "number"));
    return rs;
}

}  // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    // Every header field value must come back out of the PDF. So must each line's name and amount,
    // the 0.9 discount, and the 288.00 total (105 + 63 + 120) with its amount in Chinese capitals.
    void billPrintHoldsFieldsAndEveryLine() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("bill.pdf");
        const QMap<QString, QString> fields = {{"Memo_BillTitle", "进货单"},
                                               {"Memo29", "2026-12-12 10:30:00"},
                                               {"Memo30", "JH-2026-12-12-0001"},
                                               {"Memo1", "广州服装厂"},
                                               {"Memo2", "JD-2026-12-01-0003"},
                                               {"Memo_custname", "张三"},
                                               {"Memo3", "总仓"},
                                               {"Memo5", "SG-88"},
                                               {"Memo6", "Admin"},
                                               {"memoRemark", "春季新款"}};
        // frxDBStock must be the name the template's line band is bound to, since setDataSet
        // refuses a name no band uses.
        printBillToPdf(reportsDir() + "stockBillPrint.html", fields, "frxDBStock", workingLines(), pdf);
        const QString text = pdfText(pdf);
        for (const QString& value : fields) QVERIFY2(text.contains(value), qPrintable(value));
        for (const char* line : {"纯棉衬衫", "牛仔裤<新>", "105.00", "63.00", "120.00", "0.9"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), line);
        QVERIFY(text.contains("288.00"));                           // total amount
        QVERIFY(text.contains("人民币贰佰捌拾捌元整"));             // in capitals
        QVERIFY(QString(text).remove(' ').contains("第1页共1页"));  // pdftotext drops blanks between CJK
    }

    // Every shipped template takes the fields its bill window fills and the
    // columns of that window's working lines.
    void shippedTemplates_data() {
        // A row names a template without its .html suffix, its band's data set, the header fields
        // it must accept and any extra line columns. Trade bills add the amount and payment fields
        // to those every bill shares.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("extraColumns");
        const QStringList common = {"Memo_BillTitle", "Memo29", "Memo30",
                                    "memoRemark",     "Memo6",  "Memo_custname"};
        const QStringList amounts = {"MemoGoodsTotal", "MemoRebate", "MemoPayable", "MemoPayableCaption"};
        const QStringList trade = common + amounts +
                                  QStringList{"Memo1", "Memo2", "Memo3", "Memo5", "MemoPaid", "MemoPaidCaption"};
        QTest::newRow("purchase") << "stockBillPrint"
                                  << "frxDBStock" << trade << QStringList();
        QTest::newRow("purchase return") << "stockBackPrint"
                                         << "frxDBStockBack" << trade << QStringList();
        QTest::newRow("wholesale") << "batchPrint"
                                   << "frxDBBatch" << trade << QStringList();
        QTest::newRow("wholesale return") << "batchBackPrint"
                                          << "frxDBBatchBack" << trade << QStringList();
        const QStringList retail = common + QStringList{"Memo1", "Memo2", "Memo3"};
        // Retail templates read mlqje and ml, while adjustment and profit-and-loss templates read
        // number1 and number2. workingLines fills each of them from the row's number.
        QTest::newRow("retail") << "retailPrint"
                                << "frxDBRetail" << retail << QStringList{"mlqje", "ml"};
        QTest::newRow("retail return") << "retailBackPrint"
                                       << "frxDBRetailBack" << retail << QStringList{"mlqje", "ml"};
        QTest::newRow("order") << "orderPrint"
                               << "frxDBOrder" << common + amounts + QStringList{"Memo1", "Memo5", "Memo3"}
                               << QStringList();
        QTest::newRow("transfer") << "removePrint"
                                  << "frxDBRemove" << common + QStringList{"Memo1", "Memo2", "Memo5"}
                                  << QStringList();
        const QStringList stock = common + QStringList{"Memo1", "Memo5"};
        QTest::newRow("adjustment") << "checkPrint"
                                    << "frxDBCheck" << stock << QStringList{"number1", "number2"};
        QTest::newRow("stocktaking") << "panDianPrint"
                                     << "frxDBPanDian" << stock << QStringList();
        QTest::newRow("profit and loss") << "yingKuiPrint"
                                         << "frxDBYingKui" << stock << QStringList{"number1", "number2"};
    }
    void shippedTemplates() {
        QFETCH(QString, file);
        QFETCH(QString, dataSet);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, extraColumns);
        // Each field gets 值 plus its own name as its value, so a failed check names the field that
        // did not appear.
        BillReport report = BillReport::load(reportsDir() + file + ".html");
        for (const QString& f : fields) report.setField(f, "值" + f);
        report.setDataSet(dataSet, workingLines(extraColumns));
        const QString html = report.render();
        // With no {{ left, every placeholder was replaced. The shirt name shows twice because the
        // band repeats per working line and two of the three lines carry it.
        QVERIFY(!html.contains("{{"));
        QCOMPARE(html.count("纯棉衬衫"), 2);
        for (const QString& f : fields) QVERIFY2(html.contains("值" + f), qPrintable(f));
    }

    void templateProblemsAreReported() {
        // Each template problem throws BillReport::Error. A missing file fails on load and an
        // unknown field on setField. A data-set name no band uses fails on setDataSet, and a band
        // column the record set lacks fails only on render.
        QVERIFY_THROWS_EXCEPTION(BillReport::Error, BillReport::load(reportsDir() + "noSuchPrint.html"));
        BillReport report = BillReport::fromText(
            "<p>{{Memo1}}</p><table><tr data-band=\"ds\"><td>{{ds.nothere}}</td></tr></table>", "t.html");
        QVERIFY_THROWS_EXCEPTION(BillReport::Error, report.setField("Memo9", "x"));
        QVERIFY_THROWS_EXCEPTION(BillReport::Error, report.setDataSet("other", workingLines()));
        report.setDataSet("ds", workingLines());
        QVERIFY_THROWS_EXCEPTION(BillReport::Error, report.render());

        // previewBill turns the same load failure into a user message and a false return.
        // MessageRecorder captures the message so its text can be checked.
        MessageRecorder messages;
        QVERIFY(
            !previewBill(nullptr, reportsDir() + "noSuchPrint.html", {{"Memo1", "x"}}, "ds", workingLines()));
        QVERIFY(messages.take().text.startsWith("找不到打印模板"));
    }

    void gridPrintTitleFooterAndPages() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext not installed");
        RecordSetModel model;
        RecordSet rs({"goodsCode", "goodsName", "n1", "n2", "money"});
        for (int i = 0; i < 150; ++i)
            rs.appendRow(
                {QString("G%1").arg(i, 3, 10, QChar('0')), QStringLiteral("货品%1").arg(i), 1.0, 2.0, 10.5});
        model.setRecordSet(rs);
        DataGrid grid;
        grid.setSourceModel(&model);
        // A caption with a bar splits into two header rows. The two columns starting with 尺码 get
        // one cell spanning both, and a caption without a bar gets one cell spanning both rows.
        grid.setColumns({GridColumn{"goodsCode", "货品代码"}, GridColumn{"goodsName", "货品名称", 160},
                         GridColumn{"n1", "尺码|S", 50, 1, 0}, GridColumn{"n2", "尺码|M", 50, 1, 0},
                         GridColumn{"money", "金额", 80, 1, 2}});
        GridPrintOptions options;
        options.title = "货品库存状况表";
        options.beforeHtml = "<p>仓库：总仓</p>";
        options.afterHtml = "<p>打印人：Admin</p>";

        const QString html = gridToHtml(grid, options);
        QVERIFY(html.contains(
            "<th colspan=\"2\" rowspan=\"1\" valign=\"middle\">尺码</th>"));  // one caption over both sizes
        QVERIFY(html.contains("<th colspan=\"1\" rowspan=\"2\" valign=\"middle\">货品代码</th>"));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("grid.pdf");
        printGridToPdf(grid, options, pdf);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains("货品库存状况表"));
        QVERIFY(text.contains("仓库：总仓"));
        QVERIFY(text.contains("打印人：Admin"));
        QVERIFY(text.contains("货品149"));
        QVERIFY(text.contains("1575.00"));  // footer sum of the amounts
        // The left footer text is whatever GridPrintOptions holds by default, so the check follows
        // that default.
        QVERIFY(text.contains(options.footer.left));
        const QString compact = QString(text).remove(' ');  // pdftotext drops blanks between CJK
        QVERIFY(compact.contains("第1页共4页"));            // 150 rows take four pages
        QVERIFY(compact.contains("第4页共4页"));
    }
};

// TARLO_TEST_MAIN supplies main. The moc include is needed because this .cpp declares a Q_OBJECT
// class.
TARLO_TEST_MAIN(TestPrint)
#include "tst_print.moc"
