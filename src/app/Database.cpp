#include "Database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QCollator>

#include "schema/SchemaSql.h"
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <vector>

#ifndef SQLITE_HAS_CODEC
#error "The database layer must be built against SQLCipher (SQLITE_HAS_CODEC)."
#endif

namespace {
constexpr int kCacheLimit = 64;
}

// ---- Statement -----------------------------------------------------------

Statement::Statement(Database* db, sqlite3_stmt* stmt, bool cached, QString sql)
    : m_db(db), m_stmt(stmt), m_cached(cached), m_sql(std::move(sql)) {}

// The moved-from statement keeps no handle, so its destructor releases nothing and the handle goes
// back to the cache only once.
Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db),
      m_stmt(other.m_stmt),
      m_cached(other.m_cached),
      m_sql(std::move(other.m_sql)),
      m_params(std::move(other.m_params)),
      m_rows(std::move(other.m_rows)),
      m_row(other.m_row),
      m_ran(other.m_ran),
      m_bytes(std::move(other.m_bytes)) {
    other.m_stmt = nullptr;
}

// The server runs the whole statement at once. Its result is kept and walked by m_row from -1, and
// the byte copies that back earlier views are dropped.
void Statement::runOnServer(bool rows) {
    m_rows = m_db->m_server->run(m_sql, m_params, rows);
    m_row = -1;
    m_ran = true;
    m_bytes.clear();
}

Statement::~Statement() {
    if (m_stmt) m_db->release(m_stmt, m_cached, m_sql);
}

void Statement::fail() const {
    throw DbError(m_db->errorText(), m_sql, sqlite3_extended_errcode(m_db->m_db));
}

Statement& Statement::bindAt(int position, const QVariant& value) {
    if (onServer()) {
        // Server positions are 1-based, as in SQLite. The list grows with nulls to reach the
        // position, so binding position 3 on an empty list gives [null, null, value].
        if (position < 1) throw DbError(QStringLiteral("参数位置无效"), m_sql);
        while (m_params.size() < position) m_params << QVariant();
        m_params[position - 1] = value;
        // A new value makes the stored result stale, so the next next() runs the statement again.
        m_ran = false;
        return *this;
    }
    int rc;
    // An invalid QVariant and a null one of any type both bind SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, position);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(m_stmt, position, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
                break;
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_stmt, position, static_cast<sqlite3_int64>(value.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, position, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, position, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                QString text;
                // Dates and times are bound as text: a QDate as 'yyyy-MM-dd', and a QDateTime
                // without 'T' or zone, the same shape AuditTrail writes into logTime.
                if (value.typeId() == QMetaType::QDate)
                    text = value.toDate().toString(Qt::ISODate);
                else if (value.typeId() == QMetaType::QDateTime)
                    text = value.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
                else
                    text = value.toString();
                const QByteArray utf8 = text.toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is
                // destroyed at the end of this block.
                rc = sqlite3_bind_text(m_stmt, position, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
            }
        }
    }
    if (rc != SQLITE_OK) fail();
    return *this;
}

Statement& Statement::reset() {
    if (onServer()) {
        m_ran = false;
        return *this;
    }
    // Reset only rewinds; the bindings stay, so the statement can run again with the same values.
    sqlite3_reset(m_stmt);
    return *this;
}

Statement& Statement::bindBytes(int position, QByteArrayView bytes, bool text, bool null, bool copy) {
    if (onServer())
        return bindAt(position, null   ? QVariant()
                                : text ? QVariant(QString::fromUtf8(bytes))
                                       : QVariant(bytes.toByteArray()));
    // A view with no data still binds an empty value, because SQLite binds NULL for a null
    // pointer; only `null` asks for NULL.
    const char* data = bytes.data() ? bytes.data() : "";
    // SQLITE_STATIC binds without copying: with the InPlace variants, the caller's bytes must stay
    // unchanged until the statement is reset or bound again.
    const auto lifetime = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;
    const int rc = null   ? sqlite3_bind_null(m_stmt, position)
                   : text ? sqlite3_bind_text(m_stmt, position, data, int(bytes.size()), lifetime)
                          : sqlite3_bind_blob(m_stmt, position, data, int(bytes.size()), lifetime);
    if (rc != SQLITE_OK) fail();
    return *this;
}

Statement& Statement::bindText(int position, QByteArrayView utf8, bool null) {
    return bindBytes(position, utf8, true, null, true);
}

