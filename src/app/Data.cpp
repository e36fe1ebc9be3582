#include "Data.h"

#include <QDir>

#include "DatabaseSetup.h"
#include "EngineErrors.h"
#include "LotLedger.h"

namespace {
QString orDefault(const QString& path, const QString& dir, const QString& name) {
    return path.isEmpty() ? QDir(dir).filePath(name) : path;
}
}  // namespace

TfrmData::TfrmData(const DataOptions& options, QObject* parent)
    : QObject(parent),
      m_programDir(options.programDir),
      m_databasePath(orDefault(options.databasePath, options.programDir, "DataBase/Tarlo.mdb")),
      m_config(orDefault(options.configPath, options.programDir, "Config.ini")) {
    setObjectName("frmData");
}

TfrmData::~TfrmData() {
    close();
}

QString TfrmData::databaseKey(const IniFile& config) {
    return config.readString("DataBase", "Password", kDefaultDatabaseKey);
}

bool TfrmData::open() {
    close();
    return openFile();
}

bool TfrmData::reconnect() {
    m_conn.close();
    if (!openFile()) return false;
    loadSettings();
    return true;
}

bool TfrmData::openFile() {
    m_lastError.clear();
    try {
        const QString key = databaseKey(m_config);
        m_conn.open(m_databasePath, key);
        if (!DatabaseSetup::hasProgramTables(m_conn)) throw DbError(EngineErrors::Refusal::notThisProgram());
        DatabaseSetup::convertPages(m_conn, key);
        DatabaseSetup::upgrade(m_conn);
        // Lines written outside the bill store (by another program) are in
        // the ledger's log: applied before anything reads the ledger.
        LotLedger::applyPending(m_conn);
        return true;
    } catch (const DbError& e) {
        m_lastError = EngineErrors::openRefusal(e, m_databasePath);
        m_conn.close();
        return false;
    }
}

void TfrmData::close() {
    m_queries.clear();
    m_conn.close();
}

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

Query& TfrmData::runScratch(const QString& sql, const QVariantList& params) {
    Query& q = qryTemp();
    q.open(sql, params);
    return q;
}

void TfrmData::execScratch(const QString& sql, const QVariantList& params) {
    qryTemp().exec(sql, params);
}
