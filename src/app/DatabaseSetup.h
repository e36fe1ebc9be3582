#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
class SetupProgress;

// Creating a new database file and bringing older ones up to date.
namespace DatabaseSetup {

// Writes a new database at path, keyed with key: tables, indexes, views and
// the rows every new database holds. The file appears only when complete;
// an existing path is refused. Throws DbError.
void createDatabase(const QString& path, const QString& key);

// Lays the schema and the new-database rows into an open, empty database.
void populate(Database& db);

// Brings a database of an older layout up to the current one, in one
// transaction, and adds the grid layouts of windows newer than the file
// (keys it has no row of; its own layouts stay as they are). Throws
// DbError for a file newer than the program. `progress` hears each step
// as it begins (nothing when the file is current).
void upgrade(Database& db, SetupProgress* progress = nullptr);
void addMissingLayouts(Database& db);
// Indexes a new database has that a file made before them lacks (built
// once, when the file opens; not a version step): the movements' date
// index the journal reads through.
void addMissingIndexes(Database& db);

// Checks that `path` is a database of this program that opens with `key`:
// its tables, the engine's integrity check (every page, every index against
// its table), a version this program reads. For a file from elsewhere (a
// restore) and a converted file that replaces the database. Throws DbError
// with a message for the user.
void verifyFile(const QString& path, const QString& key);

// The tables that keep bills: the head and the line table of every kind.
QStringList billTables();
// Rows of each bill table.
using TableRows = QMap<QString, qint64>;
TableRows billTableRows(Database& db);

// Copies the open database `live` page by page onto `copy` (open, empty,
// keyed alike; Database::backupTo) inside one read snapshot of `live`, and
// returns the rows of each bill table in that snapshot: another program's
// write neither restarts the copy nor comes between it and the rows. Such a
// write waits for the copy (up to Database::kBusyWaitMs; a longer copy
// refuses it as busy). Throws DbError, also while `live` is writing.
TableRows copyDatabase(Database& live, Database& copy, const std::function<void(int done, int total)>& progress = {});

// Checks a copy the program just made of its own database (a backup): it
// opens with `key`, holds the program's tables, passes the engine's quick
// check (every page readable and well formed, without reading each index
// against its table), has a version this program reads and holds as many
// rows in each bill table as `expected` (the database's, billTableRows).
// Throws DbError with a message for the user.
void verifyCopy(const QString& path, const QString& key, const TableRows& expected);

// Whether the open database holds the tables every database of the program has.
bool hasProgramTables(Database& db);

// A file with pages of the old size is written anew with the current size
// (the engine's export, into convertingPath()), checked (verifyFile, the
// same rows in every table) and only then put in the old one's place by
// FileReplace::replace; `db` is open on the file in place afterwards, also
// when the conversion fails. False when nothing was to do. `progress` hears
// each step as it begins.
bool convertPages(Database& db, const QString& key, SetupProgress* progress = nullptr);

// Where a restore and a page conversion write the new file before it
// replaces the database at `path`.
QString restoringPath(const QString& path);
QString convertingPath(const QString& path);

// Run before the database at `path` is opened: puts things right after a
// replace (restore, page conversion) that a kill or a power cut stopped.
// A kept file (`.old`) that differs from the live one, or stands alone,
// takes the live name again: a replace counts only when finished. New files
// never put in place (`.restore`, `.converting`, `.old.part`) are removed.
// A kept file that does not open beside a live one is left, with both, as
// it is. Returns what was done, in Chinese for the user; empty when there
// was nothing to do. Throws DbError when a rename fails.
QString recoverReplace(const QString& path, const QString& key);

// Re-creates the view whose columns follow the size column positions.
// Call inside the transaction that changed the sizes.
void rebuildSizeViews(Database& db);

}  // namespace DatabaseSetup
