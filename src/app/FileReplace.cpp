/*
 * Replaces a live file with an incoming one so that one of the two is always whole under the live
 * name. The old file is kept under the .old name while the caller's check runs. It is put back if
 * anything fails. After each rename the folder is synced so the new names survive a crash.
 * Failures throw DbError with a Chinese message naming the path and the system's reason. A step
 * hook, when set, is called at each stage of replace().
 */
#include "FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DbError.h"

namespace FileReplace {

namespace {

// Empty until setStepHook; reach() calls it only when it holds a function.
StepHook& hook() {
    static StepHook current;
    return current;
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// What the system said, for the user: the usual causes in Chinese, any
// other one as the system words it.
QString systemReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return QStringLiteral("磁盘空间不足");
        case EACCES:
        case EPERM:
            return QStringLiteral("没有写入权限");
        case EROFS:
            return QStringLiteral("磁盘是只读的");
        case ENOENT:
            return QStringLiteral("文件或文件夹不存在");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The message reads what, then the native path, then the reason in full-width brackets, e.g.
// "无法改名：C:\\db（磁盘是只读的）".
[[noreturn]] void fail(const QString& what, const QString& path, int error) {
    throw DbError(QStringLiteral("%1：%2（%3）").arg(what, QDir::toNativeSeparators(path), systemReason(error)));
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The live file kept under `kept`: a second name for it, or where the file
// system has no links, a whole copy that takes the name in one rename.
void keep(const QString& live, const QString& kept) {
    // A leftover .old would make link() fail, so it is removed first.
    QFile::remove(kept);
    if (::link(native(live).constData(), native(kept).constData()) != 0) {
        const int error = errno;
        // A missing source, a full disk or a read-only disk would defeat a copy too; any other
        // link error falls back to copying.
        if (error == ENOENT || error == ENOSPC || error == EROFS) fail(QStringLiteral("无法保留原文件"), live, error);
        const QString part = kept + ".part";
        // The copy is written under .part and renamed, so the kept name holds either nothing or a
        // complete copy.
        copyDurably(live, part);
        try {
            renameOver(part, kept);
        } catch (...) {
            QFile::remove(part);
            throw;
        }
    }
    syncFolder(folderOf(live));
}

}  // namespace

void setStepHook(StepHook next) {
    hook() = std::move(next);
}

void reach(Step step) {
    if (hook()) hook()(step);
}

QString keptPath(const QString& live) {
    return live + ".old";
}

void renameOver(const QString& from, const QString& to) {
    if (std::rename(native(from).constData(), native(to).constData()) != 0)
        fail(QStringLiteral("无法改名"), to, errno);
}

void writeBeside(const QString& target, const std::function<void(const QString& partial)>& write) {
    const QString folder = QFileInfo(target).absolutePath();
    if (!makePrivateFolder(folder))
        throw DbError(QStringLiteral("无法创建备份文件夹：%1").arg(QDir::toNativeSeparators(folder)));
    // Writing goes to a .part name; the target appears only through the final rename, and a stale
    // .part is cleared first.
    const QString partial = target + ".part";
    QFile::remove(partial);
    try {
        write(partial);
        renameOver(partial, target);
        syncFolder(folder);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

// For example, folder "/a/b" with suffix "zip" gives "/a/b/Tarlo_bak_", then the day as
// yyyy-MM-dd, then ".zip".
QString backupPath(const QString& folder, const QDate& day, const QString& suffix) {
    QString dir = QDir::cleanPath(folder);
    if (!dir.endsWith('/')) dir += '/';
    return dir + "Tarlo_bak_" + day.toString("yyyy-MM-dd") + "." + suffix;
}

void copyDurably(const QString& from, const QString& to) {
    QFile::remove(to);
    QFile source(from), target(to);
    if (!source.open(QIODevice::ReadOnly)) fail(QStringLiteral("无法读取"), from, errno);
    if (!target.open(QIODevice::WriteOnly)) fail(QStringLiteral("无法写入"), to, errno);
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto abandon = [&](int error) {
        target.close();
        QFile::remove(to);
        fail(QStringLiteral("写入失败"), to, error);
    };
    QByteArray block;
    while (!(block = source.read(1 << 20)).isEmpty()) {
        // errno is cleared so that a short write which sets no error is reported as a lack of
        // space.
        errno = 0;
        if (target.write(block) != block.size() || !target.flush()) abandon(errno ? errno : ENOSPC);
    }
    // An empty read also ends the loop on a read error, so the source's state is checked before
    // the copy counts as done.
    if (source.error() != QFileDevice::NoError) abandon(EIO);
    // The data reaches the disk before the caller renames the copy into place.
    if (::fsync(target.handle()) != 0) abandon(errno);
    target.close();
}

bool syncFile(const QString& path) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool done = ::fsync(fd) == 0;
    ::close(fd);
    return done;
}

bool syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool done = ::fsync(fd) == 0;
    ::close(fd);
    return done;
}

// Two paths are the same file when both stat and share a device and an inode.
bool sameFile(const QString& a, const QString& b) {
    struct stat first {}, second {};
    return ::stat(native(a).constData(), &first) == 0 && ::stat(native(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void replace(const QString& incoming, const QString& live, const std::function<void()>& check) {
    const QString kept = keptPath(live), folder = folderOf(live);
    // The incoming file is flushed first, so the rename never puts unwritten data under the live
    // name.
    if (!syncFile(incoming)) fail(QStringLiteral("无法写入"), incoming, errno);
    reach(Step::Keep);
    keep(live, kept);
    try {
        reach(Step::Replace);
        renameOver(incoming, live);
    } catch (...) {
        // The rename failed, so the live name still holds the old file; only the second name or
        // copy is dropped.
        QFile::remove(kept);  // the live file is as it was
        syncFolder(folder);
        throw;
    }
    syncFolder(folder);
    // If the check fails, or the kept file cannot be deleted, the kept file is renamed back over
    // the live name.
    try {
        reach(Step::Check);
        check();
        reach(Step::Drop);
        if (!QFile::remove(kept)) fail(QStringLiteral("无法删除"), kept, errno);
    } catch (...) {
        reach(Step::PutBack);
        renameOver(kept, live);
        syncFolder(folder);
        throw;
    }
    syncFolder(folder);
}

// Missing parents are created first, each with owner-only permissions; EEXIST from a concurrent
// creation is accepted if a folder is there.
bool makePrivateFolder(const QString& folder) {
    const QString path = QDir(folder).absolutePath();
    if (QFileInfo(path).isDir()) return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !makePrivateFolder(parent)) return false;
    if (::mkdir(native(path).constData(), S_IRWXU) != 0 && errno != EEXIST) return false;
    return QFileInfo(path).isDir();
}

QStringList removeMatching(const QString& folder, const QString& pattern) {
    QStringList removed;
    if (folder.isEmpty()) return removed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({pattern}, QDir::Files | QDir::Hidden))
        if (QFile::remove(dir.filePath(name))) removed << name;
    // The folder is synced only when something was actually removed.
    if (!removed.isEmpty()) syncFolder(dir.absolutePath());
    return removed;
}

}  // namespace FileReplace
