/*
 * Backs up, checks and restores the shop's PostgreSQL database by running the server's client
 * tools, pg_dump and pg_restore, as child processes. runTool finds each tool, passes the password
 * and SSL mode through the environment, and condenses stderr to a few error lines for DbError
 * messages. backup writes the dump beside its target and verifies it there. restore verifies the
 * file and refuses while other client connections are open. It then replays the dump in one
 * transaction, leaving out extension entries.
 */
#include "ServerBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "ServerConnection.h"
#include "app/Database.h"
#include "app/FileReplace.h"

namespace ServerBackup {

namespace {

// A server tool: on the PATH, else the newest of the server's own folders.
QString tool(const QString& name) {
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty()) return onPath;
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Version folders are sorted numerically, newest first, so "16" comes before "9"; a
    // non-numeric name counts as 0 and is tried last.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : found)
        if (QFileInfo::exists(versions.filePath(v + "/bin/" + name))) return versions.filePath(v + "/bin/" + name);
    throw DbError(QStringLiteral("找不到数据库服务器的工具 %1：请安装 postgresql-client").arg(name));
}

// The connection's settings as the tools take them, and the password in
// their environment.
QStringList connectionArguments(const ServerSettings& s) {
    // Empty settings are left out so the tool falls back to its own defaults.
    QStringList args;
    if (!s.host.isEmpty()) args << "--host" << s.host;
    if (!s.port.isEmpty()) args << "--port" << s.port;
    if (!s.user.isEmpty()) args << "--username" << s.user;
    // With --no-password the tool fails instead of waiting for a prompt when the environment's
    // password is missing or wrong.
    args << "--no-password";
    return args;
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QString error;
};

Run runTool(const QString& name, const QStringList& args, const ServerSettings& s, const QString& password) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment rather than in the arguments.
    if (!password.isEmpty()) env.insert("PGPASSWORD", password);
    if (!s.sslMode.isEmpty()) env.insert("PGSSLMODE", s.sslMode);
    // The tools' own messages plain, whatever the desktop's language.
    env.insert("LC_ALL", "C.UTF-8");
    env.remove("LANGUAGE");
    p.setProcessEnvironment(env);
    p.start(tool(name), args);
    Run r;
    if (!p.waitForStarted()) throw DbError(QStringLiteral("无法运行 %1").arg(name));
    // Waits with no time limit. A crash maps to exit code -1, so callers need only test for 0.
    p.waitForFinished(-1);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    // What went wrong, without the tool's warnings: its first few errors.
    QStringList errors;
    // Only lines mentioning "error" are kept, at most three, so DbError messages stay short.
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardError()).split('\n'))
        if (line.contains("error", Qt::CaseInsensitive) && errors.size() < 3) errors << line.trimmed();
    r.error = errors.join('\n');
    return r;
}

}  // namespace

QString backupPath(const QString& folder, const QDate& day) {
    return FileReplace::backupPath(folder, day, kSuffix);
}

void verify(const ServerSettings& settings, const QString& path) {
    if (!QFileInfo::exists(path)) throw DbError(QStringLiteral("找不到备份文件：%1").arg(QDir::toNativeSeparators(path)));
    // Only the file's table of contents is listed, which needs no connection arguments or
    // password.
    const Run r = runTool("pg_restore", {"--list", path}, settings, {});
    // A shop's backup lists its bill table among its tables.
    if (r.exitCode != 0 || !QString::fromUtf8(r.out).contains(QStringLiteral(" TABLE public tbill "), Qt::CaseInsensitive))
        throw DbError(QStringLiteral("%1 不是本程序的服务器备份文件").arg(QDir::toNativeSeparators(path)) +
                      (r.error.isEmpty() ? QString() : "\n" + r.error));
}

void backup(const ServerSettings& settings, const QString& password, const QString& target) {
    // pg_dump writes to the path writeBeside hands in, and verify checks that file before the
    // lambda returns; any failure throws out of the lambda.
    FileReplace::writeBeside(target, [&](const QString& partial) {
        const Run r = runTool("pg_dump", connectionArguments(settings) + QStringList{"--format=custom", "--file", partial,
                                                                                    "--dbname", settings.database},
                              settings, password);
        if (r.exitCode != 0) throw DbError(QStringLiteral("pg_dump 没有完成：%1").arg(r.error));
        verify(settings, partial);
    });
}

// Counts client sessions on this database other than this one and other than those whose
// application_name is programConnectionName().
int otherCounters(Database& db) {
    return db
        .scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                " AND pid <> pg_backend_pid() AND backend_type = 'client backend' AND application_name <> ?",
                {programConnectionName()})
        .toInt();
}

void restore(Database& db, const ServerSettings& settings, const QString& password, const QString& path) {
    verify(settings, path);
    if (const int others = otherCounters(db); others > 0)
        throw DbError(QStringLiteral("还有 %1 个其他连接（其他收银台或电脑）正在使用这个数据库：请先让它们退出程序，再恢复").arg(others));
    // Everything but the extension the shop's text columns use: the
    // database has it, and every counter's work tables (this program's
    // too) depend on it, so it may not be dropped.
    const Run listed = runTool("pg_restore", {"--list", path}, settings, {});
    // The filtered table of contents goes to a temporary file for --use-list; it is flushed so
    // pg_restore reads every line.
    QTemporaryFile list;
    if (listed.exitCode != 0 || !list.open()) throw DbError(QStringLiteral("无法读取备份文件的目录"));
    for (const QByteArray& line : listed.out.split('\n'))
        if (!line.contains(" EXTENSION ")) list.write(line + '\n');
    list.flush();
    // --clean with --if-exists drops existing objects before re-creating them.
    // --single-transaction with --exit-on-error rolls everything back on the first failure.
    // --no-owner leaves ownership with the connecting user.
    const Run r = runTool("pg_restore",
                          connectionArguments(settings) + QStringList{"--clean", "--if-exists", "--single-transaction",
                                                                      "--exit-on-error", "--no-owner", "--use-list",
                                                                      list.fileName(), "--dbname", settings.database, path},
                          settings, password);
    if (r.exitCode != 0) throw DbError(QStringLiteral("pg_restore 没有完成，数据库保持原样：%1").arg(r.error));
}

}  // namespace ServerBackup
