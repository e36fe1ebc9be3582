/*
 * Remembers one log path, set beside the database, and appends timestamped entries to it, each
 * folded onto a single line; past the cap the file becomes tarlo.log.1 and a fresh one begins.
 */
#include "ErrorLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 kCap = 256 * 1024;

QString& logPath() {
    static QString path;
    return path;
}
}  // namespace

namespace ErrorLog {

void placeBeside(const QString& databasePath) {
    logPath() = QFileInfo(databasePath).absoluteDir().filePath("tarlo.log");
}

QString path() {
    return logPath();
}

void append(const QString& text) {
    const QString file = logPath();
    if (file.isEmpty()) return;
    // The size is checked before opening, so the entry that crosses 256 KB still lands in the old
    // file; a log that does not exist yet reads as size 0.
    if (QFileInfo(file).size() > kCap) {
        QFile::remove(file + ".1");
        QFile::rename(file, file + ".1");
    }
    QFile log(file);
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    log.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString entry = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss ") +
                          QString(text).replace('\n', QStringLiteral(" / ")) + '\n';
    log.write(entry.toUtf8());
}

}  // namespace ErrorLog
