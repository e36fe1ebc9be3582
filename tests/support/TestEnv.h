#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/Data.h"

// A program folder of its own for one test: a fresh database in
// DataBase/Tarlo.mdb (a copy of one made per test program by the same code
// as --create-database) and room for Config.ini.
class TestEnv {
public:
    // withDatabase = false leaves the DataBase folder empty.
    explicit TestEnv(bool withDatabase = true);
    ~TestEnv();

    QString programDir() const { return m_dir.path(); }
    QString databasePath() const;
    QString configPath() const;
    DataOptions options() const;

    // The data module on this folder, opened (created on first call); its
    // session holds rights 1 to 16.
    TfrmData& data();
    Database& db() { return data().conn(); }

    // Path of the per-process template database (created on first use).
    static QString templateDatabase();
    // Whether the shops of this run are on a server (TARLO_TEST_ENGINE=server:
    // a throwaway cluster per test program, a database per TestEnv copied
    // from a template shop made once).
    static bool onServer();
    // The shop's server database ("postgresql://..."), when onServer(): for
    // a second counter on the same shop.
    const QString& serverAddress() const { return m_serverAddress; }

private:
    QTemporaryDir m_dir;
    QString m_serverAddress;  // the shop's server database, when onServer()
    std::unique_ptr<TfrmData> m_data;
};