Statement& Statement::bindTextInPlace(int position, QByteArrayView utf8, bool null) {
    return bindBytes(position, utf8, true, null, false);
}

Statement& Statement::bindBlob(int position, QByteArrayView bytes) {
    return bindBytes(position, bytes, false, false, true);
}

Statement& Statement::bindBlobInPlace(int position, QByteArrayView bytes) {
    return bindBytes(position, bytes, false, false, false);
}

Statement& Statement::bindReal(int position, double value) {
    if (onServer()) return bindAt(position, value);
    if (sqlite3_bind_double(m_stmt, position, value) != SQLITE_OK) fail();
    return *this;
}

QByteArrayView Statement::blobView(int column) const {
    if (onServer()) {
        // Each column's bytes are made once per row and kept in m_bytes, so the returned view
        // stays valid until the next row.
        if (m_bytes.size() <= size_t(column)) m_bytes.resize(column + 1);
        if (m_bytes[column].isNull()) m_bytes[column] = value(column).toByteArray();
        return m_bytes[column];
    }
    const void* data = sqlite3_column_blob(m_stmt, column);
    // A view into SQLite's own buffer, valid only until the next step or reset.
    return QByteArrayView(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column));
}

Statement& Statement::bindInteger(int position, qint64 value) {
    if (onServer()) return bindAt(position, QVariant(qlonglong(value)));
    if (sqlite3_bind_int64(m_stmt, position, value) != SQLITE_OK) fail();
    return *this;
}

Statement& Statement::bind(const QVariantList& values) {
    if (onServer()) {
        m_params = values;
        m_ran = false;
        return *this;
    }
    // The reset comes first, so that binding works even on a handle stopped partway through its
    // rows.
    sqlite3_reset(m_stmt);  // a statement run before can be bound again
    // Every parameter must be given: a count mismatch throws, instead of leaving some bound to
    // NULL or to earlier values.
    if (values.size() != sqlite3_bind_parameter_count(m_stmt))
        throw DbError(QString("参数个数不符：需要 %1 个，给出 %2 个")
                          .arg(sqlite3_bind_parameter_count(m_stmt))
                          .arg(values.size()),
                      m_sql);
    for (int i = 0; i < values.size(); ++i) bindAt(i + 1, values[i]);
    return *this;
}

Statement& Statement::bind(const QVariantMap& values) {
    if (onServer()) throw DbError(QStringLiteral("服务器上的语句只接受按位置给出的参数"), m_sql);
    sqlite3_reset(m_stmt);
    const int count = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(m_stmt, i);
        // raw + 1 drops the one-character prefix; an unnamed '?' parameter has no name, so the
        // bind throws.
        const QString name = raw ? QString::fromUtf8(raw + 1) : QString();  // skip the ':' prefix
        if (name.isEmpty() || !values.contains(name))
            throw DbError(QString("缺少参数值：%1").arg(raw ? raw : "?"), m_sql);
        bindAt(i, values.value(name));
    }
    return *this;
}

bool Statement::next() {
    if (onServer()) {
        if (!m_ran) runOnServer(true);
        m_bytes.clear();
        // m_row starts at -1, so the first call moves to row 0.
        return ++m_row < m_rows.rowCount();
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail();
}


void Statement::run() {
    if (onServer()) {
        runOnServer(false);
        return;
    }
    // Steps until the statement is done and discards any rows, so a statement that returns rows
    // still runs to its end.
    while (next()) {
    }
}

int Statement::columnCount() const {
    if (onServer()) return m_rows.columnCount();
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const {
    if (onServer()) return m_rows.columns().value(column);
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant Statement::value(int column) const {
    // Outside the rows (before the first next() or after the last), a server value is null.
    if (onServer()) return m_row >= 0 && m_row < m_rows.rowCount() ? m_rows.value(m_row, column) : QVariant();
    switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, column));
        case SQLITE_TEXT:
            return QVariant(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                  sqlite3_column_bytes(m_stmt, column)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                                       sqlite3_column_bytes(m_stmt, column)));
        default:
            return QVariant();
    }
}

