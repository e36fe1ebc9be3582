#pragma once

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "server/ServerConnection.h"

// A throwaway PostgreSQL cluster for one test program, started by
// scripts/pg-test-cluster in a temporary folder (a Unix socket there, no
// TCP) and stopped when it goes. available() is false when the server
// programs are not installed: the server tests skip then.
class ServerCluster {
public:
    explicit ServerCluster(const QString& sourceDir) : m_script(sourceDir + "/scripts/pg-test-cluster") {
        m_dir.setAutoRemove(true);
        const int code = QProcess::execute(m_script, {"start", m_dir.path()});
        m_available = code == 0;
        if (code != 0 && code != 2) m_failure = QStringLiteral("pg-test-cluster start: exit %1").arg(code);
    }
    ~ServerCluster() {
        if (m_available) QProcess::execute(m_script, {"stop", m_dir.path()});
    }
    bool available() const { return m_available; }
    // Why the cluster did not start although the programs are there (empty: it started or is not installed).
    const QString& failure() const { return m_failure; }

    ServerSettings settings(const QString& database = QStringLiteral("postgres")) const {
        ServerSettings s;
        s.host = m_dir.path();
        s.port = QStringLiteral("54329");
        s.database = database;
        s.user = QStringLiteral("postgres");
        s.sslMode = QStringLiteral("disable");  // a Unix socket has no TLS
        return s;
    }
    // A new, empty database on the cluster (dropped first if it is there).
    ServerSettings freshDatabase(const QString& name) const {
        ServerConnection admin;
        admin.open(settings());
        admin.exec("DROP DATABASE IF EXISTS \"" + name + "\"");
        admin.exec("CREATE DATABASE \"" + name + "\" ENCODING 'UTF8' TEMPLATE template0");
        return settings(name);
    }

private:
    QString m_script;
    QTemporaryDir m_dir{QDir::tempPath() + "/tarlo-pg-XXXXXX"};
    bool m_available = false;
    QString m_failure;
};
