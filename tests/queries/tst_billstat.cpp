#include <QTableView>
// The bill list: heads and lines, and deleting any bill with what it wrote
// undone and what it names kept.
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "app/LotLedger.h"
#include "queries/BillStat.h"
#include "schema/BillKinds.h"
#include "stock/StockChainStore.h"
#include "stock/StockKinds.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "engine/BillStore.h"
#include "trading/TradingKinds.h"

namespace {
// A1 in 红 S; two depots; a supplier.
struct Shop {
    TestEnv env;
    QDate today = QDate::currentDate();
    Shop() {
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addDepot(db, "D1", "总仓");
        Fixtures::addDepot(db, "D2", "分店");
        Fixtures::addPartner(db, "provider", "P1", "供货商甲");
        Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S"}, 10, 20);
    }
    Database& db() { return env.db(); }
    double stock(const QString& depot = "总仓") { return LotLedger::stockOf(db(), "A1", "01", "S", depot); }
    // Writes a bill of a kind through its store, posted unless `draft`.
    QString write(const BillKindDescription& kind, double number, const QString& link = {}, bool draft = false,
                  const QString& toDepot = {}) {
        BillStore store(db(), kind.storage);
        BillHead h;
        h.code = store.newCode();
        h.partner = "供货商甲";
        h.depot = "总仓";
        h.toDepot = toDepot;
        h.date = today;
        h.orderCode = link;
        h.totalMoney = number * 10;
        store.save(h, {BillLine{"A1", "红", "S", number, 1, 10, number * 10}}, draft, false);
        return h.code;
    }
};

// Selects the bill in the list and presses 删除, answering the question;
// `refusedFirst`: the message comes instead of the question.
void deleteFromList(TfrmBillStat& list, const QString& code, QMessageBox::StandardButton answer,
                    const QString& expectedMessage = {}, bool refusedFirst = false) {
    list.query();
    for (int r = 0; r < list.model(0).rowCount(); ++r)
        if (list.model(0).value(r, "billCode").toString() == code) list.grid(0)->setCurrentSourceRow(r);
    MessageRecorder messages;
    if (!refusedFirst) messages.answer(answer);
    list.deleteBill();
    if (!refusedFirst)
        QCOMPARE(messages.take().text, QStringLiteral("您确定要删除编号为【") + code + QStringLiteral("】 的单据吗？"));
    if (!expectedMessage.isEmpty()) QCOMPARE(messages.take().text, expectedMessage);
}

bool exists(Database& db, const QString& table, const QString& code) {
    return !db.scalar("SELECT 1 FROM " + table + " WHERE billCode = ?", {code}).isNull();
}
}  // namespace

class TestBillStat : public QObject {
    Q_OBJECT
private slots:
    // This month's heads newest first, with their kind, partner and
    // amount; the first bill's lines below; a clicked head shows its
    // lines; the kind narrows.
    void headsAndLines() {
        Shop shop;
        const QString purchase = shop.write(purchaseBillKind(), 3);
        const QString transfer = shop.write(transferKind(), 1, {}, false, "分店");
        Fixtures::addBill(shop.db(), {BillKindId::Purchase, "JH-OLD", shop.today.addMonths(-2).toString(Qt::ISODate),
                                      "总仓", {}, "供货商甲", false, {{"A1", "01", "S", 1, 10}}});
        TfrmBillStat list(shop.env.data());
        QCOMPARE(list.model(0).rowCount(), 2);
        QCOMPARE(list.model(0).value(0, "billCode").toString(), purchase);  // the same day: by code, descending
        QCOMPARE(list.model(0).value(1, "billCode").toString(), transfer);
        QCOMPARE(list.model(1).value(0, "goodsName").toString(), QStringLiteral("衬衫"));
        QCOMPARE(list.model(1).value(0, "number").toDouble(), 3.0);
        // bills of every kind: the kind, the partner and the amount show
        const QStringList shown = list.grid(0)->visibleFields();
        for (const char* field : {"billCode", "billType", "custName", "totalMoney"})
            QVERIFY2(shown.contains(field), field);
        QVERIFY(!shown.contains("providerName"));
        QCOMPARE(list.model(0).value(0, "custName").toString(), QStringLiteral("供货商甲"));
        QCOMPARE(list.model(0).value(0, "totalMoney").toDouble(), 30.0);
        // the arrow keys move the lines with the bill, as a click does
        list.grid(0)->view()->setFocus();
        QTest::keyClick(list.grid(0)->view(), Qt::Key_Down);
        QCOMPARE(list.grid(0)->currentSourceRow(), 1);
        QCOMPARE(list.model(1).value(0, "number").toDouble(), 1.0);
        QTest::keyClick(list.grid(0)->view(), Qt::Key_Up);
        QCOMPARE(list.model(1).value(0, "number").toDouble(), 3.0);
        QCOMPARE(control<QComboBox>(list, "cmbBillType")->count(), 3);  // empty, 调拨单, 进货单
        control<QDateEdit>(list, "dtpBegin")->setDate(shop.today.addYears(-1));
        control<QComboBox>(list, "cmbBillType")->setCurrentText(QStringLiteral("进货单"));
        list.query();
        QCOMPARE(list.model(0).rowCount(), 2);
        QCOMPARE(list.model(0).value(1, "billCode").toString(), QString("JH-OLD"));
        QCOMPARE(list.model(0).value(0, "billCode").toString(), purchase);
    }

