/*
 * Carries the program's SQL to a PostgreSQL server through libpq. run() rewords each statement
 * once into the server's statements with numbered placeholders and keeps that wording per
 * connection; runOne() binds every value (text, binary for bytes), runs reads and writes as
 * prepared statements when preparedName() allows, and turns the text-form answer back into typed
 * values in a RecordSet. Transactions nest through m_depth: depth 0 opens with BEGIN, deeper
 * levels with savepoints named after the depth beneath them. Every refusal ends in fail(), which
 * throws DbError with the server's message.
 */
#include "ServerConnection.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QDateTime>
#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <vector>

#include "app/SqlDialect.h"

namespace {
// Type codes of the server's built-in types (pg_type.oid).
enum : Oid { BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, Float4Oid = 700,
             Float8Oid = 701, NumericOid = 1700 };

QString quotedValue(const QString& value) {
    QString out = value;
    out.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + out + '\'';
}

// A value as the server reads it in text form; binary for bytes.
struct Parameter {
    QByteArray bytes;
    bool null = false;
    bool binary = false;
};

// An invalid or null QVariant binds SQL NULL; anything not listed goes as its toString() text,
// which the server casts to the column's type.
Parameter parameterOf(const QVariant& v) {
    Parameter p;
    if (!v.isValid() || v.isNull()) {
        p.null = true;
        return p;
    }
    switch (v.typeId()) {
        case QMetaType::Bool: p.bytes = v.toBool() ? "1" : "0"; break;
        case QMetaType::Double:
        // Seventeen significant digits read back as the same double: 0.1 is sent as
        // 0.10000000000000001.
        case QMetaType::Float: p.bytes = QByteArray::number(v.toDouble(), 'g', 17); break;
        case QMetaType::QDate: p.bytes = v.toDate().toString(Qt::ISODate).toUtf8(); break;
        // Milliseconds and time zone are not sent.
        case QMetaType::QDateTime: p.bytes = v.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8(); break;
        case QMetaType::QByteArray:
            p.bytes = v.toByteArray();
            p.binary = true;
            break;
        default: p.bytes = v.toString().toUtf8();
    }
    return p;
}

// Results arrive in text form (runOne asks for it), so each column is parsed by its type code;
// numeric becomes a double and dates or anything unlisted stay strings.
QVariant valueOf(const PGresult* res, int row, int column) {
    if (PQgetisnull(res, row, column)) return {};
    const char* text = PQgetvalue(res, row, column);
    const int length = PQgetlength(res, row, column);
    switch (PQftype(res, column)) {
        case BoolOid: return text[0] == 't';
        case Int2Oid:
        case Int4Oid:
        case Int8Oid: return QByteArray(text, length).toLongLong();
        case Float4Oid:
        case Float8Oid:
        case NumericOid: return QByteArray(text, length).toDouble();
        case ByteaOid: {
            size_t size = 0;
            // Bytes arrive escaped in text form and must be unescaped, and the libpq buffer freed,
            // before they become a QByteArray.
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
            const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
            PQfreemem(bytes);
            return out;
        }
        default: return QString::fromUtf8(text, length);
    }
}

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
// Shared by every connection and thread, hence atomic.
std::atomic<quint64> g_sent{0};
}  // namespace

// Empty values are left out entirely, so an empty password or SSL mode leaves the choice to
// libpq's own defaults.
QString libpqConnectionString(const ServerSettings& s, const QString& password) {
    QStringList parts;
    auto add = [&parts](const char* key, const QString& value) {
        if (!value.isEmpty()) parts << QString(key) + '=' + quotedValue(value);
    };
    add("host", s.host);
    add("port", s.port);
    add("dbname", s.database);
    add("user", s.user);
    add("password", password);
    add("sslmode", s.sslMode);
    add("client_encoding", QStringLiteral("UTF8"));
    add("application_name", programConnectionName());
    // Memory for one sort or grouping of a statement: a statistic over a
    // year of a large shop groups and sorts in memory instead of on disk.
    add("options", QStringLiteral("-c work_mem=64MB"));
    return parts.join(' ');
}

QString programConnectionName() {
    // For instance "tarlo 4312@till1".
    return QStringLiteral("tarlo %1@%2").arg(QCoreApplication::applicationPid()).arg(QSysInfo::machineHostName());
}

ServerConnection::~ServerConnection() {
    close();
}

// Any earlier connection is closed first, dropping its prepared statements; if connecting fails,
// the object is left closed but m_settings already holds the new settings.
void ServerConnection::open(const ServerSettings& settings, const QString& password) {
    close();
    m_settings = settings;
    pg_conn* conn = PQconnectdb(libpqConnectionString(settings, password).toUtf8().constData());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const QString why = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("内存不足");
        if (conn) PQfinish(conn);
        throw DbError(QStringLiteral("无法连接数据库%1：%2").arg(settings.description(), why));
    }
    // The server's notices (a table that was not there to drop) are not errors.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    m_conn = conn;
    m_depth = 0;
}

