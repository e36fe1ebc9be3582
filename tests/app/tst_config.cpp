/*
 * Exercises IniFile on real files in temporary folders: reading a missing file gives the caller's
 * defaults and creates nothing, lookups ignore the case of sections and keys, each write reaches
 * the disk at once, and a rewrite keeps comments, blank lines, other sections and a key's stored
 * spelling. TfrmData::databaseKey reads the DataBase section's Password and otherwise falls back
 * to a built-in default.
 */
#include <QFile>
#include <QTemporaryDir>

#include "app/Data.h"
#include "app/IniFile.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// A missing or unreadable file reads as an empty string, so the comparison fails instead of the
// helper throwing.
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// QVERIFY only returns from this void helper, so a failed open is reported here while the calling
// test carries on.
void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}
}  // namespace

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void missingFileGivesDefaultsAndReadingCreatesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        IniFile ini(path);
        QCOMPARE(ini.readInteger("login", "UserName", -1), -1);
        QCOMPARE(ini.readString("OtherInfo", "colorCode"), QString());
        QCOMPARE(ini.readInteger("config", "drive", -1), -1);
        QCOMPARE(TfrmData::databaseKey(ini), QString("738RW961"));
        QVERIFY(!QFile::exists(path));
    }

    void sectionsAndKeysIgnoreCase_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("as written") << "login"
                                    << "UserName";
        QTest::newRow("upper") << "LOGIN"
                               << "USERNAME";
        QTest::newRow("mixed") << "Login"
                               << "username";
    }
    void sectionsAndKeysIgnoreCase() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QTemporaryDir dir;
        // CRLF endings and spaces around the equals sign must still give 3, whatever the case used
        // in the lookup.
        writeFile(dir.filePath("Config.ini"), "[Login]\r\nUsername = 3\r\n");
        IniFile ini(dir.filePath("Config.ini"));
        QCOMPARE(ini.readInteger(section, key, -1), 3);
    }

    void firstWriteCreatesTheFileAtOnce() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        IniFile ini(path);
        ini.writeInteger("login", "Username", 2);
        // A new file takes the section and key spelling of the first write and uses LF line
        // endings.
        QCOMPARE(readFile(path), QString("[login]\nUsername=2\n"));
        // another handle on the file sees the value without any flush
        QCOMPARE(IniFile(path).readInteger("LOGIN", "username", -1), 2);
    }

    void writeKeepsOtherLinesAndTheKeysSpelling() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        writeFile(
            path,
            "; shop settings\n[DataBase]\nPassword=secret\n\n[LOGIN]\nUserName=1\n[OtherInfo]\n颜色=红\n");
        IniFile ini(path);
        ini.writeInteger("login", "Username", 4);
        ini.writeString("OtherInfo", "colorCode", "07");
        ini.writeString("NewSection", "key", "值");
        // The changed value stays under the file's own spelling "UserName", a new key joins the
        // end of its section, and a new section is appended after a blank line.
        QCOMPARE(readFile(path),
                 QString("; shop settings\n[DataBase]\nPassword=secret\n\n[LOGIN]\nUserName=4\n"
                         "[OtherInfo]\n颜色=红\ncolorCode=07\n\n[NewSection]\nkey=值\n"));
        QCOMPARE(ini.readString("othERinfo", "颜色"), QString("红"));
        QCOMPARE(TfrmData::databaseKey(ini), QString("secret"));
    }

    void nonNumericIntegerReadsAsDefault() {
        QTemporaryDir dir;
        writeFile(dir.filePath("Config.ini"), "[login]\nUserName=abc\n");
        // A value that does not parse as an integer gives the default rather than zero.
        QCOMPARE(IniFile(dir.filePath("Config.ini")).readInteger("login", "UserName", -1), -1);
    }

    void dataModuleReadsConfigBesideTheProgram() {
        TestEnv env;
        writeFile(env.configPath(), "[config]\nDirectoryList=/backup\n");
        QCOMPARE(env.data().config().readString("Config", "directorylist"), QString("/backup"));
    }
};

TARLO_TEST_MAIN(TestConfig)
#include "tst_config.moc"
