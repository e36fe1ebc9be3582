// What the user reads when the engine fails: a sentence in Chinese with what
// to do, and the engine's own text on a second line; the program's own
// refusals as they are.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include "app/Data.h"
#include "app/ErrorLog.h"
#include "app/Database.h"
#include "app/EngineErrors.h"
#include "app/MessageService.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

// Each data row goes through both the DbError overload and the code-and-text overload of describe,
// and the two results must match.
class TestEngineErrors : public QObject {
    Q_OBJECT
private slots:
    // Engine code and text → the first line (its start) and the second line.
    void engineErrorsInChinese_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sentence");  // how the first line starts
        QTest::addColumn<QString>("second");    // the second line; none: the text stands alone

        // Rows that share one of these variables expect the same opening sentence, as the locked
        // and the table-locked rows do.
        const QString full = QStringLiteral("磁盘空间不足"), folder = QStringLiteral("数据库文件夹不可写"),
                      busy = QStringLiteral("数据库正被其他程序使用"), readOnly = QStringLiteral("数据库文件是只读的"),
                      disk = QStringLiteral("读写磁盘时出错"), damaged = QStringLiteral("数据库文件已损坏"),
                      notOurs = QStringLiteral("文件不是本程序的数据库"), other = QStringLiteral("数据库操作失败");
        // In these rows the second line is exactly the engine's text, so the Chinese explanation
        // is on the first line alone.
        auto row = [](const char* name, int code, const QString& engine, const QString& sentence) {
            QTest::newRow(name) << code << engine << sentence << engine;
        };
        row("full disk", SQLITE_FULL, "database or disk is full", full);
        row("read-only folder", SQLITE_CANTOPEN, "unable to open database file", folder);
        row("locked by another program", SQLITE_BUSY, "database is locked", busy);
        row("a table locked", SQLITE_LOCKED, "database table is locked", busy);
        row("read-only file", SQLITE_READONLY, "attempt to write a readonly database", readOnly);
        // Extended codes are expected to take their primary code's sentence, as the read-only
        // rollback and fsync rows show, while a moved file gets a sentence of its own.
        row("read-only, another cause", SQLITE_READONLY_ROLLBACK, "attempt to write a readonly database", readOnly);
        row("the file moved away", SQLITE_READONLY_DBMOVED, "attempt to write a readonly database",
            QStringLiteral("数据库文件在程序运行时被移走或删除"));
        row("write error", SQLITE_IOERR_WRITE, "disk I/O error", disk);
        row("sync error", SQLITE_IOERR_FSYNC, "disk I/O error", disk);
        row("damaged", SQLITE_CORRUPT, "database disk image is malformed", damaged);
        row("not a database", SQLITE_NOTADB, "file is encrypted or is not a database", notOurs);
        // A plain SQLITE_ERROR gets only the general sentence; the engine text on the second line
        // names the table.
        row("no such table", SQLITE_ERROR, "no such table: tNothing", other);
        row("a rule of the file", SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: t.x",
            QStringLiteral("数据与数据库的规则冲突"));
        row("out of memory", SQLITE_NOMEM, "out of memory", QStringLiteral("内存不足"));
        // passed on without a code: read by the engine's own words
        row("full, no code", 0, "database or disk is full", full);
        row("locked, no code", 0, "database is locked", busy);
        row("unable to open, no code", 0, "unable to open database file", folder);
        // the program's own words
        QTest::newRow("the program's refusal") << 0 << QStringLiteral("数据库版本高于本程序，请使用新版程序打开。")
                                               << QStringLiteral("数据库版本高于本程序，请使用新版程序打开。")
                                               << QString();
        // a code without a text: the engine's standard words
        QTest::newRow("code alone") << SQLITE_FULL << QString() << full << QStringLiteral("database or disk is full");
    }
    void engineErrorsInChinese() {
        QFETCH(int, code);
        QFETCH(QString, engine);
        QFETCH(QString, sentence);
        QFETCH(QString, second);
        // The SQL passed to DbError must not show up in either line, since only the two lines
        // checked below are allowed.
        const QString said = EngineErrors::describe(DbError(engine, "SELECT 1", code));
        const QStringList lines = said.split('\n');
        QVERIFY2(lines.first().startsWith(sentence), qPrintable(said));
        if (second.isEmpty()) {
            QCOMPARE(lines.size(), 1);
            return;
        }
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], second);
        // a sentence with what to do, in Chinese
        QVERIFY2(lines.first().contains(QStringLiteral("。")), qPrintable(said));
        if (!engine.isEmpty()) QVERIFY(!lines.first().contains(engine));
        QCOMPARE(said, EngineErrors::describe(code, engine));
    }

    // Real failures of the engine, shown through the message service.
    void realFailuresReachTheUserInChinese_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("engine");
        QTest::newRow("another program holds the file") << "locked" << QStringLiteral("数据库正被其他程序使用")
                                                        << "database is locked";
        QTest::newRow("the file may grow no more") << "full" << QStringLiteral("磁盘空间不足")
                                                   << "database or disk is full";
        QTest::newRow("the folder moved away") << "moved" << QStringLiteral("数据库文件在程序运行时被移走或删除")
                                               << "attempt to write a readonly database";
        QTest::newRow("a read-only folder") << "read-only" << QStringLiteral("数据库文件夹不可写")
                                            << "unable to open database file";
    }
    void realFailuresReachTheUserInChinese() {
        QFETCH(QString, failure);
        QFETCH(QString, sentence);
        QFETCH(QString, engine);
        TestEnv env;
        Database& db = env.db();
        // A second connection on the same file stands in for another program.
        Database other;
        if (failure == "locked") {
            other.open(env.databasePath(), TfrmData::kDefaultDatabaseKey);
            // Its open write transaction holds the file's lock, so the main connection's insert is
            // refused as locked.
            other.begin();  // a writer of its own, not done yet
            other.exec("INSERT INTO tGoods (goodsCode, goodsName) VALUES ('X', 'x')");
        } else if (failure == "full") {
            // Capping max_page_count at the current page count leaves no room to grow; the
            // 20000-character remark makes the insert need a new page, so it fails as a full disk.
            db.exec("PRAGMA max_page_count = " + db.scalar("PRAGMA page_count").toString());
        } else if (failure == "moved") {
            // Renaming the database's folder while the connection is open makes the next write
            // fail as written to a moved file.
            QVERIFY(QDir().rename(QFileInfo(env.databasePath()).absolutePath(), env.programDir() + "/Moved"));
        } else {
            // no journal can be made beside the file
            if (geteuid() == 0) QSKIP("the superuser writes in any folder");
            QFile::setPermissions(QFileInfo(env.databasePath()).absolutePath(),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        MessageRecorder messages;
        const bool done = MessageService::guard(nullptr, [&] {
            db.exec("INSERT INTO tGoods (goodsCode, goodsName, remark) VALUES ('A1', 'a', ?)",
                    {QString(20000, QChar('x'))});
        });
        QVERIFY(!done);
        const auto box = messages.take();
        QCOMPARE(box.icon, MessageService::Icon::Error);
        const QStringList lines = box.text.split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(sentence), qPrintable(box.text));
        QCOMPARE(lines[1], engine);
        // Each setup is undone so that the last insert can show the same connection works again
        // after the error box.
        if (failure == "locked") other.rollback();
        if (failure == "full") db.exec("PRAGMA max_page_count = 1073741823");
        if (failure == "moved") QDir().rename(env.programDir() + "/Moved", QFileInfo(env.databasePath()).absolutePath());
        if (failure == "read-only")
            QFile::setPermissions(QFileInfo(env.databasePath()).absolutePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(MessageService::guard(nullptr, [&] { db.exec("INSERT INTO tGoods (goodsCode, goodsName) VALUES ('A2', 'b')"); }));
    }

    // What an error box says is also in the log beside the database, which
    // the box names; the key never is; the log stays small.
    void theLogKeepsWhatTheBoxSaid() {
        TestEnv env;
        Database& db = env.db();
        // The log sits in the database's folder, and ErrorLog::path must name exactly that file.
        const QString log = QFileInfo(env.databasePath()).absoluteDir().filePath("tarlo.log");
        QCOMPARE(ErrorLog::path(), log);
        MessageRecorder messages;
        QVERIFY(!MessageService::guard(nullptr, [&] { db.exec("INSERT INTO tNowhere VALUES (1)"); }));
        const auto box = messages.take();
        // The box's detail names the log in native separators, so the user can find it.
        QVERIFY(box.detail.contains(QDir::toNativeSeparators(log)));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        // The log holds the box's first line and the engine text naming the table, but never the
        // default key.
        QVERIFY2(written.contains(box.text.split('\n').first()), qPrintable(written));
        QVERIFY(written.contains("tNowhere"));
        QVERIFY(!written.contains(TfrmData::kDefaultDatabaseKey));
        // Group and other read bits must both be clear on the log.
        QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        file.close();
        // 3000 entries of 100 characters come to over 300000 bytes, more than the 256 KB cap, so
        // the log must roll over into a ".1" file while the current file stays within the cap plus
        // 200 bytes.
        for (int i = 0; i < 3000; ++i) ErrorLog::append(QString(100, QChar('x')));
        QVERIFY(QFileInfo(log).size() <= 256 * 1024 + 200);
        QVERIFY(QFileInfo::exists(log + ".1"));
    }
};

TARLO_TEST_MAIN(TestEngineErrors)
#include "tst_engineerrors.moc"
