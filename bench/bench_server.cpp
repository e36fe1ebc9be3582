// The shop on both engines side by side: the synthetic shop file of about
// `lines` bill lines (default 1,000,000) and its copy on a throwaway
// PostgreSQL cluster on this machine, made by --copy-database's own routine
// (timed, and checked: every table's rows and every bill's digest). Then on
// each engine, as min / median / max and as a ratio to that engine's own
// scan of every bill line:
//   - a 500-line purchase saved through the bill service;
//   - the stock query as its window asks it (all goods; all goods by colour
//     and size), the answers alike on both engines;
//   - three statistics (goods flow, daily sales, sales profit at the
//     average cost), their rows and totals the same on both engines;
//   - four counters on the server, each on its own connection (one on the
//     file: it is open in one program), posting 30-line retail sales for
//     `seconds` (default 20): sales per second and the slowest 1 % of sale
//     times.
// Bars on the server: a 30-line sale ≤ 100 ms at the 99th percentile with
// four counters; the stock query ≤ 0.3 × the server's scan.
//
//   build/bench/bench_server [lines] [seconds]
//   TARLO_BENCH_SERVER=postgresql://... build/bench/bench_server ...
//     (the server side already copied there: the copy is not made again;
//     what earlier runs wrote there is not on the file, so the two
//     engines' answers are not compared)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <optional>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/FifoStock.h"
#include "app/LotLedger.h"
#include "app/Session.h"
#include "engine/BillNumbering.h"
#include "engine/BillService.h"
#include "schema/BillKinds.h"
#include "server/ServerConnection.h"
#include "server/ServerEngine.h"
#include "server/ServerShop.h"
#include "server/ShopMove.h"
#include "reports/StockReport.h"
#include "statistics/StatisticsStore.h"
#include "support/ServerCluster.h"

namespace {

struct Variant {
    QString goods, colour, size;
    double price;
};

// Variants with stock, by names as a bill takes them.
QList<Variant> variants(Database& db, int count) {
    const RecordSet rows = db.query(
        "SELECT s.goodsCode, c.colorName, z.sizeName FROM tLotScope s JOIN Dict_color c ON c.colorCode = s.colorCode"
        " JOIN Dict_size z ON z.sizeCode = s.sizeCode WHERE s.allDepots = 1 AND s.lotCount > 0"
        " ORDER BY s.stockQty DESC, s.scopeId LIMIT ?",
        {count});
    QList<Variant> out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << Variant{rows.value(r, 0).toString(), rows.value(r, 1).toString(), rows.value(r, 2).toString(), 99};
    return out;
}

Session everyRight() {
    Session s;
    for (int r = 1; r <= 16; ++r) s.rights[r] = true;
    return s;
}

BillDraft draftOf(Database& db, int kind, const QString& depot, const QString& partner, const QList<Variant>& pool,
                  int lines, std::mt19937& random) {
    const BillKindDef& def = KindRegistry::kind(kind);
    BillDraft d;
    d.head.code = newBillCode(db, billPrefix(db, kind), def.storage.headTable, QDate::currentDate());
    d.head.date = QDate::currentDate();
    d.head.depot = depot;
    d.head.partner = partner;
    d.head.maker = QStringLiteral("测试");
    for (int l = 0; l < lines; ++l) {
        const Variant& v = pool[int(random() % pool.size())];
        BillLine line{v.goods, v.colour, v.size, 1, 1, Money(v.price), Money(v.price), {}};
        if (kind == BillKindId::Retail) line.extra = {{"mlqje", v.price}, {"ml", 0.0}};
        d.lines << line;
    }
    return d;
}

double sumOf(const RecordSet& rows) {
    double total = 0;
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QVariant v = rows.value(r, c);
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) total += v.toDouble();
        }
    return total;
}

// TARLO_BENCH_ONLY (save, stock, stats, counters): that figure alone;
// TARLO_BENCH_COUNTERS: how many counters post on the server (4).
bool wanted(const char* figure) {
    const QString only = qEnvironmentVariable("TARLO_BENCH_ONLY");
    return only.isEmpty() || only == QLatin1String(figure);
}

struct Engine {
    const char* name;
    std::function<std::unique_ptr<Database>()> connect;
    std::unique_ptr<Database> db;
    double scan = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    installServerEngine();
    const int lines = linesArgument(argc, argv);
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;

