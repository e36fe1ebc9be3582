#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "maintenance/SyntheticShop.h"

// The program folder of a synthetic shop of about `lines` bill lines: made
// once into tarlo-bench-shop-<lines> in the temporary folder (minutes for a
// million lines) and reused by later runs. Benchmarks that write copy it.
inline QString syntheticShopFolder(int lines) {
    const QString dir = QDir::temp().filePath(QString("tarlo-bench-shop-%1").arg(lines));
    const QString path = dir + "/DataBase/Tarlo.mdb";
    if (QFile::exists(path)) return dir;
    QDir().mkpath(dir + "/DataBase");
    DatabaseSetup::createDatabase(path, TfrmData::kDefaultDatabaseKey);
    Database db;
    db.open(path, TfrmData::kDefaultDatabaseKey);
    QElapsedTimer t;
    t.start();
    int last = 0;
    const int written = SyntheticShop::generate(db, SyntheticShop::withLines(lines), [&](int n) {
        if (n - last >= 100000) {
            std::fprintf(stderr, "  %d lines, %.0f s\n", n, t.elapsed() / 1000.0);
            last = n;
        }
    });
    std::printf("generated %d bill lines in %.1f s\n", written, t.elapsed() / 1000.0);
    return dir;
}
