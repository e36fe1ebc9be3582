// The audit trail: every change to what the shop has posted adds exactly one
// entry, written with the change or not at all; entries are never changed,
// survive 数据初始化, and a restore keeps the restored file's own.
#include <QCryptographicHash>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>

#include "app/AuditTrail.h"
#include "app/Data.h"
#include "app/MenuTable.h"
#include "app/OperatorStore.h"
#include "engine/BillService.h"
#include "engine/ShopOptionsStore.h"
#include "maintenance/AuditLog.h"
#include "maintenance/DatabaseCopies.h"
#include "maintenance/MaintenanceStore.h"
#include "masters/GoodsStore.h"
#include "schema/BillKinds.h"
#include "common/DataGrid.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// A fixed day handed to every BillService, so that the bills these tests post do not depend on the
// clock.
const QDate kToday(2026, 12, 12);

// Seeds one goods item, F1014, in colour 01 and sizes W28 and W29, with one depot and provider 甲.
// It adds two purchase bills. JH-20261201-0001 (flag false) has 2 of W28 and 3 of W29; the tests
// treat it as posted, editing and deleting it. JH-20261201-0002 (flag true) has 1 of W28 and is
// posted as a stored draft.
void addShop(Database& db) {
    Fixtures::addColor(db, "01", "灰色");
    Fixtures::addSize(db, "W28", "W28", 1, 1);
    Fixtures::addSize(db, "W29", "W29", 1, 2);
    Fixtures::addGoods(db, "F1014", "牛仔裤", {"01"}, {"W28", "W29"}, 50, 99);
    Fixtures::addDepot(db, "01", "总仓");
    Fixtures::addPartner(db, "provider", "P1", "甲");
    db.exec("INSERT INTO Dict_bank (bankCode, bankName, otherName) VALUES ('01', '现金', '柜台')");
    Fixtures::addBill(db, {BillKindId::Purchase, "JH-20261201-0001", "2026-12-01", "总仓", {}, "甲", false,
                           {{"F1014", "01", "W28", 2, 50}, {"F1014", "01", "W29", 3, 50}}});
    Fixtures::addBill(db, {BillKindId::Purchase, "JH-20261201-0002", "2026-12-01", "总仓", {}, "甲", true,
                           {{"F1014", "01", "W28", 1, 50}}});
}

// One W28 line of `number` pieces at 50 each, so the line's money is 50 * number: the default 4
// gives 200, and 7 gives 350.
BillDraft purchase(const QString& code, double number = 4) {
    BillDraft d;
    d.head.code = code;
    d.head.date = QDate(2026, 12, 10);
    d.head.maker = "Admin";
    d.head.depot = "总仓";
    d.head.partner = "甲";
    // The colour goes in by its name 灰色, not its code 01; the audit text the tests check shows
    // that name.
    d.lines = {BillLine{"F1014", "灰色", "W28", number, 1, Money(50), Money(50 * number), {}}};
    return d;
}

// A purchase settlement for 甲 that pays 30 in cash against an advance, with no leftover money
// used.
BillDraft advance() {
    BillDraft d;
    d.head.code = "JS-0001";
    d.head.date = QDate(2026, 12, 10);
    d.head.maker = "Admin";
    d.head.partner = "甲";
    d.head.extra = {{"balanceMoney", 30.0}, {"leaveMoney", 0.0}, {"payLeaveMoney", 0.0}, {"useLeave", 0},
                    {"balanceKind", "现金"}, {"balanceType", QStringLiteral("预付/预收款")}};
    return d;
}

// Rights 1 to 5 are set; every other slot keeps the value `r{}` gave it.
OperatorStore::EditorRights clerkRights() {
    OperatorStore::EditorRights r{};
    for (int i = 1; i <= 5; ++i) r[i] = true;
    return r;
}

// Counts all entries, so a test can compare the count before and after an action.
int entries(Database& db) { return db.scalar("SELECT COUNT(*) FROM tAuditLog").toInt(); }