    const QString shopFile = syntheticShopFolder(lines) + "/DataBase/Tarlo.mdb";
    QTemporaryDir work;
    const QString filePath = work.filePath("Tarlo.mdb");
    if (!QFile::copy(shopFile, filePath)) return 1;
    // TARLO_BENCH_SERVER: a server database that holds a copy of the shop
    // already (made by --copy-database), for runs one after another.
    const std::optional<ServerSettings> kept = ServerSettings::fromUri(qEnvironmentVariable("TARLO_BENCH_SERVER"));
    std::unique_ptr<ServerCluster> cluster;
    if (!kept) {
        cluster = std::make_unique<ServerCluster>(TARLO_SOURCE_DIR);
        if (!cluster->available()) {
            std::printf("PostgreSQL server programs are not installed\n");
            return 1;
        }
    }
    const ServerSettings serverShop = kept ? *kept : cluster->freshDatabase("bench");
    const QString key = TfrmData::kDefaultDatabaseKey;

    std::vector<Engine> engines;
    engines.push_back({"file", [&] {
                           auto db = std::make_unique<Database>();
                           db->open(filePath, key);
                           return db;
                       }, nullptr});
    engines.push_back({"server", [&] {
                           auto db = std::make_unique<Database>();
                           ServerShop::open(*db, serverShop);
                           return db;
                       }, nullptr});
    for (Engine& e : engines) e.db = e.connect();
    if (!kept) {
        QElapsedTimer t;
        t.start();
        const ShopMove::TableRows rows = ShopMove::copy(*engines[0].db, *engines[1].db);
        qint64 total = 0;
        for (qint64 n : rows) total += n;
        std::printf("copied the file to the server: %lld rows in %.1f s (every table's rows and every bill compared)\n",
                    qlonglong(total), t.elapsed() / 1000.0);
        // The server's planner learns the copied tables at once.
        engines[1].db->exec("ANALYZE");
    }
    for (Engine& e : engines) e.db->exec("UPDATE tSoftMessage SET AskNegativeStock = 0");

    bool barsHeld = true;
    const QList<Variant> pool = variants(*engines[0].db, 400);
    const QString depot = engines[0].db->scalar("SELECT depotName FROM tDepot ORDER BY id LIMIT 1").toString();
    const QString supplier = engines[0].db->scalar("SELECT providerName FROM tProvider ORDER BY id LIMIT 1").toString();
    const QString customer = engines[0].db->scalar("SELECT customName FROM tCustom ORDER BY id LIMIT 1").toString();
    if (pool.size() < 30) {
        std::printf("the shop has too few variants in stock\n");
        return 2;
    }

    StatFilter year;
    year.to = QDate::currentDate();
    year.from = year.to.addYears(-1);
    StatFilter average = year;
    average.averageCost = true;
    struct Stat {
        const char* name;
        std::function<StatAnswer(StatisticsStore&)> run;
    };
    const QList<Stat> stats = {
        {"货品进销存统计 (a year)", [&](StatisticsStore& s) { return s.goodsFlow(year); }},
        {"销货逐日统计 (a year)", [&](StatisticsStore& s) { return s.dailySales(year); }},
        {"销货毛利统计, 进货均价 (a year)", [&](StatisticsStore& s) { return s.sellProfit(average); }},
    };
    QList<QPair<int, double>> statAnswers;
    Checksum stockAnswers[2];