bool Statement::isNull(int column) const {
    if (onServer()) return value(column).isNull();
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

double Statement::realAt(int column) const {
    if (onServer()) return value(column).toDouble();
    return sqlite3_column_double(m_stmt, column);
}

qint64 Statement::integerAt(int column) const {
    if (onServer()) return value(column).toLongLong();
    return sqlite3_column_int64(m_stmt, column);
}

QByteArray Statement::utf8At(int column) const {
    if (onServer()) return isNull(column) ? QByteArray() : value(column).toString().toUtf8();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return text ? QByteArray(text, sqlite3_column_bytes(m_stmt, column)) : QByteArray();
}

QByteArrayView Statement::textView(int column) const {
    if (onServer()) {
        // A NULL gives a view with no data pointer, which CodeNames tests in order to skip a NULL
        // code.
        if (isNull(column)) return {};
        if (m_bytes.size() <= size_t(column)) m_bytes.resize(column + 1);
        if (m_bytes[column].isNull()) m_bytes[column] = value(column).toString().toUtf8();
        return m_bytes[column];
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

RecordSet Statement::readAll() {
    if (onServer()) {
        if (!m_ran) runOnServer(true);
        // Before any next(), the whole result is returned; after some calls, only the rows not yet
        // read.
        RecordSet rest = m_row < 0 ? m_rows : RecordSet(m_rows.columns());
        if (m_row >= 0)
            for (int r = m_row + 1; r < m_rows.rowCount(); ++r) rest.appendRow(m_rows.row(r));
        m_row = m_rows.rowCount();
        return rest;
    }
    // Step first: a statement prepared before a schema change is prepared
    // again by its first step, and only then are its columns the current ones.
    bool hasRow = next();
    const int n = columnCount();
    QStringList names;
    for (int i = 0; i < n; ++i) names << columnName(i);
    RecordSet records(names);
    // A text equal to the one above it in its column (a bill's code, kind,
    // date and partner on each of its lines) shares that string: a list of
    // a million lines allocates far fewer.
    std::vector<QByteArray> above(n);
    const RecordSet::Row* last = nullptr;
    for (; hasRow; hasRow = next()) {
        RecordSet::Row row(n);
        for (int i = 0; i < n; ++i) {
            if (sqlite3_column_type(m_stmt, i) != SQLITE_TEXT) {
                row[i] = value(i);
                // A null entry marks that the value above was no text, which keeps it apart from
                // an empty text, stored below as an empty but non-null array.
                above[i] = QByteArray();  // null: the value above is no text
                continue;
            }
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
            const int size = sqlite3_column_bytes(m_stmt, i);
            // Sharing needs the previous row to hold exactly these bytes in this column; two lines
            // of one bill with the same code share one QString.
            if (last && !above[i].isNull() && above[i].size() == size &&
                memcmp(above[i].constData(), text, size) == 0) {
                // The QVariant is copied from the row above, and its QString shares that row's
                // data, so no new string is built.
                row[i] = (*last)[i];
                continue;
            }
            row[i] = QVariant(QString::fromUtf8(text, size));
            above[i] = size > 0 ? QByteArray(text, size) : QByteArray("", 0);  // empty, not null
        }
        records.appendRow(std::move(row));
        last = &records.row(records.rowCount() - 1);
    }
    return records;
}

QString escapeLike(const QString& text) {
    QString out = text;
    // The backslash is escaped first, so the backslashes added for % and _ are not doubled: 'a_%'
    // becomes 'a\_\%'. A LIKE using the result needs ESCAPE '\'.
    out.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return out;
}

// ---- Database ------------------------------------------------------------

Database::Database() = default;

Database::~Database() {
    close();
}

QString Database::errorText() const {
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("数据库未打开");
}

namespace {
// What the page cache may hold: an eighth of the machine's memory, within
// 64 MB and 512 MB (every page read from the file is decrypted; pages kept
// here are not decrypted again).
qint64 cacheKiB() {
    qint64 memory = 0;
#ifdef _SC_PHYS_PAGES
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && size > 0) memory = qint64(pages) * size;
#endif
    // With 16 GiB of memory, an eighth is 2 GiB, clamped to 512 MiB. With 256 MiB, an eighth is 32
    // MiB, raised to 64 MiB. Without sysconf, memory stays 0 and the 64 MiB floor applies.
    return std::clamp<qint64>(memory / 8 / 1024, 64 * 1024, 512 * 1024);
}

// The collation CHINESE: text in the order the grids sort it (Chinese by
// its pinyin, digits by the number they make), for statements that order a
// list as the grid would.
int compareChinese(void* collator, int leftBytes, const void* left, int rightBytes, const void* right) {
    // Registered as SQLITE_UTF16_ALIGNED, so the engine passes aligned UTF-16 in native order, and
    // the byte counts halve into character counts.
    return static_cast<const QCollator*>(collator)->compare(
        QStringView(static_cast<const char16_t*>(left), leftBytes / 2),
        QStringView(static_cast<const char16_t*>(right), rightBytes / 2));
}
}  // namespace

void Database::openHandle(const QString& path, const QString& key, bool create, int pageSize) {
    close();
    const QFileInfo info(path);
    // Creating refuses an existing path, and opening refuses a missing path or a folder.
    if (create ? info.exists() : !info.isFile())
        throw DbError(create ? QString("文件已存在：%1").arg(path)
                             : QString("数据库文件不存在：%1").arg(path));
    if (create) {
        connect(path, key, true, pageSize);
        return;
    }
    try {
        connect(path, key, false, kPageSize);
    } catch (const DbError& first) {
        // Files written before the pages grew: read with their own page size.
        try {
            // A file of the old page size fails its first read at the new size, so it is tried at
            // the old one. If that fails too, the first error is rethrown, so a wrong key reports
            // the failure at the current page size.
            connect(path, key, false, kOldPageSize);
        } catch (const DbError&) {
            throw first;
        }
    }
}

void Database::connect(const QString& path, const QString& key, bool create, int pageSize) {
    // One connection, used by one thread: no locking around every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (opened != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(opened));
        const int code = db ? sqlite3_extended_errcode(db) : opened;
        // sqlite3_open_v2 can return a handle even when it fails; it is closed here, and closing a
        // null handle does nothing.
        sqlite3_close(db);
        throw DbError(message, {}, code);
    }
    // m_db is set before the key, so the exec and scalar helpers below work on this handle; any
    // later failure goes through close().
    m_db = db;
    m_path = path;
    try {
        const QByteArray rawKey = key.toUtf8();
        if (sqlite3_key(m_db, rawKey.constData(), rawKey.size()) != SQLITE_OK)
            throw DbError(errorText(), {}, sqlite3_extended_errcode(m_db));
        // A plain SQLite engine ignores the key and would write the file in
        // the clear; SQLCipher answers this pragma with its version.
        if (scalar("PRAGMA cipher_version").toString().isEmpty())
            throw DbError(QStringLiteral("数据库引擎不支持加密"));
        // The page size is not stored in the clear: it is set before the first read.
        exec(QString("PRAGMA cipher_page_size = %1").arg(pageSize));
        // With a wrong key (or a file that is not a database) the first read fails.
        scalar("SELECT count(*) FROM sqlite_master");
        // Records the page size that actually read the file; the bench reads it after an old-page
        // file has been opened.
        m_pageSize = pageSize;
        configure();
    } catch (...) {
        close();
        throw;
    }
}

void Database::requireFile(const char* what) const {
    // Operations that need the file itself (rekey, export, page backup) throw on a server
    // connection.
    if (m_server) throw DbError(QStringLiteral("数据库在服务器上，不能%1").arg(QString::fromUtf8(what)));
}

void Database::openServer(std::unique_ptr<ServerLink> link) {
    close();
    m_server = std::move(link);
    m_path = m_server->description();
    // Each counter fills work tables of its own: this session's copies
    // stand in front of the shop's (none yet while a shop is laid down).
    for (const QString& table : SchemaSql::workTables())
        if (scalar(SqlDialect::tableExists(engine()), {table}).toInt() > 0)
            exec("CREATE TEMP TABLE " + table + " (LIKE " + table + " INCLUDING ALL)");
}

void Database::rekey(const QString& key) {
    requireFile("更换密钥");
    const QByteArray raw = key.toUtf8();
    if (sqlite3_rekey(m_db, raw.constData(), raw.size()) != SQLITE_OK)
        throw DbError(errorText(), {}, sqlite3_extended_errcode(m_db));
}

void Database::configure() {
    // Another program on the same file: wait a while for its write to end
    // before saying the file is busy.
    sqlite3_busy_timeout(m_db, kBusyWaitMs);
    // A rollback journal with full sync: the journal is deleted when each transaction ends, and a
    // commit is synced to disk before it returns.
    exec("PRAGMA journal_mode=DELETE");
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA foreign_keys=OFF");
    // A negative cache_size counts KiB rather than pages, so the limit does not depend on the page
    // size.
    exec(QString("PRAGMA cache_size = -%1").arg(cacheKiB()));
    exec("PRAGMA temp_store=MEMORY");
    auto* collator = new QCollator(QLocale(QLocale::Chinese, QLocale::China));
    collator->setNumericMode(true);
    // The collation owns the collator, and SQLite calls the destroy lambda when the connection
    // closes. When registration fails, SQLite does not call it, so the collator is freed here.
    if (sqlite3_create_collation_v2(m_db, Database::kChinese, SQLITE_UTF16_ALIGNED, collator, compareChinese,
                                    [](void* c) { delete static_cast<QCollator*>(c); }) != SQLITE_OK)
        delete collator;
}

void Database::exportTo(const QString& path, const QString& key, int pageSize) {
    requireFile("导出文件");
    if (QFileInfo::exists(path)) throw DbError(QString("文件已存在：%1").arg(path));
    // The connection was opened without the right to create files: an empty
    // file is an empty database to the engine.
    {
        QFile empty(path);
        if (!empty.open(QIODevice::WriteOnly)) throw DbError(QString("无法写入：%1").arg(path));
        // it may take the database's place: readable by its owner only
        empty.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // ATTACH takes the path and key as bound values, so neither is pasted into the SQL.
    exec("ATTACH DATABASE ? AS exported KEY ?", {path, key});
    try {
        // The target's page size is set before sqlcipher_export writes, so exportTo can write
        // either size; the bench uses this to make files with the old pages.
        exec(QString("PRAGMA exported.cipher_page_size = %1").arg(pageSize));
        scalar("SELECT sqlcipher_export('exported')");
    } catch (...) {
        // On failure the half-written file is detached and deleted. A detach error is ignored, so
        // the error thrown is the original one.
        try {
            exec("DETACH DATABASE exported");
        } catch (const DbError&) {
        }
        QFile::remove(path);
        throw;
    }
    exec("DETACH DATABASE exported");
}

void Database::backupTo(Database& target, const std::function<void(int, int)>& progress) {
    requireFile("逐页备份");
    if (!m_db || !target.m_db) throw DbError(QStringLiteral("数据库未打开"));
    sqlite3_backup* backup = sqlite3_backup_init(target.m_db, "main", m_db, "main");
    if (!backup) throw DbError(target.errorText(), {}, sqlite3_extended_errcode(target.m_db));
    int rc = SQLITE_OK;
    // BUSY and LOCKED are retried after a 10 ms pause; any other code ends the loop, and DONE
    // means every page was copied.
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        // Copies 512 pages per step and reports progress after each step as copied = total −
        // remaining.
        rc = sqlite3_backup_step(backup, 512);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(10);
        if (progress) {
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
    }
    const int finished = sqlite3_backup_finish(backup);
    // The step's own code says why (a full disk, a locked source); the
    // target's text words it.
    if (rc != SQLITE_DONE || finished != SQLITE_OK) {
        const int code = rc != SQLITE_DONE ? rc : finished;
        throw DbError(sqlite3_errcode(target.m_db) != SQLITE_OK ? target.errorText()
                                                                 : QString::fromUtf8(sqlite3_errstr(code)),
                      {}, code);
    }
}

void Database::open(const QString& path, const QString& key) {
    openHandle(path, key, false, kPageSize);
}

void Database::create(const QString& path, const QString& key, int pageSize) {
    // A new database file (and the journals the engine makes beside it,
    // which take its mode) is readable by its owner only.
    openHandle(path, key, true, pageSize);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void Database::close() noexcept {
    // A server connection has no file handle: resetting the link is all it needs, and the m_db
    // check below then returns.
    if (m_server) {
        m_server.reset();
        m_depth = 0;
        m_path.clear();
    }
    if (!m_db) return;
    // Cached statements are finalized before the handle, since sqlite3_close_v2 otherwise keeps
    // the connection alive until they are finalized.
    for (sqlite3_stmt* stmt : std::as_const(m_cache)) sqlite3_finalize(stmt);
    m_cache.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_depth = 0;
    m_pageSize = 0;
    m_path.clear();
}

Statement Database::prepare(const QString& sql) {
    // Nothing is prepared for a server; the SQL is sent when the statement runs.
    if (m_server) return Statement(this, nullptr, false, sql);
    if (!m_db) throw DbError(errorText(), sql);
    auto cached = m_cache.find(sql);
    if (cached != m_cache.end()) {
        sqlite3_stmt* stmt = cached.value();
        // Taking the handle out of the cache lets a nested call with the same SQL prepare its own
        // copy, instead of resetting one that is in use.
        m_cache.erase(cached);  // in use until the handle gives it back
        return Statement(this, stmt, true, sql);
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), utf8.size(), &stmt, &tail) != SQLITE_OK)
        throw DbError(errorText(), sql, sqlite3_extended_errcode(m_db));
    if (!stmt) throw DbError(QStringLiteral("空语句"), sql);
    // `tail` points past the first statement; anything but whitespace and one ';' counts as a
    // second statement.
    if (tail && *tail) {
        // One statement per call: refuse trailing statements instead of ignoring them.
        const QByteArray rest = QByteArray(tail).trimmed();
        if (!rest.isEmpty() && rest != ";") {
            sqlite3_finalize(stmt);
            throw DbError(QStringLiteral("一次只能执行一条语句"), sql);
        }
    }
    // A newly prepared handle is marked for caching too; release() decides whether there is room.
    return Statement(this, stmt, true, sql);
}

void Database::release(sqlite3_stmt* stmt, bool cached, const QString& sql) noexcept {
    // Reset and cleared before it is reused, so a handle from the cache never carries an old
    // binding.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // With 64 handles already cached, or the connection closed, the handle is finalized instead of
    // kept.
    if (!cached || !m_db || m_cache.size() >= kCacheLimit) {
        sqlite3_finalize(stmt);
        return;
    }
    if (m_cache.contains(sql))
        sqlite3_finalize(stmt);  // a second copy used by a nested call
    else
        m_cache.insert(sql, stmt);
}

void Database::exec(const QString& sql, const QVariantList& params) {
    prepare(sql).bind(params).run();
}

void Database::exec(const QString& sql, const QVariantMap& params) {
    prepare(sql).bind(params).run();
}

RecordSet Database::query(const QString& sql, const QVariantList& params) {
    return prepare(sql).bind(params).readAll();
}

RecordSet Database::query(const QString& sql, const QVariantMap& params) {
    return prepare(sql).bind(params).readAll();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    Statement stmt = prepare(sql);
    stmt.bind(params);
    // Only the first column of the first row is returned; no row gives an invalid QVariant.
    return stmt.next() ? stmt.value(0) : QVariant();
}

QStringList Database::columnsOf(const QString& table) {
    // LIMIT 0 reads no rows, yet readAll() still returns the names, because it steps before it
    // reads the columns.
    QStringList columns = query("SELECT * FROM " + table + " LIMIT 0").columns();
    // A rowid column in the server's result is dropped, so the list holds only the table's own
    // columns.
    if (m_server) columns.removeAll(QStringLiteral("rowid"));
    return columns;
}

int Database::changes() const {
    if (m_server) return m_server->changes();
    return m_db ? sqlite3_changes(m_db) : 0;
}

qint64 Database::lastInsertId() const {
    // The server's value of the sequence the last insert drew from.
    if (m_server) return m_server->run("SELECT lastval()", {}, true).value(0, 0).toLongLong();
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

void Database::begin() {
    // Only the outermost begin starts a transaction, with the engine's own statements. Deeper
    // levels become savepoints named by the depth before the increment: sp1, sp2, and so on.
    if (m_depth == 0)
        for (const QString& sql : SqlDialect::beginWrite(engine())) exec(sql);
    else
        exec(QString("SAVEPOINT sp%1").arg(m_depth));
    ++m_depth;
}

void Database::commit() {
    if (m_depth == 0) throw DbError(QStringLiteral("没有活动的事务"));
    // At depth 2, commit releases sp1, the savepoint made when the depth went from 1 to 2; only
    // depth 1 commits the whole transaction.
    if (m_depth == 1)
        exec("COMMIT");
    else
        exec(QString("RELEASE sp%1").arg(m_depth - 1));
    --m_depth;
}

void Database::rollback() noexcept {
    // Does nothing without an open transaction or connection, and swallows any DbError below, so
    // it never throws.
    if (m_depth == 0 || !isOpen()) return;
    --m_depth;
    try {
        if (m_depth == 0) {
            // Some errors end the transaction inside the engine already.
            if (m_server || !sqlite3_get_autocommit(m_db)) exec("ROLLBACK");
        } else {
            // ROLLBACK TO undoes the savepoint's work but keeps the savepoint, so it is released
            // too: at depth 3, sp2 is undone and released, and the depth becomes 2.
            exec(QString("ROLLBACK TO sp%1").arg(m_depth));
            exec(QString("RELEASE sp%1").arg(m_depth));
        }
    } catch (const DbError&) {
        // Nothing more can be done; the outer level will roll back.
    }
}
