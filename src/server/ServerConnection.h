#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "app/DbError.h"
#include "app/RecordSet.h"
#include "app/ServerLink.h"

struct pg_conn;

// The libpq connection string of the settings, each value quoted as libpq
// reads it; the password only when given.
QString libpqConnectionString(const ServerSettings& settings, const QString& password = {});

// One connection to a PostgreSQL server through libpq. Statements are
// written as for the file, with "?" for every value (SqlDialect numbers
// them); every value is bound, never pasted into the text. Transactions nest
// as on the file: the outermost is BEGIN/COMMIT, inner ones savepoints.
// How this program's connections name themselves to the server until an
// operator logs in ("tarlo <process>@<computer>"): the connections of one
// program tell each other apart from other counters' by it.
QString programConnectionName();

class ServerConnection : public ServerLink {
public:
    ServerConnection() = default;
    ~ServerConnection() override;
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Connects; throws DbError naming the server and what it said.
    void open(const ServerSettings& settings, const QString& password = {});
    void close() noexcept;
    bool isOpen() const { return m_conn != nullptr; }
    const ServerSettings& settings() const { return m_settings; }
    // Whether the connection is encrypted (TLS).
    bool encrypted() const;
    // The server's version as a number (150018 for 15.18).
    int serverVersion() const;
    // Statements sent to a server by every connection of the program so far
    // (each a round trip): what a benchmark divides by the work done.
    static quint64 statementsSent();

    void exec(const QString& sql, const QVariantList& params = {});
    RecordSet query(const QString& sql, const QVariantList& params = {});
    // First column of the first row; a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Rows the last INSERT, UPDATE or DELETE changed.
    int changes() const override { return m_changes; }
    RecordSet run(const QString& sql, const QVariantList& params, bool rows) override;
    QString description() const override { return m_settings.description(); }

    void begin();
    void commit();
    void rollback() noexcept;
    int transactionDepth() const { return m_depth; }

private:
    RecordSet runOne(const QString& sql, const QByteArray& worded, const QVariantList& params, bool rows);
    [[noreturn]] void fail(const QString& sql, const QString& text, const QString& state = {}) const;

    pg_conn* m_conn = nullptr;
    ServerSettings m_settings;
    int m_depth = 0;
    int m_changes = 0;
    // Each statement of the program as the server runs it, worded once
    // (the wording is regular-expression work, and a bill repeats its few
    // statements many times).
    QHash<QString, QList<QByteArray>> m_worded;
    // The statements the server keeps prepared for this connection, by their
    // text; empty when a statement is run unprepared.
    QByteArray preparedName(const QString& sql, const QByteArray& text, int parameters);
    QHash<QByteArray, QByteArray> m_prepared;
    quint64 m_preparedCount = 0;
};
