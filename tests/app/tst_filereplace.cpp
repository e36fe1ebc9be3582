// Replacing the database file: the page conversion with a failure injected
// at each of its steps, or stopped after each (as a kill or a power cut
// would stop it), leaves the old or the new file whole, and the next start
// puts things right and says what it did; what an interrupted replace of
// this or an older program leaves is recovered; folders the program makes
// are its owner's alone.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "app/Data.h"
#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "app/FileReplace.h"
#include "support/FileBytes.h"
#include "support/Interrupt.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {

const QString kKey = TfrmData::kDefaultDatabaseKey;

// A new database with pages of the old size, made once.
QString oldPageTemplate() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("old-pages.mdb");
        Database db;
        db.open(TestEnv::templateDatabase(), kKey);
        db.exportTo(p, kKey, Database::kOldPageSize);
        return p;
    }();
    return path;
}

// A database of this program holding `goods` goods rows, the mark by which
// a test tells its files apart.
void writeDatabase(const QString& path, int goods, int pageSize = Database::kPageSize) {
    QFile::remove(path);
    QFile::copy(pageSize == Database::kPageSize ? TestEnv::templateDatabase() : oldPageTemplate(), path);
    Database db;
    db.open(path, kKey);
    QCOMPARE(db.pageSize(), pageSize);
    for (int i = 0; i < goods; ++i)
        db.exec("INSERT INTO tGoods (goodsCode, goodsName) VALUES (?, ?)", {QString("G%1").arg(i), "货品"});
}

int goodsIn(const QString& path) {
    Database db;
    db.open(path, kKey);
    return db.scalar("SELECT count(*) FROM tGoods").toInt();
}

QStringList leftovers(const QString& path) {
    QStringList found;
    for (const char* suffix : {".old", ".restore", ".converting", ".old.part"})
        if (QFile::exists(path + suffix)) found << QFileInfo(path + suffix).fileName();
    return found;
}

}  // namespace