// What the shop holds, to compare before and after a write that failed.
QByteArray fingerprint(Database& db) {
    // SHA-1 over every cell of these tables in rowid order, with a 0x1f byte after each cell. Any
    // inserted, deleted or changed row changes the result. tAuditLog is included, so a left-over
    // entry shows as well.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char* table : {"tBill", "tBillDetail", "tBalance", "tBalanceDetail", "tUser", "tUserAuthority",
                              "tGoods", "tSoftMessage", "tAuditLog", "tCashMove", "tCashMoveDetail"}) {
        const RecordSet rows = db.query(QString("SELECT * FROM %1 ORDER BY rowid").arg(table));
        for (int r = 0; r < rows.rowCount(); ++r)
            for (int c = 0; c < rows.columnCount(); ++c) hash.addData(rows.value(r, c).toString().toUtf8() + '\x1f');
    }
    return hash.result();
}

using Action = std::function<void(TestEnv&)>;

// A new service on the environment's database and session for each call, dated kToday.
BillService service(TestEnv& env) { return BillService(env.db(), env.data().session(), kToday); }

void mustStore(const BillOutcome& out) {
    // Turns any outcome that was not stored into a DbError, so aFailureLeavesNeither can catch
    // every failure the same way. A refusal gives its message; otherwise the outcome was left
    // waiting on a question.
    if (!out.stored()) throw DbError(out.refusal ? out.refusal->message : QStringLiteral("a question"));
}
}  // namespace

// Lets Action be a QTest data column, so both data-driven tests can run these lambdas.
Q_DECLARE_METATYPE(Action)

class TestAuditTrail : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;

    // The rows shared by both data-driven tests: the action to run, the AuditTrail action its
    // entry must carry, and that entry's docCode.
    void actions() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("trace");  // the entry's action, empty: none
        QTest::addColumn<QString>("docCode");
        using namespace BillKindId;
        const BillKindDef& buy = KindRegistry::kind(Purchase);
        QTest::newRow("a bill posted") << Action([&buy](TestEnv& e) {
            // Going by the row names, the third argument saves as a draft and the fourth saves a
            // bill that is already posted again.
            mustStore(service(e).save(buy, purchase("JH-20261212-0001"), false, false));
        }) << AuditTrail::Post << "JH-20261212-0001";
        QTest::newRow("a draft saved: nothing posted") << Action([&buy](TestEnv& e) {
            mustStore(service(e).save(buy, purchase("JH-20261212-0001"), true, false));
        }) << QString() << QString();
        QTest::newRow("a stored draft posted") << Action([&buy](TestEnv& e) {
            BillDraft d = purchase("JH-20261201-0002", 1);
            // With number 1, the draft matches the one stored W28 line of JH-20261201-0002 at 50.
            d.storedKeys = {0};
            mustStore(service(e).post(buy, d));
        }) << AuditTrail::Post << "JH-20261201-0002";
        QTest::newRow("a posted bill saved again") << Action([&buy](TestEnv& e) {
            // Seven W28 pieces replace both lines of bill 0001; anEditKeepsBeforeAndAfter checks
            // what the entry holds for this.
            mustStore(service(e).save(buy, purchase("JH-20261201-0001", 7), false, true));
        }) << AuditTrail::EditPosted << "JH-20261201-0001";
        QTest::newRow("a posted bill deleted") << Action([&buy](TestEnv& e) {
            mustStore(service(e).remove(buy, "JH-20261201-0001"));
        }) << AuditTrail::Delete << "JH-20261201-0001";
        QTest::newRow("a settlement posted") << Action([](TestEnv& e) {
            // Answers the low-balance question ahead of time; left unanswered, the outcome would
            // not be stored and mustStore would throw.
            Answers paidBeyondTheBalance;
            paidBeyondTheBalance.lowBalanceAccepted = true;
            mustStore(service(e).save(KindRegistry::kind(PurchaseSettlement), advance(), false, false,
                                      paidBeyondTheBalance));
        }) << AuditTrail::Post << "JS-0001";
        QTest::newRow("data initialised") << Action([](TestEnv& e) {
            // One initialisation step by its caption; the entry names no document.
            MaintenanceStore(e.db()).initialise({QStringLiteral("清除进销存单据")});
        }) << AuditTrail::Initialise << QString();
        QTest::newRow("an operator added") << Action([](TestEnv& e) {
            OperatorStore(e.db()).add({"clerk", "小王", {}, {}, {}, "营业员级"}, "hash", clerkRights());
        }) << AuditTrail::OperatorAdd << "clerk";
        QTest::newRow("an operator's rights changed") << Action([](TestEnv& e) {
            OperatorStore::EditorRights r = clerkRights();
            r[11] = true;
            // The entry's docCode is the code of the operator who was edited. Slot 11 is the right
            // that onlyTheRightOfOperatorsOpensIt ties to the audit window.
            OperatorStore(e.db()).update("Admin", {"Admin", "老板", {}, {}, {}, "店长级"}, {}, r);
        }) << AuditTrail::OperatorEdit << "Admin";
        QTest::newRow("a password changed") << Action([](TestEnv& e) {
            OperatorStore(e.db()).setPasswordHash("Admin", "new hash");
        }) << AuditTrail::Password << "Admin";
        QTest::newRow("a goods price changed") << Action([](TestEnv& e) {
            QVariantList values;
            // Reads the row in GoodsStore::columns() order, so each value's index matches its
            // column. Only sellPrice then changes, from 99 to 109.
            const RecordSet row = e.db().query("SELECT " + GoodsStore::columns().join(", ") +
                                               " FROM tGoods WHERE goodsCode = 'F1014'");
            for (int c = 0; c < row.columnCount(); ++c) values << row.value(0, c);
            values[GoodsStore::columns().indexOf("sellPrice")] = 109.0;
            GoodsStore(e.db()).update("F1014", values, {"01"}, {"W28", "W29"});
        }) << AuditTrail::GoodsPrice << "F1014";
        QTest::newRow("options changed") << Action([](TestEnv& e) {
            MaintenanceStore store(e.db());
            MaintenanceStore::Options o = store.options();
            o.moneyDecimals = 1;
            // Only moneyDecimals changes, to 1; the shop options are saved back as they were
            // loaded.
            store.saveSettings(o, ShopOptionsStore(e.db()).load());
        }) << AuditTrail::Options << QString();
    }

