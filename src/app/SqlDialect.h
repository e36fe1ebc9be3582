#pragma once

#include <QString>
#include <QStringList>

// Where the two database engines differ in the words of a statement. The
// stores write each statement once, in the embedded engine's words with "?"
// for every value; what a server engine words otherwise is turned here, in
// one small place, never in a store or a window.
namespace SqlDialect {

enum class Engine { File, Server };

// A statement in the file engine's words, worded for the server: names in
// brackets ([Code]) unbracketed; COLLATE NOCASE dropped (server text is
// case-insensitive by its type); COLLATE CHINESE as the server's Chinese
// collation; "IS ?" / "IS NOT ?" as IS [NOT] DISTINCT FROM; INSERT OR IGNORE
// as ON CONFLICT DO NOTHING. Quoted literals and names are left alone.
QString serverText(const QString& sql);

// One statement of the file engine as the server runs it, which may take
// several: a CREATE TABLE with the server's types (INTEGER PRIMARY KEY an
// identity key, REAL double precision, BLOB bytea, INTEGER bigint, TEXT
// COLLATE NOCASE citext, ordered by its bytes as the file orders it, not by
// the server's locale) and the number each row keeps (rowid: the key, or
// a number of its own); a CREATE TRIGGER as a function and its trigger
// (RAISE(ABORT, ...) an exception); DROP TRIGGER as dropping that function;
// anything else as serverText words it.
QStringList serverStatements(const QString& sql);

// The statements that open a transaction that will write. The file's engine
// lets one writer in at a time (BEGIN IMMEDIATE); on the server every writer
// takes the shop's one write lock until its transaction ends, so that bill
// codes, the lot ledger and what settlements pay are worked out by one
// counter at a time, as on the file, while reading goes on beside them.
QStringList beginWrite(Engine engine);

// Whether an engine's error code is a unique key refused (a bill code another
// counter took meanwhile).
bool isUniqueViolation(Engine engine, int code);

// How many tables of the name (one "?") the database holds: 0 or 1.
QString tableExists(Engine engine);

// The program's own tables of the database, by name (one "name" column);
// work tables a server keeps per connection are not among them.
QString tableNames(Engine engine);

// Reading a long table a batch at a time inside a transaction. The file's
// engine hands rows over one by one as a statement steps; a server hands
// its whole answer over at once, so there the rows come through a cursor:
// `openCursor` declares it over `select`, each `fetchCursor` answers the
// next `rows` rows (none at the end), `closeCursor` lets it go. Server only.
QString openCursor(const QString& name, const QString& select);
QString fetchCursor(const QString& name, int rows);
QString closeCursor(const QString& name);

// A bill held by the counter that edits it, so that no other counter posts
// or deletes it meanwhile. Several programs share a server; a file is open
// in one program only, which needs no hold (the texts are empty there).
// The hold is the connection's own and ends with it, also when the program
// is killed. `holdBill` answers true when taken (or already this
// connection's), `releaseBill` gives it up, `billHolder` names the other
// connection holding it (no row when none), all with the bill code bound;
// `nameConnection` sets the name (one value) that `billHolder` answers.
QString holdBill(Engine engine);
QString releaseBill(Engine engine);
QString billHolder(Engine engine);
QString nameConnection(Engine engine);

// How many rows one INSERT ... VALUES writes, each of `columns` values:
// under each engine's limit of bound values (the file's takes 999). A
// server, a round trip away, takes many more rows at once.
int rowsPerInsert(Engine engine, int columns);

// Rows of `table` changed by their key, as few statements as the engine
// allows: one row a statement on the file (an update of many rows through
// a list of values needs a newer engine there), up to rowsPerUpdate() on a
// server. `key` and `columns` are "name TYPE" in the file's words; the
// values are bound row by row, each row's columns in order, then its key.
// With `add` each column is added to (c = c + value) instead of set.
int rowsPerUpdate(Engine engine);
QString updateRowsSql(Engine engine, const QString& table, const QString& key, const QStringList& columns, int rows,
                      bool add);

// The "?" placeholders numbered as the server binds them ("$1", "$2", ...).
// A "?" inside a quoted literal ('...'), a quoted name ("...") or a comment
// stays as it is; a doubled quote inside a literal does not end it.
QString numberedPlaceholders(const QString& sql);

}  // namespace SqlDialect
