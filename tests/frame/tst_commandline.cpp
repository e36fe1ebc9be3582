// The program's command line, answered before any window system is asked
// for: run here without a display (a window would abort the program).
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/Data.h"
#include "app/Database.h"
#include "app/IniFile.h"
#include "support/TestMain.h"

namespace {
// exitCode stays -1 when the process does not finish within the wait, and run sets -2 after a
// crash, so neither can be mistaken for a real exit code.
struct Run {
    int exitCode = -1;
    QString out, err;
};

// Both display variables are removed while the xcb platform is still forced, so the run succeeds
// only if the program never connects to a window system. The input is written and the write
// channel is closed, so a program reading stdin meets end of input instead of waiting for more.
Run run(const QStringList& args, const QByteArray& input = {}, const QString& program = TARLO_PROGRAM) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    Run r;
    // The wait is at most 60 seconds; on a timeout the outputs stay empty.
    if (!p.waitForFinished(60000)) return r;
    // A crash is reported as -2 instead of whatever exit code the process holds.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // The out and err columns are matched as substrings, and an empty expected string matches any
    // output. Informational options exit 0 and usage errors exit 2.
    void answers_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");  // a part of what it prints
        QTest::addColumn<QString>("err");
        const QString version = QStringLiteral("tarlo ") + TARLO_VERSION + "\n";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString();
        QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString();
        QTest::newRow("--help") << QStringList{"--help"} << 0 << QStringLiteral("用法：tarlo [选项]") << QString();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << QStringLiteral("--create-database 路径") << QString();
        QTest::newRow("unknown option") << QStringList{"--colour"} << 2 << QString()
                                        << QStringLiteral("未知的选项：colour");
        QTest::newRow("a value missing") << QStringList{"--database"} << 2 << QString()
                                         << QStringLiteral("需要一个文件路径");
        QTest::newRow("a stray word") << QStringList{"shop.mdb"} << 2 << QString()
                                      << QStringLiteral("不认识的参数：shop.mdb");
        QTest::newRow("--demo alone") << QStringList{"--demo"} << 2 << QString()
                                      << QStringLiteral("--demo 只能与 --create-database 同用");
    }
    void answers() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        // Besides its own message, every usage error must either point to the help option or
        // mention --demo.
        if (exitCode == 2) QVERIFY(r.err.contains(QStringLiteral("tarlo --help")) || r.err.contains("--demo"));
    }

    // A new database needs no display either.
    void createsADatabaseWithoutADisplay() {
        // The DataBase folder does not exist in the fresh temporary directory, so a successful run
        // must also create the folders on the path.
        QTemporaryDir dir;
        const QString path = dir.filePath("DataBase/Shop.mdb");
        const Run r = run({"--create-database", path});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFile::exists(path));
    }

    // A new key typed twice: the file opens with it and no longer with the
    // old one, and Config.ini holds it; a mismatch or nothing typed changes
    // nothing. (A copy of the program, so its Config.ini is the test's.)
    void changeKeyRoundTrip() {
        QTemporaryDir dir;
        const QString program = dir.filePath("tarlo");
        QVERIFY(QFile::copy(TARLO_PROGRAM, program));
        const QString path = dir.filePath("DataBase/Tarlo.mdb");
        QCOMPARE(run({"--create-database", path}, {}, program).exitCode, 0);
        const QString oldKey = TfrmData::kDefaultDatabaseKey;
        // The lambda reports whether the file opens with the given key, treating any
        // std::exception from open as a refusal.
        auto opens = [&](const QString& key) {
            try {
                Database db;
                db.open(path, key);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        // Two differing lines on stdin are a mismatch and exit 1, and a single empty line also
        // exits 1. The old key still opening afterwards shows the file was left as it was. The key
        // holds an apostrophe, so it must reach the database and Config.ini unaltered.
        Run r = run({"--change-key"}, "new'key\nother\n", program);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("两次输入的密钥不一致")));
        QCOMPARE(run({"--change-key"}, "\n", program).exitCode, 1);
        QVERIFY(opens(oldKey));

        r = run({"--change-key"}, "new'key\nnew'key\n", program);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(opens("new'key"));
        QVERIFY(!opens(oldKey));
        QCOMPARE(IniFile(dir.filePath("Config.ini")).readString("DataBase", "Password"), QString("new'key"));
        QVERIFY(!r.out.contains("new'key") && !r.err.contains("new'key"));  // never echoed
    }
};

TARLO_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
