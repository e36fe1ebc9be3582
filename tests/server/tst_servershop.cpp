// A shop on the server: laid down with the same tables and first rows as a
// new file, and the stores giving the same answers on both engines (the
// same calls run on a file and on a server database, their answers
// compared); on a throwaway cluster, skipped where the server programs are
// not installed.
#include <QTest>
#include <functional>

#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "app/OperatorStore.h"
#include "app/PasswordHash.h"
#include "app/Session.h"
#include "engine/BillNumbering.h"
#include "engine/BillService.h"
#include "engine/ShopOptionsStore.h"
#include "schema/BillKinds.h"
#include "schema/NewDatabaseRows.h"
#include "schema/SchemaSql.h"
#include "server/ServerShop.h"
#include "app/LotLedger.h"
#include "support/Fixtures.h"
#include "support/ServerCluster.h"
#include "support/TestEnv.h"

namespace {
// Every value of a record set as text, row by row.
QStringList texts(const RecordSet& rows) {
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QVariant v = rows.value(r, c);
            cells << (v.isNull() ? "∅" : v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                                            ? QString::number(v.toDouble(), 'g', 15)
                                            : v.toString());
        }
        out << cells.join('|');
    }
    return out;
}
}  // namespace

class TestServerShop : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerCluster> m_cluster;
    int m_databases = 0;

    // A new shop on the server, open.
    void serverShop(Database& db) {
        const ServerSettings s = m_cluster->freshDatabase(QString("shop%1").arg(++m_databases));
        ServerShop::open(db, s);
        ServerShop::create(db);
        // As the test shop on a file starts (TestEnv).
        db.exec("UPDATE tSoftMessage SET AskNegativeStock = 0, WalkInCustomer = ''");
        db.exec("DELETE FROM tCustom");
    }
    // The same work on a new file shop and a new server shop: its answers.
    void onBoth(const std::function<QStringList(Database&)>& work) {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        TestEnv env;
        const QStringList file = work(env.db());
        QStringList onServer;
        try {
            Database server;
            serverShop(server);
            onServer = work(server);
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.message() + "\n" + e.sql()));
        }
        if (qEnvironmentVariableIsSet("TARLO_SHOW_BOTH")) qInfo().noquote() << file.join("\n");
        QCOMPARE(onServer, file);
    }

