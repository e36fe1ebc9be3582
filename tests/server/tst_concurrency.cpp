// Four counters writing to one server database at once: purchases, retail
// sales and transfers on the same few variants, each counter on its own
// connection, for a bounded time. Afterwards the lot ledger equals a
// recount from the lines, every bill code is one bill's, and every write
// either was stored or came back refused: none lost, none failed.
#include <QTest>
#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "app/Database.h"
#include "app/FifoStock.h"
#include "app/LotLedger.h"
#include "app/Session.h"
#include "engine/BillHolds.h"
#include "engine/BillNumbering.h"
#include "engine/BillService.h"
#include "schema/BillKinds.h"
#include "server/ServerEngine.h"
#include "settlement/SettlementKinds.h"
#include "server/ServerShop.h"
#include "support/Fixtures.h"
#include "support/ServerCluster.h"

namespace {
// Turns each row into its cells joined by '|' so two result sets can be compared with one QCOMPARE
// as string lists; cells are compared by their text.
QStringList rows(const RecordSet& rs) {
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) cells << rs.value(r, c).toString();
        out << cells.join('|');
    }
    return out;
}

// What one counter did.
struct Tally {
    // Each counter thread writes only its own Tally, and the totals are read after every thread is
    // joined, so no lock is needed.
    int stored = 0, refused = 0, failed = 0;
    QStringList failures;
};
}  // namespace

class TestConcurrency : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerCluster> m_cluster;

