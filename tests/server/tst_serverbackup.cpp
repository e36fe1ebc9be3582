// A shop on a server backed up and restored through the server's own tools:
// the backup checked before it takes its name, a restore refused while
// another counter is connected and for a file that is no backup (the shop
// untouched), and the shop as it was at the backup after a restore.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/Database.h"
#include "app/FifoStock.h"
#include "app/LotLedger.h"
#include "server/ServerBackup.h"
#include "server/ServerShop.h"
#include "support/Fixtures.h"
#include "support/ServerCluster.h"

class TestServerBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerCluster> m_cluster;
    QTemporaryDir m_dir;

    static int depots(Database& db) { return db.scalar("SELECT count(*) FROM tDepot").toInt(); }

private slots:
    void initTestCase() {
        m_cluster = std::make_unique<ServerCluster>(TARLO_SOURCE_DIR);
        QVERIFY2(m_cluster->failure().isEmpty(), qPrintable(m_cluster->failure()));
    }
    void cleanupTestCase() { m_cluster.reset(); }

    void backupAndRestore() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        const ServerSettings shop = m_cluster->freshDatabase("kept");
        Database db;
        ServerShop::open(db, shop);
        ServerShop::create(db);
        Fixtures::addDepot(db, "01", "总仓");
        // This counter's stock query has its work tables, whose text columns
        // the restore must leave their type.
        LotLedger::fillStock(db, StockFilter{});
        const int before = depots(db);

        const QString target = ServerBackup::backupPath(m_dir.filePath("backups"), QDate(2026, 12, 14));
        QVERIFY(target.endsWith("/backups/Tarlo_bak_2026-12-14.dump"));
        ServerBackup::backup(shop, {}, target);
        QVERIFY(QFile::exists(target));
        QVERIFY(!QFile::exists(target + ".part"));
        ServerBackup::verify(shop, target);

        Fixtures::addDepot(db, "02", "门店");
        QCOMPARE(depots(db), before + 1);

        // Not while another counter works on the shop.
        {
            Database other;
            ServerShop::open(other, shop);
            // as another program names itself (this one's own connections are not counted)
            other.scalar("SELECT set_config('application_name', 'tarlo 2@counter', false)");
            QCOMPARE(ServerBackup::otherCounters(db), 1);
            try {
                ServerBackup::restore(db, shop, {}, target);
                QFAIL("restored under another counter");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains("其他连接"), qPrintable(e.message()));
            }
        }
        QCOMPARE(depots(db), before + 1);
        // Nor from a file that is no backup.
        const QString junk = m_dir.filePath("junk.dump");
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a backup");
        f.close();
        QVERIFY_THROWS_EXCEPTION(DbError, ServerBackup::restore(db, shop, {}, junk));
        QCOMPARE(depots(db), before + 1);

        ServerBackup::restore(db, shop, {}, target);
        Database again;
        ServerShop::open(again, shop);
        QCOMPARE(depots(again), before);
        // The restored shop writes on: its keys and triggers came back with it.
        Fixtures::addDepot(again, "03", "分店");
        QCOMPARE(depots(again), before + 1);
    }
};

QTEST_GUILESS_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"
