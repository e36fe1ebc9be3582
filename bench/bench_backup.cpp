// Backup and restore of a copy of the synthetic shop of about `lines` bill
// lines (default 1,000,000), as ratios to the baseline scan measured in the
// same run: the backup (engine copy, verification, rename), the
// verification alone, and a restore of that backup (verification, copy,
// swap, reopen). Each figure: min / median / max of three runs.
//
//   build/bench/bench_backup [lines]

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "ShopFolder.h"
#include "maintenance/DatabaseCopies.h"

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    ShopCopy shop(linesArgument(argc, argv));
    if (!shop.isOpen()) return 1;
    Database& db = shop.db();
    const double baseline = baselineMs(db);
    const QString key = TfrmData::kDefaultDatabaseKey;
    QTemporaryDir folder;
    const QString target = DatabaseCopies::backupPath(folder.path(), QDate::currentDate());

    const Spread backup = spreadMs([&] { DatabaseCopies::backup(db, target, key); }, 3);
    const Spread verify = spreadMs([&] { DatabaseCopies::verify(target, key); }, 3);
    const Spread restore = spreadMs([&] { DatabaseCopies::restore(shop.data(), target); }, 3);
    const int bills = db.scalar("SELECT count(*) FROM tBill").toInt();

    std::printf("database file %.0f MB, %d bills after the restores\n", QFileInfo(target).size() / 1048576.0, bills);
    std::printf("baseline (stock sum over all lines): %.1f ms\n", baseline);
    auto show = [&](const char* what, const Spread& s) {
        std::printf("%-36s min %8.1f  median %8.1f  max %8.1f ms = %.1f × baseline\n", what, s.min, s.median, s.max,
                    s.median / baseline);
    };
    show("backup (copy, verify, rename)", backup);
    show("verification alone", verify);
    show("restore (verify, copy, swap, reopen)", restore);
    return 0;
}
