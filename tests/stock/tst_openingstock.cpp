// The opening stock: a document of its own kind, dated by the service on the
// shop's opening day, whose lots come first whenever it is entered; every
// other bill comes after that day, and the day moves only while no opening
// document is stored.
#include "app/FifoStock.h"
#include "app/LotLedger.h"
#include "engine/BillService.h"
#include "engine/ShopOptionsStore.h"
#include "maintenance/MaintenanceStore.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// The opening day shared by the rows and tests below: purchases dated on or before it are refused,
// and an opening stock saved with any date is stored on it.
const QDate kOpening(2026, 11, 30);

// Every draft and stock query below uses these records: one goods F1014 in colour 01 and size W28,
// the depot 总仓, provider 甲 and customer 乙.
void addShop(Database& db) {
    Fixtures::addColor(db, "01", "灰色");
    Fixtures::addSize(db, "W28", "W28", 1, 1);
    Fixtures::addGoods(db, "F1014", "牛仔裤", {"01"}, {"W28"}, 50, 99);
    Fixtures::addDepot(db, "01", "总仓");
    Fixtures::addPartner(db, "provider", "P1", "甲");
    Fixtures::addPartner(db, "custom", "C1", "乙");
}

// Builds a one-line draft of F1014 into 总仓 whose amount is price times number, so 3 at 30 gives
// 90. Opening stock drafts pass an empty date and no partner; the service supplies the date.
BillDraft draft(const QString& code, const QDate& date, double number, double price, const QString& partner = {}) {
    BillDraft d;
    d.head.code = code;
    d.head.date = date;
    d.head.maker = "Admin";
    d.head.depot = "总仓";
    d.head.partner = partner;
    d.lines = {BillLine{"F1014", "灰色", "W28", number, 1, Money(price), Money(price * number), {}}};
    return d;
}

// Loads, changes and saves the whole options record, so only the opening day moves. It writes
// through the store directly, with no check against existing bills.
void setOpeningDay(Database& db, const QDate& day) {
    ShopOptionsStore store(db);
    ShopOptions o = store.load();
    o.openingDay = day;
    store.save(o);
}

// Takes totalmoney from the first row of an unfiltered stock summary; the tests compare it with
// number times cost of the lots left.
double stockValue(Database& db) {
    FifoSummary summary(false, false);
    LotLedger::stockSummary(db, StockFilter{}, summary);
    return summary.rows(db).value(0, "totalmoney").toDouble();
}
}  // namespace

class TestOpeningStock : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // Each call builds a new service on the same database and session, with the fixed date
    // 2026-12-12.
    BillService service() { return BillService(m_env->db(), m_env->data().session(), QDate(2026, 12, 12)); }

