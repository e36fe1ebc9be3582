// Backup and restore through the window, on a real database in a temporary
// program folder: a backup is a verified copy; a restore never leaves the
// shop's file other than it was or the chosen backup.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Data.h"
#include "app/Database.h"
#include "app/FileReplace.h"
#include "maintenance/BackUp.h"
#include "maintenance/DatabaseCopies.h"
#include "schema/BillKinds.h"
#include "schema/NewDatabaseRows.h"
#include "statistics/StatisticsKinds.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/Interrupt.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"

namespace {

int bills(Database& db) {
    return db.scalar("SELECT count(*) FROM tBill").toInt();
}

void addBill(Database& db, const QString& code) {
    Fixtures::addBill(db, {BillKindId::Purchase, code, "2026-12-01", QStringLiteral("总仓"), {}, QStringLiteral("甲"),
                           false, {{"A1", "01", "S", 1, 10}}});
}

// The backup window on `folder`, its button pressed.
QString backUpInto(TfrmData& data, const QString& folder, MessageRecorder& messages) {
    TfrmBackUp window(data, 1);
    window.showFolder(folder);
    control<QPushButton>(window, "btnBackUp")->click();
    return messages.take().text;
}

// The restore window on the file's folder with the file chosen; answers Yes.
QString restoreFrom(TfrmData& data, const QString& file, MessageRecorder& messages, bool yes = true) {
    TfrmBackUp window(data, 2);
    window.showFolder(QFileInfo(file).absolutePath());
    const auto found = window.files()->findItems(QFileInfo(file).fileName(), Qt::MatchExactly);
    if (found.isEmpty()) return "not listed";
    window.files()->setCurrentItem(found.first());
    messages.answer(yes ? QMessageBox::Yes : QMessageBox::No);
    control<QPushButton>(window, "btnRestore")->click();
    const QString question = messages.take().text;
    if (!question.startsWith(QStringLiteral("注意"))) return question;  // refused before the question
    return yes ? messages.take().text : QString();
}

// Lower the largest file this process may write, for a full disk.
struct FileSizeLimit {
    rlimit previous{};
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous); }
};

}  // namespace

