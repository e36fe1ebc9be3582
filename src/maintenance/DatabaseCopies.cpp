#include "DatabaseCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

#include "app/Data.h"
#include "app/Database.h"
#include "app/DatabaseSetup.h"

namespace DatabaseCopies {

namespace {

// Renames over an existing file in one step (the file system's rename).
void replaceFile(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw DbError(QStringLiteral("无法改名：%1").arg(QDir::toNativeSeparators(to)));
}

// Copies byte for byte and makes the copy durable before it is used.
void copyDurably(const QString& from, const QString& to) {
    QFile::remove(to);
    QFile source(from), target(to);
    if (!source.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("无法读取：%1").arg(from));
    if (!target.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("无法写入：%1").arg(to));
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray block;
    while (!(block = source.read(1 << 20)).isEmpty())
        if (target.write(block) != block.size()) {
            target.close();
            QFile::remove(to);
            throw DbError(QStringLiteral("写入失败：%1").arg(to));
        }
    if (source.error() != QFileDevice::NoError || !target.flush() || ::fsync(target.handle()) != 0) {
        target.close();
        QFile::remove(to);
        throw DbError(QStringLiteral("写入失败：%1").arg(to));
    }
    target.close();
}

}  // namespace

QString backupPath(const QString& folder, const QDate& day) {
    QString dir = QDir::cleanPath(folder);
    if (!dir.endsWith('/')) dir += '/';
    return dir + "Tarlo_bak_" + day.toString("yyyy-MM-dd") + ".mdb";
}

void verify(const QString& path, const QString& key) {
    DatabaseSetup::verifyFile(path, key);
}

void backup(Database& live, const QString& target, const QString& key, const Progress& progress) {
    const QString partial = target + ".part";
    QFile::remove(partial);
    try {
        {
            Database copy;
            copy.create(partial, key, live.pageSize());
            live.backupTo(copy, progress);
        }
        verify(partial, key);
        replaceFile(partial, target);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

bool isLiveFile(const TfrmData& data, const QString& path) {
    const QFileInfo chosen(path), live(data.databasePath());
    return chosen.exists() && live.exists() && chosen.canonicalFilePath() == live.canonicalFilePath();
}

void restore(TfrmData& data, const QString& chosen) {
    const QString key = TfrmData::databaseKey(data.config());
    verify(chosen, key);
    const QString live = data.databasePath();
    const QString incoming = live + ".restore", aside = live + ".old";
    copyDurably(chosen, incoming);
    QFile::remove(aside);
    data.conn().close();
    try {
        replaceFile(live, aside);
        try {
            replaceFile(incoming, live);
        } catch (...) {
            replaceFile(aside, live);
            throw;
        }
        if (!data.reconnect()) {
            QFile::remove(live);
            replaceFile(aside, live);
            throw DbError(data.lastError());
        }
    } catch (...) {
        QFile::remove(incoming);
        data.reconnect();  // the database as it was
        throw;
    }
    QFile::remove(aside);
}

}  // namespace DatabaseCopies