class TestFileReplace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MessageRecorder::installStrictDefault(); }

    // A failure at each step of the conversion: the open fails with the
    // reason, the old file is in place as it was and nothing is left beside
    // it. When putting the kept file back fails too, the next start does it.
    void aFailedConversionStepKeepsTheOldFile_data() {
        QTest::addColumn<QList<int>>("steps");
        for (FileReplace::Step step : Interrupt::kSteps) QTest::newRow(Interrupt::name(step)) << QList<int>{int(step)};
        QTest::newRow("check, then put back")
            << QList<int>{int(FileReplace::Step::Check), int(FileReplace::Step::PutBack)};
    }
    void aFailedConversionStepKeepsTheOldFile() {
        QFETCH(QList<int>, steps);
        QList<FileReplace::Step> failing;
        for (int step : steps) failing << FileReplace::Step(step);
        TestEnv env(false);
        const QString path = env.databasePath();
        writeDatabase(path, 3, Database::kOldPageSize);
        const QByteArray before = fileBytes(path);
        {
            Interrupt::FailingSteps fail(failing);
            TfrmData data(env.options());
            QVERIFY(!data.open());
            QVERIFY2(data.lastError().contains("injected failure"), qPrintable(data.lastError()));
        }
        if (!failing.contains(FileReplace::Step::PutBack)) {
            QCOMPARE(fileBytes(path), before);
            QCOMPARE(leftovers(path), QStringList());
        } else {
            QCOMPARE(fileBytes(path + ".old"), before);
        }
        // what the next start does before it opens (and converts) the file
        const QString note = DatabaseSetup::recoverReplace(path, kKey);
        QCOMPARE(note.isEmpty(), !failing.contains(FileReplace::Step::PutBack));
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(leftovers(path), QStringList());
    }

    // The conversion stopped after each step, as a kill would stop it: the
    // old file or the new one is whole, and the next start takes the old
    // one back (a replace counts only when finished), says so, and converts.
    void aStoppedConversionIsRecoveredAtTheNextStart_data() {
        QTest::addColumn<int>("stop");
        QTest::addColumn<bool>("said");
        for (FileReplace::Step step : Interrupt::kSteps)
            QTest::newRow(qPrintable(QString("before ") + Interrupt::name(step)))
                << int(step) << (step != FileReplace::Step::Write);
    }
    void aStoppedConversionIsRecoveredAtTheNextStart() {
        QFETCH(int, stop);
        QFETCH(bool, said);
        TestEnv env(false);
        const QString path = env.databasePath();
        writeDatabase(path, 3, Database::kOldPageSize);
        QVERIFY(Interrupt::stoppedBefore(FileReplace::Step(stop), [&] {
            TfrmData data(env.options());
            data.open();
        }));
        // whole files only: the live one is the old file or the converted one
        QVERIFY(QFile::exists(path));
        QCOMPARE(goodsIn(path), 3);
        TfrmData data(env.options());
        QVERIFY2(data.open(), qPrintable(data.lastError()));
        QCOMPARE(!data.recoveryNote().isEmpty(), said);
        if (said) QVERIFY2(data.recoveryNote().contains(QStringLiteral("程序中断")), qPrintable(data.recoveryNote()));
        QCOMPARE(data.conn().pageSize(), Database::kPageSize);
        QCOMPARE(data.conn().scalar("SELECT count(*) FROM tGoods").toInt(), 3);
        QCOMPARE(data.conn().scalar("PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(leftovers(path), QStringList());
        // the converted file is its owner's alone, as the old one was
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    // What a replace cut off leaves, from this program or an older one (which
    // renamed the live file to .old and then the new one in: stopped between
    // the two, only .old and the new file are there). The live file after
    // recovery holds the goods of the file named; "kept" leaves every file.
    void leftoversAreRecovered_data() {
        QTest::addColumn<QStringList>("files");  // "name=goods" or "name=garbage" or "old=link"
        QTest::addColumn<QString>("result");     // goods in the live file afterwards, or "kept"
        QTest::newRow("nothing") << QStringList{"live=1"} << "1";
        QTest::newRow("an older program: old and restore") << QStringList{"old=1", "restore=2"} << "1";
        QTest::newRow("an older program: old and converting") << QStringList{"old=1", "converting=2"} << "1";
        QTest::newRow("an older program: old alone") << QStringList{"old=1"} << "1";
        QTest::newRow("stopped after writing") << QStringList{"live=1", "restore=2"} << "1";
        QTest::newRow("stopped while writing") << QStringList{"live=1", "converting=garbage"} << "1";
        QTest::newRow("stopped while copying to keep") << QStringList{"live=1", "old.part=garbage", "restore=2"}
                                                       << "1";
        QTest::newRow("stopped after keeping") << QStringList{"live=1", "old=link", "restore=2"} << "1";
        QTest::newRow("stopped after the rename") << QStringList{"live=2", "old=1"} << "1";
        QTest::newRow("the new file alone") << QStringList{"restore=2"} << "2";
        QTest::newRow("a kept file that does not open") << QStringList{"live=2", "old=garbage"} << "kept";
        QTest::newRow("a new file alone that does not open") << QStringList{"restore=garbage"} << "kept";
    }
    void leftoversAreRecovered() {
        QFETCH(QStringList, files);
        QFETCH(QString, result);
        TestEnv env(false);
        const QString path = env.databasePath();
        auto named = [&](const QString& name) { return name == "live" ? path : path + "." + name; };
        QMap<QString, QByteArray> before;
        for (const QString& file : files) {
            const QString name = file.section('=', 0, 0), what = file.section('=', 1);
            if (what == "garbage")
                writeFileBytes(named(name), QByteArray(3000, 'x'));
            else if (what == "link")
                QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(named(name)).constData()) == 0);
            else
                writeDatabase(named(name), what.toInt());
            before.insert(name, fileBytes(named(name)));
        }
        const QString note = DatabaseSetup::recoverReplace(path, kKey);
        if (files == QStringList{"live=1"}) {
            QCOMPARE(note, QString());
        } else {
            QVERIFY(!note.isEmpty());
            QVERIFY2(note.startsWith(QStringLiteral("上次替换数据库文件")), qPrintable(note));
        }
        if (result == "kept") {
            // nothing touched
            for (auto it = before.begin(); it != before.end(); ++it) QCOMPARE(fileBytes(named(it.key())), it.value());
            QVERIFY2(note.contains(QStringLiteral("原样保留")), qPrintable(note));
            return;
        }
        QCOMPARE(goodsIn(path), result.toInt());
        QCOMPARE(leftovers(path), QStringList());
        // and the data module opens it, saying nothing more
        TfrmData data(env.options());
        QVERIFY2(data.open(), qPrintable(data.lastError()));
        QCOMPARE(data.recoveryNote(), QString());
    }

    // A backup cut off before it took its name: removed at the next start,
    // beside the database and in the backup folder of Config.ini; the
    // backups themselves stay.
    void partialBackupsAreRemoved() {
        TestEnv env;
        QTemporaryDir folder;
        IniFile(env.configPath()).writeString("config", "DirectoryList", folder.path());
        const QString dbFolder = QFileInfo(env.databasePath()).absolutePath();
        writeFileBytes(dbFolder + "/Tarlo_bak_2026-01-02.mdb.part", "x");
        writeFileBytes(folder.filePath("Tarlo_bak_2026-01-03.mdb.part"), "x");
        writeFileBytes(folder.filePath("Tarlo_bak_2026-01-03.mdb"), "backup");
        writeFileBytes(folder.filePath("other.part"), "not ours");
        TfrmData data(env.options());
        QVERIFY(data.open());
        QVERIFY2(data.recoveryNote().contains("Tarlo_bak_2026-01-02.mdb.part"), qPrintable(data.recoveryNote()));
        QVERIFY(data.recoveryNote().contains("Tarlo_bak_2026-01-03.mdb.part"));
        QVERIFY(!QFile::exists(dbFolder + "/Tarlo_bak_2026-01-02.mdb.part"));
        QVERIFY(!QFile::exists(folder.filePath("Tarlo_bak_2026-01-03.mdb.part")));
        QCOMPARE(fileBytes(folder.filePath("Tarlo_bak_2026-01-03.mdb")), QByteArray("backup"));
        QVERIFY(QFile::exists(folder.filePath("other.part")));
    }

    // Folders the program creates are its owner's alone; one that exists keeps its mode.
    void privateFolders() {
        QTemporaryDir root;
        const QString deep = root.filePath("a/b/c");
        QVERIFY(FileReplace::makePrivateFolder(deep));
        for (const QString& folder : {root.filePath("a"), root.filePath("a/b"), deep}) {
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
        }
        struct stat rootInfo {};
        ::stat(QFile::encodeName(root.path()).constData(), &rootInfo);
        const mode_t rootMode = rootInfo.st_mode & 0777;
        QVERIFY(FileReplace::makePrivateFolder(root.path()));
        ::stat(QFile::encodeName(root.path()).constData(), &rootInfo);
        QCOMPARE(rootInfo.st_mode & 0777, rootMode);
        writeFileBytes(root.filePath("plain"), "x");
        QVERIFY(!FileReplace::makePrivateFolder(root.filePath("plain/below")));
    }
};

TARLO_TEST_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
