// The line list and its advanced search.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "common/ExcelExport.h"
#include "queries/AdvancedSearch.h"
#include "queries/BillDetail.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include <QApplication>

namespace {
// A1 of kind 01 (红, 蓝; S, M; season 春, brand 甲), B2 of kind 0101 (红 S; 夏, 乙).
struct Shop {
    TestEnv env;
    QDate today = QDate::currentDate();
    Shop() {
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addColor(db, "02", "蓝");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addSize(db, "M", "M", 1, 2);
        Fixtures::addGoods(db, "A1", "衬衫", {"01", "02"}, {"S", "M"}, 10, 20);
        Fixtures::addGoods(db, "B2", "长裤", {"01"}, {"S"}, 30, 60);
        db.exec("UPDATE tGoods SET typeName = '01', seasonName = '春', brandName = '甲' WHERE goodsCode = 'A1'");
        db.exec("UPDATE tGoods SET typeName = '0101', seasonName = '夏', brandName = '乙' WHERE goodsCode = 'B2'");
        db.exec("INSERT INTO Dict_season (seasonCode, seasonName) VALUES ('1', '春'), ('2', '夏')");
        db.exec("INSERT INTO Dict_brand (brandCode, brandName) VALUES ('1', '甲'), ('2', '乙')");
        const QString now = today.toString(Qt::ISODate), old = today.addMonths(-2).toString(Qt::ISODate);
        Fixtures::addBill(db, {BillKindId::Purchase, "JH-1", now, "总仓", {}, "供货商甲", false,
                               {{"A1", "01", "S", 1, 10}, {"A1", "02", "M", 2, 10}, {"B2", "01", "S", 3, 30}}});
        Fixtures::addBill(db, {BillKindId::Wholesale, "PF-1", now, "总仓", {}, "客户乙", false,
                               {{"A1", "01", "S", 4, 20}}});
        Fixtures::addBill(db, {BillKindId::Purchase, "JH-0", old, "总仓", {}, "供货商甲", false,
                               {{"A1", "01", "S", 5, 10}}});
    }
};

// More lines than a page holds (1,260 over 18 bills, both line tables,
// several bills a day, a retail bill on a purchase bill's day), amounts of
// whole cents, lines of a colour the dictionary lacks (no colour name), and
// a third goods item, 大衣: by pinyin 衬衫 (chen) < 大衣 (da) < 长裤 (zhang),
// by code point 大 < 衬 < 长.
struct ManyLines : Shop {
    static constexpr int kBills = 18, kLinesPerBill = 70;
    ManyLines() {
        Database& db = env.db();
        Fixtures::addGoods(db, "C3", "大衣", {"01"}, {"S"}, 50, 90);
        for (int b = 0; b < kBills; ++b) {
            const bool retail = b % 3 == 2;
            QList<Fixtures::Line> lines;
            for (int i = 0; i < kLinesPerBill; ++i) {
                const int n = b * kLinesPerBill + i;
                lines << Fixtures::Line{n % 5 == 0 ? "B2" : (n % 5 == 1 ? "C3" : "A1"),
                                        n % 11 == 0 ? "99" : (n % 2 ? "01" : "02"),
                                        n % 3 ? "S" : "M", double(n % 7 + 1), 10 + (n % 13) * 0.25};
            }
            const QString day = today.addDays(-(b / 4) - 3).toString(Qt::ISODate);
            Fixtures::addBill(db, {retail ? BillKindId::Retail : BillKindId::Purchase,
                                   QString(retail ? "LS-%1" : "JH-9%1").arg(b, 2, 10, QChar('0')), day, "总仓", {},
                                   retail ? QString() : QStringLiteral("供货商甲"), false, lines});
        }
    }
    // Every line of both tables in this order (then the list's own: newest
    // bill first, a bill's lines in order), as "billCode#line", by a plain
    // statement of its own.
    QStringList plainOrder(const QString& orderBy = {}) {
        const QString part =
            "SELECT h.billCode AS billCode, d.BillDetailID AS id, h.makerDate AS makerDate, %1 AS src,"
            " d.goodsCode AS goodsCode, g.goodsName AS goodsName, c.colorName AS colorName, d.money AS money,"
            " d.number AS number"
            " FROM %2 d JOIN %3 h ON h.billCode = d.billCode LEFT JOIN tGoods g ON g.goodsCode = d.goodsCode"
            " LEFT JOIN Dict_color c ON c.colorCode = d.colorCode";
        const RecordSet rows = env.db().query(
            part.arg("1", "tBillDetail", "tBill") + " UNION ALL " + part.arg("2", "tRetailDetail", "tRetail") +
            " ORDER BY " + (orderBy.isEmpty() ? QString() : orderBy + ", ") +
            "makerDate DESC, billCode DESC, src, id");
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.value(r, "billCode").toString() + '#' + rows.value(r, "id").toString();
        return out;
    }
};

// The list's rows read so far, as "billCode#line".
QStringList shownOrder(TfrmBillDetail& w) {
    QStringList out;
    const RecordSetModel& m = w.model(0);
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.value(r, "billCode").toString() + '#' + m.value(r, "BillDetailID").toString();
    return out;
}

// Scrolls the shown list down until it has read its last page.
void scrollToEnd(TfrmBillDetail& w) {
    w.show();
    QTableView* view = w.grid(0)->view();
    for (int i = 0; i < 100 && view->model()->canFetchMore({}); ++i) {
        view->scrollToBottom();
        QApplication::processEvents();
    }
    QVERIFY(!view->model()->canFetchMore({}));
}

// The rows of an exported sheet, each its cells' texts.
QList<QStringList> sheetRows(const QString& path) {
    QProcess unzip;
    unzip.start("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
    unzip.waitForFinished();
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QList<QStringList> rows;
    int column = 0;  // of the cell read: its reference's letters ("C7": 2)
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"row") {
            rows << QStringList();
        } else if (xml.name() == u"c") {
            column = 0;
            for (const QChar ch : xml.attributes().value("r").toString())
                if (ch.isLetter()) column = column * 26 + (ch.unicode() - 'A' + 1);
            --column;
        } else if ((xml.name() == u"v" || xml.name() == u"t") && !rows.isEmpty()) {
            while (rows.last().size() <= column) rows.last() << QString();
            rows.last()[column] = xml.readElementText();
        }
    }
    return rows;
}

