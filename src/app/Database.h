#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

#include "DbError.h"
#include "RecordSet.h"
#include "ServerLink.h"
#include "SqlDialect.h"

struct sqlite3;
struct sqlite3_stmt;
class Database;

// A prepared statement on the connection. Values are always bound, never
// pasted into the text: QVariant null -> NULL, bool -> 1/0, QDate -> ISO
// date text, QDateTime -> "yyyy-MM-dd HH:mm:ss". Statements come from the
// connection's cache and go back to it when the handle is destroyed. On a
// server the statement keeps its values and runs at its first step, its
// rows read at once and stepped through here.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    ~Statement();

    // Binds positional ("?") values from index 1 on. Binding again after a
    // run starts the statement afresh, so one statement serves a loop.
    Statement& bind(const QVariantList& values);
    // Binds ":name" values; every named parameter of the text must be given.
    Statement& bind(const QVariantMap& values);
    Statement& bindAt(int position, const QVariant& value);
    // Typed binding for long loops: start afresh with reset(), then bind each
    // position; text binds NULL when `null` says so (a null view binds '').
    Statement& reset();
    Statement& bindText(int position, QByteArrayView utf8, bool null = false);
    Statement& bindReal(int position, double value);
    Statement& bindInteger(int position, qint64 value);
    Statement& bindBlob(int position, QByteArrayView bytes);
    // The same without copying the bytes: they must stay as they are until
    // the statement is bound again or given back.
    Statement& bindTextInPlace(int position, QByteArrayView utf8, bool null = false);
    Statement& bindBlobInPlace(int position, QByteArrayView bytes);

    // Advances to the next row; false when the statement is done.
    bool next();
    // Runs a statement that returns no rows.
    void run();

    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    // Typed reads without a QVariant, for long ordered passes.
    bool isNull(int column) const;
    double realAt(int column) const;
    qint64 integerAt(int column) const;
    QByteArray utf8At(int column) const;
    // The text of a column without a copy; valid until the next step.
    QByteArrayView textView(int column) const;
    // A blob column without a copy (empty for null); valid until the next step.
    QByteArrayView blobView(int column) const;

    // Reads every remaining row into a record set.
    RecordSet readAll();

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt, bool cached, QString sql);
    [[noreturn]] void fail() const;
    Statement& bindBytes(int position, QByteArrayView bytes, bool text, bool null, bool copy);

    bool onServer() const { return m_stmt == nullptr; }
    // A server statement: runs it (once per binding) and keeps its rows.
    void runOnServer(bool rows);

    Database* m_db;
    sqlite3_stmt* m_stmt;
    bool m_cached;
    QString m_sql;
    // On a server: the values bound, the rows of the run and the one stepped to.
    QVariantList m_params;
    RecordSet m_rows;
    int m_row = -1;
    bool m_ran = false;
    mutable std::vector<QByteArray> m_bytes;  // the current row's texts and blobs, as viewed
};

// Text for a LIKE pattern that matches itself: '%', '_' and '\' are
// escaped for "LIKE ? ESCAPE '\'".
QString escapeLike(const QString& text);

// The one connection on an encrypted database file (SQLCipher), or on a
// database server through a ServerLink (openServer): the stores see the
// same calls either way.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file with its key. Throws DbError when the
    // file is missing, the key is wrong or the file is not a database, or
    // when the engine is not an encrypting one.
    void open(const QString& path, const QString& key);
    // Creates a new, empty, keyed database file and leaves it open.
    // Refuses a path that already exists. `pageSize`: a copy of a file
    // keeps that file's page size.
    void create(const QString& path, const QString& key, int pageSize = kPageSize);
    // Bytes per page of new files; files of older versions have the old
    // size and are read with it.
    static constexpr int kPageSize = 4096;
    // A collation of every connection: text as the grids sort it (Chinese
    // by its pinyin, digits by their number), "x COLLATE CHINESE".
    static constexpr const char* kChinese = "CHINESE";
    static constexpr int kOldPageSize = 1024;
    // How long a statement waits for another program's write to the file.
    static constexpr int kBusyWaitMs = 5000;
    int pageSize() const { return m_pageSize; }
    // Writes every table, index, view and trigger into a new file at `path`,
    // keyed with `key`, with pages of `pageSize`. Throws DbError (the partial
    // file is removed).
    void exportTo(const QString& path, const QString& key, int pageSize = kPageSize);
    // Stands on a server instead of a file (the link is open).
    void openServer(std::unique_ptr<ServerLink> link);
    SqlDialect::Engine engine() const { return m_server ? SqlDialect::Engine::Server : SqlDialect::Engine::File; }
    bool onServer() const { return m_server != nullptr; }
    void close() noexcept;
    // Encrypts the open file with a new key (the engine rewrites every page).
    void rekey(const QString& key);
    bool isOpen() const { return m_db != nullptr || m_server != nullptr; }
    const QString& path() const { return m_path; }

    Statement prepare(const QString& sql);
    void exec(const QString& sql, const QVariantList& params = {});
    void exec(const QString& sql, const QVariantMap& params);
    RecordSet query(const QString& sql, const QVariantList& params = {});
    RecordSet query(const QString& sql, const QVariantMap& params);
    // First column of the first row; a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // The columns of a table (a program identifier, never user text) as its
    // rows have them; a server's own row number left out.
    QStringList columnsOf(const QString& table);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    qint64 lastInsertId() const;

    // Transactions nest: the outermost is BEGIN/COMMIT, inner ones are
    // savepoints. Use the Transaction guard rather than these.
    void begin();
    void commit();
    void rollback() noexcept;
    int transactionDepth() const { return m_depth; }

    sqlite3* handle() const { return m_db; }

    // Who works on this connection (the operator logged in): what the
    // audit trail records as the author of a change. Kept across reopening.
    void setActor(const QString& code, const QString& name) {
        m_actorCode = code;
        m_actorName = name;
    }
    const QString& actorCode() const { return m_actorCode; }
    const QString& actorName() const { return m_actorName; }

    // Copies every page of this database onto `target` (open, empty, keyed
    // the same) a few hundred pages a step; `progress` gets the pages done
    // and the pages in all after each step. Throws DbError.
    void backupTo(Database& target, const std::function<void(int done, int total)>& progress = {});

private:
    friend class Statement;
    void openHandle(const QString& path, const QString& key, bool create, int pageSize);
    void connect(const QString& path, const QString& key, bool create, int pageSize);
    void configure();
    void release(sqlite3_stmt* stmt, bool cached, const QString& sql) noexcept;
    QString errorText() const;

    // Refuses what only a file can do while the connection is on a server.
    void requireFile(const char* what) const;

    sqlite3* m_db = nullptr;
    std::unique_ptr<ServerLink> m_server;
    QString m_path;
    int m_depth = 0;
    int m_pageSize = 0;
    QHash<QString, sqlite3_stmt*> m_cache;  // idle prepared statements by text
    QString m_actorCode;
    QString m_actorName;
};
