#pragma once

#include <QString>
#include <QStringList>

class Database;
struct ServerSettings;

// A shop on a database server: opening it, and laying a new one down with
// the same tables, indexes, views and first rows a new file starts with.
namespace ServerShop {

// The Database stands on a new connection to the server (DbError when it
// cannot connect). The password, when the server's password file does not
// hold it, is handed over here and kept nowhere.
void open(Database& db, const ServerSettings& settings, const QString& password = {});

// Lays a new shop down on an empty database, all or nothing; refuses a
// database that holds any table (a shop, or anything else).
void create(Database& db);

}  // namespace ServerShop
