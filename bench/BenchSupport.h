#pragma once

#include <QDir>
#include <cstdlib>
#include <QTemporaryDir>
#include <memory>

#include "Timing.h"
#include "app/Data.h"
#include "app/DatabaseSetup.h"

// A program folder in a temporary directory with a new database, opened
// through the data module as the program opens it.
class ScratchProgram {
public:
    ScratchProgram() {
        QDir(m_dir.path()).mkpath("DataBase");
        DatabaseSetup::createDatabase(m_dir.filePath("DataBase/Tarlo.mdb"), TfrmData::kDefaultDatabaseKey);
        m_data = std::make_unique<TfrmData>(DataOptions{m_dir.path(), {}, {}});
        m_open = m_data->open();
    }
    bool isOpen() const { return m_open; }
    TfrmData& data() { return *m_data; }
    Database& db() { return m_data->conn(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmData> m_data;
    bool m_open = false;
};

// Windows are shown without a display unless one is asked for.
inline void offscreenUnlessTold() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The shop size a benchmark is asked for: its first argument, else a million lines.
inline int linesArgument(int argc, char** argv) {
    return argc > 1 ? std::atoi(argv[1]) : 1000000;
}

// The baseline of every figure: one plain aggregate scan of the bill lines,
// the floor of any stock answer.
inline double baselineMs(Database& db) {
    return medianMs([&] {
        db.query(
            "SELECT goodsCode, colorCode, sizeCode, SUM(number * sign) FROM tBillDetail "
            "GROUP BY goodsCode, colorCode, sizeCode");
    });
}
