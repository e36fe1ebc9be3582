/*
 * TfrmData owns the single Database connection, the Config.ini handle, the session settings and
 * the named shared queries. open() first repairs what an interrupted file replace or backup left
 * and keeps the messages as recoveryNote. openFile() then connects to a file or a server, refuses
 * a foreign database, converts pages, upgrades, adds indexes and applies pending ledger lines, in
 * that order. Any DbError becomes lastError plus an error-log line. reconnect() runs openFile
 * again without the recovery or the conversion.
 */
#include "Data.h"

#include "ErrorLog.h"

#include <QDir>
#include <QFileInfo>

#include "DatabaseSetup.h"
#include "EngineErrors.h"
#include "FileReplace.h"
#include "LotLedger.h"

namespace {
QString orDefault(const QString& path, const QString& dir, const QString& name) {
    // A given path wins; only an empty one falls back to the name under `dir`.
    return path.isEmpty() ? QDir(dir).filePath(name) : path;
}

// A server database named on the command line, or by Config.ini:
// [DataBase] Engine=postgresql with Host, Port, Name, User and SslMode.
std::optional<ServerSettings> serverOf(const QString& databasePath, const IniFile& config) {
    // A URI on the command line decides first; any other non-empty path means a file, even when
    // Config.ini names a server.
    if (std::optional<ServerSettings> named = ServerSettings::fromUri(databasePath)) return named;
    if (!databasePath.isEmpty()) return std::nullopt;
    // Only Engine=postgresql, in any case, selects a server; Name and SslMode have defaults, while
    // Host, Port and User stay empty when unset.
    if (config.readString("DataBase", "Engine").compare("postgresql", Qt::CaseInsensitive) != 0) return std::nullopt;
    ServerSettings s;
    s.host = config.readString("DataBase", "Host");
    s.port = config.readString("DataBase", "Port");
    s.database = config.readString("DataBase", "Name", QStringLiteral("tarlo"));
    s.user = config.readString("DataBase", "User");
    s.sslMode = config.readString("DataBase", "SslMode", QStringLiteral("prefer"));
    return s;
}
}  // namespace

TfrmData::TfrmData(const DataOptions& options, QObject* parent)
    : QObject(parent),
      m_programDir(options.programDir),
      m_serverPassword(options.serverPassword),
      m_databasePath(orDefault(options.databasePath, options.programDir, "DataBase/Tarlo.mdb")),
      m_config(orDefault(options.configPath, options.programDir, "Config.ini")) {
    setObjectName("frmData");
    // Runs in the body, after m_config is built, because a server named in Config.ini is read from
    // it; the path then holds the server's description for display.
    m_server = serverOf(options.databasePath, m_config);
    if (m_server) m_databasePath = m_server->description();
}

TfrmData::~TfrmData() {
    close();
}

QString TfrmData::databaseKey(const IniFile& config) {
    return config.readString("DataBase", "Password", kDefaultDatabaseKey);
}

bool TfrmData::open(SetupProgress* progress) {
    // Closing first also drops the shared queries, so each open() starts with none.
    close();
    m_recoveryNote.clear();
    // A server keeps its own files: nothing of a cut-off write to put right here.
    if (m_server) return openFile(false, progress);
    QStringList said;
    try {
        // Recovery runs before the file is opened; a failure there becomes a line of the note
        // instead of stopping the open.
        said << DatabaseSetup::recoverReplace(m_databasePath, databaseKey(m_config));
    } catch (const DbError& e) {
        said << e.message();
    }
    // A backup is written under a temporary name and renamed when whole:
    // one still under it was cut off.
    QStringList parts;
    const QString databaseFolder = QFileInfo(m_databasePath).absolutePath();
    const QString backupFolder = m_config.readString("config", "DirectoryList");
    for (const QString& folder : {databaseFolder, backupFolder}) {
        // A backup folder that is the database folder under another spelling is skipped, so one
        // folder is not swept twice.
        if (folder.isEmpty() || (folder != databaseFolder && QDir(folder) == QDir(databaseFolder))) continue;
        parts << FileReplace::removeMatching(folder, "Tarlo_bak_*.mdb.part");
    }
    if (!parts.isEmpty())
        said << QStringLiteral("已删除上次没有完成的备份留下的临时文件：%1。之前的备份不受影响。")
                    .arg(parts.join(QStringLiteral("、")));
    // Empty strings are dropped, so the note has no blank lines for steps that had nothing to say.
    said.removeAll(QString());
    m_recoveryNote = said.join('\n');
    return openFile(true, progress);
}

