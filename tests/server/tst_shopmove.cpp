// A shop moved from its file to a server database and back: every table's
// rows, every bill and the stock the ledger keeps the same on all three, the
// copy a shop that works on (its next keys follow the copied ones); a target
// that is not empty and a source of another version refused, the target
// left as it was.
#include <QTemporaryDir>
#include <QTest>

#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "app/LotLedger.h"
#include "app/Session.h"
#include "engine/BillService.h"
#include "maintenance/SyntheticShop.h"
#include "schema/BillKinds.h"
#include "server/ServerShop.h"
#include "server/ShopMove.h"
#include "support/ServerCluster.h"

namespace {
const QString kKey = QStringLiteral("copy-test-key");

// Rows of every shop table, by lower-case name (a server folds names).
QMap<QString, qint64> tableRows(Database& db) {
    QMap<QString, qint64> out;
    const RecordSet names = db.query(SqlDialect::tableNames(db.engine()));
    for (int r = 0; r < names.rowCount(); ++r) {
        const QString t = names.value(r, 0).toString();
        if (!t.startsWith("tTemp", Qt::CaseInsensitive))
            out.insert(t.toLower(), db.scalar("SELECT count(*) FROM " + t).toLongLong());
    }
    return out;
}

QString totals(Database& db) {
    const LotLedger::StockTotals t = LotLedger::stockTotals(db);
    return QString("%1 %2 %3").arg(t.quantity, 0, 'f', 4).arg(t.value, 0, 'f', 2).arg(t.shortVariants);
}
}  // namespace

class TestShopMove : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerCluster> m_cluster;
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        m_cluster = std::make_unique<ServerCluster>(TARLO_SOURCE_DIR);
        QVERIFY2(m_cluster->failure().isEmpty(), qPrintable(m_cluster->failure()));
    }
    void cleanupTestCase() { m_cluster.reset(); }

    void fileToServerAndBack() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        const QString shopPath = m_dir.filePath("shop.mdb"), backPath = m_dir.filePath("back.mdb");
        DatabaseSetup::createDatabase(shopPath, kKey);
        Database file;
        file.open(shopPath, kKey);
        QVERIFY(SyntheticShop::generate(file, SyntheticShop::demonstration()) > 1000);

        Database server;
        ServerShop::open(server, m_cluster->freshDatabase("copied"));
        const ShopMove::TableRows copied = ShopMove::copy(file, server);
        QCOMPARE(copied.value("tBillDetail", copied.value("tbilldetail")), file.scalar("SELECT count(*) FROM tBillDetail").toLongLong());
        Database back;
        back.create(backPath, kKey);
        ShopMove::copy(server, back);

        const QMap<QString, qint64> rows = tableRows(file);
        QCOMPARE(tableRows(server), rows);
        QCOMPARE(tableRows(back), rows);
        const ShopMove::BillDigests bills = ShopMove::billDigests(file);
        QVERIFY(bills.size() > 100);
        QVERIFY(ShopMove::billDigests(server) == bills);
        QVERIFY(ShopMove::billDigests(back) == bills);
        const QString stock = totals(file);
        QCOMPARE(totals(server), stock);
        QCOMPARE(totals(back), stock);
        // The stock query's own sizes view follows the copied sizes.
        QCOMPARE(server.query("SELECT * FROM vSizeDepotDetail LIMIT 0").columnCount(),
                 file.query("SELECT * FROM vSizeDepotDetail LIMIT 0").columnCount());

        // The copy works on: a new bill takes keys after the copied ones.
        Session session;
        for (int r = 1; r <= 16; ++r) session.rights[r] = true;
        const qint64 lastLine = server.scalar("SELECT MAX(BillDetailID) FROM tBillDetail").toLongLong();
        const RecordSet line = server.query(
            "SELECT d.goodsCode, c.colorName, z.sizeName, h.depotName, h.custName FROM tBillDetail d"
            " JOIN tBill h ON h.billCode = d.billCode JOIN Dict_color c ON c.colorCode = d.colorCode"
            " JOIN Dict_size z ON z.sizeCode = d.sizeCode WHERE h.billType = '进货单' LIMIT 1");
        QCOMPARE(line.rowCount(), 1);
        BillDraft d;
        d.head.code = "JHCOPY1";
        d.head.date = QDate::currentDate();
        d.head.depot = line.value(0, "depotName").toString();
        d.head.partner = line.value(0, "custName").toString();
        d.lines << BillLine{line.value(0, "goodsCode").toString(), line.value(0, "colorName").toString(),
                            line.value(0, "sizeName").toString(), 3, 1, Money(10), Money(30), {}};
        const BillOutcome out =
            BillService(server, session).save(KindRegistry::kind(BillKindId::Purchase), d, false, false);
        QVERIFY2(out.stored(), out.refusal ? qPrintable(out.refusal->message) : "asked");
        QVERIFY(server.scalar("SELECT BillDetailID FROM tBillDetail WHERE billCode = 'JHCOPY1'").toLongLong() > lastLine);
    }

    void refusals() {
        if (!m_cluster->available()) QSKIP("PostgreSQL server programs are not installed");
        const QString shopPath = m_dir.filePath("small.mdb");
        DatabaseSetup::createDatabase(shopPath, kKey);
        Database file;
        file.open(shopPath, kKey);
        // A target with tables in it: nothing of it is touched.
        Database server;
        ServerShop::open(server, m_cluster->freshDatabase("taken"));
        server.exec("CREATE TABLE notes (line text)");
        server.exec("INSERT INTO notes VALUES ('kept')");
        QVERIFY_THROWS_EXCEPTION(DbError, ShopMove::copy(file, server));
        QCOMPARE(server.scalar("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'").toInt(), 1);
        // A source of another version.
        file.exec("UPDATE tSoftMessage SET DBVersion = DBVersion - 1");
        Database fresh;
        ServerShop::open(fresh, m_cluster->freshDatabase("fresh"));
        try {
            ShopMove::copy(file, fresh);
            QFAIL("copied a source of another version");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains("版本"));
        }
        QCOMPARE(fresh.query(SqlDialect::tableNames(fresh.engine())).rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestShopMove)
#include "tst_shopmove.moc"
