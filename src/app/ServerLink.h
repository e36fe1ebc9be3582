#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "RecordSet.h"

// A connection to a database server that a Database stands on instead of
// its file (server/ServerConnection is the one there is). Statements come
// in the program's form, "?" for every value; the link words them for its
// server, binds every value, and throws DbError for a statement refused.
class ServerLink {
public:
    virtual ~ServerLink() = default;
    // Runs one statement; its rows when `rows` (nothing otherwise).
    virtual RecordSet run(const QString& sql, const QVariantList& params, bool rows) = 0;
    // Rows the last INSERT, UPDATE or DELETE changed.
    virtual int changes() const = 0;
    // Where the data is, as the status bar names it ("服务器 host:port/db").
    virtual QString description() const = 0;
};

// Where a shop's server database is: the server (a host name, or the folder
// of its Unix socket), its port, the database and the user. The password is
// never kept here: the server's client reads it from its own password file
// (~/.pgpass or PGPASSFILE), or the program asks for it at start.
struct ServerSettings {
    QString host;
    QString port;
    QString database;
    QString user;
    // TLS when the server offers it; "require" refuses a server without.
    QString sslMode = QStringLiteral("prefer");

    // "服务器 host:port/database", for the status bar and messages.
    QString description() const;
    // "postgresql://user@host:port/database?sslmode=..." (a socket folder
    // as host=...); nothing when the text is no such address.
    static std::optional<ServerSettings> fromUri(const QString& text);
};

// How the data layer reaches a server without depending on its client
// library: the server folder installs the way to connect at start
// (server/ServerEngine.h); without it a server address is refused.
namespace ServerEngine {
using Connector = std::function<std::unique_ptr<ServerLink>(const ServerSettings&, const QString& password)>;
void install(Connector connector);
// A new open link; DbError when it cannot connect or no engine is installed.
std::unique_ptr<ServerLink> connect(const ServerSettings& settings, const QString& password = {});
}  // namespace ServerEngine
