/*
 * Tests label printing. It checks the barcode symbology chosen, with EAN-13 for a 13-digit text
 * that passes the check and Code 128 otherwise, and that rendered labels decode back through the
 * external zbarimg tool. It also covers where labels land on sheet and roll layouts, PDF output
 * checked with pdfinfo, and TfrmLabelPrint's copy counts and input checks. The remaining tests
 * cover its offer to generate missing barcodes and its opening from the barcode, goods and stock
 * bill windows. Both external tools must be installed, because run aborts the whole test program
 * when a process does not finish.
 */
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "labels/BarcodeSymbol.h"
#include "labels/LabelLayout.h"
#include "labels/LabelPrint.h"
#include "labels/LabelRenderer.h"
#include "labels/LabelWindows.h"
#include "masters/Entry.h"
#include "masters/Goods.h"
#include "masters/MastersWindows.h"
#include "trading/StockBill.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"

Q_DECLARE_METATYPE(LabelLayout)

namespace {

// What a program prints, run to its end.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // If the program fails to start or runs past 60 seconds, the whole run stops with qFatal, not
    // just the current test.
    if (!process.waitForFinished(60000)) qFatal("%s did not finish", qPrintable(program));
    // Trimmed, so the tool's trailing newline does not affect the comparisons.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A shop with two goods: A01 in two colours and two sizes with barcodes,
// B01 in one colour and size without.
void addShop(Database& db) {
    Fixtures::addColor(db, "01", "红", 1);
    Fixtures::addColor(db, "02", "蓝", 2);
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    Fixtures::addGoods(db, "A01", "纯棉衬衫", {"01", "02"}, {"S", "M"}, 50, 128);
    Fixtures::addGoods(db, "B01", "休闲裤", {"01"}, {"M"}, 40, 99.5);
    // All four A01 variants have barcodes, only the first of them a 13-digit code; B01's single
    // variant has none, which offersBarcodes relies on.
    db.exec("INSERT INTO tGoodsEntry VALUES ('6901234567892', 'A01', '01', 'S'), ('A01M01', 'A01', '01', 'M'),"
            " ('A01S02', 'A01', '02', 'S'), ('A01M02', 'A01', '02', 'M')");
    Fixtures::addDepot(db, "D1", "总仓");
    Fixtures::addPartner(db, "provider", "P1", "供货商");
    // The company name is printed on each label as its shop name.
    db.exec("UPDATE tCompany SET Company = '澜拓服装店'");
}

// Sheet and roll layouts built with every other field left at its default.
LabelLayout sheet(int rows, int columns) {
    LabelLayout l;
    l.kind = LabelLayout::Kind::Sheet;
    l.rows = rows;
    l.columns = columns;
    return l;
}

LabelLayout roll(double width, double height) {
    LabelLayout l;
    l.kind = LabelLayout::Kind::Roll;
    l.rollWidth = width;
    l.rollHeight = height;
    return l;
}

}  // namespace

