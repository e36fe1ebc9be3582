/*
 * Checks Database and TfrmData against real encrypted SQLite files made by TestEnv: the file is
 * not plain SQLite, every bad file is refused on open, values are bound rather than spliced into
 * the SQL, prepared statements can be reused, and transactions nest and roll back. Engine failures
 * arrive as DbError exceptions, which MessageService::guard turns into an error box. The last test
 * covers the named queries that TfrmData keeps for repeated use.
 */
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/Query.h"
#include "app/Transaction.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// Makes the next insert into the table fail inside the engine, the way a
// full disk or a broken file would.
void failInsertsInto(Database& db, const QString& table) {
    // A TEMP trigger exists only on this connection, so the shop file's schema stays as it was;
    // RAISE(ABORT) fails the insert with the given text, which later shows up in DbError::message.
    db.exec("CREATE TEMP TRIGGER failInsert BEFORE INSERT ON " + table +
            " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
}

// The table name is spliced into the SQL, so only fixed names from these tests are passed.
int count(Database& db, const QString& table) {
    return db.scalar("SELECT count(*) FROM " + table).toInt();
}
}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void fileIsEncrypted() {
        TestEnv env;
        QFile file(env.databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A plain SQLite file begins with this well-known header text, so an encrypted file must
        // not.
        QVERIFY(!file.read(16).startsWith("SQLite format 3"));
    }

    void sqlcipherToolReadsTheFileWithTheKeyAndPageSize() {
        const QString tool = QStandardPaths::findExecutable("sqlcipher");
        if (tool.isEmpty()) QSKIP("sqlcipher command not installed");
        TestEnv env;
        // Each run feeds the commands on stdin; closing the write channel ends the input so the
        // shell executes them and exits. Standard output and error are joined so that a wrong
        // key's error text can be matched.
        auto run = [&](const QString& key) {
            QProcess p;
            p.start(tool, {env.databasePath()});
            p.write(
                QString("PRAGMA key='%1';\nPRAGMA cipher_page_size=4096;\nSELECT caption FROM tDictBill WHERE id=1;\n")
                    .arg(key)
                    .toUtf8());
            p.closeWriteChannel();
            p.waitForFinished();
            return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
        };
        // Only the right key together with the 4096-byte page size can read a row; any other key
        // makes the engine call the file not a database.
        QCOMPARE(run(TfrmData::kDefaultDatabaseKey), QString("进货单"));
        QVERIFY(run("wrong").contains("not a database"));
    }

    // Every way the file can fail to open ends in a refused connection.
    void openRefusesBadFiles_data() {
        QTest::addColumn<QString>("content");  // "" = no file, "plain" = unencrypted SQLite
        QTest::addColumn<QString>("configKey");
        QTest::newRow("missing file") << ""
                                      << "";
        QTest::newRow("wrong key") << "template"
                                   << "another";
        QTest::newRow("not a database") << "this is a text file, not a database"
                                        << "";
        QTest::newRow("empty file") << "empty"
                                    << "";
    }
    void openRefusesBadFiles() {
        QFETCH(QString, content);
        QFETCH(QString, configKey);
        TestEnv env(false);
        // The template file is copied and the config is given a different key, so opening must
        // fail on the key alone.
        if (content == "template") {
            QVERIFY(QFile::copy(TestEnv::templateDatabase(), env.databasePath()));
        } else if (!content.isEmpty()) {
            QFile f(env.databasePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // "empty" leaves a zero-length file, which a plain SQLite open would accept as a new
            // database; TfrmData must still refuse it.
            if (content != "empty") f.write(content.toUtf8());
        }
        if (!configKey.isEmpty()) IniFile(env.configPath()).writeString("DataBase", "Password", configKey);
        TfrmData data(env.options());
        QVERIFY(!data.open());
        QVERIFY(!data.isConnected());
        QVERIFY(!data.lastError().isEmpty());
        // The error text must never reveal the built-in default key.
        QVERIFY(!data.lastError().contains("738RW961"));
        // A plain SQLite open creates a missing file, so this checks that the failed open left no
        // file behind.
        if (content.isEmpty())
            QVERIFY(!QFile::exists(env.databasePath()));  // nothing created on a failed open
    }

    void keyComesFromConfig() {
        TestEnv env(false);
        IniFile(env.configPath()).writeString("DataBase", "Password", "店铺密钥");
        DatabaseSetup::createDatabase(env.databasePath(), "店铺密钥");
        TfrmData data(env.options());
        QVERIFY2(data.open(), qPrintable(data.lastError()));
        // A query on tDictBill only succeeds if the key from the config opened the file.
        QCOMPARE(data.conn().scalar("SELECT count(*) FROM tDictBill").toInt(), 20);
        // The key and the shop's data are its owner's alone.
        const auto others =
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        // Group and other read and write bits must be clear on both the database and the config
        // that holds its key.
        for (const QString& path : {env.databasePath(), env.configPath()})
            QVERIFY2((QFile::permissions(path) & others) == 0, qPrintable(path));
    }

    void createRefusesAnExistingFile() {
        TestEnv env;
        // createDatabase throws rather than overwriting, and the connection TestEnv opened keeps
        // working.
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseSetup::createDatabase(env.databasePath(), "x"));
        QVERIFY(env.data().isConnected());  // the shop's file is untouched
    }

    void valuesAreBoundLiterally() {
        TestEnv env;
        Database& db = env.db();
        // The text holds a quote, LIKE wildcards, a statement separator and a comment marker;
        // bound as a parameter it is stored exactly as written, and tGoods survives.
        const QString tricky = "O'Brien %_; DROP TABLE tGoods; --";
        db.exec("INSERT INTO tGoods (goodsCode, goodsName, buyPrice, stop, addTime) VALUES (?, ?, ?, ?, ?)",
                {"A1", tricky, 12.5, true, QDate(2026, 3, 4)});
        const RecordSet rs = db.query(
            "SELECT goodsName, buyPrice, stop, addTime, remark FROM tGoods WHERE goodsName = ?", {tricky});
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.value(0, "GOODSNAME").toString(), tricky);
        QCOMPARE(rs.value(0, "buyPrice").toDouble(), 12.5);
        // A bool is stored as the integer 1 and a QDate as ISO text.
        QCOMPARE(rs.value(0, "stop").toInt(), 1);
        QCOMPARE(rs.value(0, "addTime").toString(), QString("2026-03-04"));
        // A NULL column reads as a null but valid QVariant, while a name missing from the result
        // gives an invalid one; column names match regardless of case, as "GOODSNAME" shows.
        QVERIFY(rs.value(0, "remark").isNull());
        QVERIFY(!rs.value(0, "noSuchColumn").isValid());
        // names compare without regard to case, as in the original engine
        QCOMPARE(db.scalar("SELECT count(*) FROM tGoods WHERE goodsCode = 'a1'").toInt(), 1);
    }

    // Rows read in one go keep each value as stored, whatever the row above held.
    void repeatedTextsReadBackExactly() {
        TestEnv env;
        const RecordSet rs = env.db().query(
            "SELECT 'a' AS v UNION ALL SELECT NULL UNION ALL SELECT 'a' UNION ALL SELECT ''"
            " UNION ALL SELECT NULL UNION ALL SELECT '' UNION ALL SELECT 1 UNION ALL SELECT '1'");
        // Checking each row separately catches a reader that reuses the row above or turns empty
        // text into NULL; the integer 1 and the text '1' must keep their own types.
        QCOMPARE(rs.rowCount(), 8);
        QCOMPARE(rs.value(0, 0).toString(), QString("a"));
        QVERIFY(rs.value(1, 0).isNull());
        QCOMPARE(rs.value(2, 0).toString(), QString("a"));
        QVERIFY(!rs.value(3, 0).isNull());
        QCOMPARE(rs.value(3, 0).toString(), QString(""));
        QVERIFY(rs.value(4, 0).isNull());
        QVERIFY(!rs.value(5, 0).isNull());
        QCOMPARE(rs.value(6, 0).typeId(), QMetaType::LongLong);
        QCOMPARE(rs.value(7, 0).typeId(), QMetaType::QString);
    }

    void namedParametersAndOneStatementPerCall() {
        TestEnv env;
        Database& db = env.db();
        // Named placeholders bind from the map's keys, which are written without the colon.
        db.exec("INSERT INTO Dict_color (colorCode, colorName) VALUES (:code, :name)",
                QVariantMap{{"code", "01"}, {"name", "红"}});
        QCOMPARE(db.scalar("SELECT colorName FROM Dict_color WHERE colorCode = ?", {"01"}).toString(),
                 QString("红"));
        // A string holding two statements is refused as a whole, as is a placeholder with no
        // value; the count of 1 shows that neither DELETE ran.
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec("DELETE FROM Dict_color; DELETE FROM tGoods"));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 db.exec("DELETE FROM Dict_color WHERE colorCode = ?", QVariantList{}));
        QCOMPARE(count(db, "Dict_color"), 1);
    }

    void oneStatementServesALoop() {
        TestEnv env;
        Database& db = env.db();
        Statement insert =
            db.prepare("INSERT INTO Dict_size (sizeCode, sizeName, colPosition) VALUES (?, ?, ?)");
        // The statement is prepared once and bound and run again on each pass; positions 1, 2 and
        // 3 give the sum of 6.
        for (int i = 1; i <= 3; ++i) insert.bind({QString("S%1").arg(i), QString("码%1").arg(i), i}).run();
        QCOMPARE(count(db, "Dict_size"), 3);
        QCOMPARE(db.scalar("SELECT SUM(colPosition) FROM Dict_size").toInt(), 6);
    }

    void failedTransactionLeavesNothing() {
        TestEnv env;
        Database& db = env.db();
        // The detail insert fails after the bill insert has succeeded; the exception leaves the
        // Transaction's scope before commit, and the assertions that follow expect the bill row to
        // be gone as well.
        failInsertsInto(db, "tBillDetail");
        try {
            Transaction tx(db);
            db.exec("INSERT INTO tBill (billCode, billType) VALUES ('JH-1', '进货单')");
            db.exec("INSERT INTO tBillDetail (billCode, goodsCode, number) VALUES ('JH-1', 'A', 1)");
            tx.commit();
            // Reached only if the exec calls threw nothing.
            QFAIL("the injected failure did not arrive");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), QString("injected failure"));
        }
        QCOMPARE(count(db, "tBill"), 0);
        // After the rollback no transaction may stay open, or the next exec would join it.
        QCOMPARE(db.transactionDepth(), 0);
        // the connection goes on working
        db.exec("INSERT INTO tBill (billCode) VALUES ('JH-2')");
        QCOMPARE(count(db, "tBill"), 1);
    }

    void nestedTransactionsRollBackTheirOwnPart() {
        TestEnv env;
        Database& db = env.db();
        {
            // The first inner Transaction ends without commit and takes only B with it; the second
            // inner one keeps C until the outer commit, so A and C remain.
            Transaction outer(db);
            db.exec("INSERT INTO tBill (billCode) VALUES ('A')");
            {
                Transaction inner(db);
                db.exec("INSERT INTO tBill (billCode) VALUES ('B')");
            }  // inner left without commit
            {
                Transaction inner(db);
                db.exec("INSERT INTO tBill (billCode) VALUES ('C')");
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(db.query("SELECT billCode FROM tBill ORDER BY billCode").rowCount(), 2);
        QVERIFY(db.scalar("SELECT 1 FROM tBill WHERE billCode = 'B'").isNull());
    }

    void engineErrorsReachTheUserWithTheEnginesText() {
        TestEnv env;
        MessageRecorder messages;
        bool ran = false;
        // guard runs the lambda, catches the DbError, shows it as an error box and returns false;
        // the failing exec stops the lambda, so ran stays false, and a lambda that does nothing
        // gives true.
        QVERIFY(!MessageService::guard(nullptr, [&] {
            env.db().exec("INSERT INTO noSuchTable VALUES (1)");
            ran = true;
        }));
        QVERIFY(!ran);
        const auto box = messages.take();
        QCOMPARE(box.icon, MessageService::Icon::Error);
        QVERIFY2(box.text.contains("no such table"), qPrintable(box.text));
        QVERIFY(MessageService::guard(nullptr, [] {}));
    }

    void scratchHelpersKeepTheirStatement() {
        TestEnv env;
        TfrmData& data = env.data();
        data.execScratch("INSERT INTO Dict_brand (brandCode, brandName) VALUES (?, ?)", {"01", "甲"});
        // runScratch returns a Query that stays usable after later execScratch and execSql calls,
        // and it can be opened again with new SQL.
        Query& q = data.runScratch("SELECT * FROM Dict_brand WHERE brandCode = ?", {"01"});
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.value(0, "brandName").toString(), QString("甲"));
        data.execSql(data.query("qryTemp1"),
                     "INSERT INTO Dict_brand (brandCode, brandName) VALUES ('02', '乙')");
        q.open("SELECT * FROM Dict_brand");
        QCOMPARE(q.rowCount(), 2);
        data.execScratch("DELETE FROM Dict_brand WHERE brandCode = '02'");
        // qryBrand is one of the data module's named queries; its model holds the rows of the last
        // open.
        Query& list = data.query("qryBrand");
        data.openQuery(list, "SELECT * FROM Dict_brand");
        QCOMPARE(list.model().rowCount(), 1);
        data.execScratch("INSERT INTO Dict_brand (brandCode, brandName) VALUES ('03', '丙')");
        // reopenQuery runs the query's last SQL again, so the row inserted since then appears;
        // header 1 is the table's second column, brandName.
        data.reopenQuery(list);
        QCOMPARE(list.model().rowCount(), 2);
        QCOMPARE(list.model().headerData(1, Qt::Horizontal).toString(), QString("brandName"));
    }
};

TARLO_TEST_MAIN(TestDatabase)
#include "tst_database.moc"
