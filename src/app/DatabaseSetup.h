#pragma once

#include <QString>

class Database;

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
// DbError for a file newer than the program.
void upgrade(Database& db);
void addMissingLayouts(Database& db);

// Checks that `path` is a database of this program that opens with `key`:
// its tables, the engine's integrity check, a version this program reads.
// Throws DbError with a message for the user.
void verifyFile(const QString& path, const QString& key);

// Whether the open database holds the tables every database of the program has.
bool hasProgramTables(Database& db);

// A file with pages of the old size is written anew with the current size
// (the engine's export), checked (verifyFile, the same rows in every table)
// and only then put in the old one's place; `db` is open on the file again
// afterwards, also when the conversion fails. False when nothing was to do.
bool convertPages(Database& db, const QString& key);

// Re-creates the view whose columns follow the size column positions.
// Call inside the transaction that changed the sizes.
void rebuildSizeViews(Database& db);

}  // namespace DatabaseSetup