class TestBackUp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MessageRecorder::installStrictDefault(); }

    // The folder Config.ini names is shown, and its database files in any letter case.
    void preselectedFolder() {
        TestEnv env;
        QTemporaryDir folder;
        for (const char* name : {"X.MDB", "y.mdb", "z.txt"}) writeFileBytes(folder.filePath(name), "x");
        {
            TfrmBackUp window(env.data(), 2);
            QCOMPARE(window.folder(), QFileInfo(env.databasePath()).absolutePath());  // neither set
            QCOMPARE(window.windowTitle(), QStringLiteral("数据恢复"));
        }
        env.data().config().writeString("config", "DirectoryList", folder.path());
        TfrmBackUp window(env.data(), 1);
        QCOMPARE(window.windowTitle(), QStringLiteral("数据库备份"));
        QCOMPARE(window.folder(), QDir(folder.path()).absolutePath());
        QStringList names;
        for (int i = 0; i < window.files()->count(); ++i) names << window.files()->item(i)->text();
        QCOMPARE(names, QStringList({"X.MDB", "y.mdb"}));
        // no file chosen: the restore says so
        TfrmBackUp restore(env.data(), 2);
        MessageRecorder messages;
        control<QPushButton>(restore, "btnRestore")->click();
        QCOMPARE(messages.take().text, QStringLiteral("请选择一个恢复的数据库"));
    }

    // Enter in the folder list opens the folder, and backs nothing up.
    void enterOpensAFolderOnly() {
        TestEnv env;
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("sub");
        env.data().config().writeString("config", "DirectoryList", folder.path());
        TfrmBackUp window(env.data(), 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* folders = control<QListWidget>(window, "DirectoryListBox1");
        folders->setFocus();
        folders->setCurrentItem(folders->findItems("sub", Qt::MatchExactly).value(0));
        QTest::keyClick(folders, Qt::Key_Return);
        QCOMPARE(window.folder(), QDir(folder.filePath("sub")).absolutePath());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(folder.filePath("sub")).entryList(QDir::Files), QStringList());
    }

    void backUpThenAgain() {
        TestEnv env;
        Database& db = env.db();
        addBill(db, "B-1");
        QTemporaryDir folder;
        MessageRecorder messages;
        const QString path = DatabaseCopies::backupPath(folder.path(), QDate::currentDate());
        QCOMPARE(backUpInto(env.data(), folder.path(), messages),
                 QStringLiteral("备份成功,文件备份在:") + QDir::toNativeSeparators(path));
        {
            Database copy;
            copy.open(path, TfrmData::kDefaultDatabaseKey);
            QCOMPARE(bills(copy), 1);
        }
        addBill(db, "B-2");  // after the backup: not in it
        {
            Database copy;
            copy.open(path, TfrmData::kDefaultDatabaseKey);
            QCOMPARE(bills(copy), 1);
        }
        // the day's second backup replaces the first
        backUpInto(env.data(), folder.path(), messages);
        Database copy;
        copy.open(path, TfrmData::kDefaultDatabaseKey);
        QCOMPARE(bills(copy), 2);
        QVERIFY(!QFile::exists(path + ".part"));
        // A backup is the shop's data: readable by its owner only.
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        QCOMPARE(DatabaseCopies::backupPath("/", QDate(2026, 1, 2)), QString("/Tarlo_bak_2026-01-02.mdb"));
    }

    // A failing backup: the earlier backup and the database as they were.
    void failingBackUp() {
        TestEnv env;
        addBill(env.db(), "B-1");
        QTemporaryDir folder;
        MessageRecorder messages;
        backUpInto(env.data(), folder.path(), messages);
        const QString path = DatabaseCopies::backupPath(folder.path(), QDate::currentDate());
        addBill(env.db(), "B-2");
        const QByteArray earlier = fileBytes(path), live = fileBytes(env.databasePath());
        {
            FileSizeLimit full(64 * 1024);  // the disk fills up during the copy
            // why, in Chinese, with the engine's words below
            const QStringList said = backUpInto(env.data(), folder.path(), messages).split('\n');
            QCOMPARE(said.size(), 3);
            QCOMPARE(said[0], QStringLiteral("备份失败!"));
            QVERIFY2(said[1].startsWith(QStringLiteral("读写磁盘时出错")), qPrintable(said[1]));
            QCOMPARE(said[2], QStringLiteral("disk I/O error"));
        }
        QCOMPARE(fileBytes(path), earlier);
        QCOMPARE(fileBytes(env.databasePath()), live);
        QVERIFY(!QFile::exists(path + ".part"));
        // a folder that cannot be: below a regular file
        writeFileBytes(folder.filePath("plain"), "x");
        QCOMPARE(backUpInto(env.data(), folder.filePath("plain/below"), messages),
                 QStringLiteral("备份失败!\n无法创建备份文件夹：") + QDir::toNativeSeparators(folder.filePath("plain/below")));
        QCOMPARE(bills(env.db()), 2);
    }

    // A folder the program may not write in: the backup says so.
    void aBackupIntoAReadOnlyFolderSaysWhy() {
        if (geteuid() == 0) QSKIP("the superuser writes in any folder");
        TestEnv env;
        QTemporaryDir folder;
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        MessageRecorder messages;
        const QStringList said = backUpInto(env.data(), folder.path(), messages).split('\n');
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(said.size(), 3);
        QCOMPARE(said[0], QStringLiteral("备份失败!"));
        QCOMPARE(said[1], QStringLiteral("无法在备份文件夹中写入文件：%1。请选择可以写入的文件夹后再备份。")
                              .arg(QDir::toNativeSeparators(QDir(folder.path()).absolutePath())));
        QCOMPARE(said[2], QStringLiteral("unable to open database file"));
    }

    // A backup is checked against the database it was copied from: a bill
    // table holding other rows than the database's refuses it, and the
    // day's earlier backup stays as it was. The copy is changed after the
    // engine wrote it (when the progress says all pages are done).
    void aBackupUnlikeTheDatabaseIsRefused_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said");
        const QString tail = QStringLiteral("这次备份没有保存，之前的备份保持不变；请再备份一次，仍然不一致时请检查磁盘。");
        QTest::newRow("as copied") << QString() << QString();
        QTest::newRow("a wholesale line fewer")
            << "DELETE FROM tBillDetail WHERE billCode = 'B-2'"
            << QStringLiteral("备份文件与数据库不一致：tBillDetail（进货单等的明细）在数据库中有 2 行，在备份文件中有 1 行。") + tail;
        QTest::newRow("a bill head fewer")
            << "DELETE FROM tBill WHERE billCode = 'B-1'"
            << QStringLiteral("备份文件与数据库不一致：tBill（进货单等的表头）在数据库中有 2 行，在备份文件中有 1 行。") + tail;
        QTest::newRow("a retail head more")
            << "INSERT INTO tRetail (billCode) VALUES ('X')"
            << QStringLiteral("备份文件与数据库不一致：tRetail（零售单等的表头）在数据库中有 0 行，在备份文件中有 1 行。") + tail;
        QTest::newRow("a profit-and-loss line more")
            << "INSERT INTO tYingKuiDetail (billCode) VALUES ('X')"
            << QStringLiteral("备份文件与数据库不一致：tYingKuiDetail（库存盈亏单的明细）在数据库中有 0 行，在备份文件中有 1 行。") + tail;
        QTest::newRow("an expense line more")
            << "INSERT INTO tFeiYongDetail (feiYongCode) VALUES ('X')"
            << QStringLiteral("备份文件与数据库不一致：tFeiYongDetail（费用单的明细）在数据库中有 0 行，在备份文件中有 1 行。") + tail;
    }
    void aBackupUnlikeTheDatabaseIsRefused() {
        QFETCH(QString, change);
        QFETCH(QString, said);
        TestEnv env;
        const QString key = TfrmData::kDefaultDatabaseKey;
        addBill(env.db(), "B-1");
        QTemporaryDir folder;
        const QString path = DatabaseCopies::backupPath(folder.path(), QDate::currentDate());
        DatabaseCopies::backup(env.db(), path, key);
        addBill(env.db(), "B-2");
        const QByteArray earlier = fileBytes(path);
        QString refusal;
        try {
            DatabaseCopies::backup(env.db(), path, key, [&](int done, int total) {
                if (done < total || change.isEmpty()) return;
                Database copy;
                copy.open(path + ".part", key);
                copy.exec(change);
            });
        } catch (const DbError& e) {
            refusal = e.message();
        }
        QCOMPARE(refusal, said);
        QVERIFY(!QFile::exists(path + ".part"));
        if (said.isEmpty()) {
            Database copy;
            copy.open(path, key);
            QCOMPARE(bills(copy), 2);
        } else {
            QCOMPARE(fileBytes(path), earlier);
        }
        // the database was only read, and takes the next bill
        addBill(env.db(), "B-3");
        QCOMPARE(bills(env.db()), 3);
    }

    // A backup folder the program creates is its owner's alone, each level of it.
    void aNewBackupFolderIsPrivate() {
        TestEnv env;
        QTemporaryDir root;
        const QString folder = root.filePath("备份/每日");
        MessageRecorder messages;
        const QString path = DatabaseCopies::backupPath(folder, QDate::currentDate());
        QCOMPARE(backUpInto(env.data(), folder, messages),
                 QStringLiteral("备份成功,文件备份在:") + QDir::toNativeSeparators(path));
        for (const QString& level : {root.filePath("备份"), folder}) {
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(level).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
        }
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    // Files that must not replace the database: each ends in the failure
    // (or the refusal) with the database byte for byte as before.
    void refusedRestores_data() {
        QTest::addColumn<QString>("what");
        for (const char* what : {"random bytes", "cut in half", "another key", "plain SQLite", "no program tables",
                                 "newer version", "an index unlike its table", "the live file", "copy fails half-way"})
            QTest::newRow(what) << what;
    }
    void refusedRestores() {
        QFETCH(QString, what);
        TestEnv env;
        addBill(env.db(), "B-1");
        QTemporaryDir folder;
        MessageRecorder messages;
        backUpInto(env.data(), folder.path(), messages);
        const QString backup = DatabaseCopies::backupPath(folder.path(), QDate::currentDate());
        const QString key = TfrmData::kDefaultDatabaseKey;
        QString chosen = folder.filePath("chosen.mdb");
        if (what == "random bytes") {
            QByteArray noise(200000, '\0');
            for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
            writeFileBytes(chosen, noise);
        } else if (what == "cut in half") {
            const QByteArray whole = fileBytes(backup);
            writeFileBytes(chosen, whole.left(whole.size() / 2));
        } else if (what == "another key") {
            Database other;
            other.create(chosen, "another");
            other.exec("CREATE TABLE tSoftMessage (DBVersion TEXT)");
        } else if (what == "plain SQLite") {
            sqlite3* plain = nullptr;
            sqlite3_open(QFile::encodeName(chosen).constData(), &plain);
            sqlite3_exec(plain, "CREATE TABLE tBill (x); INSERT INTO tBill VALUES (1);", nullptr, nullptr, nullptr);
            sqlite3_close(plain);
        } else if (what == "no program tables") {
            Database other;
            other.create(chosen, key);
            other.exec("CREATE TABLE t (x)");
        } else if (what == "newer version") {
            QFile::copy(backup, chosen);
            Database newer;
            newer.open(chosen, key);
            newer.exec("UPDATE tSoftMessage SET DBVersion = '99'");
        } else if (what == "an index unlike its table") {
            // every page well formed (the quick check passes), but the bill
            // code index holds the partners' names: only the full check sees it
            QFile::copy(backup, chosen);
            {
                Database damaged;
                damaged.open(chosen, key);
                damaged.exec("PRAGMA writable_schema = ON");
                damaged.exec("UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX ixBillCode ON tBill(custName)'"
                             " WHERE name = 'ixBillCode'");
            }
            Database damaged;
            damaged.open(chosen, key);
            QCOMPARE(damaged.scalar("PRAGMA quick_check").toString(), QString("ok"));
            QVERIFY(damaged.scalar("PRAGMA integrity_check").toString() != "ok");
        } else if (what == "the live file") {
            chosen = env.databasePath();
        } else {
            QFile::copy(backup, chosen);
        }
        addBill(env.db(), "B-2");
        const QByteArray live = fileBytes(env.databasePath());
        QString said;
        {
            std::unique_ptr<FileSizeLimit> full;
            if (what == "copy fails half-way") full = std::make_unique<FileSizeLimit>(64 * 1024);
            said = restoreFrom(env.data(), chosen, messages);
        }
        if (what == "the live file")
            QCOMPARE(said, QStringLiteral("所选文件就是当前数据库,不能恢复!"));
        else
            QVERIFY2(said.startsWith(QStringLiteral("数据恢复失败!")), qPrintable(said));
        QCOMPARE(fileBytes(env.databasePath()), live);
        QCOMPARE(bills(env.db()), 2);  // and queries still work
        QVERIFY(!QFile::exists(env.databasePath() + ".restore"));
        QVERIFY(!QFile::exists(env.databasePath() + ".old"));
    }

    // A failure at each step of a restore: "数据恢复失败!" with the reason,
    // the database as it was (in place, working) and nothing left beside it.
    // When putting the kept file back fails too, the next start does it.
    void aFailedRestoreStepKeepsTheDatabase_data() {
        QTest::addColumn<QList<int>>("steps");
        for (FileReplace::Step step : Interrupt::kSteps) QTest::newRow(Interrupt::name(step)) << QList<int>{int(step)};
        QTest::newRow("check, then put back")
            << QList<int>{int(FileReplace::Step::Check), int(FileReplace::Step::PutBack)};
    }
    void aFailedRestoreStepKeepsTheDatabase() {
        QFETCH(QList<int>, steps);
        QList<FileReplace::Step> failing;
        for (int step : steps) failing << FileReplace::Step(step);
        const bool putBackFails = failing.contains(FileReplace::Step::PutBack);
        TestEnv env;
        addBill(env.db(), "B-1");
        QTemporaryDir folder;
        MessageRecorder messages;
        backUpInto(env.data(), folder.path(), messages);
        const QString backup = DatabaseCopies::backupPath(folder.path(), QDate::currentDate());
        addBill(env.db(), "B-2");
        const QString path = env.databasePath();
        const QByteArray live = fileBytes(path);
        QString said;
        {
            Interrupt::FailingSteps fail(failing);
            said = restoreFrom(env.data(), backup, messages);
        }
        QVERIFY2(said.startsWith(QStringLiteral("数据恢复失败!\ninjected failure at ")), qPrintable(said));
        QVERIFY(!QFile::exists(path + ".restore"));
        if (!putBackFails) {
            QCOMPARE(fileBytes(path), live);
            QCOMPARE(bills(env.db()), 2);
            QVERIFY(!QFile::exists(path + ".old"));
        }
        // the next start
        TfrmData next(env.options());
        QVERIFY2(next.open(), qPrintable(next.lastError()));
        QCOMPARE(next.recoveryNote().isEmpty(), !putBackFails);
        QCOMPARE(bills(next.conn()), 2);
        QVERIFY(!QFile::exists(path + ".old"));
    }

    // A restore stopped after each step, as a kill or a power cut would stop
    // it: the database file is whole (the old one or the backup), and the
    // next start takes the old one back, as the restore had not finished,
    // and says so.
    void aStoppedRestoreIsRecoveredAtTheNextStart_data() {
        QTest::addColumn<int>("stop");
        QTest::addColumn<bool>("checkFails");
        for (FileReplace::Step step : Interrupt::kSteps)
            QTest::newRow(qPrintable(QString("before ") + Interrupt::name(step))) << int(step) << false;
        QTest::newRow("before putting back after a failed check") << int(FileReplace::Step::PutBack) << true;
    }
    void aStoppedRestoreIsRecoveredAtTheNextStart() {
        QFETCH(int, stop);
        QFETCH(bool, checkFails);
        QList<FileReplace::Step> failing;
        if (checkFails) failing << FileReplace::Step::Check;
        TestEnv env;
        addBill(env.db(), "B-1");
        QTemporaryDir folder;
        {
            MessageRecorder messages;
            backUpInto(env.data(), folder.path(), messages);
        }
        const QString backup = DatabaseCopies::backupPath(folder.path(), QDate::currentDate());
        addBill(env.db(), "B-2");
        env.data().close();
        const QString path = env.databasePath();
        QVERIFY(Interrupt::stoppedBefore(
            FileReplace::Step(stop),
            [&] {
                TfrmData data(env.options());
                if (data.open()) DatabaseCopies::restore(data, backup);
            },
            failing));
        {
            Database whole;
            whole.open(path, TfrmData::kDefaultDatabaseKey);
            QCOMPARE(whole.scalar("PRAGMA integrity_check").toString(), QString("ok"));
            QVERIFY(bills(whole) == 1 || bills(whole) == 2);
        }
        TfrmData next(env.options());
        QVERIFY2(next.open(), qPrintable(next.lastError()));
        const QString note = next.recoveryNote();
        if (FileReplace::Step(stop) == FileReplace::Step::Write)
            QCOMPARE(note, QString());
        else
            QVERIFY2(note.startsWith(QStringLiteral("上次替换数据库文件（数据恢复或转换页面大小）时程序中断。")), qPrintable(note));
        QCOMPARE(bills(next.conn()), 2);
        for (const char* suffix : {".old", ".restore", ".old.part"}) QVERIFY(!QFile::exists(path + suffix));
    }

    void restoreBringsTheBackUpBack() {
        TestEnv env;
        Database& db = env.db();
        addBill(db, "B-1");
        QTemporaryDir folder;
        MessageRecorder messages;
        backUpInto(env.data(), folder.path(), messages);
        const QString backup = DatabaseCopies::backupPath(folder.path(), QDate::currentDate());
        addBill(db, "B-2");
        // No: nothing changes
        QCOMPARE(restoreFrom(env.data(), backup, messages, false), QString());
        QCOMPARE(bills(db), 2);
        // a statistics window open across the restore
        StatisticsWindow open(env.data(), StatisticsKinds::goodsFlow(env.data()));
        QCOMPARE(restoreFrom(env.data(), backup, messages), QStringLiteral("数据恢复成功!"));
        QCOMPARE(bills(db), 1);  // the bill saved after the backup is gone
        QVERIFY(open.query());
        QVERIFY(!QFile::exists(env.databasePath() + ".old"));
        // an older file comes back upgraded
        {
            Database older;
            older.open(backup, TfrmData::kDefaultDatabaseKey);
            older.exec("UPDATE tSoftMessage SET DBVersion = '3'");
        }
        QCOMPARE(restoreFrom(env.data(), backup, messages), QStringLiteral("数据恢复成功!"));
        QCOMPARE(db.scalar("SELECT DBVersion FROM tSoftMessage").toString(), QString::number(NewDatabaseRows::kSchemaVersion));
    }
};

TARLO_TEST_MAIN(TestBackUp)
#include "tst_backup.moc"
