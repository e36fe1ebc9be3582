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

// Re-creates the view whose columns follow the size column positions.
// Call inside the transaction that changed the sizes.
void rebuildSizeViews(Database& db);

}  // namespace DatabaseSetup