private slots:
    void initTestCase() {
        m_cluster = std::make_unique<ServerCluster>(TARLO_SOURCE_DIR);
        QVERIFY2(m_cluster->failure().isEmpty(), qPrintable(m_cluster->failure()));
    }
    void cleanupTestCase() { m_cluster.reset(); }

    // Every table a new file has, with the same first rows; a second
    // laying-down on the same database is refused.
    void laidDownAsANewFile() {
        onBoth([](Database& db) {
            QStringList out;
            for (const TableDef& t : SchemaSql::tables())
                out << t.name + ":" + db.scalar("SELECT count(*) FROM " + t.name).toString();
            out << texts(db.query("SELECT id, caption, billType FROM tDictBill ORDER BY id"));
            out << texts(db.query("SELECT TableName, field, name, showId FROM tFieldShow ORDER BY TableName, showId, field"));
            return out;
        });
        if (!m_cluster->available()) return;
        Database db;
        serverShop(db);
        QVERIFY_THROWS_EXCEPTION(DbError, ServerShop::create(db));
    }

    // Logging in: Admin with the empty password of a new shop, names and
    // rights read alike.
    void operatorsAlike() {
        onBoth([](Database& db) {
            OperatorStore store(db);
            const auto admin = store.findByName("Admin");
            QStringList out = store.names();
            out << QString::number(OperatorStore::checkPassword(admin, QString()))
                << QString::number(OperatorStore::checkPassword(admin, "x"));
            const auto rights = store.rights(admin ? admin->code : QString());
            for (int r = 1; r <= 16; ++r) out << QString::number(rights[r]);
            return out;
        });
    }

    // The shop's options and a bill's numbering.
    void optionsAndNumbering() {
        onBoth([](Database& db) {
            ShopOptionsStore options(db);
            ShopOptions o = options.load();
            o.openingDay = QDate(2026, 9, 14);
            options.save(o);
            const QDate today(2026, 12, 14);
            QStringList out{options.load().openingDay.toString(Qt::ISODate),
                            newBillCode(db, "JH", "tBill", today)};
            db.exec("INSERT INTO tBill (billCode, billType, makerDate) VALUES (?, ?, ?)",
                    {out.last(), QStringLiteral("进货单"), today});
            out << newBillCode(db, "JH", "tBill", today) << newBillCode(db, "jh", "tBill", today);
            out << QString::number(isBillCodeStored(db, "jh-2026-12-14-0001"));
            return out;
        });
    }

    // Each counter fills the stock query's work tables of its own.
    // A shop is laid down on an empty UTF8 database only: one holding any
    // table (a shop, or anything else), or of another encoding, is refused
    // and left as it was.
    void onlyOnAnEmptyDatabase() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        Database db;
        ServerShop::open(db, m_cluster->freshDatabase("occupied"));
        db.exec("CREATE TABLE notes (line text)");
        QVERIFY_THROWS_EXCEPTION(DbError, ServerShop::create(db));
        QCOMPARE(db.query(SqlDialect::tableNames(db.engine())).rowCount(), 1);
        Database shop;
        serverShop(shop);
        QVERIFY_THROWS_EXCEPTION(DbError, ServerShop::create(shop));
        // nor on a database that keeps text in another encoding than UTF8
        {
            ServerConnection admin;
            admin.open(m_cluster->settings());
            admin.exec("DROP DATABASE IF EXISTS bytes");
            admin.exec("CREATE DATABASE bytes ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0");
        }
        Database bytes;
        ServerShop::open(bytes, m_cluster->settings("bytes"));
        try {
            ServerShop::create(bytes);
            QFAIL("a shop laid down on a SQL_ASCII database");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("SQL_ASCII"), e.what());
        }
        QVERIFY(bytes.query(SqlDialect::tableNames(bytes.engine())).isEmpty());
    }

    // The upgrade steps run on a server shop as on a file: a shop of the
    // version before the audit trail gains it, its settings kept.
    void upgradedAsAFile() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        Database db;
        serverShop(db);
        db.exec("UPDATE tSoftMessage SET DBVersion = '12', WalkInCustomer = ?", {QStringLiteral("门市客")});
        db.exec("DROP TABLE tAuditLog CASCADE");
        DatabaseSetup::upgrade(db);
        QCOMPARE(db.scalar("SELECT DBVersion FROM tSoftMessage").toInt(), NewDatabaseRows::kSchemaVersion);
        QCOMPARE(db.scalar("SELECT WalkInCustomer FROM tSoftMessage").toString(), QStringLiteral("门市客"));
        QCOMPARE(db.scalar("SELECT count(*) FROM tSoftMessage").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM tAuditLog").toInt(), 0);
        // the trail keeps what it wrote
        db.exec("INSERT INTO tAuditLog (logTime, action) VALUES ('2026-12-14 10:00:00', 'x')");
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec("DELETE FROM tAuditLog"));
    }

    void workTablesAreEachCounters() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        const ServerSettings s = m_cluster->freshDatabase("counters2");
        {
            Database first;
            ServerShop::open(first, s);
            ServerShop::create(first);
        }
        Database a, b;
        ServerShop::open(a, s);
        ServerShop::open(b, s);
        a.exec("INSERT INTO tTempIn (idCode, goodscode, number) VALUES (?, ?, ?)", {"k", "A1", 3});
        QCOMPARE(a.scalar("SELECT count(*) FROM tTempIn").toInt(), 1);
        QCOMPARE(b.scalar("SELECT count(*) FROM tTempIn").toInt(), 0);
        a.exec("DELETE FROM tTempIn");
        a.exec("INSERT INTO tTempIn (idCode) VALUES (?)", {"again"});
        QCOMPARE(a.scalar("SELECT id FROM tTempIn").toInt(), 1);  // numbered from 1 again, as on the file
    }

    // Bills through the one door on either engine: a purchase, a sale, a
    // transfer and an edit; the same stock, lots and bill rows after each.
    void billsAndStockAlike() {
        onBoth([](Database& db) {
            Fixtures::addColor(db, "01", "灰色");
            Fixtures::addSize(db, "W28", "W28", 1, 1);
            Fixtures::addGoods(db, "F1014", "牛仔裤", {"01"}, {"W28"}, 50, 99);
            Fixtures::addDepot(db, "01", "总仓");
            Fixtures::addDepot(db, "02", "分仓");
            Fixtures::addPartner(db, "provider", "P1", "甲");
            Fixtures::addPartner(db, "custom", "C1", "乙");
            Session session;
            for (int r = 1; r <= 16; ++r) session.rights[r] = true;
            BillService service(db, session, QDate(2026, 12, 14));
            auto draft = [](const QString& code, const QDate& day, double number, double price,
                            const QString& partner, const QString& depot = QStringLiteral("总仓")) {
                BillDraft d;
                d.head.code = code;
                d.head.date = day;
                d.head.maker = "Admin";
                d.head.depot = depot;
                d.head.partner = partner;
                d.lines = {BillLine{"F1014", "灰色", "W28", number, 1, Money(price), Money(price * number), {}}};
                return d;
            };
            using namespace BillKindId;
            QStringList out;
            auto step = [&](const BillOutcome& o) {
                out << (o.refusal ? o.refusal->message : o.question ? o.question->text : o.code);
                out << QString::number(LotLedger::stockOf(db, "F1014", "01", "W28", "总仓"))
                    << QString::number(LotLedger::stockOf(db, "F1014", "01", "W28", "分仓"));
                const LotLedger::StockTotals t = LotLedger::stockTotals(db);
                out << QString::number(t.quantity) << QString::number(t.value, 'f', 4);
            };
            step(service.save(KindRegistry::kind(Purchase), draft("JH-1", QDate(2026, 12, 1), 10, 50, "甲"), false, false));
            step(service.save(KindRegistry::kind(Purchase), draft("JH-2", QDate(2026, 12, 2), 5, 60, "甲"), false, false));
            step(service.save(KindRegistry::kind(Wholesale), draft("PF-1", QDate(2026, 12, 3), 12, 99, "乙"), false, false));
            BillDraft transfer = draft("DC-1", QDate(2026, 12, 4), 2, 0, {});
            transfer.head.toDepot = QStringLiteral("分仓");
            step(service.save(KindRegistry::kind(Transfer), transfer, false, false));
            step(service.save(KindRegistry::kind(Purchase), draft("JH-1", QDate(2026, 12, 1), 10, 40, "甲"), false, true));
            step(service.remove(KindRegistry::kind(Wholesale), "PF-1"));
            out << texts(db.query("SELECT billCode, billType, custName, depotName, totalMoney FROM tBill ORDER BY billCode"));
            out << texts(db.query("SELECT action, docKind, docCode, summary FROM tAuditLog ORDER BY ID"));
            return out;
        });
    }
};

QTEST_GUILESS_MAIN(TestServerShop)
#include "tst_servershop.moc"