class TestLabels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerMastersWindows();
        registerLabelWindows();
    }

    void symbology_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ean13");
        QTest::newRow("valid 400") << "4006381333931" << true;
        QTest::newRow("valid 690") << "6901234567892" << true;
        QTest::newRow("valid check 0") << "0000000000000" << true;
        QTest::newRow("valid 978") << "9780201379624" << true;
        QTest::newRow("wrong check digit") << "4006381333932" << false;
        QTest::newRow("twelve digits") << "400638133393" << false;
        QTest::newRow("fourteen digits") << "40063813339310" << false;
        QTest::newRow("a letter") << "A006381333931" << false;
        QTest::newRow("goods codes") << "A01S01" << false;
        // Only ASCII digits count toward EAN-13.
        QTest::newRow("full-width digits") << QString::fromUtf8("４００６３８１３３３９３１") << false;
    }
    void symbology() {
        QFETCH(QString, text);
        QFETCH(bool, ean13);
        QCOMPARE(BarcodeSymbol::isEan13(text), ean13);
        // typeFor picks EAN-13 exactly when isEan13 holds, and Code 128 in every other case here.
        QCOMPARE(BarcodeSymbol::typeFor(text), ean13 ? BarcodeSymbol::Type::Ean13 : BarcodeSymbol::Type::Code128);
    }

    // A label drawn as the printer gets it scans back to the variant's barcode.
    void labelScansBack_data() {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("symbology");
        QTest::newRow("EAN-13 on a roll label") << "6901234567892" << QSizeF(50, 30) << "EAN-13";
        QTest::newRow("EAN-13 on a sheet label") << "4006381333931" << QSizeF(63.7, 34.6) << "EAN-13";
        QTest::newRow("13 digits, wrong check") << "4006381333932" << QSizeF(50, 30) << "CODE-128";
        QTest::newRow("goods codes") << "A01S02" << QSizeF(40, 25) << "CODE-128";
        QTest::newRow("long codes") << "NZ2026-1001XXL05" << QSizeF(60, 40) << "CODE-128";
    }
    void labelScansBack() {
        QFETCH(QString, barcode);
        QFETCH(QSizeF, size);
        QFETCH(QString, symbology);
        const LabelContent label{QStringLiteral("澜拓服装店"), "A01", QStringLiteral("纯棉衬衫"), QStringLiteral("红"),
                                 "S", "128.00", barcode};
        QVERIFY(BarcodeSymbol(barcode).isValid());
        QTemporaryDir dir;
        const QString png = dir.filePath("label.png");
        QVERIFY(LabelRenderer::image(label, size, 12).save(png));  // about 300 dots an inch
        // --raw prints only the decoded data, which must equal the barcode.
        QCOMPARE(run("zbarimg", {"--raw", "-q", png}), barcode);
        // Without --raw, zbarimg prefixes the symbology it recognised, which checks that the right
        // symbology was drawn.
        QCOMPARE(run("zbarimg", {"-q", png}), symbology + ":" + barcode);
    }

    void unprintableBarcode() {
        QVERIFY(!BarcodeSymbol(QString()).isValid());
        const BarcodeSymbol chinese(QStringLiteral("衬衫01"));
        QVERIFY(!chinese.isValid());
        QCOMPARE(chinese.problem(), QString("条码含有无法打印的字符"));
    }

    // Places as (page, row, column) of the labels printed, and the first
    // label's place in millimetres.
    void placement_data() {
        QTest::addColumn<LabelLayout>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QRectF>("first");
        QTest::addColumn<int>("pages");
        LabelLayout a4 = sheet(8, 3);
        a4.marginTop = 10;
        a4.marginLeft = 7;
        a4.marginRight = 7;
        a4.marginBottom = 10;
        a4.columnGap = 3;
        a4.rowGap = 1;
        // (210 - 14 - 6) / 3 = 63.333; (297 - 20 - 7) / 8 = 33.75
        const double w = 190.0 / 3, h = 33.75;
        // Places are numbered from 1 across each row: start 1 fills row 0 columns 0 to 2, then row
        // 1 column 0.
        QTest::newRow("from the first place") << a4 << 4 << 1 << QStringList{"0:0:0", "0:0:1", "0:0:2", "0:1:0"}
                                              << QRectF(7, 10, w, h) << 1;
        // Start 5 is row 1 column 1, after places 1 to 3 on row 0 and place 4 at row 1 column 0.
        // The first rectangle is therefore offset by one pitch of label plus gap each way.
        QTest::newRow("from place 5: four left empty")
            << a4 << 4 << 5 << QStringList{"0:1:1", "0:1:2", "0:2:0", "0:2:1"} << QRectF(7 + w + 3, 10 + h + 1, w, h)
            << 1;
        // Start 24 is the last place of an 8 by 3 sheet, so the two labels after it go to a second
        // page.
        QTest::newRow("from the last place onto a new sheet")
            << a4 << 3 << 24 << QStringList{"0:7:2", "1:0:0", "1:0:1"} << QRectF(7 + 2 * (w + 3), 10 + 7 * (h + 1), w, h)
            << 2;
        // A 2 by 2 sheet has 4 places, so start 9 is clamped to place 4 at row 1 column 1. The
        // null rectangle skips the position check.
        QTest::newRow("a start past the sheet is its last place")
            << sheet(2, 2) << 1 << 9 << QStringList{"0:1:1"} << QRectF() << 1;
        // A roll prints one label a page at the origin, whatever the start.
        QTest::newRow("roll: one a page, start ignored")
            << roll(50, 30) << 3 << 5 << QStringList{"0", "1", "2"} << QRectF(0, 0, 50, 30) << 3;
    }
    void placement() {
        QFETCH(LabelLayout, layout);
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(QStringList, places);
        QFETCH(QRectF, first);
        QFETCH(int, pages);
        QVERIFY(layout.problem().isEmpty());
        const QList<LabelPlace> got = placeLabels(layout, count, start);
        const QSizeF size = layout.labelSize();
        QStringList described;
        for (const LabelPlace& p : got) {
            if (layout.kind == LabelLayout::Kind::Roll) {
                described << QString::number(p.page);
                continue;
            }
            // The row and column are recovered from a rectangle's offset divided by the pitch. For
            // example, a top of 10 + 33.75 + 1 gives 34.75 / 34.75, which is row 1.
            const int row = qRound((p.rect.top() - layout.marginTop) / (size.height() + layout.rowGap));
            const int column = qRound((p.rect.left() - layout.marginLeft) / (size.width() + layout.columnGap));
            described << QString("%1:%2:%3").arg(p.page).arg(row).arg(column);
        }
        QCOMPARE(described, places);
        // Coordinates are compared within 1e-6, since w is not exact.
        if (!first.isNull()) {
            QVERIFY2(qAbs(got[0].rect.left() - first.left()) < 1e-6 && qAbs(got[0].rect.top() - first.top()) < 1e-6 &&
                         qAbs(got[0].rect.width() - first.width()) < 1e-6 &&
                         qAbs(got[0].rect.height() - first.height()) < 1e-6,
                     qPrintable(QString("%1,%2 %3x%4").arg(got[0].rect.left()).arg(got[0].rect.top())
                                    .arg(got[0].rect.width()).arg(got[0].rect.height())));
        }
        // labelPages must agree with the pages placeLabels used.
        QCOMPARE(labelPages(layout, count, start), pages);
    }

    void layoutProblems_data() {
        QTest::addColumn<LabelLayout>("layout");
        QTest::addColumn<bool>("fits");
        QTest::newRow("A4 3 x 8") << sheet(8, 3) << true;
        QTest::newRow("A4 10 x 30: labels too small") << sheet(30, 10) << false;
        LabelLayout margins = sheet(2, 2);
        margins.marginLeft = -1;
        QTest::newRow("negative margin") << margins << false;
        QTest::newRow("roll 50 x 30") << roll(50, 30) << true;
        // The same check applies to rolls: 50 by 30 fits, 20 by 10 does not.
        QTest::newRow("roll 20 x 10") << roll(20, 10) << false;
    }
    void layoutProblems() {
        QFETCH(LabelLayout, layout);
        QFETCH(bool, fits);
        QCOMPARE(layout.problem().isEmpty(), fits);
    }

    // A hundred labels from the window: the PDF holds the pages the layout
    // gives, each of the paper's size; the layout is kept for next time.
    void hundredLabelsToPdf_data() {
        QTest::addColumn<LabelLayout>("layout");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("pageSize");  // points, as Qt rounds them
        // 4 variants at 25 copies give 100 labels. From place 5, four places stay empty, and 104
        // places over 24 a page need 5 pages.
        QTest::newRow("A4 3 x 8 from place 5") << sheet(8, 3) << 5 << 5 << "595 x 842";
        // 10 places a page give 10 pages. A roll prints one label a page, so 100 pages, each the
        // label's size in points.
        QTest::newRow("A4 2 x 5") << sheet(5, 2) << 1 << 10 << "595 x 842";
        QTest::newRow("roll 50 x 30") << roll(50, 30) << 1 << 100 << "142 x 85";
    }
    void hundredLabelsToPdf() {
        QFETCH(LabelLayout, layout);
        QFETCH(int, start);
        QFETCH(int, pages);
        QFETCH(QString, pageSize);
        TestEnv env;
        addShop(env.db());
        TfrmLabelPrint window(env.data(), {{"A01"}, {}});
        // One row for each of A01's four variants.
        QCOMPARE(window.rows().rowCount(), 4);
        window.showLayout(layout);
        window.copies()->setValue(25);
        window.startPosition()->setValue(start);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("labels.pdf");
        QCOMPARE(window.writePdf(pdf), pages);
        const QString info = run("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+" + QRegularExpression::escape(pageSize))),
                 qPrintable(info));
        // Writing the PDF saves the layout to the config, and a new window opens with it.
        QVERIFY(LabelLayout::load(env.data().config()) == layout);
        TfrmLabelPrint again(env.data(), {{"A01"}, {}});
        QVERIFY(again.layout() == layout);
    }

    // A purchase bill's labels: one a piece received, or a number each;
    // the counts typed are checked.
    void billCopies() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        // B01's variant gets a barcode, so its bill line can be printed.
        db.exec("INSERT INTO tGoodsEntry VALUES ('B01M01', 'B01', '01', 'M')");
        // The bill has A01 01 S twice, with 3 and 1 pieces, and B01 with 2.
        Fixtures::addBill(db, {1, "JH001", QDate::currentDate().toString(Qt::ISODate), "总仓", {}, "供货商", false,
                               {{"A01", "01", "S", 3, 50}, {"B01", "01", "M", 2, 40}, {"A01", "01", "S", 1, 50}}});
        TfrmLabelPrint window(env.data(), {{}, "JH001"});
        QVERIFY(window.perPiece()->isChecked());
        // A01's two lines merge into one row of 4 copies; with B01's 2 that makes 6 labels.
        QCOMPARE(window.rows().rowCount(), 2);
        QCOMPARE(window.rows().value(0, "entryCode").toString(), QString("6901234567892"));
        QCOMPARE(window.rows().value(0, "copies").toInt(), 4);
        QCOMPARE(window.rows().value(1, "copies").toInt(), 2);
        QList<LabelContent> labels;
        QVERIFY(window.collect(labels));
        QCOMPARE(labels.size(), 6);
        QCOMPARE(labels[0].shopName, QString("澜拓服装店"));
        // The label price is G1's retail price with two decimals.
        QCOMPARE(labels[0].price, QString("128.00"));
        QCOMPARE(labels[5].goodsName, QString("休闲裤"));
        QCOMPARE(labels[5].colorName + labels[5].sizeName, QString("红M"));

        // Setting a copy count switches the window to the same number of copies for each row: 2
        // rows at 2 copies give 4 labels.
        window.copies()->setValue(2);
        QVERIFY(window.fixedCopies()->isChecked());
        QVERIFY(window.collect(labels));
        QCOMPARE(labels.size(), 4);

        MessageRecorder messages;
        window.rows().setValue(1, "copies", "两张");
        QVERIFY(!window.collect(labels));
        // Rows are numbered from 1 in the message, which also names the row's goods code.
        QCOMPARE(messages.take().text, QString("第2行（B01）的张数应为 0 到 9999 之间的整数！"));
        window.rows().setValue(0, "copies", 0);
        window.rows().setValue(1, "copies", 0);
        QVERIFY(!window.collect(labels));
        QCOMPARE(messages.take().text, QString("没有要打印的标签：请在“张数”一列填写要打印的张数！"));
        window.rows().setValue(1, "copies", 1);
        // The message for an unprintable barcode combines the row, the barcode and BarcodeSymbol's
        // problem text.
        window.rows().setValue(1, "entryCode", QStringLiteral("裤M01"));
        QVERIFY(!window.collect(labels));
        QCOMPARE(messages.take().text, QString("第2行（B01）的条码“裤M01”不能打印：条码含有无法打印的字符。"));
        window.rows().setValue(1, "entryCode", "B01M01");
        window.showLayout(sheet(8, 3));
        // An 8 by 3 sheet has 24 places, so a start of 25 is refused.
        window.startPosition()->setValue(25);
        QVERIFY(!window.collect(labels));
        QCOMPARE(messages.take().text, QString("起始位置应在 1 到 24 之间（每页24个标签）！"));
    }

    // Goods without barcodes: the window offers to make them by the rule.
    void offersBarcodes_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("rows");
        QTest::newRow("made") << true << 5;
        QTest::newRow("declined: left out") << false << 4;
    }
    void offersBarcodes() {
        QFETCH(bool, accept);
        QFETCH(int, rows);
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        TfrmLabelPrint window(env.data(), {{"A01", "B01"}, {}});
        // A01's four variants plus B01's variant, which has no barcode.
        QCOMPARE(window.rows().rowCount(), 5);
        MessageRecorder messages;
        messages.answer(accept ? QMessageBox::Yes : QMessageBox::No);
        // offerBarcodes returns whether barcodes were made after the question.
        QCOMPARE(window.offerBarcodes(), accept);
        QCOMPARE(messages.take().text, QString("下列货品有1个款色码还没有条码，不能打印标签：\nB01  休闲裤\n\n"
                                               "要按条码规则“货品代码+尺码代码+颜色代码”现在为它们生成条码吗？\n"
                                               "（选“否”则这些款色码不打印标签。）"));
        if (accept) QCOMPARE(messages.take().text, QString("共1个货品，已为其中1个货品生成1个条码。"));
        // When the offer is declined, B01's variant is left out of the rows.
        QCOMPARE(window.rows().rowCount(), rows);
        // Worked example of the rule: B01 + size M + colour 01 gives B01M01.
        QCOMPARE(db.scalar("SELECT entryCode FROM tGoodsEntry WHERE goodsCode = 'B01'").toString(),
                 accept ? QString("B01M01") : QString());
        QVERIFY(!window.offerBarcodes());  // nothing is missing now
    }

    // The three places the window opens from, each through the opener.
    void openingPoints() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        Fixtures::addBill(db, {1, "JH001", QDate::currentDate().toString(Qt::ISODate), "总仓", {}, "供货商", false,
                               {{"A01", "02", "M", 5, 50}}});
        QStringList opened;
        // The callback runs on each TfrmLabelPrint the buttons open. It records the row count and
        // total copies, then returns 0.
        ModalDriver<TfrmLabelPrint> driver([&](TfrmLabelPrint* w) {
            int total = 0;
            for (int r = 0; r < w->rows().rowCount(); ++r) total += w->rows().value(r, "copies").toInt();
            opened << QString("%1 %2").arg(w->rows().rowCount()).arg(total);
            return 0;
        });

        TfrmEntry barcodes(env.data());
        barcodes.grid()->setCurrentSourceRow(0);
        // Opened from the barcode list with row 0 current.
        control<QPushButton>(barcodes, "btnLabels")->click();

        TfrmGoods goods(env.data());
        goods.find();
        goods.grid()->view()->selectAll();
        // Selecting all rows in the goods window chooses both goods for the labels.
        QCOMPARE(goods.chosenGoods(), QStringList({"A01", "B01"}));
        control<QPushButton>(goods, "btnLabels")->click();

        TfrmStockBill bill(env.data());
        bill.showList();
        QVERIFY(bill.showCode("JH001"));
        // The labels button becomes usable once a bill is shown.
        QVERIFY(bill.button("btnLabels")->isEnabled());
        bill.button("btnLabels")->click();
        // In order: the barcode window gave 4 rows totalling 4 copies, the goods window 5 rows
        // totalling 5, and the bill 1 row carrying its quantity of 5.
        QCOMPARE(opened, QStringList({"4 4", "5 5", "1 5"}));
    }
};

TARLO_TEST_MAIN(TestLabels)
#include "tst_labels.moc"
