/*
 * Backs up and restores the database. A file backup is built through FileReplace::writeBeside and
 * checked by verifyCopy before it takes the target's name. Server backups and server restores go
 * to ServerBackup. A file restore is checked, staged beside the database and swapped in by
 * FileReplace::replace. After success, each operation writes an audit entry on the connection then
 * open.
 */
#include "DatabaseCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/AuditTrail.h"
#include "app/Data.h"
#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "app/FileReplace.h"
#include "server/ServerBackup.h"

namespace DatabaseCopies {

namespace {
void traceBackup(Database& db, const QString& target) {
    AuditEntry entry;
    entry.action = AuditTrail::Backup;
    entry.summary = QStringLiteral("备份到 %1").arg(QDir::toNativeSeparators(target));
    AuditTrail(db).write(entry);
}

void traceRestore(Database& db, const QString& chosen, const QString& after) {
    AuditEntry entry;
    entry.action = AuditTrail::Restore;
    entry.summary = QStringLiteral("从 %1 恢复").arg(QDir::toNativeSeparators(chosen));
    entry.after = after;
    AuditTrail(db).write(entry);
}
}  // namespace

QString backupPath(const QString& folder, const QDate& day) {
    return FileReplace::backupPath(folder, day, "mdb");
}

void verify(const QString& path, const QString& key) {
    DatabaseSetup::verifyFile(path, key);
}

void backup(Database& live, const QString& target, const QString& key, const Progress& progress) {
    FileReplace::writeBeside(target, [&](const QString& partial) {
        DatabaseSetup::TableRows rows;
        {
            // The copy lives in this scope, so it is closed before verifyCopy checks the partial
            // file.
            Database copy;
            try {
                // The copy takes the live database's page size. If it cannot be created, the
                // folder's path is put in front of the engine's message.
                copy.create(partial, key, live.pageSize());
            } catch (const DbError& e) {
                // the folder's fault, not the database's
                throw DbError(QStringLiteral("无法在备份文件夹中写入文件：%1。请选择可以写入的文件夹后再备份。")
                                  .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath())) +
                              "\n" + e.message());
            }
            rows = DatabaseSetup::copyDatabase(live, copy, progress);
        }
        DatabaseSetup::verifyCopy(partial, key, rows);
    });
    // The trace is written only after writeBeside returns, on the live database.
    traceBackup(live, target);
}

void backupServer(TfrmData& data, const QString& target) {
    ServerBackup::backup(*data.server(), data.serverPassword(), target);
    traceBackup(data.conn(), target);
}

bool isLiveFile(const TfrmData& data, const QString& path) {
    const QFileInfo chosen(path), live(data.databasePath());
    // canonicalFilePath is empty for a missing file, hence both exists checks: two missing paths
    // would otherwise compare equal.
    return chosen.exists() && live.exists() && chosen.canonicalFilePath() == live.canonicalFilePath();
}

void restore(TfrmData& data, const QString& chosen) {
    if (data.server()) {
        ServerBackup::restore(data.conn(), *data.server(), data.serverPassword(), chosen);
        // The restored database on a fresh connection, brought up to date as at start.
        if (!data.reconnect()) throw DbError(data.lastError());
        traceRestore(data.conn(), chosen, {});
        return;
    }
    const QString key = TfrmData::databaseKey(data.config());
    // The check runs before anything is copied or closed, so an unfit file leaves the database
    // untouched.
    verify(chosen, key);
    const QString live = data.databasePath();
    const QString incoming = DatabaseSetup::restoringPath(live);
    FileReplace::reach(FileReplace::Step::Write);
    FileReplace::copyDurably(chosen, incoming);
    // The connection is closed before the swap, and replace reopens it through the callback.
    data.conn().close();
    try {
        FileReplace::replace(incoming, live, [&] {
            if (!data.reconnect()) throw DbError(data.lastError());
        });
    } catch (...) {
        // On failure the staged copy is removed, the old file is reopened, and the same exception
        // is rethrown.
        QFile::remove(incoming);
        data.reconnect();  // the database as it was
        throw;
    }
    // A backup with pages of the old size is converted now that it is the
    // database; should that fail, the next start converts it.
    try {
        DatabaseSetup::convertPages(data.conn(), key);
    } catch (const DbError& e) {
        // A failed conversion is only logged, since the restore already stands. The connection is
        // reopened if the failure left it closed.
        qWarning("page conversion after the restore: %s", qPrintable(e.message()));
        if (!data.isConnected()) data.reconnect();
    }
    // The restored file keeps its own trail and tells where it came from.
    traceRestore(data.conn(), chosen,
                 QStringLiteral("备份文件：%1\n修改时间：%2")
                     .arg(QDir::toNativeSeparators(chosen),
                          QFileInfo(chosen).lastModified().toString("yyyy-MM-dd HH:mm:ss")));
}

}  // namespace DatabaseCopies
