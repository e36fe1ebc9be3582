// A supplier with 10,000 open purchase bills: the purchase settlement
// shows their lines after the supplier is typed (bar 300 ms) and posts a
// payment over all of them (bar 1 s). A month's journal over 100,000
// movements (bar 200 ms).
//
//   build/bench/bench_settlement

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>

#include "BenchSupport.h"
#include "app/MessageService.h"
#include "app/Transaction.h"
#include "settlement/BalanceWindow.h"
#include "settlement/CashStore.h"
#include "settlement/SettlementLines.h"

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    ScratchProgram program;
    if (!program.isOpen()) return 1;
    Database& db = program.db();
    MessageService::setInterceptor([](const MessageService::Message&) { return QMessageBox::Ok; });
    const QDate today = QDate::currentDate();
    {
        Transaction tx(db);
        db.exec("INSERT INTO tProvider (providerCode, providerName) VALUES ('P1', '供货商甲')");
        db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', '现金')");
        Statement bill = db.prepare(
            "INSERT INTO tBill (billCode, billType, custName, makerDate, totalMoney, payMoney, isBalance, isDraft)"
            " VALUES (?, '进货单', '供货商甲', ?, ?, 0, 0, 0)");
        for (int i = 0; i < 10000; ++i)
            bill.bind({QString("JH-%1").arg(i, 6, 10, QChar('0')), today.addDays(-(i % 365)).toString(Qt::ISODate),
                       100 + i % 50})
                .run();
        // 100,000 movements this month on two accounts, and some before
        Statement head = db.prepare(
            "INSERT INTO tCashMove (billcode, makeDate, moveType, isDraft) VALUES (?, ?, '其它', 0)");
        Statement line = db.prepare(
            "INSERT INTO tCashMoveDetail (moveCode, moveObjectCode, moveObjectName, moveMoney) VALUES (?, ?, ?, ?)");
        const QDate first(today.year(), today.month(), 1);
        for (int i = 0; i < 110000; ++i) {
            const QString code = QString("XT-%1").arg(i, 7, 10, QChar('0'));
            const QDate day = i < 10000 ? first.addDays(-1 - i % 300) : first.addDays(i % first.daysTo(today.addDays(1)));
            head.bind({code, day.toString(Qt::ISODate)}).run();
            line.bind({code, i % 2 ? "01" : "02", i % 2 ? "现金" : "银行", double(i % 100 - 40)}).run();
        }
        tx.commit();
    }
    const double baseline = baselineMs(db);

    TfrmBalance window(program.data(), true);
    window.newBill();
    window.findChild<QComboBox*>("cmbBalanceKind")->setCurrentText(QStringLiteral("现金"));
    QElapsedTimer t;
    t.start();
    window.findChild<QLineEdit*>("RzBEProvider")->setText(QStringLiteral("供货商甲"));
    const double shown = t.nsecsElapsed() / 1e6;
    const int lines = window.lines()->count();
    window.findChild<QLineEdit*>("Edit1")->setText("1000000");
    t.restart();
    window.post();
    const double posted = t.nsecsElapsed() / 1e6;
    const int settled = db.scalar("SELECT count(*) FROM tBill WHERE isBalance = 1").toInt();

    const double journal = medianMs([&] { CashStore(db).journal(QDate(today.year(), today.month(), 1), today, {}); });

    std::printf("baseline (empty bill lines): %.1f ms\n", baseline);
    std::printf("%d open bills shown after the supplier is typed: %7.1f ms  (bar 300 ms)\n", lines, shown);
    std::printf("posted, %d bills settled:                        %7.1f ms  (bar 1000 ms)\n", settled, posted);
    std::printf("a month's journal over 100,000 movements:         %7.1f ms  (bar 200 ms)\n", journal);
    return lines == 10000 ? 0 : 2;
}