    // Deleting through the list: what the bill wrote is undone, what it names stays.
    void deletion() {
        Shop shop;
        Database& db = shop.db();
        TfrmBillStat list(shop.env.data());

        // a posted purchase that delivered a whole order: stock back, the order open again and kept
        const QString order = shop.write(purchaseOrderKind(), 5);
        const QString delivery = shop.write(purchaseBillKind(), 5, order);
        QCOMPARE(db.scalar("SELECT isReceive FROM tBill WHERE billCode = ?", {order}).toInt(), 1);
        deleteFromList(list, delivery, QMessageBox::Ok);
        QVERIFY(!exists(db, "tBill", delivery));
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail WHERE billCode = ?", {delivery}).toInt(), 0);
        QVERIFY(exists(db, "tBill", order));
        QCOMPARE(db.scalar("SELECT isReceive FROM tBill WHERE billCode = ?", {order}).toInt(), 0);
        QVERIFY(db.scalar("SELECT receiveDate FROM tBill WHERE billCode = ?", {order}).isNull());
        QCOMPARE(shop.stock(), 0.0);

        // a return: its source bill and that bill's stock stay
        const QString bought = shop.write(purchaseBillKind(), 8);
        const QString back = shop.write(purchaseReturnKind(), 2, bought);
        QCOMPARE(shop.stock(), 6.0);
        deleteFromList(list, back, QMessageBox::Ok);
        QVERIFY(exists(db, "tBill", bought));
        QCOMPARE(shop.stock(), 8.0);

        // a transfer: both depots back
        const QString moved = shop.write(transferKind(), 3, {}, false, "分店");
        QCOMPARE(shop.stock("分店"), 3.0);
        deleteFromList(list, moved, QMessageBox::Ok);
        QCOMPARE(shop.stock(), 8.0);
        QCOMPARE(shop.stock("分店"), 0.0);

        // an adjustment from a profit-and-loss bill: stock back to the book,
        // the bill unconfirmed; confirming it again restores the count
        const QString count = shop.write(stocktakingKind(), 6);
        StockChainStore chain(db);
        const QString pl = chain.profitLossOf(count);
        BillStore(db, profitLossKind().storage).post(pl);
        const QString adjustment = chain.adjustmentOf(pl);
        QCOMPARE(shop.stock(), 6.0);
        deleteFromList(list, adjustment, QMessageBox::Ok);
        QCOMPARE(shop.stock(), 8.0);
        QCOMPARE(db.scalar("SELECT isDraft FROM tYingKui WHERE billCode = ?", {pl}).toInt(), 1);
        QVERIFY(db.scalar("SELECT saveDate FROM tYingKui WHERE billCode = ?", {pl}).isNull());
        BillStore(db, profitLossKind().storage).post(pl);
        QCOMPARE(shop.stock(), 6.0);
        // its count stays while the profit-and-loss bill is confirmed: refused before the question
        deleteFromList(list, count, QMessageBox::Ok,
                       QStringLiteral("此盘点单的盈亏单已确认，不能删除！请先删除盈亏单生成的库存调整单。"), true);
        QVERIFY(exists(db, "tBill", count));
        QVERIFY(exists(db, "tYingKui", pl));

        // a count whose profit-and-loss bill waits: both go
        const QString second = shop.write(stocktakingKind(), 4);
        const QString waiting = chain.profitLossOf(second);
        deleteFromList(list, second, QMessageBox::Ok);
        QVERIFY(!exists(db, "tYingKui", waiting));
        QCOMPARE(db.scalar("SELECT count(*) FROM tYingKuiDetail WHERE billCode = ?", {waiting}).toInt(), 0);
        QVERIFY(exists(db, "tYingKui", pl));  // the confirmed one stays with its adjustment

        // a settled bill is refused before anything is asked; Cancel deletes nothing
        db.exec("INSERT INTO tBalanceDetail (balanceCode, balanceDetailCode) VALUES ('JJ-1', ?)", {bought});
        deleteFromList(list, bought, QMessageBox::Ok, QStringLiteral("此单据已有结算记录，不能删除！"), true);
        QVERIFY(exists(db, "tBill", bought));
        deleteFromList(list, order, QMessageBox::Cancel);
        QVERIFY(exists(db, "tBill", order));
    }

    // A failure in the last statement: "删除失败！" and nothing changed.
    void aFailedDeletionChangesNothing() {
        Shop shop;
        Database& db = shop.db();
        const QString order = shop.write(purchaseOrderKind(), 5);
        const QString delivery = shop.write(purchaseBillKind(), 5, order);
        db.exec("CREATE TRIGGER failing BEFORE UPDATE OF isReceive ON tBill BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        TfrmBillStat list(shop.env.data());
        deleteFromList(list, delivery, QMessageBox::Ok, QStringLiteral("删除失败！"));
        QVERIFY(exists(db, "tBill", delivery));
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail WHERE billCode = ?", {delivery}).toInt(), 1);
        QCOMPARE(shop.stock(), 5.0);
    }

    void nothingChosen() {
        Shop shop;
        TfrmBillStat list(shop.env.data());
        MessageRecorder messages;
        list.deleteBill();
        QCOMPARE(messages.take().text, QStringLiteral("请选择要删除的单据"));
    }
};

TARLO_TEST_MAIN(TestBillStat)
#include "tst_billstat.moc"
