#pragma once

#include <QDate>
#include <QString>
#include <functional>

class Database;
class TfrmData;

// Copies of the database file: backups taken from the open connection and
// restores of a backup over the database. Neither ever leaves the shop's
// file, or an earlier backup, half written. Failures throw DbError with a
// reason for the user (never the key).
namespace DatabaseCopies {

using Progress = std::function<void(int done, int total)>;

// "<folder>/Tarlo_bak_<yyyy-MM-dd>.mdb", without a doubled separator at a root.
QString backupPath(const QString& folder, const QDate& day);

// A file fit to be this program's database: it opens with the key, holds
// the program's tables, passes the engine's integrity check and is no newer
// than the program. What a restore asks of the file it is given.
void verify(const QString& path, const QString& key);

// Backs the open database up to `target`: the engine copies it page by page
// into a temporary file beside the target ("<target>.part") in one read
// snapshot of the database (DatabaseSetup::copyDatabase), which is verified
// (DatabaseSetup::verifyCopy: key, tables, the engine's quick check,
// version, the rows of each bill table as the snapshot had them) and only
// then renamed over an earlier backup of that name. A missing folder is
// created, readable by its owner only.
void backup(Database& live, const QString& target, const QString& key, const Progress& progress = {});

// Backs a shop on a server up to `target` through the server's own tools
// (ServerBackup::backup), with the audit trail's entry as for a file.
void backupServer(TfrmData& data, const QString& target);

// Whether `path` names the database file the program has open.
bool isLiveFile(const TfrmData& data, const QString& path);

// A shop on a server: `chosen` (a server backup) restored by the server's
// own tools (ServerBackup::restore, refused while another counter is
// connected), then a fresh connection. A file: restores `chosen` over the
// open database: verified first, copied beside
// the database (DatabaseSetup::restoringPath), the connection closed in
// place, and the copy put in the database's place by FileReplace::replace,
// which keeps the current file until the copy has opened as the program
// opens its database. On any failure the current file is (or goes back) in
// place and is reopened. A copy with pages of the old size is converted
// afterwards.
void restore(TfrmData& data, const QString& chosen);

}  // namespace DatabaseCopies