private slots:
    // A fresh environment and shop per test, dropped in cleanup, so no bill or opening day carries
    // over.
    void init() {
        m_env = std::make_unique<TestEnv>();
        addShop(m_env->db());
    }
    void cleanup() { m_env.reset(); }

    // Which dates the service takes: rows of (opening day set?, kind, date) → refusal.
    void theOpeningDay_data() {
        QTest::addColumn<bool>("daySet");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("refusal");
        using namespace BillKindId;
        // The refusal names kOpening, so it is expected both on that day and before it.
        const QString after = QStringLiteral("单据日期必须晚于期初日期（2026-11-30），请重新选择！");
        QTest::newRow("opening stock, no day set") << false << int(OpeningStock) << QDate(2026, 12, 1)
                                                   << QStringLiteral("请先在“选项设置”中设定期初日期！");
        // A date eight days after the opening day is accepted; theOpeningDay checks that the
        // stored date is the opening day itself.
        QTest::newRow("opening stock, any date: dated on the day") << true << int(OpeningStock) << QDate(2026, 12, 9)
                                                                   << QString();
        QTest::newRow("purchase on the opening day") << true << int(Purchase) << kOpening << after;
        QTest::newRow("purchase before it") << true << int(Purchase) << kOpening.addDays(-1) << after;
        QTest::newRow("purchase the day after") << true << int(Purchase) << kOpening.addDays(1) << QString();
        // With no opening day stored, the date rule does not apply at all.
        QTest::newRow("no day set: any date") << false << int(Purchase) << QDate(2020, 1, 1) << QString();
    }
    void theOpeningDay() {
        QFETCH(bool, daySet);
        QFETCH(int, kind);
        QFETCH(QDate, date);
        QFETCH(QString, refusal);
        Database& db = m_env->db();
        if (daySet) setOpeningDay(db, kOpening);
        // Only purchases get partner 甲; the opening stock is saved without one.
        const BillOutcome out =
            service().save(KindRegistry::kind(kind), draft("B-1", date, 2, 30, kind == BillKindId::Purchase ? "甲" : ""),
                           false, false);
        // An empty expected string means the save must pass without refusal.
        QCOMPARE(out.refusal ? out.refusal->message : QString(), refusal);
        if (!out.stored()) return;
        // Compares only the first ten characters of makerDate, its date part.
        if (kind == BillKindId::OpeningStock)
            QCOMPARE(db.scalar("SELECT makerDate FROM tBill WHERE billCode = 'B-1'").toString().left(10),
                     kOpening.toString(Qt::ISODate));
    }

    // Entered after a purchase, the opening stock still forms the first
    // lots: a later sale takes them first, the purchase's stay in stock.
    void openingLotsComeFirst() {
        Database& db = m_env->db();
        setOpeningDay(db, kOpening);
        using namespace BillKindId;
        QVERIFY(service().save(KindRegistry::kind(Purchase), draft("JH-1", QDate(2026, 12, 1), 5, 50, "甲"), false, false).stored());
        QVERIFY(service().save(KindRegistry::kind(OpeningStock), draft("QC-1", {}, 3, 30), false, false).stored());
        // Purchase 5 at 50 (250) plus opening 3 at 30 (90) gives 340.
        QCOMPARE(stockValue(db), 5 * 50.0 + 3 * 30.0);
        QVERIFY(service().save(KindRegistry::kind(Wholesale), draft("PF-1", QDate(2026, 12, 5), 4, 99, "乙"), false, false).stored());
        // The sale of 4 takes the 3 opening lots and then 1 purchased, leaving 4 at 50 = 200. If
        // the purchase lots went first, 1 at 50 plus 3 at 30 = 140 would remain.
        QCOMPARE(stockValue(db), 4 * 50.0);
        QCOMPARE(LotLedger::stockOf(db, "F1014", "01", "W28", "总仓"), 4.0);
    }

    // Edited after later bills, the opening stock's lots change where they
    // stand, first: the sale takes them again at their new cost.
    void editedAfterLaterBills() {
        Database& db = m_env->db();
        setOpeningDay(db, kOpening);
        using namespace BillKindId;
        QVERIFY(service().save(KindRegistry::kind(Purchase), draft("JH-1", QDate(2026, 12, 1), 5, 50, "甲"), false, false).stored());
        QVERIFY(service().save(KindRegistry::kind(OpeningStock), draft("QC-1", {}, 3, 30), false, false).stored());
        QVERIFY(service().save(KindRegistry::kind(Wholesale), draft("PF-1", QDate(2026, 12, 5), 4, 99, "乙"), false, false).stored());
        QCOMPARE(stockValue(db), 4 * 50.0);
        // QC-1 is saved again under its code with 6 at 40 instead of 3 at 30.
        QVERIFY(service().save(KindRegistry::kind(OpeningStock), draft("QC-1", {}, 6, 40), false, true).stored());
        // The sale of 4 now takes 4 of the 6 new opening lots: 2 at 40 = 80 remain, plus the 5
        // purchased at 50 = 250.
        QCOMPARE(stockValue(db), 2 * 40.0 + 5 * 50.0);
        QCOMPARE(LotLedger::stockOf(db, "F1014", "01", "W28", "总仓"), 7.0);
    }

    // The day is refused where a bill already stands on or before it, and
    // stays put while an opening document is dated on it.
    void theDayMovesOnlyWhileItCan() {
        Database& db = m_env->db();
        // A purchase on 2026-11-20 written straight into the database, so the opening day must
        // fall before it.
        Fixtures::addBill(db, {BillKindId::Purchase, "JH-OLD", "2026-11-20", "总仓", {}, "甲", false,
                               {{"F1014", "01", "W28", 1, 50}}});
        ShopOptionsStore store(db);
        QCOMPARE(store.openingDayRefusal(QDate(2026, 11, 20)).value_or(QString()),
                 QStringLiteral("期初日期必须早于最早的单据日期（2026-11-20），请重新选择！"));
        QVERIFY(!store.openingDayRefusal(QDate(2026, 11, 19)));

        MaintenanceStore settings(db);
        ShopOptions o = store.load();
        o.openingDay = QDate(2026, 11, 25);
        // 11-25 lies after the stored purchase, so saving throws and the stored day stays unset.
        QVERIFY_THROWS_EXCEPTION(DbError, settings.saveSettings(settings.options(), o));
        QVERIFY(!store.load().openingDay.isValid());
        o.openingDay = QDate(2026, 11, 19);
        settings.saveSettings(settings.options(), o);
        QCOMPARE(store.load().openingDay, QDate(2026, 11, 19));
        // Once an opening document is stored on 11-19, even moving the day to 11-18 throws, though
        // 11-18 is still before every bill.
        QVERIFY(service().save(KindRegistry::kind(BillKindId::OpeningStock), draft("QC-1", {}, 3, 30), false, false).stored());
        o.openingDay = QDate(2026, 11, 18);
        QVERIFY_THROWS_EXCEPTION(DbError, settings.saveSettings(settings.options(), o));
        QCOMPARE(store.load().openingDay, QDate(2026, 11, 19));
    }
};

TARLO_TEST_MAIN(TestOpeningStock)
#include "tst_openingstock.moc"
