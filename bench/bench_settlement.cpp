// Money on a copy of the synthetic shop of about `lines` bill lines (default
// 1,000,000), with a supplier of 10,000 open purchase bills and 110,000
// account movements added (100,000 of them this month, on two accounts).
// Each figure runs until the window shows its answer (painted):
//   the purchase settlement showing the supplier's open bills after the
//   supplier is typed (bar 300 ms) and posting a payment over all of them
//   (bar 1 s); the journal 现金银行流水账 of this month (bar 200 ms; five
//   runs, min / median / max).
// Answers are checked against plain statements written here: the bills
// shown and settled against the bills written, each account's closing
// balance in the journal against a plain SUM of its movements up to today,
// its opening against a SUM before the month. A wrong answer fails the run
// (exit 2); a baseline that moved by more than a quarter between the start
// and the end refuses it (exit 3).
//
//   build/bench/bench_settlement [lines]

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/MessageService.h"
#include "app/Transaction.h"
#include "common/DataGrid.h"
#include "settlement/BalanceWindow.h"
#include "settlement/CashStore.h"
#include "settlement/SettlementLines.h"
#include "settlement/WasteBook.h"

namespace {
bool right = true;

void expect(bool holds, const QString& what) {
    if (!holds) {
        std::printf("WRONG ANSWER: %s\n", qPrintable(what));
        right = false;
    }
}
}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    ShopCopy shop(linesArgument(argc, argv));
    if (!shop.isOpen()) return 1;
    Database& db = shop.db();
    QStringList said;
    answerEveryMessage(said);
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    {
        Transaction tx(db);
        db.exec("INSERT INTO tProvider (providerCode, providerName) VALUES ('BENCH-P1', '供货商甲')");
        Statement bill = db.prepare(
            "INSERT INTO tBill (billCode, billType, custName, makerDate, totalMoney, payMoney, isBalance, isDraft)"
            " VALUES (?, '进货单', '供货商甲', ?, ?, 0, 0, 0)");
        for (int i = 0; i < 10000; ++i)
            bill.bind({QString("BENCH-JH-%1").arg(i, 6, 10, QChar('0')),
                       today.addDays(-(i % 365)).toString(Qt::ISODate), 100 + i % 50})
                .run();
        // 100,000 movements this month on the shop's two accounts, and some before
        Statement head = db.prepare(
            "INSERT INTO tCashMove (billcode, makeDate, moveType, isDraft) VALUES (?, ?, '其它', 0)");
        Statement line = db.prepare(
            "INSERT INTO tCashMoveDetail (moveCode, moveObjectCode, moveObjectName, moveMoney) VALUES (?, ?, ?, ?)");
        const QStringList accounts = CashStore(db).accountNames();
        for (int i = 0; i < 110000; ++i) {
            const QString code = QString("BENCH-XT-%1").arg(i, 7, 10, QChar('0'));
            const QDate day = i < 10000 ? first.addDays(-1 - i % 300) : first.addDays(i % first.daysTo(today.addDays(1)));
            head.bind({code, day.toString(Qt::ISODate)}).run();
            const QStringList account = CashStore(db).accountByName(accounts[i % 2]);
            line.bind({code, account.value(0), account.value(1), double(i % 100 - 40) + 0.25 * (i % 4)}).run();
        }
        tx.commit();
    }
    // The rights Admin holds: posting is not refused.
    for (int right = 1; right <= 16; ++right) shop.data().session().rights[right] = true;
    SteadyBaseline baseline(db);
    const double base = baseline.ms();

    // ---- the purchase settlement ----------------------------------------
    TfrmBalance window(shop.data(), true);
    showPainted(window);
    window.newBill();
    window.findChild<QComboBox*>("cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
    DataGrid* linesGrid = window.lines()->grid();
    PaintWatch billsShown(linesGrid->view()->viewport(), [&] { return window.lines()->count() > 0; });
    billsShown.arm();
    window.findChild<QLineEdit*>("RzBEProvider")->setText(QStringLiteral("供货商甲"));
    const double shown = billsShown.wait();
    const int lines = window.lines()->count();
    expect(lines == 10000, QString("the settlement shows %1 open bills of 10000").arg(lines));
    // The amount pays every bill (the account's low balance is let through).
    const QString owed =
        db.scalar("SELECT SUM(totalMoney) FROM tBill WHERE billCode LIKE 'BENCH-JH-%'").toString();
    window.findChild<QLineEdit*>("Edit1")->setText(owed);
    said.clear();
    QElapsedTimer t;
    t.start();
    window.post();
    PaintWatch posted(&window);
    posted.arm();
    window.update();
    posted.wait();
    const double posting = t.nsecsElapsed() / 1e6;
    const int settled =
        db.scalar("SELECT count(*) FROM tBill WHERE billCode LIKE 'BENCH-JH-%' AND isBalance = 1").toInt();
    expect(settled == 10000, QString("posted: %1 of 10000 bills settled (%2)").arg(settled).arg(said.join(" / ")));
    window.close();

    // ---- the journal ------------------------------------------------------
    TfrmWasteBook journal(shop.data());
    showPainted(journal);
    PaintWatch journalShown(journal.grid(0)->view()->viewport(), [&] { return journal.model(0).rowCount() > 0; });
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        journalShown.arm();
        journal.query();
        times.push_back(journalShown.wait());
    }
    const Spread month = spreadOf(times);
    const double memory = peakMemoryMb();

    // Each account's opening and closing in the journal against plain sums.
    const RecordSetModel& rows = journal.model(0);
    int movements = 0, accounts = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int kind = rows.value(r, "rowKind").toInt();
        const QString code = rows.value(r, "bankCode").toString();
        const QString posted =
            " FROM tCashMoveDetail d JOIN tCashMove m ON m.billcode = d.moveCode"
            " WHERE m.isDraft = 0 AND d.moveObjectCode = ? AND m.makeDate <> '' AND m.makeDate ";
        if (kind == CashStore::MovementRow) {
            ++movements;
        } else if (kind == CashStore::OpeningRow) {
            ++accounts;
            const double opening =
                db.scalar("SELECT COALESCE(SUM(d.moveMoney), 0)" + posted + "< ?", {code, first.toString(Qt::ISODate)})
                    .toDouble();
            std::printf("  account %s: opening %.2f (plain %.2f)", qPrintable(code),
                        rows.value(r, "endMoney").toDouble(), opening);
            expect(std::fabs(rows.value(r, "endMoney").toDouble() - opening) < 0.005, "opening of " + code);
        } else {
            const double closing =
                db.scalar("SELECT COALESCE(SUM(d.moveMoney), 0)" + posted + "<= ?", {code, today.toString(Qt::ISODate)})
                    .toDouble();
            std::printf(", closing %.2f (plain %.2f)\n", rows.value(r, "endMoney").toDouble(), closing);
            expect(std::fabs(rows.value(r, "endMoney").toDouble() - closing) < 0.005, "closing of " + code);
        }
    }
    const int plainMoves = db.scalar("SELECT count(*) FROM tCashMoveDetail d JOIN tCashMove m ON m.billcode = d.moveCode"
                                     " WHERE m.isDraft = 0 AND m.makeDate >= ? AND m.makeDate <= ?",
                                     {first.toString(Qt::ISODate), today.toString(Qt::ISODate)})
                               .toInt();
    expect(movements == plainMoves, QString("the journal lists %1 movements of %2").arg(movements).arg(plainMoves));
    expect(accounts >= 2, "the journal lists fewer than two accounts");

    std::printf("\n%d open bills shown after the supplier is typed: %7.1f ms  (bar 300 ms)\n", lines, shown);
    std::printf("posted, %d bills settled:                       %7.1f ms  (bar 1000 ms)\n", settled, posting);
    std::printf("journal of this month, %d movements on %d accounts:\n", movements, accounts);
    printSpread("  shown", month, base, "(bar 200 ms)");
    std::printf("  peak memory %.0f MB\n", memory);
    if (!baseline.held()) return 3;
    return right ? 0 : 2;
}