    for (Engine& e : engines) {
        Database& db = *e.db;
        // TARLO_BENCH_ENGINE (file, server): that engine alone.
        if (!qEnvironmentVariableIsEmpty("TARLO_BENCH_ENGINE") && qEnvironmentVariable("TARLO_BENCH_ENGINE") != e.name)
            continue;
        std::printf("\n== %s ==\n", e.name);
        e.scan = baselineMs(db);
        std::printf("scan of every bill line: %.1f ms\n", e.scan);

        std::mt19937 random(7);
        if (wanted("save")) {
            QString refused;
            const Spread save = spreadMs([&] {
                BillDraft d = draftOf(db, BillKindId::Purchase, depot, supplier, pool, 500, random);
                for (BillLine& l : d.lines) l.number = 10;
                const BillOutcome out =
                    BillService(db, everyRight()).save(KindRegistry::kind(BillKindId::Purchase), d, false, false);
                if (!out.stored()) refused = out.refusal ? out.refusal->message : QStringLiteral("asked");
            });
            if (!refused.isEmpty()) {
                // a return, not an exit: the throwaway cluster is stopped on the way out
                std::printf("500-line purchase not stored: %s\n", qPrintable(refused));
                return 2;
            }
            printSpread("500-line purchase saved", save, e.scan);
        }
        if (wanted("stock")) {
        // The stock query as its window asks it: every goods item's stock on
        // hand and value, and the same by colour and size; the answers
        // alike on both engines.
        bool stockBar = true;
        for (const auto& [what, detailed] : {std::pair{"stock query, all goods", false},
                                             std::pair{"stock query, all goods by colour and size", true}}) {
            RecordSet answer;
            const Spread stock =
                spreadMs([&] { answer = StockReport::fifoStock(db, StockFilter{}, detailed, detailed); }, 3);
            const bool held = stock.median <= 0.3 * e.scan;
            stockBar = stockBar && held;
            printSpread(what, stock, e.scan, e.db->onServer() ? (held ? "bar ≤ 0.3 held" : "BAR ≤ 0.3 MISSED") : "");
            const Checksum got = summaryChecksum(answer);
            Checksum& first = stockAnswers[detailed ? 1 : 0];
            if (first.rows == 0) {
                first = got;
            } else if (!kept && !got.agreesWith(first)) {
                first.print("ANSWERS DIFFER, the file's");
                got.print("the server's");
                return 2;
            }
        }
        if (e.db->onServer()) barsHeld = barsHeld && stockBar;
        }
        for (int i = 0; i < stats.size() && wanted("stats"); ++i) {
            StatisticsStore store(db);
            StatAnswer answer;
            const Spread s = spreadMs([&] { answer = stats[i].run(store); }, 3);
            printSpread(stats[i].name, s, e.scan);
            const QPair<int, double> got{answer.rows.rowCount(), sumOf(answer.rows)};
            if (statAnswers.size() <= i) {
                statAnswers << got;
            } else if (!kept && (got.first != statAnswers[i].first ||
                       std::fabs(got.second - statAnswers[i].second) > 1e-6 * std::max(1.0, std::fabs(got.second)))) {
                std::printf("  ANSWERS DIFFER: %d rows, Σ %.4f on the file\n", statAnswers[i].first, statAnswers[i].second);
                return 2;
            }
            if (got.first == 0) {
                std::printf("  EMPTY ANSWER\n");
                return 2;
            }
        }

        if (!wanted("counters")) continue;
        // Four counters, each on its own connection; a file is open in one
        // program, whose one counter posts alone.
        const int counters = !e.db->onServer()                                ? 1
                             : qEnvironmentVariableIsSet("TARLO_BENCH_COUNTERS") ? qEnvironmentVariableIntValue("TARLO_BENCH_COUNTERS")
                                                                                 : 4;
        std::mutex lock;
        std::vector<double> times;
        std::atomic<int> failed{0};
        QStringList failures;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        auto counter = [&](int which) {
            try {
                std::unique_ptr<Database> own = e.connect();
                std::mt19937 r(which + 11);
                std::vector<double> mine;
                QElapsedTimer t;
                while (std::chrono::steady_clock::now() < until) {
                    t.start();
                    BillDraft d = draftOf(*own, BillKindId::Retail, depot, customer, pool, 30, r);
                    const BillOutcome out =
                        BillService(*own, everyRight()).save(KindRegistry::kind(BillKindId::Retail), d, false, false);
                    mine.push_back(t.nsecsElapsed() / 1e6);
                    if (!out.stored()) {
                        ++failed;
                        std::lock_guard<std::mutex> g(lock);
                        failures << (out.refusal ? out.refusal->message : QStringLiteral("asked"));
                    }
                }
                std::lock_guard<std::mutex> g(lock);
                times.insert(times.end(), mine.begin(), mine.end());
            } catch (const std::exception& ex) {
                ++failed;
                std::lock_guard<std::mutex> g(lock);
                failures << QString::fromUtf8(ex.what());
            }
        };
        std::vector<std::thread> threads;
        const quint64 sentBefore = ServerConnection::statementsSent();
        for (int i = 0; i < counters; ++i) threads.emplace_back(counter, i);
        for (std::thread& t : threads) t.join();
        if (failed > 0 || times.empty()) {
            std::printf("%d counters: %d sales failed: %s\n", counters, int(failed), qPrintable(failures.value(0)));
            return 2;
        }
        std::sort(times.begin(), times.end());
        const double p99 = times[std::min(times.size() - 1, size_t(times.size() * 0.99))];
        const bool saleBar = p99 <= 100;
        std::printf("%d counter(s), 30-line retail sales for %d s: %zu sales, %.1f sales/s, median %.1f ms,"
                    " p99 %.1f ms, slowest %.1f ms %s\n",
                    counters, seconds, times.size(), times.size() / double(seconds), times[times.size() / 2], p99, times.back(),
                    e.db->onServer() ? (saleBar ? "bar ≤ 100 ms held" : "BAR ≤ 100 ms MISSED") : "");
        if (e.db->onServer()) {
            barsHeld = barsHeld && saleBar;
            std::printf("  statements sent to the server per sale: %.0f\n",
                        double(ServerConnection::statementsSent() - sentBefore) / times.size());
        }
    }
    std::printf("\n%s\n", barsHeld ? "every bar held" : "A BAR WAS MISSED");
    return barsHeld ? 0 : 3;
}