QList<int> numbers(TfrmBillDetail& w) {
    QList<int> out;
    for (int r = 0; r < w.model(0).rowCount(); ++r) out << w.model(0).value(r, "number").toInt();
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

class TestBillDetail : public QObject {
    Q_OBJECT
private slots:
    // This month's lines on show; the goods kind is that kind only; goods
    // code and bill kind narrow.
    void lines() {
        Shop shop;
        TfrmBillDetail w(shop.env.data());
        QCOMPARE(numbers(w), (QList<int>{1, 2, 3, 4}));
        control(w, "RzBEGoodsType")->setText("01");
        w.query();
        QCOMPARE(numbers(w), (QList<int>{1, 2, 4}));  // not the lines of kind 0101
        control(w, "RzBEGoodsType")->clear();
        control(w, "RzBEGoodsCode")->setText("B2");
        w.query();
        QCOMPARE(numbers(w), (QList<int>{3}));
        control(w, "RzBEGoodsCode")->clear();
        control<QComboBox>(w, "cmbBillType")->setCurrentText(QStringLiteral("批发单"));
        w.query();
        QCOMPARE(numbers(w), (QList<int>{4}));
        control<QComboBox>(w, "cmbBillType")->setCurrentIndex(0);
        control<QDateEdit>(w, "dtpBegin")->setDate(shop.today.addYears(-1));
        w.query();
        QCOMPARE(numbers(w), (QList<int>{1, 2, 3, 4, 5}));
    }

    // Each advanced field narrows; the dates count only with cbDate; the
    // colour and size lists follow the goods code.
    void advancedSearch_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("nothing: every date") << "" << "" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("kind") << "RzBEGoodsType" << "0101" << QList<int>{3};
        QTest::newRow("bill kind") << "cmbBillType" << "批发单" << QList<int>{4};
        QTest::newRow("bill code") << "edtBillCode" << "JH-0" << QList<int>{5};
        QTest::newRow("partner") << "edtCustName" << "客户乙" << QList<int>{4};
        QTest::newRow("season") << "cmbSeason" << "夏" << QList<int>{3};
        QTest::newRow("brand") << "cmbBrand" << "甲" << QList<int>{1, 2, 4, 5};
        QTest::newRow("colour") << "cmbColor" << "蓝" << QList<int>{2};
        QTest::newRow("size") << "cmbSize" << "S" << QList<int>{1, 3, 4, 5};
        QTest::newRow("goods") << "RzBEGoodsCode" << "A1" << QList<int>{1, 2, 4, 5};
        QTest::newRow("dates ticked") << "cbDate" << "" << QList<int>{1, 2, 3, 4};
    }
    void advancedSearch() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QList<int>, expected);
        Shop shop;
        TfrmBillDetail w(shop.env.data());
        control<QDateEdit>(w, "dtpBegin")->setDate(shop.today.addYears(-1));  // every line above
        ModalDriver<TfrmAdvancedSearch> driver([&](TfrmAdvancedSearch* s) {
            control<QDateEdit>(*s, "dtpBegin")->setDate(shop.today.addDays(-1));  // counts only when ticked
            if (field == "cbDate") control<QCheckBox>(*s, "cbDate")->setChecked(true);
            else if (auto* box = s->findChild<QComboBox*>(field)) box->setCurrentText(value);
            else if (auto* edit = s->findChild<QLineEdit*>(field)) edit->setText(value);
            return int(QDialog::Accepted);
        });
        w.advancedSearch();
        QCOMPARE(numbers(w), expected);
    }

    // The fields above the list stay on screen and hold for the advanced
    // search too: goods A1 of this month above, 红 in the search.
    void fieldsAboveHoldForTheAdvancedSearch() {
        Shop shop;
        TfrmBillDetail w(shop.env.data());
        control(w, "RzBEGoodsCode")->setText("A1");
        QString said;
        ModalDriver<TfrmAdvancedSearch> driver([&](TfrmAdvancedSearch* s) {
            said = control<QLabel>(*s, "lblAlso")->text();
            control<QComboBox>(*s, "cmbColor")->setCurrentText("红");
            return int(QDialog::Accepted);
        });
        w.advancedSearch();
        QCOMPARE(numbers(w), (QList<int>{1, 4}));  // not B2's 3, not last months' 5
        QVERIFY(said.contains("货品代码"));  // the search says so
    }

    // A list longer than a page: its first page is read, the footer has the
    // count and sums of every line (a plain SUM over the lines), and
    // scrolling to the end reads every line in the list's order.
    void longListIsReadAsItScrolls() {
        ManyLines shop;
        TfrmBillDetail w(shop.env.data());
        control<QDateEdit>(w, "dtpBegin")->setDate(shop.today.addYears(-1));
        QVERIFY(w.query());
        const QStringList all = shop.plainOrder();
        QCOMPARE(all.size(), ManyLines::kBills * ManyLines::kLinesPerBill + 5);  // and Shop's own five
        QCOMPARE(w.model(0).rowCount(), PagedRecordSetModel::kPageRows);
        QCOMPARE(shownOrder(w), all.mid(0, PagedRecordSetModel::kPageRows));

        DataGrid* grid = w.grid(0);
        QTRY_COMPARE(grid->footerText(grid->columnOf("billCode")), QStringLiteral("合计： %1").arg(all.size()));
        Database& db = shop.env.db();
        auto plainSum = [&](const char* column) {
            return db.scalar(QString("SELECT (SELECT SUM(d.%1) FROM tBillDetail d JOIN tBill h ON h.billCode = d.billCode)"
                                     " + (SELECT SUM(d.%1) FROM tRetailDetail d JOIN tRetail h ON h.billCode = d.billCode)")
                                 .arg(column))
                .toDouble();
        };
        QCOMPARE(grid->footerText(grid->columnOf("number")).toDouble(), plainSum("number"));
        QCOMPARE(grid->footerText(grid->columnOf("money")).toDouble(), plainSum("money"));

        scrollToEnd(w);
        QCOMPARE(shownOrder(w), all);
    }

    // A title click reads the list again from its first row in that
    // column's order (a second click: the other way; text as the grids sort
    // it, Chinese by pinyin), nulls where the engine puts them; every page
    // after follows that order. A field the list does not know orders nothing.
    void titleClickReadsAgainInThatOrder_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("orderBy");  // of the plain statement
        QTest::addColumn<QString>("first");    // the first row's value, when checked
        QTest::newRow("goods name, by pinyin") << "goodsName" << false << "goodsName COLLATE CHINESE"
                                               << QStringLiteral("衬衫");
        QTest::newRow("colour, nulls first") << "colorName" << false << "colorName COLLATE CHINESE" << QString();
        QTest::newRow("colour down, nulls last")
            << "colorName" << true << "colorName COLLATE CHINESE DESC" << QStringLiteral("蓝");
        QTest::newRow("amount down") << "money" << true << "money DESC" << QString();
        QTest::newRow("oldest first") << "makerDate" << false << "makerDate" << QString();
    }
    void titleClickReadsAgainInThatOrder() {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(QString, orderBy);
        QFETCH(QString, first);
        ManyLines shop;
        TfrmBillDetail w(shop.env.data());
        control<QDateEdit>(w, "dtpBegin")->setDate(shop.today.addYears(-1));
        QVERIFY(w.query());
        DataGrid* grid = w.grid(0);
        grid->clickTitle(grid->columnOf(field), false);
        if (descending) grid->clickTitle(grid->columnOf(field), false);
        QCOMPARE(grid->sortMarkers().size(), 1);
        QCOMPARE(grid->sortMarkers().first().order, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        const QStringList all = shop.plainOrder(orderBy);
        QCOMPARE(w.model(0).rowCount(), PagedRecordSetModel::kPageRows);  // read again, not sorted in memory
        QCOMPARE(shownOrder(w), all.mid(0, PagedRecordSetModel::kPageRows));
        if (!first.isEmpty()) QCOMPARE(w.model(0).value(0, field).toString(), first);
        scrollToEnd(w);
        QCOMPARE(shownOrder(w), all);
        QVERIFY(w.pagedModel(0)->sortBy({{"goodsName; DROP TABLE tBill", false}}).isEmpty());
        QCOMPARE(shownOrder(w).mid(0, 3), shop.plainOrder().mid(0, 3));
    }

    // Pages of any size, one after another, give every line once in the
    // order asked for: a page may end anywhere, inside the nulls of a
    // column too, and the next one takes up after its last line.
    void pagesFollowTheOrderWhereverTheyEnd_data() {
        QTest::addColumn<QString>("field");  // empty: the list's own order
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("own order") << QString() << false << QString();
        QTest::newRow("colour, nulls first") << "colorName" << false << "colorName COLLATE CHINESE";
        QTest::newRow("colour down, nulls last") << "colorName" << true << "colorName COLLATE CHINESE DESC";
        QTest::newRow("oldest first") << "makerDate" << false << "makerDate";
        QTest::newRow("goods code down") << "goodsCode" << true << "goodsCode COLLATE CHINESE DESC";
    }
    void pagesFollowTheOrderWhereverTheyEnd() {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(QString, orderBy);
        ManyLines shop;
        BillQueryStore store(shop.env.db());
        LineFilter all;
        all.dated = false;
        const PageOrder order = field.isEmpty() ? PageOrder() : PageOrder{{field, descending}};
        QStringList read;
        QVariantList after;
        for (int pages = 0; pages < 1000; ++pages) {
            const RecordSet page = store.linePage({all}, order, after, 37);
            for (int r = 0; r < page.rowCount(); ++r)
                read << page.value(r, "billCode").toString() + '#' + page.value(r, "BillDetailID").toString();
            if (page.rowCount() < 37) break;
            after.clear();
            for (const PageKey& k : BillQueryStore::linePlacing(order))
                after << page.value(page.rowCount() - 1, k.field);
        }
        QCOMPARE(read, shop.plainOrder(orderBy));
    }

    // The export writes every line in the list's order, read again from
    // the store, not the page the grid has read.
    void exportWritesEveryLine() {
        if (QStandardPaths::findExecutable("unzip").isEmpty()) QSKIP("unzip not installed");
        ManyLines shop;
        TfrmBillDetail w(shop.env.data());
        control<QDateEdit>(w, "dtpBegin")->setDate(shop.today.addYears(-1));
        QVERIFY(w.query());
        DataGrid* grid = w.grid(0);
        grid->clickTitle(grid->columnOf("money"), false);
        QCOMPARE(w.model(0).rowCount(), PagedRecordSetModel::kPageRows);
        QTemporaryDir dir;
        writeGridToExcel(*grid, dir.filePath("lines.xlsx"));
        const QList<QStringList> rows = sheetRows(dir.filePath("lines.xlsx"));
        const QStringList all = shop.plainOrder("money");
        QCOMPARE(rows.size(), all.size() + 1);  // the captions, then every line
        QCOMPARE(rows.first().first(), QStringLiteral("单据编号"));
        const int code = grid->visibleFields().indexOf("billCode"), money = grid->visibleFields().indexOf("money");
        const RecordSet plain = shop.env.db().query(
            "SELECT money FROM (SELECT money FROM tBillDetail UNION ALL SELECT money FROM tRetailDetail) ORDER BY money");
        for (int r = 0; r < all.size(); ++r) {
            QCOMPARE(rows[r + 1].value(code), all[r].section('#', 0, 0));
            QCOMPARE(rows[r + 1].value(money).toDouble(), plain.value(r, 0).toDouble());
        }
        QCOMPARE(w.model(0).rowCount(), PagedRecordSetModel::kPageRows);  // the grid read no more
    }

    // 打印 prints every line: the rest of the list is read first.
    void printReadsTheWholeList() {
        ManyLines shop;
        TfrmBillDetail w(shop.env.data());
        control<QDateEdit>(w, "dtpBegin")->setDate(shop.today.addYears(-1));
        QVERIFY(w.query());
        int previews = 0;
        ModalDriver<QPrintPreviewDialog> driver([&](QPrintPreviewDialog*) {
            ++previews;
            return 0;
        });
        w.print();
        QCOMPARE(previews, 1);
        QCOMPARE(shownOrder(w), shop.plainOrder());
        DataGrid* grid = w.grid(0);
        QCOMPARE(grid->footerText(grid->columnOf("billCode")), QStringLiteral("合计： %1").arg(shop.plainOrder().size()));
    }

    void coloursFollowTheGoods() {
        Shop shop;
        TfrmAdvancedSearch s(shop.env.data());
        auto items = [](QComboBox* box) {
            QStringList out;
            for (int i = 1; i < box->count(); ++i) out << box->itemText(i);
            return out;
        };
        QCOMPARE(items(control<QComboBox>(s, "cmbColor")), (QStringList{"红", "蓝"}));
        control(s, "RzBEGoodsCode")->setText("B2");
        s.followGoods();
        QCOMPARE(items(control<QComboBox>(s, "cmbColor")), QStringList{"红"});
        QCOMPARE(items(control<QComboBox>(s, "cmbSize")), QStringList{"S"});
    }
};

TARLO_TEST_MAIN(TestBillDetail)
#include "tst_billdetail.moc"