private slots:
    void initTestCase() {
        m_cluster = std::make_unique<ServerCluster>(TARLO_SOURCE_DIR);
        // One cluster serves every test here; its failure text must be empty before any test runs.
        QVERIFY2(m_cluster->failure().isEmpty(), qPrintable(m_cluster->failure()));
    }
    void cleanupTestCase() { m_cluster.reset(); }

    void fourCountersAtOnce() {
        // Each test skips itself when the cluster has no server programs.
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        const ServerSettings shop = m_cluster->freshDatabase("counters");
        {
            Database db;
            ServerShop::open(db, shop);
            ServerShop::create(db);
            // Counters sell and transfer at random, so stock can go below zero; the test later
            // requires zero refusals.
            db.exec("UPDATE tSoftMessage SET AskNegativeStock = 0");
            Fixtures::addColor(db, "01", "红");
            Fixtures::addColor(db, "02", "蓝");
            Fixtures::addSize(db, "M", "M", 1, 1);
            Fixtures::addSize(db, "L", "L", 1, 2);
            Fixtures::addGoods(db, "A1", "衬衫", {"01", "02"}, {"M", "L"}, 50, 99);
            Fixtures::addGoods(db, "B2", "长裤", {"01"}, {"M"}, 80, 150);
            Fixtures::addDepot(db, "01", "总仓");
            Fixtures::addDepot(db, "02", "门店");
            Fixtures::addPartner(db, "provider", "P1", "甲");
            Fixtures::addPartner(db, "custom", "C1", "散客");
        }
        // A positive TARLO_CONCURRENCY_SECONDS sets the run length; otherwise it runs 30 seconds.
        const int seconds = qEnvironmentVariableIntValue("TARLO_CONCURRENCY_SECONDS") > 0
                                ? qEnvironmentVariableIntValue("TARLO_CONCURRENCY_SECONDS")
                                : 30;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::vector<Tally> tallies(4);
        auto counter = [&](int which) {
            Tally& t = tallies[which];
            try {
                // Every counter opens its own Database, so no connection is shared between
                // threads.
                Database db;
                ServerShop::open(db, shop);
                Session session;
                // All rights 1 to 16 are granted so that no save is refused for lack of a right.
                for (int r = 1; r <= 16; ++r) session.rights[r] = true;
                // Seeding with which + 1 gives each counter a different sequence that repeats from
                // run to run.
                std::mt19937 random(which + 1);
                const QStringList goods{"A1", "B2"};
                const QDate today(2026, 12, 14);
                while (std::chrono::steady_clock::now() < until) {
                    using namespace BillKindId;
                    const int choice = int(random() % 3);
                    const int kind = choice == 0 ? Purchase : choice == 1 ? Retail : Transfer;
                    const BillKindDef& def = KindRegistry::kind(kind);
                    BillDraft d;
                    // Four connections draw codes at the same time; the distinct-code check after
                    // the join covers this step.
                    d.head.code = newBillCode(db, billPrefix(db, kind), def.storage.headTable, today);
                    d.head.date = today;
                    d.head.maker = QString("收银台%1").arg(which + 1);
                    d.head.depot = random() % 2 ? "总仓" : "门店";
                    // A transfer always goes to the other of the two depots.
                    if (kind == Transfer) d.head.toDepot = d.head.depot == "总仓" ? "门店" : "总仓";
                    if (kind == Purchase) d.head.partner = "甲";
                    if (kind == Retail) d.head.partner = "散客";
                    for (int l = 0; l < 3; ++l) {
                        const QString g = goods[int(random() % 2)];
                        const bool shirt = g == "A1";
                        // n is 1 to 5; a purchase price is 40 to 59, a retail price 99 and a
                        // transfer price 0, and the amount is price × n.
                        const double n = 1 + random() % 5;
                        const double price = kind == Purchase ? 40 + random() % 20 : kind == Retail ? 99 : 0;
                        // Only A1 varies colour and size; B2 is always red M, the only variant it
                        // was given.
                        BillLine line{g,  shirt && random() % 2 ? "蓝" : "红", shirt && random() % 2 ? "L" : "M", n,
                                      1, Money(price), Money(price * n), {}};
                        if (kind == Retail) line.extra = {{"mlqje", price * n}, {"ml", 0.0}};
                        d.lines << line;
                    }
                    // Every save ends up either stored or refused; an exception leaves the loop
                    // and counts as failed instead.
                    const BillOutcome out = BillService(db, session, today).save(def, d, false, false);
                    if (out.stored())
                        ++t.stored;
                    else
                        ++t.refused;
                }
            } catch (const std::exception& e) {
                ++t.failed;
                // An exception ends that counter's loop, so at most one failure is recorded per
                // counter.
                t.failures << QString::fromUtf8(e.what());
            }
        };
        std::vector<std::thread> threads;
        // All four threads run until the deadline and are joined before any result is read.
        for (int i = 0; i < 4; ++i) threads.emplace_back(counter, i);
        for (std::thread& t : threads) t.join();

        Database db;
        ServerShop::open(db, shop);
        int stored = 0;
        for (const Tally& t : tallies) {
            QVERIFY2(t.failed == 0, qPrintable(t.failures.join('\n')));
            QCOMPARE(t.refused, 0);  // nothing here is a mistake: every bill goes in
            QVERIFY(t.stored > 0);   // every counter got its turn
            stored += t.stored;
        }
        // Every code one bill's, every bill a write that was counted.
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill").toInt() + db.scalar("SELECT count(*) FROM tRetail").toInt(),
                 stored);
        // Distinct bill codes equal the row count only if no code was given to two bills.
        QCOMPARE(db.scalar("SELECT count(DISTINCT billCode) FROM tBill").toInt(),
                 db.scalar("SELECT count(*) FROM tBill").toInt());
        // The ledger's stock per variant and depot against the lines.
        LotLedger::applyPending(db);
        // Keys are lower-cased on both sides and rows that net to zero are left out on both sides,
        // so a variant with no stock left matches on each side.
        QCOMPARE(rows(db.query("SELECT lower(depotName), lower(goodsCode), lower(colorCode), lower(sizeCode),"
                               " received - issued FROM tLotScope WHERE allDepots = 0 AND received - issued <> 0"
                               " ORDER BY 1, 2, 3, 4")),
                 rows(db.query("SELECT lower(depotName), lower(goodsCode), lower(colorCode), lower(sizeCode),"
                               " SUM(number * sign) FROM sCount GROUP BY 1, 2, 3, 4 HAVING SUM(number * sign) <> 0"
                               " ORDER BY 1, 2, 3, 4")));
        // And the value: the lots kept against the one-pass routine over the lines.
        const LotLedger::StockTotals kept = LotLedger::stockTotals(db);
        FifoSummary lines(false, false, true);
        // buildFifoStock recomputes lots from the lines in one pass, independent of the lot
        // ledger.
        buildFifoStock(db, {}, &lines);
        const RecordSet recount = lines.rows(db);
        double quantity = 0, value = 0;
        for (int r = 0; r < recount.rowCount(); ++r) {
            quantity += recount.value(r, "goodsNumber").toDouble();
            value += recount.value(r, "totalmoney").toDouble();
        }
        QCOMPARE(kept.quantity, quantity);
        // Both totals are rounded to 2 decimals before comparing, since they are summed in
        // different orders.
        QCOMPARE(Money(kept.value).rounded(2), Money(value).rounded(2));
        qInfo("%d bills from four counters in %d s", stored, seconds);
    }

    // Four counters settling the same few bills at once, each settlement
    // paying a bill its whole total: every bill is paid once, never beyond
    // its total, and what the bills show paid is what the settlements paid.
    void settlementsPayEachBillOnce() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        const ServerSettings shop = m_cluster->freshDatabase("settling");
        // The bills and the settlements use the current date.
        const QDate today = QDate::currentDate();
        {
            Database db;
            ServerShop::open(db, shop);
            ServerShop::create(db);
            Fixtures::addColor(db, "01", "红");
            Fixtures::addSize(db, "S", "S", 1, 1);
            Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S"}, 10, 20);
            Fixtures::addDepot(db, "01", "总仓");
            Fixtures::addPartner(db, "custom", "C1", "客户乙");
            db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', '现金')");
            // Six posted wholesale bills, each for one item at 100, so each bill's total is 100.
            for (int b = 1; b <= 6; ++b)
                Fixtures::addBill(db, {BillKindId::Wholesale, QString("PF-%1").arg(b), today.toString(Qt::ISODate),
                                       "总仓", {}, "客户乙", false, {{"A1", "01", "S", 1, 100}}});
        }
        // The counters are atomic because all threads increment them, while failures is a shared
        // list and so is guarded by the mutex.
        std::atomic<int> stored{0}, failed{0};
        QStringList failures;
        std::mutex failuresLock;
        auto counter = [&](int which) {
            try {
                Database db;
                ServerShop::open(db, shop);
                Session session;
                for (int r = 1; r <= 16; ++r) session.rights[r] = true;
                std::mt19937 random(which + 5);
                // Each counter tries 12 settlements, 48 in all across the four threads.
                for (int i = 0; i < 12; ++i) {
                    // Several counters may pick the same bill, which is the contention under test.
                    const QString bill = QString("PF-%1").arg(1 + random() % 6);
                    BillDraft d;
                    // Combining the counter number and the loop index makes every settlement code
                    // unique.
                    d.head.code = QString("XJ-%1-%2").arg(which).arg(i);
                    d.head.partner = "客户乙";
                    d.head.date = today;
                    d.head.extra = {{"balanceMoney", 100.0}, {"leaveMoney", 0.0}, {"payLeaveMoney", 0.0},
                                    {"balanceType", QStringLiteral("应收/应付款")}, {"balanceKind", QStringLiteral("现金")},
                                    {"useLeave", 0}};
                    // The single line points at the chosen bill and pays 100 against its 100 owed.
                    d.lines = {BillLine{{}, {}, {}, 0, 1, 0, 0,
                                        {{"balanceDetailCode", bill}, {"balanceKind", QStringLiteral("批发单")},
                                         {"totalMoney", 100.0}, {"costMoney", 0.0}, {"payMoney", 100.0},
                                         {"oweMoney", 100.0}}}};
                    const BillOutcome out = BillService(db, session, today).save(salesSettlementKind(), d, false, false);
                    // Only stored settlements are counted; a refused save is neither a failure nor
                    // a stored one.
                    if (out.stored()) ++stored;
                }
            } catch (const std::exception& e) {
                ++failed;
                const std::lock_guard<std::mutex> g(failuresLock);
                failures << QString::fromUtf8(e.what());
            }
        };
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i) threads.emplace_back(counter, i);
        for (std::thread& t : threads) t.join();
        QVERIFY2(failed == 0, qPrintable(failures.join('\n')));
        QVERIFY(stored > 6);  // more settlements than bills: most found their bill paid

        Database db;
        ServerShop::open(db, shop);
        const RecordSet bills =
            db.query("SELECT billCode, totalMoney, payMoney FROM tBill WHERE billType = '批发单' ORDER BY billCode");
        // The six bills are still there, one row each.
        QCOMPARE(bills.rowCount(), 6);
        double billsPaid = 0;
        for (int r = 0; r < bills.rowCount(); ++r) {
            // The small tolerance absorbs floating-point error in payMoney.
            QVERIFY2(bills.value(r, "payMoney").toDouble() <= bills.value(r, "totalMoney").toDouble() + 1e-9,
                     qPrintable(bills.value(r, "billCode").toString()));
            billsPaid += bills.value(r, "payMoney").toDouble();
        }
        // Every yuan the settlements took went to a bill or to the customer's
        // surplus: none paid a bill that another had paid meanwhile.
        const double taken = db.scalar("SELECT SUM(balanceMoney) FROM tBalance WHERE COALESCE(isDraft, 0) = 0").toDouble();
        // For example, with 48 settlements stored, 4800 is taken; at most 600 can reach the six
        // bills, so at least 4200 must show up as surplus.
        const double surplus =
            db.scalar("SELECT SUM(payLeaveMoney) FROM tBalance WHERE COALESCE(isDraft, 0) = 0").toDouble();
        QCOMPARE(taken, 100.0 * stored);
        QCOMPARE(billsPaid + surplus, taken);
        QVERIFY(billsPaid > 0);
    }

    // A stored bill one counter edits: another counter may neither post,
    // re-save nor delete it meanwhile, and is told who holds it; once given
    // back (or the holder's connection gone) the bill is free again.
    void aBillEditedOnOneCounter() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        const ServerSettings shop = m_cluster->freshDatabase("holds");
        // Two connections to one database stand for two counters.
        Database first, second;
        ServerShop::open(first, shop);
        ServerShop::create(first);
        first.exec("UPDATE tSoftMessage SET AskNegativeStock = 0");
        Fixtures::addColor(first, "01", "红");
        Fixtures::addSize(first, "M", "M", 1, 1);
        Fixtures::addGoods(first, "A1", "衬衫", {"01"}, {"M"}, 50, 99);
        Fixtures::addDepot(first, "01", "总仓");
        Fixtures::addPartner(first, "provider", "P1", "甲");
        ServerShop::open(second, shop);
        first.setActor("001", "小王");
        // Each connection gets its own actor, so a refusal can name the holder.
        second.setActor("002", "小李");
        Session session;
        for (int r = 1; r <= 16; ++r) session.rights[r] = true;
        const QDate today(2026, 12, 14);
        const BillKindDef& purchase = KindRegistry::kind(BillKindId::Purchase);
        BillDraft d;
        d.head.code = "JH0001";
        d.head.date = today;
        d.head.depot = "总仓";
        d.head.partner = "甲";
        d.lines << BillLine{"A1", "红", "M", 2, 1, Money(50), Money(100), {}};
        QVERIFY(BillService(first, session, today).save(purchase, d, true, false).stored());

        // take returns an empty string when the caller gets the hold or already has it, and a
        // repeat take is counted again.
        QCOMPARE(BillHolds::take(first, "JH0001"), QString());
        QCOMPARE(BillHolds::take(first, "JH0001"), QString());  // its own hold again
        BillService other(second, session, today);
        // The other counter gets the holder's description back, and the lower-case code still
        // finds the hold.
        const QString held = BillHolds::take(second, "jh0001");  // codes compare without case
        QVERIFY2(held.startsWith("小王（"), qPrintable(held));
        const QString message = BillHolds::heldMessage("JH0001", held);
        // removalRefusal, remove, post and save are each refused with the same held-by message.
        const std::optional<Refusal> removal = other.removalRefusal(purchase, "JH0001");
        QVERIFY(removal);
        QCOMPARE(removal->message, message);
        QCOMPARE(other.remove(purchase, "JH0001").refusal->message, message);
        QCOMPARE(other.post(purchase, d).refusal->message, message);
        QCOMPARE(other.save(purchase, d, false, true).refusal->message, message);
        // The holder itself writes on.
        QVERIFY(BillService(first, session, today).save(purchase, d, true, true).stored());
        QCOMPARE(first.scalar("SELECT count(*) FROM tBill WHERE billCode = 'JH0001'").toInt(), 1);

        // Taken twice, given back twice.
        BillHolds::release(first, "JH0001");
        QVERIFY(!BillHolds::take(second, "JH0001").isEmpty());
        BillHolds::release(first, "JH0001");
        // After the second release the other counter can post, which clears the bill's draft flag.
        QVERIFY(other.post(purchase, d).stored());
        QCOMPARE(second.scalar("SELECT isDraft FROM tBill WHERE billCode = 'JH0001'").toInt(), 0);

        // A counter that goes away gives its holds back with it.
        QCOMPARE(BillHolds::take(first, "JH0001"), QString());
        // Closing the holder's connection drops its hold, so the other counter's removal is
        // stored.
        first.close();
        QVERIFY(other.remove(purchase, "JH0001").stored());
    }
};

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