// Prepared statements live in the server session, so their names go with it; m_worded stays, as
// the wording does not depend on the connection.
void ServerConnection::close() noexcept {
    if (m_conn) PQfinish(m_conn);
    m_conn = nullptr;
    m_prepared.clear();
    m_depth = 0;
}

bool ServerConnection::encrypted() const {
    return m_conn && PQsslInUse(m_conn) == 1;
}

quint64 ServerConnection::statementsSent() {
    return g_sent.load();
}

int ServerConnection::serverVersion() const {
    return m_conn ? PQserverVersion(m_conn) : 0;
}

// Never returns; the trace shows the statement both as written and as reworded, to find where the
// rewording went wrong.
void ServerConnection::fail(const QString& sql, const QString& text, const QString& state) const {
    // For the developer: the statement as the program wrote it and as the server got it.
    if (qEnvironmentVariableIsSet("TARLO_SQL_TRACE"))
        qWarning("server refused: %s\n  %s\n  as %s", qPrintable(text.trimmed()), qPrintable(sql),
                 qPrintable(SqlDialect::numberedPlaceholders(SqlDialect::serverText(sql))));
    throw DbError(QStringLiteral("数据库服务器报告错误：%1").arg(text.trimmed()), sql, state.toInt());
}

// Cached by the program's text; past 2000 entries the whole cache is dropped rather than trimmed.
RecordSet ServerConnection::run(const QString& sql, const QVariantList& params, bool rows) {
    // A definition may take several statements on the server (a trigger
    // and its function): the earlier ones bind nothing.
    auto found = m_worded.constFind(sql);
    if (found == m_worded.cend()) {
        QList<QByteArray> worded;
        for (const QString& statement : SqlDialect::serverStatements(sql))
            worded << SqlDialect::numberedPlaceholders(statement).toUtf8();
        if (m_worded.size() > 2000) m_worded.clear();  // texts made up on the fly do not pile up
        found = m_worded.insert(sql, worded);
    }
    const QList<QByteArray> statements = *found;
    // Only the last statement receives the values and returns rows; the earlier ones run bare.
    for (int i = 0; i + 1 < statements.size(); ++i) runOne(sql, statements[i], {}, false);
    return runOne(sql, statements.last(), params, rows);
}

// An empty name tells runOne to send the text unprepared. Only the first eight bytes are examined,
// so leading keywords decide the kind of statement.
QByteArray ServerConnection::preparedName(const QString& sql, const QByteArray& text, int parameters) {
    // Rows read, written or changed: the server parses and plans such a
    // statement once per connection. A statement whose columns follow a
    // table's ("*") is parsed each time: a table laid down again (an
    // upgrade) may have other columns.
    const QByteArray head = text.left(8).trimmed().toUpper();
    if (!(head.startsWith("SELECT") || head.startsWith("INSERT") || head.startsWith("UPDATE") ||
          head.startsWith("DELETE") || head.startsWith("WITH")) ||
        text.contains("* FROM") || text.contains(".*"))
        return {};
    if (const auto found = m_prepared.constFind(text); found != m_prepared.cend()) return *found;
    // Statements made up on the fly (lists of any length) do not pile up on the server.
    if (m_prepared.size() >= 1000) {
        Result gone(PQexec(m_conn, "DEALLOCATE ALL"), &PQclear);
        if (!gone || PQresultStatus(gone.get()) != PGRES_COMMAND_OK) return {};
        m_prepared.clear();
    }
    // The count keeps rising across DEALLOCATE ALL and reconnects, so a name is never reused on
    // this object.
    const QByteArray name = "tarlo_" + QByteArray::number(++m_preparedCount);
    // No parameter types are given: the server infers each one from where its placeholder stands.
    Result res(PQprepare(m_conn, name.constData(), text.constData(), parameters, nullptr), &PQclear);
    if (!res || PQresultStatus(res.get()) != PGRES_COMMAND_OK) {
        const char* state = res ? PQresultErrorField(res.get(), PG_DIAG_SQLSTATE) : nullptr;
        fail(sql, QString::fromUtf8(res ? PQresultErrorMessage(res.get()) : PQerrorMessage(m_conn)),
             state ? QString::fromLatin1(state) : QString());
    }
    m_prepared.insert(text, name);
    return name;
}