bool TfrmData::reconnect() {
    m_conn.close();
    if (!openFile(false)) return false;
    loadSettings();
    return true;
}

bool TfrmData::openFile(bool convert, SetupProgress* progress) {
    m_lastError.clear();
    // The error log of a server shop is kept in the program's data folder.
    const QString logBeside = m_server ? QDir(m_programDir).filePath("DataBase/server") : m_databasePath;
    try {
        const QString key = databaseKey(m_config);
        if (m_server) {
            m_conn.openServer(ServerEngine::connect(*m_server, m_serverPassword));
        } else {
            m_conn.open(m_databasePath, key);
        }
        // Checked before any conversion or upgrade, so a database of another program is never
        // written to.
        if (!DatabaseSetup::hasProgramTables(m_conn)) throw DbError(EngineErrors::Refusal::notThisProgram());
        // The conversion comes before the upgrade and the indexes, so those steps work on the
        // converted file.
        if (convert && !m_server) DatabaseSetup::convertPages(m_conn, key, progress);
        DatabaseSetup::upgrade(m_conn, progress);
        DatabaseSetup::addMissingIndexes(m_conn);
        // Lines written outside the bill store (by another program) are in
        // the ledger's log: applied before anything reads the ledger.
        LotLedger::applyPending(m_conn);
        // The log is placed beside the database on success and on failure alike, so this open's
        // failure and later errors share one place.
        ErrorLog::placeBeside(logBeside);
        return true;
    } catch (const DbError& e) {
        // The server's refusal says in words what went wrong.
        m_lastError = m_server ? e.message() : EngineErrors::openRefusal(e, m_databasePath);
        ErrorLog::placeBeside(logBeside);
        ErrorLog::append(QStringLiteral("打开数据库失败：") + m_lastError);
        // A failed open leaves no half-opened connection behind, and isConnected() reports false.
        m_conn.close();
        return false;
    }
}

void TfrmData::close() {
    // The queries are cleared before the connection closes, so none outlives the Database it was
    // made on.
    m_queries.clear();
    m_conn.close();
}

// Only the first row of each table is read; an empty table leaves the session's values as they
// were.
void TfrmData::loadSettings() {
    const RecordSet soft = m_conn.query("SELECT * FROM tSoftMessage LIMIT 1");
    if (!soft.isEmpty()) {
        m_session.priceDecimals = soft.value(0, "DotPrice").toInt();
        m_session.quantityDecimals = soft.value(0, "DotNum").toInt();
        m_session.moneyDecimals = soft.value(0, "DotMon").toInt();
        m_session.softName = soft.value(0, "SoftName").toString();
    }
    const RecordSet company = m_conn.query("SELECT * FROM tCompany LIMIT 1");
    if (!company.isEmpty()) m_session.companyName = company.value(0, "Company").toString();
}

Query& TfrmData::query(const QString& name) {
    // operator[] inserts an empty pointer for a new name, filled on this first use; later calls
    // return the same Query object.
    auto& slot = m_queries[name];
    if (!slot) slot = std::make_unique<Query>(m_conn, name);
    return *slot;
}

void TfrmData::openQuery(Query& query, const QString& sql, const QVariantList& params) {
    query.open(sql, params);
}

void TfrmData::execSql(Query& query, const QString& sql, const QVariantList& params) {
    query.exec(sql, params);
}

void TfrmData::reopenQuery(Query& query) {
    query.reopen();
}

// Every scratch call reuses qryTemp, so a second call replaces the rows behind the reference the
// first call returned.
Query& TfrmData::runScratch(const QString& sql, const QVariantList& params) {
    Query& q = qryTemp();
    q.open(sql, params);
    return q;
}

void TfrmData::execScratch(const QString& sql, const QVariantList& params) {
    qryTemp().exec(sql, params);
}
