// Saving and posting a 500-line bill through the bill service (its checks of
// partner, depot, goods, colour, size and values included) on the synthetic shop of about `lines`
// bill lines (default 1,000,000), its bill table holding at least 100,000
// bills (drafts are added to a smaller shop until it does): a purchase dated
// today, a purchase and a wholesale bill dated a month back (bar 50 ms), a
// draft saved and then posted; once for a bill of whole goods codes and once
// for 500 variants spread over the catalogue. Each bill keeps the lot ledger up to date in
// its own transaction; afterwards the ledger must equal the one built anew
// from the lines, and its stock answer the one-pass routine's, or the run
// fails.
//
//   build/bench/bench_billsave [lines]

#include <QCoreApplication>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/FifoStock.h"
#include "app/LotLedger.h"
#include "app/Transaction.h"
#include "schema/BillKinds.h"
#include "app/Session.h"
#include "engine/BillService.h"

namespace {

// The ledger's rows counted and summed: what a rebuild must give again.
QList<double> ledgerFigures(Database& db) {
    const RecordSet r = db.query(
        "SELECT (SELECT count(*) FROM tLotScope), (SELECT SUM(lotCount) FROM tLotScope), (SELECT SUM(received) FROM tLotScope),"
        " (SELECT SUM(issued) FROM tLotScope), (SELECT SUM(stockQty) FROM tLotScope),"
        " (SELECT SUM(stockValue) FROM tLotScope)");
    QList<double> figures;
    for (int c = 0; c < r.columnCount(); ++c) figures << r.value(0, c).toDouble();
    return figures;
}


}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lines = linesArgument(argc, argv);
    ShopCopy shop(lines);
    if (!shop.isOpen()) return 1;
    Database& db = shop.db();
    // At least 100,000 bills in the table the bill goes into.
    const int bills = db.scalar("SELECT count(*) FROM tBill").toInt();
    if (bills < 100000) {
        Transaction tx(db);
        Statement head = db.prepare(
            "INSERT INTO tBill (billCode, custName, billType, isDraft, inOrOut, maker, depotName, makerDate)"
            " VALUES (?, '供货商', '进货单', 1, '入库', 'Admin', '总仓', '2020-01-01')");
        for (int i = bills; i < 100000; ++i) head.reset().bindText(1, QString("JH-PAD-%1").arg(i).toUtf8()).run();
        tx.commit();
    }
    std::printf("bill lines: %d, bills: %d\n",
                db.scalar("SELECT (SELECT count(*) FROM tBillDetail) + (SELECT count(*) FROM tRetailDetail)").toInt(),
                db.scalar("SELECT count(*) FROM tBill").toInt());
    const double baseline = baselineMs(db);
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);

    // Two bills of 500 lines: whole goods codes (every colour and size the
    // shop traded of goods codes spread over the catalogue, as a purchase
    // of whole styles is), and 500 single variants spread over the whole
    // catalogue (the most pages a bill of that size can touch).
    const RecordSet variants = db.query(
        "SELECT s.goodsCode, c.colorName, z.sizeName FROM tLotScope s JOIN Dict_color c ON c.colorCode ="
        " s.colorCode JOIN Dict_size z ON z.sizeCode = s.sizeCode WHERE s.allDepots = 1 ORDER BY s.variantKey");
    auto line = [&](int row) {
        return BillLine{variants.value(row, 0).toString(), variants.value(row, 1).toString(),
                        variants.value(row, 2).toString(), 2, 1, 15, 30};
    };
    QList<BillLine> styles, spread;
    {
        const int goods = db.scalar("SELECT count(DISTINCT goodsCode) FROM tLotScope").toInt();
        const int perGoods = qMax(1, variants.rowCount() / qMax(1, goods));
        const int every = qMax(1, goods / qMax(1, 500 / perGoods));
        QString previous;
        int seen = -1;
        for (int i = 0; i < variants.rowCount() && styles.size() < 500; ++i) {
            const QString code = variants.value(i, 0).toString();
            if (code != previous) ++seen, previous = code;
            if (seen % every == 0) styles << line(i);
        }
        const int step = qMax(1, variants.rowCount() / 500);
        for (int i = 0; i < variants.rowCount() && spread.size() < 500; i += step) spread << line(i);
    }
    const QDate today = QDate::currentDate(), monthBack = today.addMonths(-1);
    const QString supplier = db.scalar("SELECT providerName FROM tProvider ORDER BY id LIMIT 1").toString();
    const QString customer = db.scalar("SELECT customName FROM tCustom ORDER BY id LIMIT 1").toString();
    int n = 0;
    auto head = [&](const QDate& date) {
        BillHead h;
        h.code = QString("BENCH-%1").arg(++n);
        h.partner = supplier;
        h.depot = "总仓";
        h.date = date;
        h.maker = "Admin";
        return h;
    };
    Session admin;
    admin.rights.fill(true);
    BillService service(db, admin, today);
    const BillKindDef& purchase = KindRegistry::kind(BillKindId::Purchase);
    const BillKindDef& wholesale = KindRegistry::kind(BillKindId::Wholesale);
    bool stored = true;
    auto save = [&](const BillKindDef& kind, BillHead h, const QList<BillLine>& billLines, bool draft) {
        if (kind.partnerKind == "custom") h.partner = customer;
        // A sale beyond stock is asked about; the bench says yes, as a
        // cashier would, and the time counts the question's reads twice.
        Answers answers;
        BillOutcome out = service.save(kind, BillDraft{h, billLines, {}}, draft, false, answers);
        if (out.question && out.question->kind != Question::Kind::ZeroQuantity) {
            answers.accept(out.question->kind);
            out = service.save(kind, BillDraft{h, billLines, {}}, draft, false, answers);
        }
        if (!out.stored()) {
            std::printf("FAILED: not stored (%s)\n", out.refusal ? qPrintable(out.refusal->message) : "a question");
            stored = false;
        }
        return h;
    };
    auto bench = [&](const char* title, const QList<BillLine>& billLines) {
        std::printf("%s (%d lines):\n", title, int(billLines.size()));
        printSpread("purchase dated today, saved and posted",
                    spreadMs([&] { save(purchase, head(today), billLines, false); }), baseline);
        printSpread("purchase dated a month back",
                    spreadMs([&] { save(purchase, head(monthBack), billLines, false); }), baseline, "(bar 50 ms)");
        printSpread("wholesale dated a month back",
                    spreadMs([&] { save(wholesale, head(monthBack), billLines, false); }), baseline,
                    "(bar 50 ms)");
        printSpread("draft a month back, then posted", spreadMs([&] {
                        const BillHead h = save(purchase, head(monthBack), billLines, true);
                        service.post(purchase, BillDraft{h, billLines, {}});
                    }),
                    baseline);
    };
    bench("a bill of whole goods codes", styles);
    bench("a bill of variants spread over the catalogue", spread);

    // What the bills left must be what the lines give.
    bool ok = stored;
    FifoSummary kept(true, true), counted(true, true);
    LotLedger::stockSummary(db, {}, kept);
    buildFifoStock(db, {}, &counted);
    const Checksum fromLedger = summaryChecksum(kept.rows(db)), fromLines = summaryChecksum(counted.rows(db));
    fromLedger.print("stock from the ledger");
    if (fromLedger.rows == 0 || !fromLedger.agreesWith(fromLines)) {
        fromLines.print("FAILED, the lines give");
        ok = false;
    }
    const QList<double> before = ledgerFigures(db);
    LotLedger::rebuild(db);
    const QList<double> rebuilt = ledgerFigures(db);
    std::printf("  ledger: %.0f scopes, %.0f lots, stock %.2f worth %.2f\n", before[0], before[1], before[4],
                before[5]);
    for (int i = 0; i < before.size(); ++i)
        if (std::fabs(before[i] - rebuilt[i]) > 1e-6 * std::max(1.0, std::fabs(rebuilt[i]))) {
            std::printf("FAILED: the ledger differs from the one built anew (%.2f, rebuilt %.2f)\n", before[i],
                        rebuilt[i]);
            ok = false;
            break;
        }
    std::printf("peak memory: %.0f MB\n", peakMemoryMb());
    return ok ? 0 : 1;
}
