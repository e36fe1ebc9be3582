#include "Chinese.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installChinese(QCoreApplication& app) {
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    auto* translator = new QTranslator(&app);
    // Beside the program first (a copied installation), then Qt's own folder.
    for (const QString& dir : {QDir(QCoreApplication::applicationDirPath()).filePath("translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)})
        if (translator->load(chinese, "qtbase", "_", dir)) return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}