private slots:
    // A fresh environment for every test and every data row, so each count starts from the same
    // shop. The operator set here must appear on every entry.
    void init() {
        m_env = std::make_unique<TestEnv>();
        addShop(m_env->db());
        m_env->data().setOperator("Admin", "老板");
    }
    void cleanup() { m_env.reset(); }

    void eachActionWritesOneTrace_data() { actions(); }
    void eachActionWritesOneTrace() {
        QFETCH(Action, action);
        QFETCH(QString, trace);
        QFETCH(QString, docCode);
        Database& db = m_env->db();
        const int before = entries(db);
        action(*m_env);
        // Exactly one entry for a traced action, and none when the trace column is empty.
        QCOMPARE(entries(db), before + (trace.isEmpty() ? 0 : 1));
        if (trace.isEmpty()) return;
        // The newest entry is the one with the highest ID.
        const RecordSet last = db.query("SELECT action, docCode, operatorCode, operatorName, logTime FROM tAuditLog"
                                        " ORDER BY ID DESC LIMIT 1");
        QCOMPARE(last.value(0, 0).toString(), trace);
        QCOMPARE(last.value(0, 1).toString(), docCode);
        QCOMPARE(last.value(0, 2).toString(), QString("Admin"));
        QCOMPARE(last.value(0, 3).toString(), QString("老板"));
        // logTime must parse in exactly this format; a date alone or another layout fails.
        QVERIFY(QDateTime::fromString(last.value(0, 4).toString(), "yyyy-MM-dd HH:mm:ss").isValid());
    }

    // A trace that cannot be written takes the change with it; a change
    // that fails leaves no trace.
    void aFailureLeavesNeither_data() {
        actions();
    }
    void aFailureLeavesNeither() {
        QFETCH(Action, action);
        QFETCH(QString, trace);
        // Draft saving writes no entry, so there is nothing to fail.
        if (trace.isEmpty()) QSKIP("writes no trace");
        Database& db = m_env->db();
        const QByteArray before = fingerprint(db);
        // A temporary trigger aborts every insert into tAuditLog. The action must throw, leave no
        // transaction open, and leave every table as it was: the change goes with its entry.
        db.exec("CREATE TEMP TRIGGER failTrace BEFORE INSERT ON tAuditLog BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        bool threw = false;
        try {
            action(*m_env);
        } catch (const DbError&) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(db.transactionDepth(), 0);
        QVERIFY(fingerprint(db) == before);
        db.exec("DROP TRIGGER failTrace");

        // The change itself failing, late: nothing is traced.
        for (const char* table : {"tBill", "tBillDetail", "tUser", "tUserAuthority", "tGoods", "tSoftMessage",
                                  "tBalance"})
            for (const char* when : {"INSERT", "UPDATE", "DELETE"})
                db.exec(QString("CREATE TEMP TRIGGER fail%1%2 AFTER %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                            .arg(table, when));
        // AFTER triggers on the changed tables abort only once a row is written. The change
        // therefore fails partway through, and the second fingerprint check shows that no entry
        // was kept.
        threw = false;
        try {
            action(*m_env);
        } catch (const DbError&) {
            threw = true;
        }
        QVERIFY(threw);
        QVERIFY(fingerprint(db) == before);
    }

    // A deletion keeps what bill 0001 held, in text: kind, posted state, partner, depot, and one
    // tab-separated row per line. Its after column stays null.
    void aDeletedBillKeepsItsLines() {
        Database& db = m_env->db();
        mustStore(service(*m_env).remove(KindRegistry::kind(BillKindId::Purchase), "JH-20261201-0001"));
        const RecordSet last =
            db.query("SELECT docKind, summary, before, after FROM tAuditLog ORDER BY ID DESC LIMIT 1");
        QCOMPARE(last.value(0, 0).toString(), QString("进货单"));
        QVERIFY2(last.value(0, 1).toString().contains("2行"), qPrintable(last.value(0, 1).toString()));
        const QString held = last.value(0, 2).toString();
        QVERIFY2(held.contains("进货单 JH-20261201-0001（已过账）"), qPrintable(held));
        QVERIFY(held.contains(QStringLiteral("往来单位：甲")));
        QVERIFY(held.contains(QStringLiteral("仓库：总仓")));
        QVERIFY(held.contains(QStringLiteral("明细（2行）")));
        QVERIFY2(held.contains("F1014\t灰色\tW28\t2\t"), qPrintable(held));
        QVERIFY(held.contains("F1014\t灰色\tW29\t3\t"));
        QVERIFY(last.value(0, 3).isNull());
    }

    // The before text still holds bill 0001's W29 line; the after text holds only the new line of
    // seven W28 pieces.
    void anEditKeepsBeforeAndAfter() {
        Database& db = m_env->db();
        mustStore(service(*m_env).save(KindRegistry::kind(BillKindId::Purchase), purchase("JH-20261201-0001", 7),
                                       false, true));
        const RecordSet last = db.query("SELECT before, after FROM tAuditLog ORDER BY ID DESC LIMIT 1");
        QVERIFY(last.value(0, 0).toString().contains("F1014\t灰色\tW29\t3\t"));
        QVERIFY(!last.value(0, 1).toString().contains("W29"));
        QVERIFY(last.value(0, 1).toString().contains("F1014\t灰色\tW28\t7\t"));
    }

    // Nothing secret is kept: a password change says so, without the hash.
    void noPasswordInTheTrail() {
        // Both the password hash given to update and the one set afterwards contain "hash", so a
        // single LIKE finds either one in any text column.
        Database& db = m_env->db();
        OperatorStore(db).update("Admin", {"Admin", "老板", {}, {}, {}, "店长级"}, "secret-hash", clerkRights());
        OperatorStore(db).setPasswordHash("Admin", "other-hash");
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tAuditLog WHERE before LIKE '%hash%' OR after LIKE '%hash%'"
                           " OR summary LIKE '%hash%'")
                     .toInt(),
                 0);
    }

    // Updates and deletes on tAuditLog must throw.
    void theTrailIsNeverChanged() {
        Database& db = m_env->db();
        mustStore(service(*m_env).remove(KindRegistry::kind(BillKindId::Purchase), "JH-20261201-0001"));
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec("UPDATE tAuditLog SET summary = 'x'"));
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec("DELETE FROM tAuditLog"));
        // Every initialisation step at once: the trail stays, with one more entry.
        QStringList steps;
        // Every initialisation step by caption: the bills are emptied, but the trail keeps its
        // Delete entry and adds one Initialise entry.
        for (const MaintenanceStore::Step& s : MaintenanceStore(db).initialisationSteps()) steps << s.caption;
        MaintenanceStore(db).initialise(steps);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tBill").toInt(), 0);
        QCOMPARE(db.query("SELECT action FROM tAuditLog ORDER BY ID").texts(),
                 QStringList({AuditTrail::Delete, AuditTrail::Initialise}));
    }

    // The restored file's own entries, and one that tells what came back from where.
    void aRestoreKeepsTheRestoredTrail() {
        // The backup holds the Delete entry. The purchase posted after it adds a Post entry to the
        // live file only, so after the restore the trail must be Delete and then Restore.
        Database& db = m_env->db();
        mustStore(service(*m_env).remove(KindRegistry::kind(BillKindId::Purchase), "JH-20261201-0001"));
        QTemporaryDir folder;
        const QString backup = folder.filePath("copy.mdb");
        // The backup is written with the key named by the environment's config.
        DatabaseCopies::backup(db, backup, TfrmData::databaseKey(m_env->data().config()));
        mustStore(service(*m_env).save(KindRegistry::kind(BillKindId::Purchase), purchase("JH-20261212-0001"), false,
                                       false));
        DatabaseCopies::restore(m_env->data(), backup);
        const RecordSet trail = m_env->db().query("SELECT action, summary, operatorName FROM tAuditLog ORDER BY ID");
        QCOMPARE(trail.texts(0), QStringList({AuditTrail::Delete, AuditTrail::Restore}));
        // The Restore entry's summary names the backup file; its operator is the session's 老板.
        QVERIFY(trail.value(1, 1).toString().contains("copy.mdb"));
        QCOMPARE(trail.value(1, 2).toString(), QString("老板"));
    }

    // The window after a deletion: the entry listed, what the bill held beside it.
    void theWindowShowsADeletion() {
        // The first grid lists the one Delete entry. memBefore shows bill 0001's W28 line, and
        // memAfter is empty because nothing remained after the deletion.
        mustStore(service(*m_env).remove(KindRegistry::kind(BillKindId::Purchase), "JH-20261201-0001"));
        TfrmAuditLog window(m_env->data());
        QCOMPARE(window.grid(0)->view()->model()->rowCount(), 1);
        const auto* before = window.findChild<QPlainTextEdit*>("memBefore");
        QVERIFY(before->toPlainText().contains("F1014\t灰色\tW28\t2\t"));
        QVERIFY(window.findChild<QPlainTextEdit*>("memAfter")->toPlainText().isEmpty());
    }

    // A default Session cannot open the audit window; setting right 11 alone lets it.
    void onlyTheRightOfOperatorsOpensIt() {
        Session session;
        QVERIFY(!MenuTable::mayUse(session, "TfrmAuditLog", {}));
        session.rights[11] = true;
        QVERIFY(MenuTable::mayUse(session, "TfrmAuditLog", {}));
    }
};

TARLO_TEST_MAIN(TestAuditTrail)
#include "tst_audittrail.moc"
