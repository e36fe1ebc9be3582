// Two programs on one database file: a write waits for the other's to end,
// and a new bill whose code the other took meanwhile is stored under the
// next free code with all its lines.
#include <QSemaphore>
#include <thread>

#include "app/Data.h"
#include "app/Transaction.h"
#include "engine/BillService.h"
#include "engine/BillStore.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
const QDate kToday(2026, 12, 12);

BillDraft purchase(const QString& code, double pieces) {
    BillDraft d;
    d.head.code = code;
    d.head.date = kToday;
    d.head.maker = "Admin";
    d.head.depot = "总仓";
    d.head.partner = "甲";
    d.lines = {BillLine{"A1", "红", "S", pieces, 1, 10, pieces * 10, {}},
               BillLine{"A1", "红", "M", 1, 1, 10, 10, {}}};
    return d;
}
}  // namespace

class TestSharedFile : public QObject {
    Q_OBJECT
private slots:
    void aTakenCodeGivesTheNextOne() {
        TestEnv env;
        Database& mine = env.db();
        Fixtures::addColor(mine, "01", "红");
        Fixtures::addSize(mine, "S", "S", 1, 1);
        Fixtures::addSize(mine, "M", "M", 1, 2);
        Fixtures::addGoods(mine, "A1", "衬衫", {"01"}, {"S", "M"});
        Fixtures::addDepot(mine, "01", "总仓");
        Fixtures::addPartner(mine, "provider", "P1", "甲");
        const BillKindDef& kind = KindRegistry::kind(BillKindId::Purchase);
        // Both counters show the same new code.
        const QString shown = BillStore(mine, kind.storage).newCode(kToday);
        Database other;
        other.open(env.databasePath(), TfrmData::kDefaultDatabaseKey);
        const BillOutcome first =
            BillService(other, env.data().session(), kToday).save(kind, purchase(shown, 3), false, false);
        QCOMPARE(first.code, shown);
        QVERIFY(first.codeTaken.isEmpty());

        const BillOutcome second =
            BillService(mine, env.data().session(), kToday).save(kind, purchase(shown, 7), false, false);
        QVERIFY(!second.refusal);
        QCOMPARE(second.codeTaken, shown);
        QVERIFY(second.code != shown);
        QCOMPARE(second.code.chopped(4), shown.chopped(4));  // the same day's next number
        QCOMPARE(second.code.right(4).toInt(), shown.right(4).toInt() + 1);
        QCOMPARE(mine.scalar("SELECT count(*) FROM tBillDetail WHERE billCode = ?", {second.code}).toInt(), 2);
        QCOMPARE(mine.scalar("SELECT SUM(number) FROM tBillDetail WHERE billCode = ?", {second.code}).toDouble(), 8.0);
        QCOMPARE(mine.scalar("SELECT SUM(number) FROM tBillDetail WHERE billCode = ?", {shown}).toDouble(), 4.0);
        // A stored draft written again keeps its code: never renumbered.
        BillDraft again = purchase(second.code, 2);
        const BillOutcome resaved =
            BillService(mine, env.data().session(), kToday).save(kind, again, true, true);
        QCOMPARE(resaved.code, second.code);
        QVERIFY(resaved.codeTaken.isEmpty());
    }

    // A write while the other program writes waits for it, then goes through.
    void aBusyFileIsWaitedFor() {
        TestEnv env;
        Database& mine = env.db();
        const QString path = env.databasePath();
        QSemaphore holding, done;
        std::thread other([&] {
            Database db;
            db.open(path, TfrmData::kDefaultDatabaseKey);
            {
                Transaction tx(db);
                db.exec("INSERT INTO tDepot (depotCode, depotName) VALUES ('09', '他仓')");
                holding.release();
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                tx.commit();
            }
            done.release();
        });
        holding.acquire();
        mine.exec("INSERT INTO tDepot (depotCode, depotName) VALUES ('01', '总仓')");  // waits, then writes
        done.acquire();
        other.join();
        QCOMPARE(mine.scalar("SELECT count(*) FROM tDepot").toInt(), 2);
    }
};

TARLO_TEST_MAIN(TestSharedFile)
#include "tst_sharedfile.moc"
