/*
 * Tests BillStore against a fresh database from TestEnv: draft and posted saves, posting,
 * re-saving, code clashes, rollback, marking orders received through linked bills, the retail
 * tables and write hooks. Helpers build a small catalogue, bill heads, bill lines and a stock
 * total. Each test adds the catalogue, builds a BillStore for one storage kind, saves or posts,
 * then checks the tables with raw SQL. The save calls pass the head, the lines, a draft flag, a
 * second flag (true only when an existing draft is saved again) and the save date.
 */
#include "app/Data.h"
#include "app/DbError.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "engine/BillStorages.h"
#include "engine/BillStore.h"
#include "engine/LinkStore.h"
#include "trading/StockBill.h"

namespace {
// Fixed save date, so saveDate, receiveDate and generated codes can be compared literally; it
// differs from the head's own date (the 10th), so a stored 2026-12-12 can only come from this
// value.
const QDate kToday(2026, 12, 12);

// Colours 01/02 and sizes S/M, with goods A1 in both. Lines name the colour ("蓝") but the detail
// table stores codes: 蓝/M is read back as "02M".
void addCatalogue(Database& db) {
    Fixtures::addColor(db, "01", "红");
    Fixtures::addColor(db, "02", "蓝");
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    Fixtures::addGoods(db, "A1", "衬衫", {"01", "02"}, {"S", "M"});
}

// The blank rebateMoney checks that an empty field is stored as NULL. The totalMoney of "100" lets
// the retail test show that the stored total comes from the lines instead.
BillHead head(const QString& code, const QString& order = {}) {
    BillHead h;
    h.code = code;
    h.partner = "供货商甲";
    h.depot = "总仓";
    h.maker = "Admin";
    h.date = QDate(2026, 12, 10);
    h.orderCode = order;
    h.totalMoney = "100";
    h.rebateMoney = "";
    return h;
}

// money is number × price, so line(..., 3) at the default price of 10 carries 30; the fifth value
// is always 1.
BillLine line(const QString& goods, const QString& colour, const QString& size, double number,
              double price = 10) {
    return {goods, colour, size, number, 1, price, number * price};
}

// COALESCE makes an empty view read as 0 rather than NULL, so "no stock movement" compares equal
// to 0.0.
double stock(Database& db) {
    return db.scalar("SELECT COALESCE(SUM(number), 0) FROM vDepotDetail").toDouble();
}
}  // namespace

class TestBillStore : public QObject {
    Q_OBJECT
private slots:
    // A draft is stored with sign 0 and moves no stock. Posting flips isDraft and sets sign 1, so
    // stock becomes 3 + 2 = 5. saveDate stays NULL after posting.
    void draftThenPostFromBrowse() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStore store(db, purchaseBillKind().storage);
        store.save(head("JH-1"), {line("A1", "红", "S", 3), line("A1", "蓝", "M", 2)}, true, false, kToday);
        const RecordSet h = db.query("SELECT * FROM tBill");
        QCOMPARE(h.value(0, "isDraft").toInt(), 1);
        QVERIFY(h.value(0, "saveDate").isNull());
        QCOMPARE(h.value(0, "billType").toString(), QString("进货单"));
        QCOMPARE(h.value(0, "inOrOut").toString(), QString("入库"));
        QVERIFY(h.value(0, "rebateMoney").isNull());  // a blank field is stored empty
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail WHERE sign = 0").toInt(), 2);
        QCOMPARE(db.scalar("SELECT colorCode || sizeCode FROM tBillDetail WHERE number = 2").toString(),
                 QString("02M"));
        QCOMPARE(stock(db), 0.0);

