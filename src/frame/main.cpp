#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QStandardPaths>
#include <cstdio>
#include <optional>
#include <string>

#include <termios.h>
#include <unistd.h>

#include "FrameWindows.h"
#include "ProgramIcon.h"
#include "Startup.h"
#include "app/Chinese.h"
#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "app/FileReplace.h"
#include "app/Data.h"
#include "app/IniFile.h"
#include "maintenance/SyntheticShop.h"
#include "server/ServerEngine.h"
#include "server/ServerShop.h"
#include "server/ShopMove.h"

namespace {

// tarlo --create-database PATH [--demo]: writes a new database keyed from
// Config.ini; with --demo it holds a small made-up shop.
QString readSecret(const char* prompt);

// A new shop on a server database (empty, made by the server's owner):
// the password from the server's password file or typed on the terminal.
int createServerShop(const ServerSettings& settings, bool demo) {
    int lines = 0;
    try {
        Database db;
        try {
            ServerShop::open(db, settings);
        } catch (const DbError&) {
            ServerShop::open(db, settings, readSecret("数据库服务器密码："));
        }
        ServerShop::create(db);
        if (demo) lines = SyntheticShop::generate(db, SyntheticShop::demonstration());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarlo: %s\n", e.what());
        return 1;
    }
    std::printf("tarlo: created %s\n", qPrintable(settings.description()));
    if (demo) std::printf("tarlo: demonstration shop with %d bill lines\n", lines);
    return 0;
}

int createDatabase(const QString& path, bool demo, const QString& configPath) {
    if (const std::optional<ServerSettings> server = ServerSettings::fromUri(path))
        return createServerShop(*server, demo);
    const IniFile config(configPath);
    int lines = 0;
    try {
        // The database's folder (where backups go unless told otherwise) is its owner's alone.
        FileReplace::makePrivateFolder(QFileInfo(path).absolutePath());
        DatabaseSetup::createDatabase(path, TfrmData::databaseKey(config));
        if (demo) {
            Database db;
            db.open(path, TfrmData::databaseKey(config));
            lines = SyntheticShop::generate(db, SyntheticShop::demonstration());
        }
    } catch (const std::exception& e) {
        if (demo && QFileInfo::exists(path)) QFile::remove(path);  // no half-filled shop left behind
        std::fprintf(stderr, "tarlo: %s\n", e.what());
        return 1;
    }
    std::printf("tarlo: created %s\n", qPrintable(QDir::toNativeSeparators(path)));
    if (demo) std::printf("tarlo: demonstration shop with %d bill lines\n", lines);
    return 0;
}

// One side of a copy: a server database (the password from the server's
// password file or typed here) or a file keyed from Config.ini, which must
// exist when `existing` and must not otherwise (then made at `path`).
void openSide(Database& db, const QString& where, bool existing, const IniFile& config) {
    if (const std::optional<ServerSettings> server = ServerSettings::fromUri(where)) {
        try {
            ServerShop::open(db, *server);
        } catch (const DbError&) {
            ServerShop::open(db, *server, readSecret("数据库服务器密码："));
        }
        return;
    }
    if (existing) {
        if (!QFileInfo::exists(where)) throw DbError(QStringLiteral("找不到数据库文件：%1").arg(where));
        db.open(where, TfrmData::databaseKey(config));
        return;
    }
    if (QFileInfo::exists(where)) throw DbError(QStringLiteral("文件已存在，不能复制到它上面：%1").arg(where));
    FileReplace::makePrivateFolder(QFileInfo(where).absolutePath());
    db.create(where, TfrmData::databaseKey(config));
}

// tarlo --copy-database FROM TO: a shop moved from its file to a server
// database or back (ShopMove). A file target is written beside its name and
// takes it only when the copy is complete and compared.
int copyDatabase(const QString& from, const QString& to, const QString& configPath) {
    const IniFile config(configPath);
    const bool toFile = !ServerSettings::fromUri(to).has_value();
    const QString partial = to + ".copying";
    try {
        if (toFile && QFileInfo::exists(to)) throw DbError(QStringLiteral("文件已存在，不能复制到它上面：%1").arg(to));
        Database source;
        openSide(source, from, true, config);
        Database target;
        if (toFile) QFile::remove(partial);
        openSide(target, toFile ? partial : to, false, config);
        QString shown;
        const ShopMove::TableRows rows = ShopMove::copy(source, target, [&shown](const QString& table, qint64 done) {
            if (table != shown) std::printf("  %s\n", qPrintable(table));
            shown = table;
            (void)done;
            std::fflush(stdout);
        });
        target.close();
        if (toFile) {
            // The copy takes its name in one rename, made durable with its folder.
            FileReplace::renameOver(partial, to);
            FileReplace::syncFolder(QFileInfo(to).absolutePath());
        }
        qint64 total = 0;
        for (qint64 n : rows) total += n;
        std::printf("tarlo: 已复制 %lld 张表、%lld 行，每张单据与源数据库一致。\n", qlonglong(rows.size()), qlonglong(total));
    } catch (const std::exception& e) {
        if (toFile) QFile::remove(partial);
        std::fprintf(stderr, "tarlo: 没有复制：%s\n", e.what());
        return 1;
    }
    return 0;
}

void addOptions(QCommandLineParser& parser) {
    parser.addOption({{"h", "help"}, {}});
    parser.addOption({{"v", "version"}, {}});
    parser.addOption({"database", {}, "PATH"});
    parser.addOption({"create-database", {}, "PATH"});
    parser.addOption({"demo", {}});
    parser.addOption({"change-key", {}});
    parser.addOption({"copy-database", {}, "FROM"});
}

const char* const kUsage =
    "用法：tarlo [选项]\n"
    "\n"
    "  --database 路径          打开这个数据库文件（默认：程序旁的 DataBase/Tarlo.mdb）\n"
    "  --create-database 路径   新建一个数据库文件后退出\n"
    "  --demo                   与 --create-database 同用：新文件中放入一个演示店铺\n"
    "  --change-key             更换数据库文件（或 --database 指定的文件）的加密密钥，\n"
    "                           新密钥从键盘读入，并同时写入 Config.ini\n"
    "  --copy-database 源 目标  把店铺复制到一个新的数据库（文件或服务器）后退出；\n"
    "                           目标必须是新的：文件不存在，或服务器上的空数据库\n"
    "  -v, --version            显示版本号后退出\n"
    "  -h, --help               显示本说明后退出\n"
    "\n"
    "  路径也可以是数据库服务器上的数据库：postgresql://用户@主机:端口/数据库名\n"
    "  （Unix 套接字：postgresql:///数据库名?host=/run/postgresql）。密码取自\n"
    "  服务器的密码文件 ~/.pgpass，没有时在启动时询问。\n";

// Where the program's files are. A copy with its resources beside it (a
// build, a folder the shop copied) keeps everything there, as always. An
// installed program (resources in ../share/tarlo) reads them there and
// keeps the shop's files (database, backups, Config.ini) in the user's data
// folder, ~/.local/share/tarlo.
struct Placement {
    DataOptions options;
    bool installed = false;
};

Placement placeFiles() {
    Placement p;
    const QString appDir = QCoreApplication::applicationDirPath();
    p.options.programDir = appDir;
    const QDir shared(QDir(appDir).filePath("../share/tarlo"));
    if (QFileInfo::exists(QDir(appDir).filePath("nav/index.html")) || !QFileInfo::exists(shared.filePath("nav/index.html")))
        return p;
    p.installed = true;
    p.options.programDir = shared.canonicalPath();
    const QString data =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("tarlo");
    p.options.configPath = QDir(data).filePath("Config.ini");
    p.options.databasePath = QDir(data).filePath("DataBase/Tarlo.mdb");
    return p;
}

// A line typed on the terminal, not shown while typed.
QString readSecret(const char* prompt) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) line += char(c);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return QString::fromLocal8Bit(line.c_str()).trimmed();
}

