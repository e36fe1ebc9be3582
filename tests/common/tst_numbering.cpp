/*
 * Tests bill-code numbering and the lookups around it. newBillCode builds a code from a prefix,
 * the given day and a four-digit sequence, counting only codes already stored in the named head
 * table for that prefix and day. padSequence does the padding, and billPrefix reads a prefix from
 * its bill-kind row. isBillCodeStored searches every head table, and lookupValue maps a name to
 * its code. A code is used up only once a head holding it is stored, so repeated calls return the
 * same code until then.
 */
#include "app/Database.h"
#include "engine/BillNumbering.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// A fixed day keeps the expected codes independent of the clock.
const QDate kToday(2026, 12, 12);

// Inserts a head with only billCode set, which is all that numbering and the stored-code checks
// read.
void storeHead(Database& db, const QString& table, const QString& code) {
    db.exec("INSERT INTO " + table + " (billCode) VALUES (?)", {code});
}
}  // namespace

class TestNumbering : public QObject {
    Q_OBJECT
private slots:
    // Sequences shorter than four digits are zero-padded on the left, and four-digit ones pass
    // through unchanged.
    void padSequence_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("1") << "7"
                           << "0007";
        QTest::newRow("2") << "42"
                           << "0042";
        QTest::newRow("3") << "999"
                           << "0999";
        QTest::newRow("4") << "1000"
                           << "1000";
    }
    void padSequence() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(::padSequence(in), out);
    }

    // Codes already stored (in tBill) and the code the next new bill gets.
    void nextCode_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of the day") << QStringList{} << "JH-2026-12-12-0001";
        QTest::newRow("after a saved one") << QStringList{"JH-2026-12-12-0001"} << "JH-2026-12-12-0002";
        QTest::newRow("0999 then 1000")
            << QStringList{"JH-2026-12-12-0998", "JH-2026-12-12-0999"} << "JH-2026-12-12-1000";
        QTest::newRow("1000 then 1001")
            << QStringList{"JH-2026-12-12-0999", "JH-2026-12-12-1000"} << "JH-2026-12-12-1001";
        QTest::newRow("other days ignored")
            << QStringList{"JH-2026-12-11-0042", "JH-2026-12-13-0007"} << "JH-2026-12-12-0001";
        QTest::newRow("other kinds ignored")
            << QStringList{"JT-2026-12-12-0005", "JD-2026-12-12-0003"} << "JH-2026-12-12-0001";
        QTest::newRow("gaps follow the highest")
            << QStringList{"JH-2026-12-12-0001", "JH-2026-12-12-0005"} << "JH-2026-12-12-0006";
    }
    void nextCode() {
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        TestEnv env;
        for (const QString& code : stored) storeHead(env.db(), "tBill", code);
        QCOMPARE(newBillCode(env.db(), "JH", "tBill", kToday), expected);
    }

    // newBillCode reserves nothing. The same code comes back until a head with it is stored, after
    // which 0001 moves on to 0002.
    void sameCodeUntilSaved() {
        TestEnv env;
        Database& db = env.db();
        const QString first = newBillCode(db, "LS", "tRetail", kToday);
        QCOMPARE(newBillCode(db, "LS", "tRetail", kToday), first);
        storeHead(db, "tRetail", first);
        QCOMPARE(newBillCode(db, "LS", "tRetail", kToday), QString("LS-2026-12-12-0002"));
        // each head table numbers on its own
        QCOMPARE(newBillCode(db, "LS", "tBill", kToday), QString("LS-2026-12-12-0001"));
    }

    // billPrefix looks up the prefix by bill-kind number and returns an empty string for an
    // unknown kind such as 99.
    void prefixComesFromTheBillKindRow() {
        TestEnv env;
        QCOMPARE(billPrefix(env.db(), 4), QString("DC"));
        QCOMPARE(newBillCode(env.db(), billPrefix(env.db(), 11), "tBalance", kToday),
                 QString("JJ-2026-12-12-0001"));
        QCOMPARE(billPrefix(env.db(), 99), QString());
    }

    // 9999 is the last sequence of a day. Instead of a five-digit code, newBillCode throws
    // BillCodesExhausted.
    void lastCodeOfTheDayIsRefused() {
        TestEnv env;
        storeHead(env.db(), "tFeiYong", "FY-2026-12-12-9999");
        QVERIFY_THROWS_EXCEPTION(BillCodesExhausted, newBillCode(env.db(), "FY", "tFeiYong", kToday));
    }

    // A table that is not a bill head is refused with DbError. This includes a name carrying a
    // second statement, so the table name never reaches the database as SQL.
    void onlyBillHeadTablesAreNumbered() {
        TestEnv env;
        QVERIFY_THROWS_EXCEPTION(DbError, newBillCode(env.db(), "JH", "tGoods", kToday));
        QVERIFY_THROWS_EXCEPTION(DbError, newBillCode(env.db(), "JH", "tBill; DROP TABLE tBill", kToday));
    }

    // tCashMove stores its code in a column spelled billcode, and isBillCodeStored still finds
    // codes stored there.
    void storedCodeIsFoundInEveryHeadTable() {
        TestEnv env;
        Database& db = env.db();
        db.exec("INSERT INTO tCashMove (billcode) VALUES ('XT-2026-12-12-0001')");
        storeHead(db, "tBill", "DC-2026-12-12-0001");
        QVERIFY(isBillCodeStored(db, "XT-2026-12-12-0001"));
        QVERIFY(isBillCodeStored(db, "DC-2026-12-12-0001"));
        QVERIFY(!isBillCodeStored(db, "DC-2026-12-12-0002"));
        // the engine refuses a second head with a stored code, too
        QVERIFY_THROWS_EXCEPTION(DbError, storeHead(db, "tBill", "DC-2026-12-12-0001"));
    }

    // lookupValue returns the code column's value for a row whose name column matches, or an empty
    // string if none does. The quote in O'Neil matches as a plain character, and a column argument
    // carrying extra SQL is refused with DbError.
    void lookupValue() {
        TestEnv env;
        Database& db = env.db();
        db.exec("INSERT INTO Dict_color (colorCode, colorName) VALUES ('01', '红'), ('02', 'O''Neil')");
        QCOMPARE(::lookupValue(db, "Dict_color", "colorCode", "colorName", "红"), QString("01"));
        QCOMPARE(::lookupValue(db, "Dict_color", "colorCode", "colorName", "O'Neil"), QString("02"));
        QCOMPARE(::lookupValue(db, "Dict_color", "colorCode", "colorName", "紫"), QString());
        QVERIFY_THROWS_EXCEPTION(
            DbError, ::lookupValue(db, "Dict_color", "colorCode from Dict_color --", "colorName", "红"));
    }
};

TARLO_TEST_MAIN(TestNumbering)
#include "tst_numbering.moc"