        store.post("JH-1");
        QCOMPARE(db.scalar("SELECT isDraft FROM tBill").toInt(), 0);
        QVERIFY(db.scalar("SELECT saveDate FROM tBill").isNull());
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail WHERE sign = 1").toInt(), 2);
        QCOMPARE(stock(db), 5.0);
    }

    // A posted wholesale bill is outgoing: sign -1, so 4 pieces give stock -4. Its saveDate is
    // kToday, not the head's date.
    void postedSaveWritesSaveDateAndSign() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStore(db, BillStorages::goodsBill(BillKindId::Wholesale))
            .save(head("PF-1"), {line("A1", "红", "S", 4)}, false, false, kToday);
        QCOMPARE(db.scalar("SELECT saveDate FROM tBill").toString(), QString("2026-12-12"));
        QCOMPARE(db.scalar("SELECT sign FROM tBillDetail").toInt(), -1);
        QCOMPARE(stock(db), -4.0);
    }

    // The second save has the re-save flag set, so the three old lines are replaced by the single
    // line rather than added to. The head count of 1 shows that the head is rewritten, not
    // duplicated.
    void resavingADraftReplacesItsLines() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStore store(db, purchaseBillKind().storage);
        store.save(head("JH-1"),
                   {line("A1", "红", "S", 3), line("A1", "蓝", "M", 2), line("A1", "红", "M", 1)}, true,
                   false, kToday);
        store.save(head("JH-1"), {line("A1", "红", "S", 5)}, true, true, kToday);
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill").toInt(), 1);
        QCOMPARE(db.scalar("SELECT number FROM tBillDetail").toDouble(), 5.0);
    }

    // An empty goods code is accepted and stored as '' rather than rejected.
    void aLineWithoutGoodsCodeIsStored() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStore(db, purchaseBillKind().storage)
            .save(head("JH-1"), {line("", "红", "S", 1)}, false, false, kToday);
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail WHERE goodsCode = ''").toInt(), 1);
    }

    // Saving as new under a code that is already stored throws CodeTaken. The sum of 1 (not 10)
    // shows that no line of the refused bill was written.
    void aNewBillRefusesAStoredCode() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStore store(db, purchaseBillKind().storage);
        store.save(head("JH-1"), {line("A1", "红", "S", 1)}, false, false, kToday);
        QVERIFY_THROWS_EXCEPTION(BillStore::CodeTaken,
                                 store.save(head("JH-1"), {line("A1", "红", "S", 9)}, false, false, kToday));
        QCOMPARE(db.scalar("SELECT SUM(number) FROM tBillDetail").toDouble(), 1.0);
    }

    void failureInTheLastStatementLeavesNothing() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStore store(db, purchaseBillKind().storage);
        store.save(head("JH-1"), {line("A1", "红", "S", 3)}, true, false, kToday);
        // the re-save's last statement (the head) fails: the old draft stays whole
        db.exec(
            "CREATE TEMP TRIGGER failHead BEFORE INSERT ON tBill BEGIN SELECT RAISE(ABORT, 'disk full'); "
            "END");
        // Count 1 and number 3 show that the rollback also undid the old lines' removal and the
        // new 7-piece line written before the failing head.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 store.save(head("JH-1"), {line("A1", "蓝", "M", 7)}, true, true, kToday));
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill").toInt(), 1);
        QCOMPARE(db.scalar("SELECT number FROM tBillDetail").toDouble(), 3.0);
    }

    // Order lines 5 × 红/S and 3 × 蓝/M; what the purchase bills deliver.
    void orderReceived_data() {
        // Quantities delivered for 红/S and 蓝/M in that order; an empty list means no purchase bill
        // is saved.
        QTest::addColumn<QList<double>>("delivered");  // 红/S, 蓝/M
        QTest::addColumn<bool>("draft");
        QTest::addColumn<bool>("received");
        QTest::addColumn<int>("outstanding");
        // Over-delivery still marks the order received. In "less", 蓝/M is short by 1, so one order
        // line stays outstanding; with nothing delivered, both lines are.
        QTest::newRow("exact") << QList<double>{5, 3} << false << true << 0;
        QTest::newRow("less") << QList<double>{5, 2} << false << false << 1;
        QTest::newRow("more") << QList<double>{6, 3} << false << true << 0;
        QTest::newRow("a draft counts") << QList<double>{5, 3} << true << true << 0;
        QTest::newRow("nothing delivered") << QList<double>{} << false << false << 2;
    }
    // The order is saved as posted, yet its lines keep sign 0. The purchase bill links to it
    // through the head's orderCode "JD-1", and receipt is counted even when that bill is only a
    // draft.
    void orderReceived() {
        QFETCH(QList<double>, delivered);
        QFETCH(bool, draft);
        QFETCH(bool, received);
        QFETCH(int, outstanding);
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStore(db, BillStorages::goodsBill(BillKindId::PurchaseOrder))
            .save(head("JD-1"), {line("A1", "红", "S", 5), line("A1", "蓝", "M", 3)}, false, false, kToday);
        QList<BillLine> lines;
        if (!delivered.isEmpty())
            lines = {line("A1", "红", "S", delivered[0]), line("A1", "蓝", "M", delivered[1])};
        if (!lines.isEmpty())
            BillStore(db, purchaseBillKind().storage)
                .save(head("JH-1", "JD-1"), lines, draft, false, kToday);
        // outstanding counts order lines not yet covered by the named bill kind delivering against
        // the order.
        QCOMPARE(LinkStore(db).outstanding("JD-1", "进货订单", "进货单").rowCount(), outstanding);
        QCOMPARE(db.scalar("SELECT isReceive FROM tBill WHERE billCode = 'JD-1'").toInt(), received ? 1 : 0);
        // receiveDate is only checked when the order counts as received, and it must be the save
        // date passed in.
        if (received)
            QCOMPARE(db.scalar("SELECT receiveDate FROM tBill WHERE billCode = 'JD-1'").toString(),
                     QString("2026-12-12"));
        QCOMPARE(db.scalar("SELECT sign FROM tBillDetail WHERE billCode = 'JD-1' LIMIT 1").toInt(),
                 0);  // orders never count
    }

    // A purchase return naming a whole purchase bill: returns do not deliver
    // anything, so the purchase bill stays unmarked.
    void aKindThatMarksNothingLeavesTheLinkedBillUnmarked() {
        // The return still records its link in GLbillcode. COALESCE treats a NULL isReceive the
        // same as 0, so the test holds whether the column is left unset or written as 0.
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStore(db, purchaseBillKind().storage).save(head("JH-1"), {line("A1", "红", "S", 3)}, false, false, kToday);
        BillStorage returns = BillStorages::goodsBill(BillKindId::PurchaseReturn);
        QVERIFY(!returns.marksOrderReceived);
        BillStore(db, returns).save(head("JT-1", "JH-1"), {line("A1", "红", "S", 3)}, false, false, kToday);
        QCOMPARE(db.scalar("SELECT COALESCE(isReceive, 0) FROM tBill WHERE billCode = 'JH-1'").toInt(), 0);
        QVERIFY(db.scalar("SELECT receiveDate FROM tBill WHERE billCode = 'JH-1'").isNull());
        QCOMPARE(db.scalar("SELECT GLbillcode FROM tBill WHERE billCode = 'JT-1'").toString(), QString("JH-1"));
    }

    // The retail tables: other head columns, the kind's own line columns,
    // lines read back from the retail view, numbering on tRetail.
    void aSecondKindsTables() {
        // Retail numbering is per day on tRetail: prefix, date, then a four-digit counter. After
        // one draft is saved, the next code is 0002.
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStore store(db, BillStorages::retailBill(BillKindId::Retail));
        const QString code = store.newCode(kToday);
        QCOMPARE(code, QString("LS-2026-12-12-0001"));
        BillLine sold = line("A1", "蓝", "M", 2, 100);
        // With a 0.9 discount, the line money is set by hand to 175. The stored head total must
        // match it, not 2 × 100 or the head's "100".
        sold.discount = 0.9;
        // The kind's own detail columns travel in extra and are read back by name from the retail
        // view.
        sold.extra = {{"mlqje", 180.0}, {"ml", 5.0}};
        sold.money = 175;
        BillHead h = head(code);
        h.partner.clear();
        store.save(h, {sold}, true, false, kToday);
        // Nothing reaches tBill: this storage writes only to tRetail and tRetailDetail.
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill").toInt(), 0);
        const RecordSet stored = db.query("SELECT * FROM tRetail");
        QCOMPARE(stored.rowCount(), 1);
        QCOMPARE(stored.value(0, "billType").toString(), QString("零售单"));
        QCOMPARE(stored.value(0, "inOrOut").toString(), QString("出库"));
        QCOMPARE(stored.value(0, "totalMoney").toDouble(), 175.0);  // what the stored lines charge
        const RecordSet lines = store.lines(code);
        QCOMPARE(lines.rowCount(), 1);
        QCOMPARE(lines.value(0, "colorName").toString(), QString("蓝"));
        QCOMPARE(lines.value(0, "mlqje").toDouble(), 180.0);
        QCOMPARE(lines.value(0, "ml").toDouble(), 5.0);
        QCOMPARE(lines.value(0, "sign").toInt(), 0);
        // The list uses custName as its column and no partner join; the empty head partner still
        // yields one row.
        QCOMPARE(store.list({"custName"}, PartnerJoin::None, {}, kToday).rowCount(), 1);
        QCOMPARE(store.newCode(kToday), QString("LS-2026-12-12-0002"));

        // Posting an outgoing retail bill sets sign -1, so the 2 sold pieces give stock -2. remove
        // then clears both retail tables.
        store.post(code);
        QCOMPARE(db.scalar("SELECT sign FROM tRetailDetail").toInt(), -1);
        QCOMPARE(stock(db), -2.0);
        store.remove(code);
        QCOMPARE(db.scalar("SELECT count(*) FROM tRetail").toInt() + db.scalar("SELECT count(*) FROM tRetailDetail").toInt(), 0);
    }

    // What a write causes elsewhere runs in its transaction: a failing hook
    // leaves neither the bill nor the hook's own writes.
    void hooksRunInsideTheWrite() {
        // afterSave marks the bill settled and then aborts when the remark is "fail". beforeRemove
        // writes a marker row, so the test can see that the hook ran before the bill's own rows
        // were removed.
        struct Settles : BillWriteHook {
            void afterSave(Database& db, const BillStorage& s, const BillHead& h, bool, const QDate&) const override {
                db.exec("UPDATE " + s.headTable + " SET isBalance = 1 WHERE billCode = ?", {h.code});
                if (h.remark == "fail") db.exec("SELECT RAISE(ABORT, 'refused')");
            }
            void beforeRemove(Database& db, const BillStorage&, const QString& code) const override {
                db.exec("INSERT INTO tBill (billCode, billType) VALUES (?, 'removed')", {code + "-gone"});
            }
        };
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStorage storage = BillStorages::goodsBill(BillKindId::Wholesale);
        storage.hooks << std::make_shared<Settles>();
        BillStore store(db, storage);
        store.save(head("PF-1"), {line("A1", "红", "S", 1)}, false, false, kToday);
        QCOMPARE(db.scalar("SELECT isBalance FROM tBill WHERE billCode = 'PF-1'").toInt(), 1);
        BillHead failing = head("PF-2");
        failing.remark = "fail";
        // Neither PF-2's head nor the isBalance update survives. The single detail row left is
        // PF-1's.
        QVERIFY_THROWS_EXCEPTION(DbError, store.save(failing, {line("A1", "红", "S", 1)}, false, false, kToday));
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill WHERE billCode = 'PF-2'").toInt(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail").toInt(), 1);
        store.remove("PF-1");
        // Only the marker row remains in tBill, so the first-row scalar reads its billType.
        QCOMPARE(db.scalar("SELECT billType FROM tBill").toString(), QString("removed"));
    }

    // A column name carrying SQL text is refused with BadCondition; no catalogue is needed because
    // the refusal comes from the condition check.
    void aListConditionOnAnUnknownColumnIsRefused() {
        TestEnv env;
        BillStore store(env.db(), purchaseBillKind().storage);
        BillListFilter filter;
        filter.conditions << BillCondition{"billCode; DROP TABLE tBill", BillCondition::Op::Equal, "x"};
        QVERIFY_THROWS_EXCEPTION(BillStore::BadCondition, store.list({}, PartnerJoin::None, filter, kToday));
    }

    // Removing a draft deletes its lines together with its head.
    void deleteRemovesHeadAndLines() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        BillStore store(db, purchaseBillKind().storage);
        store.save(head("JH-1"), {line("A1", "红", "S", 3)}, true, false, kToday);
        store.remove("JH-1");
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill").toInt(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail").toInt(), 0);
    }
};

TARLO_TEST_MAIN(TestBillStore)
#include "tst_billstore.moc"