// tarlo --change-key [--database PATH]: the file is encrypted with a new
// key typed twice, checked by opening it again, and Config.ini takes the
// new key; should Config.ini not take it, the file goes back to the old key.
int changeKey(const QString& databasePath, const DataOptions& place) {
    IniFile config(place.configPath.isEmpty() ? QDir(place.programDir).filePath("Config.ini") : place.configPath);
    const QString path = !databasePath.isEmpty()          ? databasePath
                         : !place.databasePath.isEmpty() ? place.databasePath
                                                         : QDir(place.programDir).filePath("DataBase/Tarlo.mdb");
    const QString oldKey = TfrmData::databaseKey(config);
    const QString newKey = readSecret("新的数据库密钥：");
    if (newKey.isEmpty()) {
        std::fprintf(stderr, "tarlo: 密钥不能为空，没有修改。\n");
        return 1;
    }
    if (readSecret("再输入一次：") != newKey) {
        std::fprintf(stderr, "tarlo: 两次输入的密钥不一致，没有修改。\n");
        return 1;
    }
    try {
        {
            Database db;
            db.open(path, oldKey);
            db.rekey(newKey);
        }
        Database check;
        check.open(path, newKey);  // refused unless the new key opens it
        try {
            config.writeString("DataBase", "Password", newKey);
        } catch (const std::exception&) {
            check.rekey(oldKey);
            throw;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarlo: 没有修改密钥：%s\n", e.what());
        return 1;
    }
    std::printf("tarlo: 已更换 %s 的密钥，Config.ini 已同步。\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
}

// What the command line asks before any window exists: a message and an
// exit code for help, the version and mistakes; nothing when the program
// is to go on.
std::optional<int> answerCommandLine(const QCommandLineParser& parser, bool parsed) {
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            std::fprintf(stderr, "tarlo: 未知的选项：%s\n", qPrintable(unknown.join(QStringLiteral("、"))));
        else
            std::fprintf(stderr, "tarlo: 选项缺少它的值（--database 和 --create-database 需要一个文件路径）。\n");
        std::fprintf(stderr, "用 tarlo --help 查看可用的选项。\n");
        return 2;
    }
    if (parser.isSet("help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parser.isSet("version")) {
        std::printf("tarlo %s\n", TARLO_VERSION);
        return 0;
    }
    if (parser.isSet("copy-database") && parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "tarlo: --copy-database 需要源和目标两个数据库：tarlo --copy-database 源 目标\n");
        return 2;
    }
    if (!parser.isSet("copy-database") && !parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "tarlo: 不认识的参数：%s\n用 tarlo --help 查看可用的选项。\n",
                     qPrintable(parser.positionalArguments().join(' ')));
        return 2;
    }
    if (parser.isSet("demo") && !parser.isSet("create-database")) {
        std::fprintf(stderr, "tarlo: --demo 只能与 --create-database 同用。\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before any window system is asked for, so
    // help, the version and mistakes answer without a display.
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    addOptions(parser);
    const bool parsed = parser.parse(args);
    if (const std::optional<int> exitCode = answerCommandLine(parser, parsed)) return *exitCode;

    installServerEngine();
    if (parser.isSet("change-key") || parser.isSet("create-database") || parser.isSet("copy-database")) {
        QCoreApplication app(argc, argv);
        const Placement place = placeFiles();
        const QString config = place.options.configPath.isEmpty()
                                   ? QDir(place.options.programDir).filePath("Config.ini")
                                   : place.options.configPath;
        if (parser.isSet("change-key")) return changeKey(parser.value("database"), place.options);
        if (parser.isSet("copy-database"))
            return copyDatabase(parser.value("copy-database"), parser.positionalArguments().first(), config);
        return createDatabase(parser.value("create-database"), parser.isSet("demo"), config);
    }

    // Dates and names in Qt's own dialogs (file lists, calendars) as in
    // China, whatever the machine's language.
    qputenv("LC_ALL", "zh_CN.UTF-8");
    QApplication app(argc, argv);

    installChinese(app);
    QApplication::setWindowIcon(programIcon());

    QFont font = QApplication::font();
    font.setFamilies({"Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", font.family()});
    QApplication::setFont(font);

    registerAllWindows();

    const Placement place = placeFiles();
    DataOptions options = place.options;
    if (parser.isSet("database")) options.databasePath = parser.value("database");
    // An installed program's first start: a new shop in the user's data folder.
    if (place.installed && !parser.isSet("database") && !QFileInfo::exists(options.databasePath)) {
        FileReplace::makePrivateFolder(QFileInfo(options.configPath).absolutePath());
        if (createDatabase(options.databasePath, false, options.configPath) != 0) return 1;
    }
    return Startup(options).run();
}
