#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <cstdio>
#include <cstring>

#include "FrameWindows.h"
#include "Startup.h"
#include "app/DatabaseSetup.h"
#include "app/IniFile.h"

namespace {

bool hasOption(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

// tarlo --create-database PATH: writes a new database keyed from Config.ini.
int createDatabase(const QString& path) {
    const QString programDir = QCoreApplication::applicationDirPath();
    const IniFile config(QDir(programDir).filePath("Config.ini"));
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        DatabaseSetup::createDatabase(path, TfrmData::databaseKey(config));
    } catch (const DbError& e) {
        std::fprintf(stderr, "tarlo: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("tarlo: created %s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
}

void addOptions(QCommandLineParser& parser) {
    parser.addHelpOption();
    parser.addOption({"database", "Open the database file PATH instead of DataBase/Tarlo.mdb.", "PATH"});
    parser.addOption({"create-database", "Write a new database file at PATH and exit.", "PATH"});
}

}  // namespace

int main(int argc, char** argv) {
    if (hasOption(argc, argv, "--create-database")) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        addOptions(parser);
        parser.process(app);
        return createDatabase(parser.value("create-database"));
    }

    QApplication app(argc, argv);
    QCommandLineParser parser;
    addOptions(parser);
    parser.process(app);

    QFont font = QApplication::font();
    font.setFamilies({"Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", font.family()});
    QApplication::setFont(font);

    registerAllWindows();

    DataOptions options;
    options.programDir = QCoreApplication::applicationDirPath();
    options.databasePath = parser.value("database");
    return Startup(options).run();
}
