// Backup and restore of a copy of the synthetic shop of about `lines` bill
// lines (default 1,000,000), as ratios to the baseline scan (measured
// before and again after the figures; a run whose baseline moved by more
// than a quarter is refused): the backup (engine copy, its check, rename),
// the backup's check alone (quick check, bill rows against the database),
// the full check a restore makes (integrity check), and a restore of that
// backup (check, copy, swap, reopen). Each figure: min / median / max of
// three runs.
//
// The answer is checked on its own: the bills' figures (rows, quantities
// and amounts of every bill line table, the money per account) are summed
// by a plain statement on the database before the backup and on the
// restored database after; the run fails when they differ.
//
//   build/bench/bench_backup [lines]
//   exit 0: done; 1: the shop did not open; 2: the restored bills differ;
//   3: the baseline moved, measure again

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "app/DatabaseSetup.h"
#include "maintenance/DatabaseCopies.h"

namespace {

// The bills' figures, one line each: per bill line table its rows, Σ
// quantity and Σ amount (signed where the lines keep a sign), the heads'
// rows, and per account (as each money bill names it) its movements and
// their sum.
QStringList billFigures(Database& db) {
    const RecordSet rows = db.query(
        "SELECT 'tBillDetail', count(*), total(number * sign), total(money * sign) FROM tBillDetail"
        " UNION ALL SELECT 'tRetailDetail', count(*), total(number * sign), total(money * sign) FROM tRetailDetail"
        " UNION ALL SELECT 'tYingKuiDetail', count(*), total(number), total(money) FROM tYingKuiDetail"
        " UNION ALL SELECT 'tBalanceDetail', count(*), total(totalMoney), total(payMoney) FROM tBalanceDetail"
        " UNION ALL SELECT 'tFeiYongDetail', count(*), 0, total(feiYongMoney) FROM tFeiYongDetail"
        " UNION ALL SELECT 'tCashMoveDetail', count(*), 0, total(moveMoney) FROM tCashMoveDetail"
        " UNION ALL SELECT 'heads', (SELECT count(*) FROM tBill) + (SELECT count(*) FROM tRetail)"
        "   + (SELECT count(*) FROM tYingKui) + (SELECT count(*) FROM tBalance) + (SELECT count(*) FROM tFeiYong)"
        "   + (SELECT count(*) FROM tCashMove), 0, 0"
        " UNION ALL SELECT * FROM (SELECT 'account ' || COALESCE(account, '-'), count(*), 0, total(amount) FROM ("
        "   SELECT moveObjectCode AS account, moveMoney AS amount FROM tCashMoveDetail"
        "   UNION ALL SELECT balanceKind, balanceMoney FROM tBalance"
        "   UNION ALL SELECT balanceKind, payMoney FROM tFeiYong) GROUP BY account ORDER BY account)");
    QStringList figures;
    for (int r = 0; r < rows.rowCount(); ++r)
        figures << QString("%1: %2 rows, %3, %4")
                       .arg(rows.value(r, 0).toString())
                       .arg(rows.value(r, 1).toLongLong())
                       .arg(rows.value(r, 2).toDouble(), 0, 'f', 4)
                       .arg(rows.value(r, 3).toDouble(), 0, 'f', 4);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    ShopCopy shop(linesArgument(argc, argv));
    if (!shop.isOpen()) return 1;
    Database& db = shop.db();
    SteadyBaseline baseline(db);
    const QString key = TfrmData::kDefaultDatabaseKey;
    QTemporaryDir folder;
    const QString target = DatabaseCopies::backupPath(folder.path(), QDate::currentDate());
    const QStringList before = billFigures(db);

    const Spread backup = spreadMs([&] { DatabaseCopies::backup(db, target, key); }, 3);
    const Spread quick =
        spreadMs([&] { DatabaseSetup::verifyCopy(target, key, DatabaseSetup::billTableRows(db)); }, 3);
    const Spread full = spreadMs([&] { DatabaseCopies::verify(target, key); }, 3);
    const Spread restore = spreadMs([&] { DatabaseCopies::restore(shop.data(), target); }, 3);
    const QStringList after = billFigures(db);

    std::printf("database file %.0f MB\n", QFileInfo(target).size() / 1048576.0);
    printSpread("backup (copy, check, rename)", backup, baseline.ms());
    printSpread("backup's check (quick check, bill rows)", quick, baseline.ms());
    printSpread("restore's check (integrity check)", full, baseline.ms());
    printSpread("restore (check, copy, swap, reopen)", restore, baseline.ms());
    std::printf("bills before the backup and after the restores:\n");
    for (const QString& line : before) std::printf("  %s\n", qPrintable(line));
    const bool steady = baseline.held();
    if (after != before) {
        std::printf("FAILED: the restored database's bills differ:\n");
        for (const QString& line : after)
            if (!before.contains(line)) std::printf("  %s\n", qPrintable(line));
        return 2;
    }
    std::printf("the restored bills are the same\n");
    return steady ? 0 : 3;
}
