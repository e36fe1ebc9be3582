#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <cstdio>

#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "maintenance/SyntheticShop.h"

// The program folder of a synthetic shop of about `lines` bill lines: made
// once into tarlo-bench-shop-v<generator>-<lines> in the temporary folder
// (minutes for a million lines) and reused by later runs. Benchmarks that
// write copy it.
inline QString syntheticShopFolder(int lines) {
    const QString dir =
        QDir::temp().filePath(QString("tarlo-bench-shop-v%1-%2").arg(SyntheticShop::kGeneration).arg(lines));
    const QString path = dir + "/DataBase/Tarlo.mdb";
    if (QFile::exists(path)) {
        // opened once as the program opens it: a shop kept from an earlier
        // version of the program is upgraded here, not in every copy
        TfrmData data(DataOptions{dir, {}, {}});
        data.open();
        return dir;
    }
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

// A copy of that shop in a temporary program folder, opened as the program
// opens it: benchmarks that write leave the reused shop as generated.
class ShopCopy {
public:
    explicit ShopCopy(int lines) {
        QDir(m_work.path()).mkpath("DataBase");
        if (!QFile::copy(syntheticShopFolder(lines) + "/DataBase/Tarlo.mdb", m_work.path() + "/DataBase/Tarlo.mdb"))
            return;
        m_data = std::make_unique<TfrmData>(DataOptions{m_work.path(), {}, {}});
        m_open = m_data->open();
    }
    bool isOpen() const { return m_open; }
    TfrmData& data() { return *m_data; }
    Database& db() { return m_data->conn(); }

private:
    QTemporaryDir m_work;
    std::unique_ptr<TfrmData> m_data;
    bool m_open = false;
};
