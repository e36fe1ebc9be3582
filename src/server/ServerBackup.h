#pragma once

#include <QDate>
#include <QString>

class Database;
struct ServerSettings;

// Backups of a shop on a server, through the server's own tools: pg_dump in
// its custom format, checked with pg_restore --list before it takes its
// name, and pg_restore over the shop's database in one transaction. The
// password, when the server's password file does not hold it, goes to the
// tool's environment only, never onto its command line or into a file.
namespace ServerBackup {

// "<folder>/Tarlo_bak_<yyyy-MM-dd>.dump".
QString backupPath(const QString& folder, const QDate& day);
// The ending of such files, as the backup window lists them.
inline constexpr const char* kSuffix = "dump";

// Dumps the database into "<target>.part", checks it lists the shop's
// tables, then renames it over an earlier backup of that name. A missing
// folder is made, readable by its owner only. Throws DbError.
void backup(const ServerSettings& settings, const QString& password, const QString& target);

// Checks that `path` is a backup of a shop (pg_restore lists its tables).
void verify(const ServerSettings& settings, const QString& path);

// Connections to the shop's database other than this program's own: the
// other counters a restore must wait for.
int otherCounters(Database& db);

// Restores `path` over the shop's database (open on `db`): refused while
// other counters are connected; checked first; all or nothing. The caller
// connects afresh afterwards. Throws DbError.
void restore(Database& db, const ServerSettings& settings, const QString& password, const QString& path);

}  // namespace ServerBackup
