// The bill queries on a synthetic shop of about `lines` bill lines (default
// 1,000,000), copied first. Each figure runs until the window shows its
// answer (painted), five runs, min / median / max:
//   the line list of every line: its first screen (bar 0.1 × the baseline
//   scan, memory +100 MB at most), its count and sums painted in the footer,
//   the next screen at the bottom of the rows read, the first screen in
//   the order of a clicked title; one goods code over all dates (bar
//   0.05 ×); a colour from the advanced search (bar 1 ×); the export of
//   every line to a workbook;
//   the bill list over all dates with the first bill's lines (bar 300 ms)
//   and deleting a bill with the list shown again (bar 300 ms).
// Answers are checked against plain statements written here: the line
// list's count and sums against COUNT / SUM over the lines, the rows of the
// workbook against that count, the first row of an order against the least
// name. A
// wrong answer fails the run (exit 2); a baseline that moved by more than
// a quarter between the start and the end refuses it (exit 3).
//
//   build/bench/bench_billquery [lines]

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/MessageService.h"
#include "common/DataGrid.h"
#include "common/ExcelExport.h"
#include "queries/BillDetail.h"
#include "queries/BillStat.h"

namespace {
bool right = true;

// The answer checked: `what` fails the run when it does not hold.
void expect(bool holds, const char* what) {
    if (!holds) {
        std::printf("WRONG ANSWER: %s\n", what);
        right = false;
    }
}

// What a plain statement over the lines says: the count and the sums.
struct Plain {
    qint64 count = 0;
    double quantity = 0, money = 0;
};

// Both line tables with their heads, narrowed by `where` (on d the line,
// h the head, c the colour): the independent answer of the line list.
Plain plainLines(Database& db, const QString& where = "1", const QVariantList& params = {}) {
    const QString part = "SELECT COUNT(*) AS n, SUM(d.number) AS q, SUM(d.money) AS m FROM %1 d JOIN %2 h"
                         " ON h.billCode = d.billCode LEFT JOIN Dict_color c ON c.colorCode = d.colorCode WHERE " +
                         where;
    const RecordSet row = db.query("SELECT SUM(n), SUM(q), SUM(m) FROM (" + part.arg("tBillDetail", "tBill") +
                                       " UNION ALL " + part.arg("tRetailDetail", "tRetail") + ")",
                                   params + params);
    return {row.value(0, 0).toLongLong(), row.value(0, 1).toDouble(), row.value(0, 2).toDouble()};
}

// The line list's footer: "合计： n" under the bill code, the sums under
// quantity and amount.
struct Footer {
    DataGrid* grid;
    QString count() const { return grid->footerText(grid->columnOf("billCode")); }
    bool ready() const { return !count().isEmpty() && !count().contains(QStringLiteral("…")); }
    qint64 rows() const { return count().section(' ', -1).toLongLong(); }
    double sum(const char* field) const { return grid->footerText(grid->columnOf(field)).toDouble(); }
    bool agrees(const Plain& p) const {
        return rows() == p.count && std::fabs(sum("number") - p.quantity) < 0.005 &&
               std::fabs(sum("money") - p.money) < 0.005;
    }
    void print(const char* what, const Plain& p) const {
        std::printf("  %s: list %lld lines, quantity %.2f, amount %.2f; plain %lld, %.2f, %.2f\n", what, rows(),
                    sum("number"), sum("money"), p.count, p.quantity, p.money);
    }
};
}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const int lines = linesArgument(argc, argv);
    ShopCopy shop(lines);
    if (!shop.isOpen()) return 1;
    Database& db = shop.db();
    QStringList said;
    answerEveryMessage(said);
    // The rights Admin holds: deleting a bill is not refused.
    for (int right = 1; right <= 16; ++right) shop.data().session().rights[right] = true;
    std::printf("bill lines: %d\n",
                db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)").toInt());
    SteadyBaseline baseline(db);
    const double base = baseline.ms();

    // ---- the line list -------------------------------------------------
    TfrmBillDetail detail(shop.data());  // this month's lines
    const double memoryBefore = peakMemoryMb();
    showPainted(detail);
    DataGrid* grid = detail.grid(0);
    QTableView* view = grid->view();
    const Footer footer{grid};
    auto gridShows = [&] { return detail.model(0).rowCount() > 0; };
    PaintWatch rows(view->viewport(), gridShows);
    PaintWatch totals(grid->findChild<QWidget*>("gridFooter"), [&] { return footer.ready(); });
    // Five runs of the list asked for: until its first screen is painted,
    // and until its footer shows the count and sums.
    auto list = [&](const QList<LineFilter>& filters, Spread* sums) {
        std::vector<double> first, footerShown;
        for (int run = 0; run < 5; ++run) {
            rows.arm();
            totals.arm();
            detail.showLines(filters);
            first.push_back(rows.wait());
            footerShown.push_back(totals.wait());
        }
        *sums = spreadOf(footerShown);
        return spreadOf(first);
    };
    LineFilter all;
    all.dated = false;
    // Memory once the first screen is shown, then once the footer is.
    rows.arm();
    totals.arm();
    detail.showLines({all});
    rows.wait();
    const double memoryFirst = peakMemoryMb();
    totals.wait();
    const double memoryList = peakMemoryMb();
    Spread allSums{};
    const Spread allFirst = list({all}, &allSums);
    const Plain plainAll = plainLines(db);
    footer.print("every line", plainAll);
    expect(footer.agrees(plainAll), "the line list's count and sums differ from COUNT / SUM over the lines");

    // The next screen below the rows read (a further page, when the list reads pages).
    std::vector<double> next;
    for (int run = 0; run < 5; ++run) {
        if (view->verticalScrollBar()->value() != 0) {  // from the top each time
            rows.arm();
            view->scrollToTop();
            rows.wait();
        }
        rows.arm();
        view->scrollToBottom();
        next.push_back(rows.wait());
    }
    const Spread nextScreen = spreadOf(next);
    const int read = detail.model(0).rowCount();

    // A title clicked: the first screen in that order.
    std::vector<double> ordered;
    for (int run = 0; run < 5; ++run) {
        detail.showLines({all});
        rows.arm();
        grid->clickTitle(grid->columnOf("goodsName"), false);
        ordered.push_back(rows.wait());
    }
    const Spread byName = spreadOf(ordered);
    // The least name as the grids order text (pinyin).
    const QString firstName = db.scalar(
        "SELECT g.goodsName FROM (SELECT goodsCode FROM tBillDetail d JOIN tBill h ON h.billCode = d.billCode"
        " UNION ALL SELECT goodsCode FROM tRetailDetail d JOIN tRetail h ON h.billCode = d.billCode) l"
        " JOIN tGoods g ON g.goodsCode = l.goodsCode ORDER BY g.goodsName COLLATE CHINESE LIMIT 1").toString();
    expect(detail.model(0).value(grid->layoutModel()->sourceRow(0), "goodsName").toString() == firstName,
           "the list ordered by goods name does not begin with the least name");

    // Export of every line, rows counted in the file.
    const QString workbook = QDir::temp().filePath("bench_billquery.xlsx");
    detail.showLines({all});
    QElapsedTimer t;
    t.start();
    writeGridToExcel(*grid, workbook);
    const double exported = t.nsecsElapsed() / 1e6;
    const double memoryExport = peakMemoryMb();
    QProcess count;
    count.start("sh", {"-c", "unzip -p \"$0\" xl/worksheets/sheet1.xml | grep -o '<row ' | wc -l", workbook});
    count.waitForFinished(-1);
    const qint64 written = count.readAllStandardOutput().trimmed().toLongLong() - 1;
    QFile::remove(workbook);
    std::printf("  workbook rows: %lld\n", written);
    expect(written == std::min<qint64>(plainAll.count, 1048575), "the workbook lacks lines");  // a sheet's rows

    LineFilter one;
    one.dated = false;
    one.goodsCode = db.scalar("SELECT goodsCode FROM tGoods ORDER BY goodsCode LIMIT 1 OFFSET 7").toString();
    Spread oneSums{};
    const Spread oneFirst = list({one}, &oneSums);
    const Plain plainOne = plainLines(db, "d.goodsCode = ?", {one.goodsCode});
    footer.print("one goods code", plainOne);
    expect(footer.agrees(plainOne), "one goods code: count and sums differ");

    LineFilter colour;
    colour.dated = false;
    colour.colour = db.scalar("SELECT colorName FROM Dict_color ORDER BY colorCode LIMIT 1").toString();
    Spread colourSums{};
    const Spread colourFirst = list({colour}, &colourSums);
    const Plain plainColour = plainLines(db, "c.colorName = ?", {colour.colour});
    footer.print("one colour", plainColour);
    expect(footer.agrees(plainColour), "one colour: count and sums differ");
    detail.close();

    // ---- the bill list ---------------------------------------------------
    TfrmBillStat billList(shop.data());
    showPainted(billList);
    billList.findChild<QDateEdit*>("dtpBegin")->setDate(QDate(2000, 1, 1));
    PaintWatch heads(billList.grid(0)->view()->viewport(), [&] { return billList.model(0).rowCount() > 0; });
    std::vector<double> listed;
    for (int run = 0; run < 5; ++run) {
        heads.arm();
        billList.query();
        listed.push_back(heads.wait());
    }
    const Spread listing = spreadOf(listed);
    const int headCount = billList.model(0).rowCount();
    expect(headCount == db.scalar("SELECT count(*) FROM tBill WHERE makerDate >= '2000-01-01' AND makerDate <= ?",
                                  {QDate::currentDate().toString(Qt::ISODate)})
                            .toInt(),
           "the bill list lacks bills");
    billList.grid(0)->setCurrentSourceRow(0);
    said.clear();
    const int storedBills = db.scalar("SELECT count(*) FROM tBill").toInt();
    heads.arm();
    billList.deleteBill();
    const double deleting = heads.wait();
    const bool deleted = db.scalar("SELECT count(*) FROM tBill").toInt() == storedBills - 1;
    if (!deleted) std::printf("  the newest bill was not deleted: %s\n", qPrintable(said.join(" / ")));

    std::printf("\nline list of every line (%lld lines), %d read after the next screen:\n", plainAll.count, read);
    printSpread("  first screen", allFirst, base, "(bar 0.1)");
    printSpread("  count and sums in the footer", allSums, base);
    std::printf("  peak memory %.0f MB before, %.0f MB after the first screen (+%.0f MB, bar +100 MB),"
                " %.0f MB after the footer\n",
                memoryBefore, memoryFirst, memoryFirst - memoryBefore, memoryList);
    printSpread("  the next screen at the bottom", nextScreen, base);
    printSpread("  first screen ordered by goods name", byName, base);
    std::printf("  %-44s %9.1f ms  ratio %.3f, peak memory %.0f MB\n", "export of every line", exported,
                exported / base, memoryExport);
    std::printf("one goods code over all dates (%lld lines):\n", plainOne.count);
    printSpread("  first screen", oneFirst, base, "(bar 0.05)");
    printSpread("  count and sums in the footer", oneSums, base);
    std::printf("colour %s (%lld lines):\n", qPrintable(colour.colour), plainColour.count);
    printSpread("  first screen", colourFirst, base, "(bar 1)");
    printSpread("  count and sums in the footer", colourSums, base);
    std::printf("bill list over all dates (%d bills):\n", headCount);
    std::printf("  %-44s %9.1f / %9.1f / %9.1f ms  (bar 300 ms)\n", "shown", listing.min, listing.median,
                listing.max);
    std::printf("  %-44s %9.1f ms  (bar 300 ms)%s\n", "the newest bill deleted, list shown again", deleting,
                deleted ? "" : " NOT DELETED");
    if (!baseline.held()) return 3;
    return right ? 0 : 2;
}
