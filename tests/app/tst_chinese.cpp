// Qt's own texts and the date formats in simplified Chinese.
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>

#include "app/Chinese.h"
#include "support/TestMain.h"

// Every slot runs after installChinese has been applied to the running application; if it reports
// failure, initTestCase fails and the test framework skips the other slots.
class TestChinese : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(installChinese(*QCoreApplication::instance())); }

    void qtTextsAreChinese_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("file dialog") << "QFileDialog" << "Look in:";
        QTest::newRow("context menu") << "QLineEdit" << "&Undo";
        QTest::newRow("message box") << "QPlatformTheme" << "Cancel";
        QTest::newRow("file type") << "QAbstractFileIconProvider" << "Folder";
    }
    // A translation passes only if it differs from the English source and holds at least one CJK
    // Unified Ideographs character, so an untranslated text fails with the shown text as the
    // message.
    void qtTextsAreChinese() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        const QString shown = QCoreApplication::translate(context.toUtf8(), english.toUtf8());
        QVERIFY2(shown != english, qPrintable(shown));
        QVERIFY2(shown.contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")), qPrintable(shown));
    }

    // The default locale must give Chinese month and weekday names, and a new calendar widget must
    // take on that locale without being told.
    void datesAreChinese() {
        QCOMPARE(QLocale().monthName(12), QStringLiteral("十二月"));
        QCOMPARE(QLocale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().language(), QLocale::Chinese);
    }
};

TARLO_TEST_MAIN(TestChinese)
#include "tst_chinese.moc"
