#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "app/Database.h"
#include "app/DatabaseSetup.h"

QString TestEnv::templateDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("template.mdb");
        DatabaseSetup::createDatabase(p, TfrmData::kDefaultDatabaseKey);
        // Tests sell from an empty shop: the negative-stock question a new
        // shop asks, and the walk-in customer it starts with, are left to
        // the tests of those.
        Database db;
        db.open(p, TfrmData::kDefaultDatabaseKey);
        db.exec("UPDATE tSoftMessage SET AskNegativeStock = 0, WalkInCustomer = ''");
        db.exec("DELETE FROM tCustom");
        db.close();
        return p;
    }();
    return path;
}

TestEnv::TestEnv(bool withDatabase) {
    if (!m_dir.isValid()) throw std::runtime_error("no temporary folder");
    QDir(m_dir.path()).mkpath("DataBase");
    if (withDatabase && !QFile::copy(templateDatabase(), databasePath()))
        throw std::runtime_error("cannot copy the template database");
}

TestEnv::~TestEnv() = default;

QString TestEnv::databasePath() const {
    return QDir(m_dir.path()).filePath("DataBase/Tarlo.mdb");
}

QString TestEnv::configPath() const {
    return QDir(m_dir.path()).filePath("Config.ini");
}

DataOptions TestEnv::options() const {
    return DataOptions{m_dir.path(), {}, {}};
}

TfrmData& TestEnv::data() {
    if (!m_data) {
        m_data = std::make_unique<TfrmData>(options());
        if (!m_data->open())
            throw std::runtime_error(("cannot open test database: " + m_data->lastError()).toStdString());
        // The sixteen rights of the operator editor, as Admin holds them, so
        // the openers let every window through; a test of a right sets its own.
        for (int right = 1; right <= 16; ++right) m_data->session().rights[right] = true;
    }
    return *m_data;
}
