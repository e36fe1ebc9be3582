#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "FrameWindows.h"
#include "ProgramIcon.h"
#include "Startup.h"
#include "app/Chinese.h"
#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "app/FileReplace.h"
#include "app/IniFile.h"
#include "maintenance/SyntheticShop.h"

namespace {

bool hasOption(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

// tarlo --create-database PATH [--demo]: writes a new database keyed from
// Config.ini; with --demo it holds a small made-up shop.
int createDatabase(const QString& path, bool demo) {
    const QString programDir = QCoreApplication::applicationDirPath();
    const IniFile config(QDir(programDir).filePath("Config.ini"));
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

void addOptions(QCommandLineParser& parser) {
    parser.addHelpOption();
    parser.addOption({"database", "Open the database file PATH instead of DataBase/Tarlo.mdb.", "PATH"});
    parser.addOption({"create-database", "Write a new database file at PATH and exit.", "PATH"});
    parser.addOption(
        {"demo", "With --create-database: fill the new database with a small demonstration shop."});
}

}  // namespace

int main(int argc, char** argv) {
    if (hasOption(argc, argv, "--create-database")) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        addOptions(parser);
        parser.process(app);
        return createDatabase(parser.value("create-database"), parser.isSet("demo"));
    }

    // Dates and names in Qt's own dialogs (file lists, calendars) as in
    // China, whatever the machine's language.
    qputenv("LC_ALL", "zh_CN.UTF-8");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    addOptions(parser);
    parser.process(app);

    installChinese(app);
    QApplication::setWindowIcon(programIcon());

    QFont font = QApplication::font();
    font.setFamilies({"Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", font.family()});
    QApplication::setFont(font);

    registerAllWindows();

    DataOptions options;
    options.programDir = QCoreApplication::applicationDirPath();
    options.databasePath = parser.value("database");
    return Startup(options).run();
}
