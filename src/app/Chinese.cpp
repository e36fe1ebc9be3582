/*
 * Puts Qt's own texts into simplified Chinese. It installs a fallback translator that answers only
 * four file-icon-provider texts, and makes the Chinese locale the default. It then loads the
 * qtbase translation from beside the program, or failing that from Qt's folder.
 */
#include "Chinese.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// Texts of Qt's file dialog that its Chinese file does not have.
class MissingTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // It loads no file, so it reports itself as not empty to count as a translator that has texts.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
        // Any other context gets a null string, which leaves the answer to the other installed
        // translators.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const QHash<QByteArray, QString> texts = {{"Folder", QStringLiteral("文件夹")},
                                                         {"Drive", QStringLiteral("驱动器")},
                                                         {"File", QStringLiteral("文件")},
                                                         {"%1 File", QStringLiteral("%1 文件")}};
        return texts.value(source);
    }
};
}  // namespace

bool installChinese(QCoreApplication& app) {
    // Installed first, because Qt asks the most recently installed translator first: the qtbase
    // file answers when it can, and this one fills what that file lacks.
    QCoreApplication::installTranslator(new MissingTexts(&app));
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    auto* translator = new QTranslator(&app);
    // Beside the program first (a copied installation), then Qt's own folder.
    for (const QString& dir : {QDir(QCoreApplication::applicationDirPath()).filePath("translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)})
        if (translator->load(chinese, "qtbase", "_", dir)) return QCoreApplication::installTranslator(translator);
    // Neither folder held the file: the unused translator is freed, and Qt's texts stay in
    // English.
    delete translator;
    return false;
}
