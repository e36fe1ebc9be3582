// Bringing a file of the previous version up to date, on copies of the
// synthetic shop of about `lines` bill lines (default 1,000,000): the
// upgrade step that builds the lot ledger from every line (bar 3 × the
// baseline scan), and opening a file with the old small pages as the
// program does (conversion to the new pages, checks, swap, then the
// upgrade). Each run's result is checked: the ledger's stock answer must be
// the one-pass routine's, or the run fails.
//
//   build/bench/bench_upgrade [lines]

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/DatabaseSetup.h"
#include "app/FifoStock.h"
#include "app/LotLedger.h"
#include "schema/LedgerSql.h"

namespace {


// The shop as the previous version left it: no ledger, version 4, pages of
// `pageSize` bytes.
void makeOlderFile(const QString& shop, const QString& path, int pageSize) {
    const QString key = TfrmData::kDefaultDatabaseKey;
    QFile::remove(path);
    Database db;
    db.open(shop, key);
    db.exportTo(path, key, pageSize);
    db.close();
    db.open(path, key);
    for (const QString& sql : LedgerSql::dropStatements()) db.exec(sql);
    db.exec("DROP INDEX IF EXISTS ixBillDetailSizeUncounted");
    db.exec("UPDATE tSoftMessage SET DBVersion = '4'");
    db.exec("VACUUM");  // an older file never held the ledger's pages
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lines = linesArgument(argc, argv);
    const QString shop = syntheticShopFolder(lines) + "/DataBase/Tarlo.mdb";
    const QString key = TfrmData::kDefaultDatabaseKey;
    QTemporaryDir work;
    QDir(work.path()).mkpath("DataBase");
    const QString path = work.path() + "/DataBase/Tarlo.mdb";
    bool ok = true;

    Checksum expected;
    double baseline = 0;
    {
        ShopCopy copy(lines);
        baseline = baselineMs(copy.db());
        FifoSummary summary(false, false);
        buildFifoStock(copy.db(), {}, &summary);
        expected = summaryChecksum(summary.rows(copy.db()));
        std::printf("bill lines: %d\n", copy.db().scalar("SELECT count(*) FROM tBillDetail").toInt() +
                                            copy.db().scalar("SELECT count(*) FROM tRetailDetail").toInt());
    }
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    expected.print("stock by the one-pass routine");

    auto check = [&](Database& db) {
        FifoSummary summary(false, false);
        LotLedger::stockSummary(db, {}, summary);
        const Checksum got = summaryChecksum(summary.rows(db));
        if (got.rows == 0 || !got.agreesWith(expected)) {
            got.print("FAILED, the ledger gives");
            ok = false;
        }
    };

    // The upgrade step alone, on a file of the current page size.
    std::vector<double> times;
    for (int run = 0; run < 3; ++run) {
        makeOlderFile(shop, path, Database::kPageSize);
        Database db;
        db.open(path, key);
        QElapsedTimer t;
        t.start();
        DatabaseSetup::upgrade(db);
        times.push_back(t.nsecsElapsed() / 1e6);
        check(db);
    }
    std::sort(times.begin(), times.end());
    printSpread("upgrade step: the ledger built from every line", {times[0], times[1], times[2]}, baseline,
                "(bar 3)");

    // A file with the old pages opened as the program opens it.
    times.clear();
    for (int run = 0; run < 3; ++run) {
        makeOlderFile(shop, path, Database::kOldPageSize);
        TfrmData data(DataOptions{work.path(), {}, {}});
        QElapsedTimer t;
        t.start();
        if (!data.open()) {
            std::printf("FAILED to open: %s\n", qPrintable(data.lastError()));
            return 1;
        }
        times.push_back(t.nsecsElapsed() / 1e6);
        if (data.conn().pageSize() != Database::kPageSize) ok = false;
        check(data.conn());
    }
    std::sort(times.begin(), times.end());
    printSpread("open an old-page file: convert, check, upgrade", {times[0], times[1], times[2]}, baseline);
    std::printf("file: %.0f MB\n", QFileInfo(path).size() / 1048576.0);
    std::printf("peak memory: %.0f MB\n", peakMemoryMb());
    if (!ok) std::printf("FAILED: the ledger's answer differs from the lines\n");
    return ok ? 0 : 1;
}
