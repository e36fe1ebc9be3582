#include "EngineErrors.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "DbError.h"

namespace EngineErrors {

namespace {

// The engine's primary result codes the user may meet, each with what it
// means to the shop and what to do. Anything else takes the last sentence.
struct Entry {
    int code;
    const char* sentence;
};
const Entry kEntries[] = {
    {SQLITE_FULL, "磁盘空间不足，数据没有写入。请清理磁盘（删除不用的文件）后再试。"},
    {SQLITE_CANTOPEN,
     "数据库文件夹不可写，或数据库文件已不在原处，无法打开所需的文件。请确认数据库文件还在，"
     "且本程序可以在它的文件夹中写入。"},
    {SQLITE_READONLY, "数据库文件是只读的，数据没有写入。请检查数据库文件和它的文件夹是否允许本程序写入。"},
    {SQLITE_PERM, "没有访问数据库文件的权限。请检查数据库文件和它的文件夹的权限。"},
    {SQLITE_BUSY, "数据库正被其他程序使用，暂时不能写入。请关闭其他正在使用这个数据库的程序后再试。"},
    {SQLITE_LOCKED, "数据库正被其他程序使用，暂时不能写入。请关闭其他正在使用这个数据库的程序后再试。"},
    {SQLITE_IOERR, "读写磁盘时出错，操作没有完成。请检查磁盘（是否已满、已拔出或损坏）后再试。"},
    {SQLITE_CORRUPT, "数据库文件已损坏。请把最近的备份复制到数据库文件的位置，或请软件维护人员帮助。"},
    {SQLITE_NOTADB, "文件不是本程序的数据库，或数据库密码不符。"},
    {SQLITE_NOMEM, "内存不足，操作没有完成。请关闭其他程序后再试。"},
    {SQLITE_CONSTRAINT, "数据与数据库的规则冲突，没有保存。请检查输入后再试。"},
    {SQLITE_TOOBIG, "数据太大，无法保存。"},
    {SQLITE_INTERRUPT, "操作被中断，没有完成。请再试一次。"},
    {SQLITE_ABORT, "操作被中断，没有完成。请再试一次。"},
    {SQLITE_PROTOCOL, "数据库正被其他程序使用，暂时不能写入。请关闭其他正在使用这个数据库的程序后再试。"},
};
const char* const kOtherwise = "数据库操作失败，没有完成。请再试一次；仍然失败时请联系软件维护人员。";

// Extended codes whose cause is not that of their primary code.
const Entry kExtended[] = {
    {SQLITE_READONLY_DBMOVED,
     "数据库文件在程序运行时被移走或删除，数据没有写入。请把数据库文件放回原处，然后重新启动程序。"},
};

const char* sentenceFor(int code) {
    for (const Entry& e : kExtended)
        if (e.code == code) return e.sentence;
    for (const Entry& e : kEntries)
        if (e.code == (code & 0xff)) return e.sentence;
    return kOtherwise;
}

// The code of one of the engine's standard texts, 0 for any other text.
int codeOfText(const QString& text) {
    const QString plain = text.trimmed();
    if (plain.isEmpty()) return 0;
    for (const Entry& e : kEntries)
        if (plain.compare(QString::fromUtf8(sqlite3_errstr(e.code)), Qt::CaseInsensitive) == 0) return e.code;
    // Engines of other versions word this one differently.
    if (plain.contains("is not a database", Qt::CaseInsensitive)) return SQLITE_NOTADB;
    return 0;
}

// A file that looks encrypted: its first bytes take nearly every value, as
// ciphered pages do (a text or a file of zeros does not). One opened with
// the wrong key looks so; so does one damaged at its very start.
bool looksEnciphered(const QByteArray& head) {
    if (head.size() < 512) return false;
    QSet<char> values;
    for (char c : head) values.insert(c);
    return values.size() >= 200;
}

}  // namespace

QString describe(int code, const QString& engineText) {
    const int known = code != 0 ? code : codeOfText(engineText);
    if (known == 0) return engineText;  // the program's own words
    const QString sentence = QString::fromUtf8(sentenceFor(known));
    const QString engine = engineText.trimmed().isEmpty() ? QString::fromUtf8(sqlite3_errstr(known)) : engineText.trimmed();
    return sentence + "\n" + engine;
}

QString describe(const DbError& error) {
    return describe(error.code(), error.message());
}

namespace Refusal {
QString missing(const QString& path) {
    return QStringLiteral("找不到数据库文件 %1。请把数据库文件或它的备份复制到这个位置后再启动程序。")
        .arg(QDir::toNativeSeparators(path));
}
QString notThisProgram() {
    return QStringLiteral("这个文件不是本程序的数据库。请把本程序的数据库文件或它的备份复制到这个位置后再启动程序。");
}
QString wrongKey() {
    return QStringLiteral(
        "数据库密码不符，或数据库文件已损坏：用 Config.ini 中设置的密码（[DataBase] Password）打不开这个文件。"
        "请检查这个设置；设置无误时，请把最近的备份复制到数据库文件的位置。");
}
QString damaged() {
    return QString::fromUtf8(sentenceFor(SQLITE_CORRUPT));
}
}  // namespace Refusal

QString openRefusal(const DbError& error, const QString& path) {
    if (!QFileInfo(path).isFile()) return Refusal::missing(path);
    const int primary = error.code() != 0 ? error.code() & 0xff : codeOfText(error.message());
    const QString engine = error.message().trimmed();
    if (primary == SQLITE_NOTADB) {
        QFile file(path);
        const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
        const bool plain = head.startsWith(QByteArrayView("SQLite format 3\0", 16));
        return (!plain && looksEnciphered(head) ? Refusal::wrongKey() : Refusal::notThisProgram()) + "\n" + engine;
    }
    if (primary == SQLITE_CORRUPT) return Refusal::damaged() + "\n" + engine;
    return describe(error);
}

}  // namespace EngineErrors