RecordSet ServerConnection::runOne(const QString& sql, const QByteArray& text, const QVariantList& params, bool rows) {
    if (!m_conn) fail(sql, QStringLiteral("没有连接"));
    // The pointers below point into these byte arrays, so they must outlive the call that sends
    // them.
    std::vector<Parameter> values;
    values.reserve(params.size());
    for (const QVariant& v : params) values.push_back(parameterOf(v));
    std::vector<const char*> pointers(values.size());
    std::vector<int> lengths(values.size()), formats(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        pointers[i] = values[i].null ? nullptr : values[i].bytes.constData();
        lengths[i] = int(values[i].bytes.size());
        formats[i] = values[i].binary ? 1 : 0;
    }
    // Counted before sending, so a refused statement still counts as a round trip.
    ++g_sent;
    // For the developer: statements of TARLO_SQL_SLOW milliseconds or more (0: every one).
    static const int slowMs =
        qEnvironmentVariableIsSet("TARLO_SQL_SLOW") ? qEnvironmentVariableIntValue("TARLO_SQL_SLOW") : -1;
    QElapsedTimer clock;
    if (slowMs >= 0) clock.start();
    const QByteArray prepared = preparedName(sql, text, int(values.size()));
    Result res(prepared.isEmpty() ? PQexecParams(m_conn, text.constData(), int(values.size()), nullptr,
                                                 pointers.data(), lengths.data(), formats.data(), 0)
                                  : PQexecPrepared(m_conn, prepared.constData(), int(values.size()), pointers.data(),
                                                   lengths.data(), formats.data(), 0),
               &PQclear);
    const ExecStatusType status = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char* state = res ? PQresultErrorField(res.get(), PG_DIAG_SQLSTATE) : nullptr;
        fail(sql, QString::fromUtf8(res ? PQresultErrorMessage(res.get()) : PQerrorMessage(m_conn)),
             state ? QString::fromLatin1(state) : QString());
    }
    if (slowMs >= 0 && clock.elapsed() >= slowMs) {
        // With the time the program spent since its previous statement on this thread.
        static thread_local QElapsedTimer since;
        // since starts after the previous logged statement, so the gap is the time before this
        // statement began: since at 12 ms minus a 3 ms statement gives 9 ms.
        const double gap = since.isValid() ? (since.nsecsElapsed() - clock.nsecsElapsed()) / 1e6 : 0;
        qWarning("slow statement, %.2f ms (%.2f ms after the previous): %s", clock.nsecsElapsed() / 1e6, gap,
                 text.constData());
        since.start();
    }
    // PQcmdTuples gives an empty string for anything other than a row-changing command, so
    // m_changes becomes 0 then.
    m_changes = QByteArray(PQcmdTuples(res.get())).toInt();
    // exec() asks for no rows, so nothing is built even for a SELECT.
    if (!rows || status != PGRES_TUPLES_OK) return {};
    const int columns = PQnfields(res.get()), count = PQntuples(res.get());
    QStringList names;
    for (int c = 0; c < columns; ++c) names << QString::fromUtf8(PQfname(res.get(), c));
    RecordSet out(names);
    out.reserve(count);
    for (int r = 0; r < count; ++r) {
        RecordSet::Row row(columns);
        for (int c = 0; c < columns; ++c) row[c] = valueOf(res.get(), r, c);
        out.appendRow(std::move(row));
    }
    return out;
}

void ServerConnection::exec(const QString& sql, const QVariantList& params) {
    run(sql, params, false);
}

RecordSet ServerConnection::query(const QString& sql, const QVariantList& params) {
    return run(sql, params, true);
}

QVariant ServerConnection::scalar(const QString& sql, const QVariantList& params) {
    const RecordSet rows = query(sql, params);
    // A NULL in the first cell gives the same null QVariant as no row at all.
    return rows.isEmpty() ? QVariant() : rows.value(0, 0);
}

// The savepoint is named after the depth before the increment (the first nested begin makes sp1);
// depth rises only if the statement succeeded.
void ServerConnection::begin() {
    exec(m_depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    ++m_depth;
}

void ServerConnection::commit() {
    if (m_depth == 0) return;
    // At depth 3 this releases sp2, the name begin() gave when depth went from 2 to 3.
    exec(m_depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth - 1));
    --m_depth;
}

void ServerConnection::rollback() noexcept {
    if (m_depth == 0) return;
    try {
        // Rolling back to the savepoint keeps it alive, so it is released too and the name can be
        // reused by the next begin().
        if (m_depth == 1) {
            exec(QStringLiteral("ROLLBACK"));
        } else {
            exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(m_depth - 1));
            exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth - 1));
        }
    } catch (const DbError&) {
        // A broken connection leaves nothing to roll back.
    }
    // Depth falls even when the statements failed, keeping it in step with the caller's nesting.
    --m_depth;
}
