// Saving and posting a 500-line purchase bill in one transaction (bar: 50 ms),
// beside the baseline scan of all bill lines, on a database holding `lines`
// lines already.
//
//   build/bench/bench_billsave [lines]

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/Transaction.h"
#include "trading/BillStore.h"
#include "trading/StockBill.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int existing = argc > 1 ? std::atoi(argv[1]) : 200000;
    ScratchProgram program;
    if (!program.isOpen()) return 1;
    TfrmData& data = program.data();
    Database& db = data.conn();
    {
        Transaction tx(db);
        for (int c = 0; c < 10; ++c)
            db.exec("INSERT INTO Dict_color (colorCode, colorName) VALUES (?, ?)",
                    {QString::number(c), QString("色%1").arg(c)});
        for (int s = 0; s < 10; ++s)
            db.exec(
                "INSERT INTO Dict_size (sizeCode, sizeName, rowPosition, colPosition) VALUES (?, ?, 1, ?)",
                {QString("S%1").arg(s), QString("码%1").arg(s), s});
        Statement line = db.prepare(
            "INSERT INTO tBillDetail (billCode, goodsCode, colorCode, sizeCode, number, price,"
            " money, sign) VALUES (?, ?, ?, ?, 1, 10, 10, 1)");
        for (int i = 0; i < existing; ++i)
            line.bind({QString("JH-OLD-%1").arg(i / 50), QString("G%1").arg(i % 3000),
                       QString::number(i % 10), QString("S%1").arg(i % 10)})
                .run();
        tx.commit();
    }
    const double baseline = baselineMs(db);

    QList<BillLine> lines;
    for (int i = 0; i < 500; ++i)
        lines << BillLine{
            QString("G%1").arg(i), QString("色%1").arg(i % 10), QString("码%1").arg(i % 10), 2, 1, 15, 30};
    BillStore store(db, purchaseBillKind().storage);
    int n = 0;
    auto newHead = [&n] {
        BillHead head;
        head.code = QString("JH-NEW-%1").arg(++n);
        head.partner = "供货商";
        head.depot = "总仓";
        head.date = QDate::currentDate();
        return head;
    };
    const double save = medianMs([&] { store.save(newHead(), lines, false, false); });
    const double draftThenPost = medianMs([&] {
        const BillHead head = newHead();
        store.save(head, lines, true, false);
        store.post(head.code);
    });
    std::printf("existing lines: %d\n", existing);
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    std::printf("save and post a 500-line bill (one transaction): %.1f ms  ratio %.2f  (bar 50 ms)\n", save,
                save / baseline);
    std::printf("save a 500-line draft, then post it (two transactions): %.1f ms  (bar 50 ms)\n",
                draftThenPost);
    return 0;
}
