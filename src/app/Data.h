#pragma once

#include <optional>

#include <QObject>
#include <QString>
#include <map>
#include <memory>

#include "Database.h"
#include "IniFile.h"
#include "Query.h"
#include "Session.h"

class SetupProgress;

// Where the data module finds its files. Empty paths take the defaults
// beside the program: DataBase/Tarlo.mdb and Config.ini.
struct DataOptions {
    QString programDir;
    // A file, or a server database ("postgresql://user@host:port/db").
    QString databasePath;
    QString configPath;
    // The server user's password when the server's password file does not
    // hold it: asked at start, kept in memory only.
    QString serverPassword;
};

// The data module: the one connection `conn` on the database file, the
// Config.ini handle, the process-wide settings and the shared queries.
class TfrmData : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultDatabaseKey = "738RW961";

    explicit TfrmData(const DataOptions& options, QObject* parent = nullptr);
    ~TfrmData() override;

    // Puts right what an interrupted replace of the file left
    // (DatabaseSetup::recoverReplace) and backups cut off before they took
    // their name (Tarlo_bak_*.mdb.part beside the database or in the backup
    // folder of Config.ini), then opens the connection; false (with
    // lastError) when the file is missing, the key is wrong, the file is not
    // a database of this program, is damaged or too new, or the engine
    // fails. Never throws. `progress` hears the steps of a page conversion
    // and an upgrade (nothing when the file is current).
    bool open(SetupProgress* progress = nullptr);
    void close();
    // Closes the connection and opens the file again as open() does (key
    // check, upgrade; the page conversion waits for the next open), keeping
    // the connection object and the shared queries, so that open windows
    // stay valid and keep the rows they read.
    bool reconnect();
    bool isConnected() const { return m_conn.isOpen(); }
    // Why the last open failed, in Chinese with what to do, the engine's own
    // text (when it said anything) on a second line.
    const QString& lastError() const { return m_lastError; }
    // What open() put right before opening, in Chinese; empty when nothing.
    const QString& recoveryNote() const { return m_recoveryNote; }

    Database& conn() { return m_conn; }
    IniFile& config() { return m_config; }
    Session& session() { return m_session; }
    const Session& session() const { return m_session; }
    // The operator working now: the session's and the connection's (whom
    // the audit trail names as the author of a change).
    void setOperator(const QString& code, const QString& name) {
        m_session.operatorCode = code;
        m_session.operatorName = name;
        m_conn.setActor(code, name);
    }
    const QString& programDir() const { return m_programDir; }
    // The file, or the server database as the status bar names it.
    const QString& databasePath() const { return m_databasePath; }
    // Where the shop's server database is; nothing: the shop is a file.
    const std::optional<ServerSettings>& server() const { return m_server; }
    const QString& serverPassword() const { return m_serverPassword; }
    void setServerPassword(const QString& password) { m_serverPassword = password; }

    // Reads the process-wide settings from tSoftMessage and tCompany.
    void loadSettings();

    // Shared queries by name ("qryTemp", "qryTemp1", ...), made on first use.
    Query& query(const QString& name);
    Query& qryTemp() { return query("qryTemp"); }

    // The database helpers. Values are always bound; errors propagate as DbError.
    void openQuery(Query& query, const QString& sql, const QVariantList& params = {});
    void execSql(Query& query, const QString& sql, const QVariantList& params = {});
    void reopenQuery(Query& query);
    Query& runScratch(const QString& sql, const QVariantList& params = {});
    void execScratch(const QString& sql, const QVariantList& params = {});

    // The database key setting ([DataBase] Password), with its default.
    static QString databaseKey(const IniFile& config);

signals:
    // A bill was stored, posted or deleted: what is shown of the shop's
    // figures is out of date. Emitted by the bill window shell and the bill
    // list after the write.
    void billsChanged();

private:
    // Opens the file on the connection, converts its pages (`convert`) and
    // upgrades it; false with lastError.
    bool openFile(bool convert, SetupProgress* progress = nullptr);

    QString m_programDir;
    std::optional<ServerSettings> m_server;
    QString m_serverPassword;
    QString m_databasePath;
    IniFile m_config;
    Database m_conn;
    Session m_session;
    QString m_lastError;
    QString m_recoveryNote;
    std::map<QString, std::unique_ptr<Query>> m_queries;
};
