/*
 * Covers the start of the program from the database file's lock to the first show of the main
 * window: claiming the file, connecting, the failure box and its reason text, putting back an
 * interrupted restore, converting and upgrading an older file behind a progress window, the splash
 * status, and the settings the main window reads. Each test builds its own TestEnv with a database
 * and settings. A MessageRecorder is created before the code that would show a box, so it captures
 * the box and supplies the answer. ShownProgress is installed as an application-wide event filter
 * for as long as a test wants to record progress dialogs.
 */
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QProgressDialog>

#include "app/Data.h"
#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "schema/NewDatabaseRows.h"
#include "frame/Main.h"
#include "frame/Splash.h"
#include "frame/Startup.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// What progress windows showed on screen: their titles, and each step (the
// label's second line) as it was painted, with whether its bar counted.
class ShownProgress : public QObject {
public:
    // titles keeps each distinct title once, in the order first seen. steps drops only consecutive
    // repeats, so repainting one step adds it once, but a step shown again after another step is
    // listed again.
    QStringList titles, steps;
    bool eventFilter(QObject* object, QEvent* event) override {
        // Always returns false, so every paint still reaches its widget and recording never
        // changes what is drawn.
        if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
        // The paint usually lands on a child such as the label or the bar. window() climbs to the
        // top level, so any child's paint counts for its dialog, and widgets outside a progress
        // dialog are skipped.
        auto* dialog = qobject_cast<QProgressDialog*>(static_cast<QWidget*>(object)->window());
        if (!dialog) return false;
        if (!titles.contains(dialog->windowTitle())) titles << dialog->windowTitle();
        // section('\n', 1, 1) takes the second line of the label, or an empty string if there is
        // only one. For example, a label of title line plus the row-count step with maximum 100
        // gives that step followed by " (counted)". A maximum of 0 is Qt's busy indicator, so it
        // is left unmarked.
        const QString step = dialog->labelText().section('\n', 1, 1) + (dialog->maximum() > 0 ? " (counted)" : "");
        if (steps.isEmpty() || steps.last() != step) steps << step;
        return false;
    }
};
}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // A file another program has open is said so, and opened only when
    // the user says to go on; a free file (or one whose mark a program
    // that ended left behind) asks nothing.
    void aFileOpenElsewhereIsAskedAbout() {
        TestEnv env;
        // The lock file that every QLockFile below competes for.
        const QString mark = env.databasePath() + ".lock";
        {
            // The inner scope destroys this handle, which releases its lock before the second
            // handle takes the same mark.
            QLockFile free(mark);
            QVERIFY(Startup::claimFile(free, nullptr));  // no question
        }
        QLockFile elsewhere(mark);
        // tryLock(0) takes the lock without waiting. The file then stays held for the whole loop,
        // as if by another program.
        QVERIFY(elsewhere.tryLock(0));
        // No is tried first, then Yes. Each pass uses a fresh handle and recorder, so claimFile's
        // result must match the answer given.
        for (auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            QLockFile mine(mark);
            MessageRecorder messages;
            messages.answer(answer);
            QCOMPARE(Startup::claimFile(mine, nullptr), answer == QMessageBox::Yes);
            QVERIFY(messages.take().text.startsWith(QStringLiteral("这个数据库文件已被另一个程序打开")));
        }
    }

    // Each failure path shows the box, with the reason after the question,
    // and ends the program; run() returning at all proves no login window
    // was shown (it would wait for input).
    void failedConnectionEndsWithoutLogin_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("reason");  // how the reason starts
        QTest::addColumn<QString>("engine");  // the engine's words on the last line, if any
        // One reason shared by every row whose file opens but is not recognised as this program's
        // database.
        const QString notOurs = QStringLiteral("这个文件不是本程序的数据库。");
        QTest::newRow("missing file, Yes") << "missing" << int(QMessageBox::Yes)
                                           << QStringLiteral("找不到数据库文件 ") << QString();
        QTest::newRow("missing file, No") << "missing" << int(QMessageBox::No) << QStringLiteral("找不到数据库文件 ")
                                          << QString();
        QTest::newRow("wrong key") << "key" << int(QMessageBox::Yes) << QStringLiteral("数据库密码不符")
                                   << "file is encrypted or is not a database";
        QTest::newRow("not a database") << "garbage" << int(QMessageBox::No) << notOurs
                                        << "file is encrypted or is not a database";
        QTest::newRow("an empty file") << "empty" << int(QMessageBox::No) << notOurs << QString();
        QTest::newRow("a plain SQLite file") << "plain" << int(QMessageBox::No) << notOurs
                                             << "file is encrypted or is not a database";
        QTest::newRow("another program's database") << "tables" << int(QMessageBox::No) << notOurs << QString();
        QTest::newRow("newer version") << "newer" << int(QMessageBox::No)
                                       << QStringLiteral("数据库版本高于本程序，请使用新版程序打开。") << QString();
        QTest::newRow("damaged") << "damaged" << int(QMessageBox::No) << QStringLiteral("数据库文件已损坏。")
                                 << "database disk image is malformed";
    }
    void failedConnectionEndsWithoutLogin() {
        QFETCH(QString, failure);
        QFETCH(int, answer);
        QFETCH(QString, reason);
        QFETCH(QString, engine);
        // Only the missing-file row passes false. Every other row starts from a working database
        // at path and then spoils it as below.
        TestEnv env(failure != "missing");
        const QString path = env.databasePath(), key = TfrmData::kDefaultDatabaseKey;
        // The file keeps the default key, but the settings now ask for a different password.
        if (failure == "key") IniFile(env.configPath()).writeString("DataBase", "Password", "不是这个");
        if (failure == "garbage" || failure == "empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The garbage file gets 4096 bytes of 'x', so the engine has words to report. The
            // empty file is left at zero length and has none.
            if (failure == "garbage") f.write(QByteArray(4096, 'x'));
        }
        if (failure == "plain" || failure == "tables") {
            QFile::remove(path);
            if (failure == "plain") {
                sqlite3* plain = nullptr;
                // Written through SQLite directly with no key, so opening it with the program's
                // key fails in the engine.
                sqlite3_open(QFile::encodeName(path).constData(), &plain);
                sqlite3_exec(plain, "CREATE TABLE tBill (x); INSERT INTO tBill VALUES (1);", nullptr, nullptr, nullptr);
                sqlite3_close(plain);
            } else {
                Database other;
                // Created with the right key, so it opens, but it holds only an unrelated table
                // and is refused with no engine message.
                other.create(path, key);
                other.exec("CREATE TABLE tSomething (x)");
            }
        }
        if (failure == "newer" || failure == "damaged") {
            Database db;
            db.open(path, key);
            if (failure == "newer") {
                // A version above any this program knows.
                db.exec("UPDATE tSoftMessage SET DBVersion = '99'");
            } else {
                // the table of settings points at a page the file does not have
                db.exec("PRAGMA writable_schema = ON");
                db.exec("UPDATE sqlite_master SET rootpage = 99999 WHERE name = 'tSoftMessage'");
            }
        }
        MessageRecorder messages;
        messages.answer(QMessageBox::StandardButton(answer));
        Startup startup(env.options());
        // run() returns 1 in every row, whichever answer the user gives.
        QCOMPARE(startup.run(), 1);

        const auto box = messages.take();
        const QString question = QStringLiteral("连接数据库失败,要重新配置数据库吗?");
        QVERIFY2(box.text.startsWith(question + QStringLiteral("\n\n原因：") + reason), qPrintable(box.text));
        // This ties the box that run() shows to failureText, so both must change together.
        QCOMPARE(box.text, Startup::failureText(startup.data()->lastError()));
        if (failure == "missing") QVERIFY(box.text.contains(QDir::toNativeSeparators(path)));
        // For example, "question\n\nreason\nengine words" splits into 4 parts. Without engine
        // words it splits into 3.
        const QStringList lines = box.text.split('\n');
        if (!engine.isEmpty()) {
            QCOMPARE(lines.last(), engine);
            QCOMPARE(lines.size(), 4);  // question, blank, reason, the engine's words
        } else {
            QCOMPARE(lines.size(), 3);
        }
        QVERIFY(!box.text.contains(key));
        QCOMPARE(box.title, QString("失败"));
        QCOMPARE(box.icon, MessageService::Icon::Information);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(QCoreApplication::applicationName(), QString("澜拓服装进销存软件"));
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!w->inherits("TfrmLogin"));
    }

    // An older program stopped between its two renames of a restore: only
    // the kept file and the new one are there. The start puts the kept one
    // back, says so, and connects.
    void leftoversOfAnInterruptedRestoreAreRecovered() {
        TestEnv env;
        const QString path = env.databasePath();
        // This rebuilds the leftovers: the real file moved to .old, a new one at .restore, and
        // nothing at path.
        QVERIFY(QFile::rename(path, path + ".old"));
        QVERIFY(QFile::copy(TestEnv::templateDatabase(), path + ".restore"));
        MessageRecorder messages;
        Startup startup(env.options());
        // One connect renames .old back to path, deletes .restore, shows one informational box,
        // and still connects.
        QVERIFY(startup.connectDatabase());
        const auto box = messages.take();
        QCOMPARE(box.title, QStringLiteral("数据库文件"));
        QCOMPARE(box.icon, MessageService::Icon::Information);
        QVERIFY2(box.text.contains(QStringLiteral("已把替换前的数据库文件（Tarlo.mdb.old）恢复为 Tarlo.mdb")), qPrintable(box.text));
        QVERIFY(box.text.contains(QStringLiteral("已删除未完成的临时文件：Tarlo.mdb.restore")));
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(path + ".old"));
        QVERIFY(!QFile::exists(path + ".restore"));
        QVERIFY(startup.data()->isConnected());
    }

    // A file of an older version with the old small pages is converted and
    // upgraded before the login in front of the user: a progress window
    // names each step as it goes, and is gone once the file is open.
    void anOlderFileShowsWhatIsBeingDone() {
        TestEnv env(false);
        {
            Database old;
            // The file gets the old page size and an old version number, so both the conversion
            // and the upgrade must run.
            old.create(env.databasePath(), TfrmData::kDefaultDatabaseKey, Database::kOldPageSize);
            DatabaseSetup::populate(old);
            old.exec("UPDATE tSoftMessage SET DBVersion = '8'");
        }
        ShownProgress shown;
        // The filter goes in before the splash and comes out right after connecting, so only this
        // start's progress windows are recorded.
        qApp->installEventFilter(&shown);
        Startup startup(env.options());
        startup.showSplash();
        const bool connected = startup.connectDatabase();
        qApp->removeEventFilter(&shown);
        QVERIFY(connected);
        // Both the page size and the schema version now match the current program.
        QCOMPARE(startup.data()->conn().pageSize(), int(Database::kPageSize));
        QCOMPARE(startup.data()->conn().scalar("SELECT DBVersion FROM tSoftMessage").toInt(),
                 NewDatabaseRows::kSchemaVersion);
        QCOMPARE(shown.titles, QStringList{QStringLiteral("打开数据库")});
        // Conversion comes first, and its row-count check is the only step with a counting bar.
        // The replacement follows, then the upgrade steps, and the save comes last. Any step
        // added, removed or reordered breaks this list.
        QCOMPARE(shown.steps, QStringList({QStringLiteral("正在写入新的数据库文件…"), QStringLiteral("正在清点原文件的数据…"),
                                           QStringLiteral("正在检查新的数据库文件…"),
                                           QStringLiteral("正在核对新文件中每张表的行数… (counted)"),
                                           QStringLiteral("正在用新文件替换原文件…"), QStringLiteral("正在为单据明细添加成本列…"),
                                           QStringLiteral("正在计算退货的成本…"), QStringLiteral("正在重建库存账…"),
                                           QStringLiteral("正在更新店铺设置…"), QStringLiteral("正在建立销售汇总…"),
                                           QStringLiteral("正在建立操作日志…"), QStringLiteral("正在保存升级后的数据库…")}));
        // The progress window is hidden once the file is open.
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!(w->inherits("QProgressDialog") && w->isVisible()));
        // a current file opens without one
        Startup again(env.options());
        // steps is cleared but titles is not; only steps is checked for the second start.
        qApp->installEventFilter(&shown);
        shown.steps.clear();
        QVERIFY(again.connectDatabase());
        qApp->removeEventFilter(&shown);
        // The file converted above is current now, so nothing is painted.
        QCOMPARE(shown.steps, QStringList());
    }

    void splashReportsTheFailure() {
        // No database file exists, so the connection fails. Answering No means no reconfiguration
        // is offered.
        TestEnv env(false);
        MessageRecorder messages;
        messages.answer(QMessageBox::No);
        Startup startup(env.options());
        startup.showSplash();
        TfrmSplash* splash = startup.splash();
        QCOMPARE(splash->windowTitle(), QString("澜拓软件"));
        QCOMPARE(splash->size(), QSize(486, 288));
        QCOMPARE(splash->status(), QString("正在连接数据库,请等待..."));
        QVERIFY(!startup.connectDatabase());
        QCOMPARE(splash->status(), QString("连接数据库失败..."));
        // The failure box is consumed so the recorder holds nothing at the end.
        messages.take();
    }

    void goodFileConnects() {
        TestEnv env;
        Startup startup(env.options());
        QVERIFY(startup.connectDatabase());
        QVERIFY(startup.data()->isConnected());
    }

    void mainWindowFirstShowAndClose() {
        TestEnv env;
        TfrmData& data = env.data();
        // Three different decimal counts prove that each setting lands in its own session field.
        data.conn().exec(
            "UPDATE tSoftMessage SET SoftName = '小店进销存', DotPrice = 3, DotNum = 1, DotMon = 4");
        data.conn().exec("UPDATE tCompany SET Company = '澜拓服饰'");
        data.session().operatorName = "张三";

        TfrmMain main(data);
        // Before show() the title is still the design caption. Showing the window reads the
        // settings and sets the title from SoftName.
        QCOMPARE(main.windowTitle(), QString(TfrmMain::kDesignCaption));
        main.show();
        QCOMPARE(main.windowTitle(), QString("小店进销存"));
        const Session& s = data.session();
        QCOMPARE(s.priceDecimals, 3);
        QCOMPARE(s.quantityDecimals, 1);
        QCOMPARE(s.moneyDecimals, 4);
        QCOMPARE(s.companyName, QString("澜拓服饰"));
        QCOMPARE(main.statusPanel(0)->text(), QString("当前操作员:张三"));
        QCOMPARE(main.statusPanel(0)->width(), 200);
        QCOMPARE(main.statusPanel(1)->text(), QString("数据库路径: ") + env.databasePath());
        QCOMPARE(main.statusPanel(1)->width(), 550);
        QCOMPARE(main.statusPanel(2)->text(), QStringLiteral("版本 ") + TARLO_VERSION);  // the program's version

        // settings are read once: a later change waits for the next start
        data.conn().exec("UPDATE tSoftMessage SET DotPrice = 0");
        // Hiding and showing again does not reread the settings, so the earlier 3 stays.
        main.hide();
        main.show();
        QCOMPARE(data.session().priceDecimals, 3);

        main.close();
        // Closing the main window also closes the database connection.
        QVERIFY(!data.isConnected());
    }
};

TARLO_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
