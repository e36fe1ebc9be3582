#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "ServerCluster.h"
#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "server/ServerEngine.h"
#include "server/ServerShop.h"

namespace {
// The test shop as every test starts it: no negative-stock question, no
// walk-in customer (their own tests set them).
void asTestShop(Database& db) {
    db.exec("UPDATE tSoftMessage SET AskNegativeStock = 0, WalkInCustomer = ''");
    db.exec("DELETE FROM tCustom");
}

ServerCluster& cluster() {
    static ServerCluster c(TARLO_SOURCE_DIR);
    return c;
}

// The template shop on the cluster, made once; each TestEnv copies it.
const ServerSettings& serverTemplate() {
    static const ServerSettings s = [] {
        installServerEngine();
        if (!cluster().available())
            throw std::runtime_error("TARLO_TEST_ENGINE=server, but the PostgreSQL server programs are missing");
        const ServerSettings t = cluster().freshDatabase("tarlo_template");
        Database db;
        ServerShop::open(db, t);
        ServerShop::create(db);
        asTestShop(db);
        return t;
    }();
    return s;
}
}  // namespace

bool TestEnv::onServer() {
    return qEnvironmentVariable("TARLO_TEST_ENGINE") == QLatin1String("server");
}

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
        asTestShop(db);
        db.close();
        return p;
    }();
    return path;
}

TestEnv::TestEnv(bool withDatabase) {
    if (!m_dir.isValid()) throw std::runtime_error("no temporary folder");
    QDir(m_dir.path()).mkpath("DataBase");
    if (withDatabase && onServer()) {
        static int made = 0;
        const ServerSettings t = serverTemplate();
        const QString name = QString("env%1").arg(++made);
        ServerConnection admin;
        admin.open(cluster().settings());
        admin.exec("DROP DATABASE IF EXISTS " + name);
        admin.exec("CREATE DATABASE " + name + " TEMPLATE " + t.database);
        m_serverAddress = QString("postgresql://%1@localhost/%2?host=%3&port=%4&sslmode=disable")
                              .arg(t.user, name, t.host, t.port);
        return;
    }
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
    return DataOptions{m_dir.path(), m_serverAddress, {}, {}};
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
