// The server connection: statements in the program's "?" form with every
// value bound, values read back as they went in, transactions nesting as
// savepoints, and clear refusals; on a throwaway cluster (skipped where the
// server programs are not installed).
#include <QDate>
#include <QTest>

#include "app/SqlDialect.h"
#include "server/ServerConnection.h"
#include "support/ServerCluster.h"

// Each slot opens its own ServerConnection. The SqlDialect checks and the connection-string check
// run without a server; every slot that touches the database first skips when the cluster is
// unavailable.
class TestServerConnection : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerCluster> m_cluster;
    // Stays default-constructed when no server programs are installed, which is exactly when every
    // slot that reads it has already skipped.
    ServerSettings m_db;

private slots:
    void initTestCase() {
        m_cluster = std::make_unique<ServerCluster>(TARLO_SOURCE_DIR);
        // A cluster that reports a failure stops the whole run, but one that is merely unavailable
        // passes here so the engine-independent slots still run.
        QVERIFY2(m_cluster->failure().isEmpty(), qPrintable(m_cluster->failure()));
        // One database serves every server slot, so each slot creates its table under a name of
        // its own; a second CREATE TABLE of the same name here would fail.
        if (m_cluster->available()) m_db = m_cluster->freshDatabase("tarlo_conn");
    }
    void cleanupTestCase() { m_cluster.reset(); }

    // Placeholders numbered outside quotes and comments only.
    void numberedPlaceholders_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("plain") << "SELECT a FROM t WHERE b = ? AND c IN (?, ?)"
                               << "SELECT a FROM t WHERE b = $1 AND c IN ($2, $3)";
        // The '?' literal is skipped, so the bare placeholders become $1 and $2; the lone
        // backslash in ESCAPE '\' must not stop that literal from closing.
        QTest::newRow("in a literal") << "SELECT '?', ? FROM t WHERE x LIKE ? ESCAPE '\\'"
                                      << "SELECT '?', $1 FROM t WHERE x LIKE $2 ESCAPE '\\'";
        // A doubled quote does not end the literal, so the "?" after it is still text and only the
        // last one becomes $1.
        QTest::newRow("a doubled quote") << "SELECT 'it''s ?', ?" << "SELECT 'it''s ?', $1";
        QTest::newRow("a quoted name") << "SELECT \"a?b\" FROM t WHERE c = ?" << "SELECT \"a?b\" FROM t WHERE c = $1";
        // The line comment ends at the newline, so the "?" after it is counted as $2, while the
        // one in the block comment stays.
        QTest::newRow("comments") << "SELECT ? -- why?\n, ? /* ? */" << "SELECT $1 -- why?\n, $2 /* ? */";
        QTest::newRow("none") << "SELECT 1" << "SELECT 1";
        // A "?" that already carries a number keeps it, so both uses of ?1 become $1.
        QTest::newRow("numbered") << "SELECT ?1 + ?1, ?2" << "SELECT $1 + $1, $2";
    }
    void numberedPlaceholders() {
        QFETCH(QString, sql);
        QFETCH(QString, numbered);
        // QTest runs this once per data row above, fetching both columns by name.
        QCOMPARE(SqlDialect::numberedPlaceholders(sql), numbered);
    }

    // The file engine's words the server words otherwise, outside quotes only.
    void serverText_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("worded");
        // Square brackets around names are removed.
        QTest::newRow("brackets") << "SELECT [Code], [Name] FROM tUser WHERE [Code] = ?"
                                  << "SELECT Code, Name FROM tUser WHERE Code = ?";
        // NOCASE is removed, and every ascending term gets NULLS FIRST, including b, which had no
        // collation.
        QTest::newRow("nocase") << "SELECT a FROM t ORDER BY a COLLATE NOCASE, b"
                                << "SELECT a FROM t ORDER BY a NULLS FIRST, b NULLS FIRST";
        // CHINESE becomes the ICU collation "zh-x-icu".
        QTest::newRow("chinese") << "ORDER BY name COLLATE CHINESE" << "ORDER BY name COLLATE \"zh-x-icu\" NULLS FIRST";
        // A bound value after IS may be null or not, so IS ? becomes IS NOT DISTINCT FROM ?; IS
        // NULL is left untouched.
        QTest::newRow("is a value") << "WHERE a IS ? AND b IS NOT ? AND c IS NULL"
                                    << "WHERE a IS NOT DISTINCT FROM ? AND b IS DISTINCT FROM ? AND c IS NULL";
        // OR IGNORE is dropped and ON CONFLICT DO NOTHING is appended at the end.
        QTest::newRow("insert or ignore") << "INSERT OR IGNORE INTO t (a) VALUES (?)"
                                          << "INSERT INTO t (a) VALUES (?) ON CONFLICT DO NOTHING";
        // Unnamed subqueries are named in the order they close. The inner (SELECT b FROM u) closes
        // first and becomes sq1; the outer one becomes sq2.
        QTest::newRow("a subquery named")
            << "SELECT MIN(d) FROM (SELECT a AS d FROM t UNION ALL SELECT b FROM (SELECT b FROM u) GROUP BY b) WHERE d > 0"
            << "SELECT MIN(d) FROM (SELECT a AS d FROM t UNION ALL SELECT b FROM (SELECT b FROM u) AS sq1 GROUP BY b) AS sq2 WHERE d > 0";
        // Subqueries that already carry an alias, with or without AS, are left as they are.
        QTest::newRow("a subquery with its name") << "SELECT x.a FROM (SELECT a FROM t) x JOIN (SELECT 1) AS y ON 1 = 1"
                                                  << "SELECT x.a FROM (SELECT a FROM t) x JOIN (SELECT 1) AS y ON 1 = 1";
        // A CROSS JOIN followed by ON becomes JOIN; the next row shows that one without ON stays
        // as it is.
        QTest::newRow("cross join with on") << "FROM tCashMove m CROSS JOIN tCashMoveDetail d ON d.moveCode = m.billcode"
                                            << "FROM tCashMove m JOIN tCashMoveDetail d ON d.moveCode = m.billcode";
        QTest::newRow("cross join without") << "FROM a CROSS JOIN b WHERE a.x = b.x" << "FROM a CROSS JOIN b WHERE a.x = b.x";
        // INTEGER and REAL inside a CAST become BIGINT and DOUBLE PRECISION.
        QTest::newRow("casts") << "SELECT CAST(ROUND(x * 10000) AS INTEGER), CAST(y AS REAL) FROM t"
                               << "SELECT CAST(ROUND(x * 10000) AS BIGINT), CAST(y AS DOUBLE PRECISION) FROM t";
        QTest::newRow("a subquery last") << "SELECT * FROM (SELECT 1)" << "SELECT * FROM (SELECT 1) AS sq1";
        // Emptying the work table tTempIn becomes TRUNCATE … RESTART IDENTITY, which resets its
        // numbering; an ordinary table such as tBill keeps DELETE.
        QTest::newRow("a work table emptied") << "DELETE FROM tTempIn" << "TRUNCATE tTempIn RESTART IDENTITY";
        QTest::newRow("a table emptied") << "DELETE FROM tBill" << "DELETE FROM tBill";
        // A union ordered with a collation is wrapped as SELECT * FROM (…) AS u, with the ORDER BY
        // and LIMIT moved outside; the next row, which has no collation, stays unwrapped.
        QTest::newRow("a union ordered by a collation")
            << "SELECT a FROM t UNION ALL SELECT a FROM u ORDER BY a COLLATE CHINESE, b LIMIT ?"
            << "SELECT * FROM (SELECT a FROM t UNION ALL SELECT a FROM u) AS u ORDER BY a COLLATE \"zh-x-icu\" NULLS FIRST,"
               " b NULLS FIRST LIMIT ?";
        QTest::newRow("a union ordered by columns")
            << "SELECT a FROM t UNION ALL SELECT a FROM u ORDER BY a"
            << "SELECT a FROM t UNION ALL SELECT a FROM u ORDER BY a NULLS FIRST";
        // Nulls where the file puts them: first going up, last going down;
        // in subqueries, windows and aggregates too; a term that says is left.
        QTest::newRow("nulls as on the file")
            << "SELECT x FROM (SELECT a, MAX(b) AS x FROM t GROUP BY a ORDER BY MAX(b) DESC, a LIMIT 3) AS s"
               " ORDER BY x DESC NULLS FIRST, f(a, b) ASC, 'ORDER BY', c\n  desc"
            << "SELECT x FROM (SELECT a, MAX(b) AS x FROM t GROUP BY a ORDER BY MAX(b) DESC NULLS LAST, a NULLS FIRST LIMIT 3)"
               " AS s ORDER BY x DESC NULLS FIRST, f(a, b) ASC NULLS FIRST, 'ORDER BY' NULLS FIRST, c\n  desc NULLS LAST";
        // A window's ORDER BY is treated like any other: DESC gets NULLS LAST.
        QTest::newRow("nulls in a window")
            << "SELECT ROW_NUMBER() OVER (PARTITION BY a ORDER BY b DESC) FROM t ORDER BY a"
            << "SELECT ROW_NUMBER() OVER (PARTITION BY a ORDER BY b DESC NULLS LAST) FROM t ORDER BY a NULLS FIRST";
        // Nothing inside a string literal is rewritten, even text that would be rewritten outside
        // quotes.
        QTest::newRow("quoted text kept") << "SELECT '[Code] IS ? COLLATE NOCASE' FROM t"
                                          << "SELECT '[Code] IS ? COLLATE NOCASE' FROM t";
    }
    void serverText() {
        QFETCH(QString, sql);
        QFETCH(QString, worded);
        QCOMPARE(SqlDialect::serverText(sql), worded);
    }

    // Indexes keep their nulls where the statements order them; many rows
    // change by their key in one statement on a server, one a statement on
    // the file.
    void serverStatements() {
        // Index columns get the same null placement as ORDER BY terms: ascending NULLS FIRST, DESC
        // NULLS LAST. A partial index's WHERE clause is kept.
        QCOMPARE(SqlDialect::serverStatements("CREATE UNIQUE INDEX ixA ON t(a, b DESC)"),
                 QStringList{"CREATE UNIQUE INDEX ixA ON t(a NULLS FIRST, b DESC NULLS LAST)"});
        QCOMPARE(SqlDialect::serverStatements("CREATE INDEX IF NOT EXISTS ixB ON t(s) WHERE coalesce(sign, 0) = 0"),
                 QStringList{"CREATE INDEX IF NOT EXISTS ixB ON t(s NULLS FIRST) WHERE coalesce(sign, 0) = 0"});
        using SqlDialect::Engine;
        // On the file the statement covers one row: the columns are bound first and the key last.
        QCOMPARE(SqlDialect::updateRowsSql(Engine::File, "t", "id INTEGER", {"a REAL", "b TEXT"}, 1, false),
                 QString("UPDATE t SET a = ?, b = ? WHERE id = ?"));
        // On the server both rows share one VALUES list, bound n, x, id per row for six
        // parameters. Only the first row carries CASTs, and with the last argument true each
        // column is added to rather than replaced.
        QCOMPARE(SqlDialect::updateRowsSql(Engine::Server, "t", "id INTEGER", {"n INTEGER", "x BLOB"}, 2, true),
                 QString("UPDATE t AS t SET n = t.n + v.n, x = t.x + v.x FROM (VALUES (CAST(? AS BIGINT),"
                         " CAST(? AS BYTEA), CAST(? AS BIGINT)), (?, ?, ?)) AS v(n, x, id) WHERE t.id = v.id"));
        // With 13 columns, 76 rows take 988 parameters on the file; one more row would take 1001.
        QCOMPARE(SqlDialect::rowsPerInsert(Engine::File, 13), 76);
        QCOMPARE(SqlDialect::rowsPerInsert(Engine::Server, 13), 1000);
    }

    // Rows changed many to a statement come out as one at a time would leave them.
    void rowsUpdatedTogether() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        ServerConnection c;
        c.open(m_db);
        c.exec("CREATE TABLE tRows (id BIGINT PRIMARY KEY, n BIGINT, r DOUBLE PRECISION, s TEXT, b BYTEA)");
        for (int i = 1; i <= 3; ++i) c.exec("INSERT INTO tRows VALUES (?, 10, 0.5, 'x', NULL)", {i});
        // Binding order per row is n, r, s, b, then id. Row one sets id 3 to 7, 1.25, "王'" and two
        // bytes; row two sets id 1 to 8, 2.5 and two nulls. Id 2 is in neither row.
        c.exec(SqlDialect::updateRowsSql(SqlDialect::Engine::Server, "tRows", "id INTEGER",
                                         {"n INTEGER", "r REAL", "s TEXT", "b BLOB"}, 2, false),
               {7, 1.25, QStringLiteral("王'"), QByteArray("\x00\x01", 2), 3, 8, 2.5, QVariant(), QVariant(), 1});
        const RecordSet rows = c.query("SELECT id, n, r, s, b FROM tRows ORDER BY id");
        // Id 1 took n 8 and a null s from the second VALUES row, which has no CASTs.
        QCOMPARE(rows.value(0, "n").toLongLong(), 8);
        QVERIFY(rows.value(0, "s").isNull());
        // Id 2 was in neither row, so it keeps its inserted 10.
        QCOMPARE(rows.value(1, "n").toLongLong(), 10);
        // Id 3 took all four of its values from the first row.
        QCOMPARE(rows.value(2, "r").toDouble(), 1.25);
        QCOMPARE(rows.value(2, "s").toString(), QStringLiteral("王'"));
        QCOMPARE(rows.value(2, "b").toByteArray(), QByteArray("\x00\x01", 2));
    }

    // What goes in comes back: text with quotes, Chinese and a "?", null,
    // whole and fractional numbers, money exact as numeric, a day, bytes.
    void valuesComeBackAsTheyWent() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        ServerConnection c;
        c.open(m_db);
        c.exec("CREATE TABLE tValues (id SERIAL PRIMARY KEY, name TEXT, n INTEGER, price NUMERIC(18,4),"
               " ratio DOUBLE PRECISION, day DATE, data BYTEA, note TEXT)");
        // Bound as a value, this text must be stored verbatim and found again by equality in the
        // query below.
        const QString tricky = QStringLiteral("王记's \"服装\"店 ?; DROP TABLE tValues; --");
        c.exec("INSERT INTO tValues (name, n, price, ratio, day, data, note) VALUES (?, ?, ?, ?, ?, ?, ?)",
               {tricky, 42, 19.9, 0.125, QDate(2026, 9, 14), QByteArray("\x00\x01\xff", 3), QVariant()});
        // changes() counts the rows touched by the last statement, which is one insert.
        QCOMPARE(c.changes(), 1);
        const RecordSet row = c.query("SELECT name, n, price, ratio, day, data, note FROM tValues WHERE name = ?", {tricky});
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.value(0, "name").toString(), tricky);
        QCOMPARE(row.value(0, "n").toLongLong(), 42);
        QCOMPARE(row.value(0, "price").toDouble(), 19.9);
        QCOMPARE(row.value(0, "ratio").toDouble(), 0.125);
        // A DATE reads back as ISO text.
        QCOMPARE(row.value(0, "day").toString(), QString("2026-09-14"));
        QCOMPARE(row.value(0, "data").toByteArray(), QByteArray("\x00\x01\xff", 3));
        QVERIFY(row.value(0, "note").isNull());
        QCOMPARE(c.scalar("SELECT count(*) FROM tValues WHERE note IS NULL").toLongLong(), 1);
        // No row has n 7, so scalar yields a null QVariant instead of throwing.
        QVERIFY(c.scalar("SELECT name FROM tValues WHERE n = ?", {7}).isNull());
    }

    // Inner guards are savepoints: an inner rollback keeps the outer work,
    // an outer rollback takes everything.
    void transactionsNest() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        ServerConnection c;
        c.open(m_db);
        c.exec("CREATE TABLE tNest (v INTEGER)");
        c.begin();
        c.exec("INSERT INTO tNest VALUES (?)", {1});
        // At depth 1 this begin opens a savepoint rather than a new transaction.
        c.begin();
        c.exec("INSERT INTO tNest VALUES (?)", {2});
        // Rolls back only to the savepoint: 2 is gone, 1 stays.
        c.rollback();
        c.begin();
        c.exec("INSERT INTO tNest VALUES (?)", {3});
        // This commit releases the inner savepoint; the next one ends the transaction, leaving 1
        // and 3.
        c.commit();
        c.commit();
        QCOMPARE(c.scalar("SELECT string_agg(v::text, ',' ORDER BY v) FROM tNest").toString(), QString("1,3"));
        c.begin();
        c.exec("DELETE FROM tNest");
        // A rollback at depth 1 undoes the DELETE, so both rows remain and the depth returns to 0.
        c.rollback();
        QCOMPARE(c.scalar("SELECT count(*) FROM tNest").toLongLong(), 2);
        QCOMPARE(c.transactionDepth(), 0);
    }

    // A failed statement and a server that is not there are reported in
    // Chinese with what the server said; nothing is half-written.
    void refusalsAreClear() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        ServerConnection c;
        c.open(m_db);
        c.exec("CREATE TABLE tUnique (code TEXT PRIMARY KEY)");
        c.exec("INSERT INTO tUnique VALUES (?)", {"A"});
        try {
            c.exec("INSERT INTO tUnique VALUES (?)", {"A"});
            QFAIL("a second code A was stored");
        } catch (const DbError& e) {
            QVERIFY(e.message().startsWith(QStringLiteral("数据库服务器报告错误：")));
            // The server's error state arrives as a number; 23505 is the unique-key violation.
            QCOMPARE(e.code(), 23505);  // unique_violation
        }
        // Same host, port and user as the test database; only the database name points at nothing.
        ServerSettings nowhere = m_db;
        nowhere.database = "no_such_shop";
        ServerConnection missing;
        try {
            missing.open(nowhere);
            QFAIL("connected to a database that is not there");
        } catch (const DbError& e) {
            // The message names the host, port and database before the server's own text.
            QVERIFY2(e.message().startsWith(QStringLiteral("无法连接数据库服务器 本机:54329/no_such_shop：")),
                     qPrintable(e.message()));
        }
        // A failed open leaves the connection closed.
        QVERIFY(!missing.isOpen());
    }

    // The password never sits in the settings; given at open, it is quoted
    // as libpq reads it.
    void connectionStringQuotes() {
        ServerSettings s;
        s.host = "shop.example";
        s.database = "o'shop";
        s.user = "counter\\1";
        const QString text = libpqConnectionString(s, "pa ss'");
        // Inside single quotes, a quote becomes \' and a backslash becomes \\, as libpq's
        // keyword/value strings expect.
        QVERIFY(text.contains("dbname='o\\'shop'"));
        QVERIFY(text.contains("user='counter\\\\1'"));
        QVERIFY(text.contains("password='pa ss\\''"));
        // Without a password argument, no password key is written at all.
        QVERIFY(!libpqConnectionString(s).contains("password"));
        // These settings choose no SSL mode, so prefer is written.
        QVERIFY(text.contains("sslmode='prefer'"));
    }
};

// Generates a main() running the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestServerConnection)
#include "tst_serverconnection.moc"
