// The stock documents through their registered windows: the transfer, the
// hand adjustment, and the chain stocktaking -> profit and loss ->
// adjustment that makes book stock equal the count.
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>

#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "common/DataGrid.h"
#include "app/LotLedger.h"
#include "app/MenuTable.h"
#include "masters/SearchList.h"
#include "masters/SelectGoods.h"
#include "schema/BillKinds.h"
#include "stock/StockWindows.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/BillEditor.h"
#include "trading/GoodsLinesPanel.h"

namespace {
const QDate kCountDay(2026, 12, 5);

// A1 comes in 红 (01) and 蓝 (02), sizes S and M, bought at 10; B2 in 红 S at 30.
struct Shop {
    TestEnv env;
    Shop() {
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addColor(db, "02", "蓝");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addSize(db, "M", "M", 1, 2);
        Fixtures::addDepot(db, "D1", "总仓");
        Fixtures::addDepot(db, "D2", "分店");
        Fixtures::addGoods(db, "A1", "衬衫", {"01", "02"}, {"S", "M"}, 10, 20);
        Fixtures::addGoods(db, "B2", "长裤", {"01"}, {"S"}, 30, 60);
        db.exec("INSERT INTO tGoodsEntry (entryCode, goodsCode, colorCode, sizeCode) VALUES ('6901', 'A1', '01', 'S')");
        env.data().session().operatorName = "王店长";
    }
    Database& db() { return env.db(); }
    double stock(const QString& goods, const QString& colour, const QString& size, const QString& depot = "总仓") {
        return LotLedger::stockOf(db(), goods, colour, size, depot);
    }
    void purchase(const QString& date, const QList<Fixtures::Line>& lines, const QString& depot = "总仓") {
        Fixtures::addNumberedBill(db(), BillKindId::Purchase, date, depot, lines);
    }
};

std::unique_ptr<BillEditor> open(TfrmData& data, const QString& className) {
    auto* bill = qobject_cast<BillEditor*>(WindowRegistry::create(className, data, {}));
    if (!bill) qFatal("no bill window %s", qPrintable(className));
    return std::unique_ptr<BillEditor>(bill);
}

// A new bill in `window`: depot (and in depot), date and lines.
void enter(BillEditor& bill, const QString& depot, const QDate& date, const QList<BillLine>& lines,
           const QString& toDepot = {}) {
    bill.newBill();
    if (toDepot.isEmpty()) {
        control<QComboBox>(bill, "cmbDepot")->setEditText(depot);
    } else {
        control<QComboBox>(bill, "cmbOutDepot")->setEditText(depot);
        control<QComboBox>(bill, "cmbInDepot")->setEditText(toDepot);
    }
    control<QDateEdit>(bill, "TPOrderDate")->setDate(date);
    WorkingLines& working = bill.goodsLines()->workingLines();
    working.load({});
    for (const BillLine& l : lines) working.append(l, l.goodsCode == "A1" ? "衬衫" : "长裤");
}

BillLine line(const QString& goods, const QString& colour, const QString& size, double number, double price = 10) {
    return BillLine{goods, colour, size, number, 1, price, 0};
}

// What the chain's windows showed: the profit-and-loss bill opened after
// 生成盈亏, the adjustment opened after 确认.
struct Chain {
    QString count, profitLoss, adjustment;
    QString profitLossCaption, adjustmentCaption;
};

// Stocktaking -> 生成盈亏 -> the profit-and-loss window opens; `between`
// runs there, then 确认 (unless `confirm` is false) -> the adjustment window.
Chain runChain(Shop& shop, const QDate& date, const QList<BillLine>& counted,
               const std::function<void()>& between = {}, bool confirm = true) {
    Chain chain;
    ModalDriver<BillEditor> windows([&](BillEditor* w) {
        if (w->objectName() == "TfrmYingkui") {
            chain.profitLoss = w->billCode();
            chain.profitLossCaption = w->button("btnPost")->text();
            if (between) between();
            if (confirm) w->post();
        } else if (w->objectName() == "TfrmCheckBill") {
            chain.adjustment = w->billCode();
            chain.adjustmentCaption = w->windowTitle();
        }
        return 0;
    });
    std::unique_ptr<BillEditor> count = open(shop.env.data(), "TfrmPandian");
    enter(*count, "总仓", date, counted);
    chain.count = count->billCode();
    count->post();
    return chain;
}
}  // namespace

class TestStockBills : public QObject {
    Q_OBJECT
private slots:
    // A window another bill's save opens steps right of its caller where the
    // screen has room for all of it, else moves left to stay whole; it is as
    // tall as the screen.
    void stackedWindowsStayWhole_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<int>("least");
        QTest::addColumn<QRect>("place");
        QTest::newRow("wide screen: stepped") << QRect(0, 0, 1600, 900) << 977 << QRect(134, 0, 1024, 900);
        QTest::newRow("1024 wide: over its caller") << QRect(0, 0, 1024, 768) << 977 << QRect(0, 0, 1024, 768);
        QTest::newRow("a little room") << QRect(0, 0, 1100, 768) << 977 << QRect(76, 0, 1024, 768);
        QTest::newRow("too small: its least width") << QRect(0, 0, 800, 600) << 977 << QRect(0, 0, 977, 600);
        QTest::newRow("second screen") << QRect(1600, 0, 1024, 768) << 977 << QRect(1600, 0, 1024, 768);
    }
    void stackedWindowsStayWhole() {
        QFETCH(QRect, screen);
        QFETCH(int, least);
        QFETCH(QRect, place);
        QCOMPARE(stackedGeometry(screen, QSize(1024, 700), least, 134), place);
    }

    void initTestCase() { registerStockWindows(); }

    // Every variant case of one count, with movements dated after it
    // entered before 生成盈亏 and between 生成盈亏 and 确认: each counted
    // variant ends at its count plus its later movements, the rest unchanged.
    void countMakesBookStockEqualTheCount() {
        Shop shop;
        shop.purchase("2026-12-01", {{"A1", "01", "M", 10, 10}, {"A1", "02", "S", 12, 10}, {"A1", "02", "M", 11, 10},
                                     {"B2", "01", "S", 6, 30}});
        shop.purchase("2026-12-01", {{"A1", "01", "S", 5, 10}}, "分店");
        // transfers count in both depots, retail sales too
        Fixtures::addBill(shop.db(), {BillKindId::Transfer, "DC-1", "2026-12-02", "总仓", "分店", {}, false,
                                      {{"A1", "02", "S", 2, 10}}});
        Fixtures::addBill(shop.db(), {BillKindId::Retail, "LS-1", "2026-12-03", "总仓", {}, {}, false,
                                      {{"A1", "02", "M", 1, 20}}});
        // dated after the count, entered before it is compared
        shop.purchase("2026-12-08", {{"A1", "02", "S", 5, 10}});

        const Chain chain = runChain(
            shop, kCountDay,
            {line("A1", "红", "S", 4),   // never held: all gained
             line("A1", "红", "M", 10),  // as on the book
             line("A1", "蓝", "S", 8),   // book 10: two lost
             line("A1", "蓝", "M", 3), line("A1", "蓝", "M", 4)},  // one variant on two lines, book 10
            [&] { shop.purchase("2026-12-09", {{"A1", "01", "M", 2, 10}}); });
        Database& db = shop.db();

        QVERIFY(!chain.profitLoss.isEmpty());
        QCOMPARE(chain.profitLossCaption, QStringLiteral("确认"));
        const RecordSet pl = db.query(
            "SELECT goodsCode, colorCode, sizeCode, number1, number2, number, price, money FROM tYingKuiDetail"
            " WHERE billCode = ? ORDER BY id",
            {chain.profitLoss});
        auto plLine = [&](int r) {
            return QStringList{pl.value(r, "colorCode").toString() + pl.value(r, "sizeCode").toString(),
                               pl.value(r, "number1").toString(), pl.value(r, "number2").toString(),
                               pl.value(r, "number").toString(), pl.value(r, "money").toString()};
        };
        QCOMPARE(pl.rowCount(), 4);
        QCOMPARE(plLine(0), (QStringList{"01S", "4", "0", "4", "40"}));
        QCOMPARE(plLine(1), (QStringList{"01M", "10", "10", "0", "0"}));
        QCOMPARE(plLine(2), (QStringList{"02S", "8", "10", "-2", "-20"}));
        QCOMPARE(plLine(3), (QStringList{"02M", "7", "10", "-3", "-30"}));
        const RecordSet plHead = db.query("SELECT * FROM tYingKui WHERE billCode = ?", {chain.profitLoss});
        QCOMPARE(plHead.value(0, "glBillCode").toString(), chain.count);
        QCOMPARE(plHead.value(0, "makeDate").toString(), QString("2026-12-05"));
        QCOMPARE(plHead.value(0, "depotName").toString(), QString("总仓"));
        QCOMPARE(plHead.value(0, "isDraft").toInt(), 0);  // confirmed
        QCOMPARE(plHead.value(0, "saveDate").toString(), QDate::currentDate().toString(Qt::ISODate));
        // the count itself moves nothing
        QCOMPARE(db.scalar("SELECT count(*) FROM tBillDetail WHERE billCode = ? AND sign <> 0", {chain.count}).toInt(),
                 0);

        // The adjustment: a line per difference, sign 1, book and count in their own columns.
        QVERIFY(!chain.adjustment.isEmpty());
        QCOMPARE(chain.adjustmentCaption, QStringLiteral("库存调整单"));
        const RecordSet adjHead = db.query("SELECT * FROM tBill WHERE billCode = ?", {chain.adjustment});
        QCOMPARE(adjHead.value(0, "billType").toString(), QStringLiteral("库存调整单"));
        QCOMPARE(adjHead.value(0, "GLbillcode").toString(), chain.profitLoss);
        QCOMPARE(adjHead.value(0, "makerDate").toString(), QString("2026-12-05"));
        QCOMPARE(adjHead.value(0, "inOrOut").toString(), QString());
        QCOMPARE(adjHead.value(0, "isDraft").toInt(), 0);
        const RecordSet adj = db.query(
            "SELECT colorCode || sizeCode AS v, number, number1, number2, sign FROM tBillDetail WHERE billCode = ?"
            " ORDER BY BillDetailID",
            {chain.adjustment});
        QCOMPARE(adj.rowCount(), 3);
        QCOMPARE(adj.value(1, "v").toString(), QString("02S"));
        QCOMPARE(adj.value(1, "number").toInt(), -2);
        QCOMPARE(adj.value(1, "number1").toInt(), 10);
        QCOMPARE(adj.value(1, "number2").toInt(), 8);
        QCOMPARE(adj.value(1, "sign").toInt(), 1);

        // count + later movements; everything else as it was
        QCOMPARE(shop.stock("A1", "01", "S"), 4.0);
        QCOMPARE(shop.stock("A1", "01", "M"), 12.0);  // 10 + the purchase entered between
        QCOMPARE(shop.stock("A1", "02", "S"), 13.0);  // 8 + the purchase dated after the count
        QCOMPARE(shop.stock("A1", "02", "M"), 7.0);
        QCOMPARE(shop.stock("B2", "01", "S"), 6.0);            // not counted
        QCOMPARE(shop.stock("A1", "01", "S", "分店"), 5.0);    // another depot
        QCOMPARE(shop.stock("A1", "02", "S", "分店"), 2.0);
    }

    // A count that matches the book gives an adjustment head without lines;
    // a hand line of the profit-and-loss bill (no count, no book) adjusts nothing.
    void nothingToAdjust() {
        Shop shop;
        shop.purchase("2026-12-01", {{"A1", "01", "S", 10, 10}});
        const Chain chain = runChain(shop, kCountDay, {line("A1", "红", "S", 10)});
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBill WHERE billCode = ?", {chain.adjustment}).toInt(), 1);
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tBillDetail WHERE billCode = ?", {chain.adjustment}).toInt(), 0);
        QCOMPARE(shop.stock("A1", "01", "S"), 10.0);

        ModalDriver<BillEditor> none([](BillEditor*) { return 0; });
        std::unique_ptr<BillEditor> pl = open(shop.env.data(), "TfrmYingkui");
        enter(*pl, "总仓", kCountDay, {line("B2", "红", "S", 3, 30)});
        WorkingLines& lines = pl->goodsLines()->workingLines();
        QCOMPARE(lines.model().value(0, "number").toDouble(), 3.0);
        QCOMPARE(lines.model().value(0, "money").toDouble(), 90.0);
        const QString code = pl->billCode();
        pl->post();
        QCOMPARE(shop.db().scalar("SELECT glBillCode FROM tYingKui WHERE billCode = ?", {code}).toString(), QString());
        QCOMPARE(shop.stock("B2", "01", "S"), 0.0);
    }

    // Editing a generated line's count or book keeps its difference and
    // amount, so the difference shown is the one applied.
    void profitLossLinesKeepTheirDifference() {
        Shop shop;
        shop.purchase("2026-12-01", {{"A1", "01", "S", 10, 10}});
        const Chain chain = runChain(shop, kCountDay, {line("A1", "红", "S", 8)}, {}, false);
        ModalDriver<BillEditor> windows([](BillEditor*) { return 0; });
        std::unique_ptr<BillEditor> pl = open(shop.env.data(), "TfrmYingkui");
        QVERIFY(pl->showCode(chain.profitLoss));
        pl->editBill();
        WorkingLines& lines = pl->goodsLines()->workingLines();
        lines.model().setValue(0, "number1", 7);
        QCOMPARE(lines.model().value(0, "number").toDouble(), -3.0);
        QCOMPARE(lines.model().value(0, "money").toDouble(), -30.0);
        pl->post();
        QCOMPARE(shop.stock("A1", "01", "S"), 7.0);
        // confirmed from the edit state: one head, one set of lines, the link kept
        QCOMPARE(shop.db().scalar("SELECT count(*) FROM tYingKui WHERE billCode = ?", {chain.profitLoss}).toInt(), 1);
        QCOMPARE(shop.db().scalar("SELECT glBillCode FROM tYingKui WHERE billCode = ?", {chain.profitLoss}).toString(),
                 chain.count);
    }

    // A stocktaking draft posted from the list still writes its
    // profit-and-loss bill; confirming that from the list leaves one head
    // and one set of lines; the windows opened show the bills just written,
    // not the newest.
    void fromTheListAndBackDated() {
        Shop shop;
        Database& db = shop.db();
        shop.purchase("2026-12-01", {{"A1", "01", "S", 10, 10}});
        // a later-dated profit-and-loss bill and adjustment are listed first
        runChain(shop, QDate(2026, 12, 20), {line("B2", "红", "S", 1, 30)});

        ModalDriver<BillEditor> quiet([](BillEditor*) { return 0; });
        std::unique_ptr<BillEditor> count = open(shop.env.data(), "TfrmPandian");
        enter(*count, "总仓", kCountDay, {line("A1", "红", "S", 8)});
        const QString code = count->billCode();
        count->saveDraft();
        QCOMPARE(db.scalar("SELECT count(*) FROM tYingKui WHERE glBillCode = ?", {code}).toInt(), 0);
        QVERIFY(count->showCode(code));

        QString shownProfitLoss, shownAdjustment;
        ModalDriver<BillEditor> windows([&](BillEditor* w) {
            if (w->objectName() == "TfrmYingkui") {
                shownProfitLoss = w->billCode();
                w->post();  // confirmed from the list
            } else {
                shownAdjustment = w->billCode();
            }
            return 0;
        });
        count->post();  // 生成盈亏 from the list
        const QString pl = db.scalar("SELECT billCode FROM tYingKui WHERE glBillCode = ?", {code}).toString();
        QVERIFY(!pl.isEmpty());
        QCOMPARE(shownProfitLoss, pl);
        QCOMPARE(db.scalar("SELECT count(*) FROM tYingKui WHERE billCode = ?", {pl}).toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM tYingKuiDetail WHERE billCode = ?", {pl}).toInt(), 1);
        QCOMPARE(db.scalar("SELECT saveDate FROM tYingKui WHERE billCode = ?", {pl}).toString(),
                 QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(shownAdjustment,
                 db.scalar("SELECT billCode FROM tBill WHERE GLbillcode = ?", {pl}).toString());
        QCOMPARE(shop.stock("A1", "01", "S"), 8.0);
    }

    // A failure in the last statement of 生成盈亏 or of 确认 leaves nothing of it.
    void aFailedStepLeavesNothing() {
        Shop shop;
        Database& db = shop.db();
        shop.purchase("2026-12-01", {{"A1", "01", "S", 10, 10}});
        db.exec("CREATE TRIGGER failPl BEFORE INSERT ON tYingKuiDetail BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        {
            ModalDriver<BillEditor> windows([](BillEditor*) { return 0; });
            MessageRecorder messages;
            std::unique_ptr<BillEditor> count = open(shop.env.data(), "TfrmPandian");
            enter(*count, "总仓", kCountDay, {line("A1", "红", "S", 8)});
            count->post();
            QVERIFY(!messages.texts().isEmpty());
            messages.clear();
            QCOMPARE(count->mode(), BillEditor::Mode::New);  // the count is still on screen
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill WHERE billType = '库存盘点单'").toInt(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM tYingKui").toInt(), 0);
        db.exec("DROP TRIGGER failPl");

        db.exec(
            "CREATE TRIGGER failAdj BEFORE INSERT ON tBillDetail WHEN NEW.billCode LIKE 'TZ%'"
            " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        {
            MessageRecorder messages;
            const Chain chain = runChain(shop, kCountDay, {line("A1", "红", "S", 8)});
            QVERIFY(!messages.texts().isEmpty());
            messages.clear();
            QCOMPARE(db.scalar("SELECT isDraft FROM tYingKui WHERE billCode = ?", {chain.profitLoss}).toInt(), 1);
            QVERIFY(db.scalar("SELECT saveDate FROM tYingKui WHERE billCode = ?", {chain.profitLoss}).isNull());
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill WHERE billType = '库存调整单'").toInt(), 0);
        QCOMPARE(shop.stock("A1", "01", "S"), 10.0);
    }

    // A hand adjustment: the count against the book at its date, one line
    // per variant; the same count again finds nothing left to change.
    void adjustmentByHand() {
        Shop shop;
        Database& db = shop.db();
        shop.purchase("2026-12-01", {{"A1", "01", "S", 10, 10}});
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmCheckBill");
        QCOMPARE(bill->button("btnPost")->text(), QStringLiteral("确认"));
        QCOMPARE(control<QLabel>(*bill, "lblKeyHint")->text(),
                 QStringLiteral("F2-新增 F3-编辑 F4-删除 F6-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭"));
        for (int round = 0; round < 2; ++round) {
            enter(*bill, "总仓", kCountDay, {line("A1", "红", "S", 5), line("A1", "红", "S", 3)});
            const QString code = bill->billCode();
            bill->post();
            const RecordSet stored =
                db.query("SELECT number, number1, number2, money, sign FROM tBillDetail WHERE billCode = ?", {code});
            QCOMPARE(stored.rowCount(), 1);
            QCOMPARE(stored.value(0, "number").toInt(), round == 0 ? -2 : 0);
            QCOMPARE(stored.value(0, "number1").toInt(), round == 0 ? 10 : 8);
            QCOMPARE(stored.value(0, "number2").toInt(), 8);
            QCOMPARE(stored.value(0, "sign").toInt(), 1);
            QCOMPARE(shop.stock("A1", "01", "S"), 8.0);
            QVERIFY(db.scalar("SELECT GLbillcode FROM tBill WHERE billCode = ?", {code}).toString().isEmpty());
        }
        // A stored draft is edited from its counts.
        enter(*bill, "总仓", kCountDay, {line("A1", "红", "S", 6)});
        const QString draft = bill->billCode();
        bill->saveDraft();
        QVERIFY(bill->showCode(draft));
        bill->editBill();
        WorkingLines& lines = bill->goodsLines()->workingLines();
        QCOMPARE(lines.model().value(0, "number2").toDouble(), 6.0);
        QCOMPARE(lines.model().value(0, "number").toDouble(), -2.0);
        lines.model().setValue(0, "number2", 9);
        bill->post();
        QCOMPARE(shop.stock("A1", "01", "S"), 9.0);
    }

    // A transfer moves goods between depots; a draft moves nothing; codes
    // are "DC" whatever the kind's prefix says; the checks come in order.
    void transfer() {
        Shop shop;
        Database& db = shop.db();
        shop.purchase("2026-12-01", {{"A1", "01", "S", 10, 10}});
        db.exec("UPDATE tDictBill SET billType = 'TR' WHERE id = 4");
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmRemoveBill");
        QCOMPARE(bill->windowTitle(), QStringLiteral("调拨单"));

        struct Case {
            QString out, in;
            QList<BillLine> lines;
            QString message;
        };
        const QList<Case> refusals = {
            {"", "分店", {line("A1", "红", "S", 1)}, "请选择调出仓后再保存！"},
            {"总仓", "", {line("A1", "红", "S", 1)}, "请选择调入仓后再保存！"},
            {"总仓", "总仓", {line("A1", "红", "S", 1)}, "请选择不同的调出仓和调入仓！"},
            {"总仓", "分店", {}, "请在单据中添加货品后保存！"},
            {"总仓", "分店", {line("A1", "", "S", 1)}, "请指定货品代码为A1的货品颜色和尺码！"},
            {"总仓", "分店", {line("ZZ", "红", "S", 1)}, "货品编码ZZ不存在,单据不能保存!"},
        };
        for (const Case& c : refusals) {
            bill->newBill();
            control<QComboBox>(*bill, "cmbOutDepot")->setEditText(c.out);
            control<QComboBox>(*bill, "cmbInDepot")->setEditText(c.in);
            WorkingLines& lines = bill->goodsLines()->workingLines();
            lines.load({});
            for (const BillLine& l : c.lines) lines.append(l, "衬衫");
            MessageRecorder messages;
            if (!c.lines.isEmpty()) messages.answer(QMessageBox::Yes);  // 取消 asks to drop the lines
            bill->post();
            QCOMPARE(messages.take().text, c.message);
            bill->cancelEdit();
            messages.clear();
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill WHERE billType = '调拨单'").toInt(), 0);

        const QString day = QDate::currentDate().toString("yyyy-MM-dd");
        enter(*bill, "总仓", QDate::currentDate(), {line("A1", "红", "S", 5)}, "分店");
        QCOMPARE(bill->billCode(), "DC-" + day + "-0001");
        bill->post();
        QCOMPARE(shop.stock("A1", "01", "S"), 5.0);
        QCOMPARE(shop.stock("A1", "01", "S", "分店"), 5.0);
        const RecordSet head = db.query("SELECT * FROM tBill WHERE billCode = ?", {"DC-" + day + "-0001"});
        QCOMPARE(head.value(0, "DBdepotName").toString(), QString("分店"));
        QCOMPARE(head.value(0, "inOrOut").toString(), QString("出库"));
        QVERIFY(head.value(0, "custName").isNull());
        QCOMPARE(head.value(0, "totalMoney").toDouble(), 0.0);  // the column default: no money involved

        enter(*bill, "总仓", QDate::currentDate(), {line("A1", "红", "S", 2)}, "分店");
        QCOMPARE(bill->billCode(), "DC-" + day + "-0002");
        bill->saveDraft();
        QCOMPARE(shop.stock("A1", "01", "S"), 5.0);
        bill->post();  // from the list: no saveDate
        QCOMPARE(shop.stock("A1", "01", "S", "分店"), 7.0);
        QVERIFY(db.scalar("SELECT saveDate FROM tBill WHERE billCode = ?", {"DC-" + day + "-0002"}).isNull());
        QVERIFY(!bill->goodsLines()->button("btnHistory")->isEnabled());
    }

    // The profit-and-loss list: "已确认" / "未确认" together with "本月".
    void profitLossFilters() {
        Shop shop;
        Database& db = shop.db();
        const QDate today = QDate::currentDate();
        const QString earlier = today.addMonths(-2).toString(Qt::ISODate), now = today.toString(Qt::ISODate);
        int n = 0;
        for (const auto& [date, draft] : {std::pair{earlier, 0}, {earlier, 1}, {now, 0}, {now, 1}})
            db.exec("INSERT INTO tYingKui (billCode, depotName, makeDate, isDraft) VALUES (?, '总仓', ?, ?)",
                    {QString("YK-%1").arg(++n), date, draft});
        std::unique_ptr<BillEditor> pl = open(shop.env.data(), "TfrmYingkui");
        auto codes = [&] {
            QStringList out;
            for (int r = 0; r < pl->listModel().rowCount(); ++r) out << pl->listModel().value(r, "billCode").toString();
            out.sort();
            return out;
        };
        QCOMPARE(codes(), (QStringList{"YK-1", "YK-2", "YK-3", "YK-4"}));
        control<QRadioButton>(*pl, "rbConfirmed")->click();
        QCOMPARE(codes(), (QStringList{"YK-1", "YK-3"}));
        control<QRadioButton>(*pl, "rbThisMonth")->click();
        QCOMPARE(codes(), (QStringList{"YK-3"}));
        control<QRadioButton>(*pl, "rbUnconfirmed")->click();
        QCOMPARE(codes(), (QStringList{"YK-4"}));
        // a confirmed bill is final
        control<QRadioButton>(*pl, "rbConfirmed")->click();
        QVERIFY(pl->showCode("YK-3"));
        for (const char* off : {"btnEdit", "btnDelete", "btnPost"}) QVERIFY2(!pl->button(off)->isEnabled(), off);
    }

    // The four windows are registered, print their own template, and the
    // stocktaking's picker counts "实盘数".
    void windowsAndPrints_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("transfer") << "TfrmRemoveBill" << "调拨单";
        QTest::newRow("adjustment") << "TfrmCheckBill" << "库存调整单";
        QTest::newRow("stocktaking") << "TfrmPandian" << "库存盘点单";
        QTest::newRow("profit and loss") << "TfrmYingkui" << "库存盈亏单";
    }
    void windowsAndPrints() {
        QFETCH(QString, window);
        QFETCH(QString, title);
        Shop shop;
        QDir(shop.env.programDir()).mkpath("Reports");
        for (const QString& name : QDir(TARLO_SOURCE_DIR "/resources/Reports").entryList({"*.html"}))
            QFile::copy(TARLO_SOURCE_DIR "/resources/Reports/" + name, shop.env.programDir() + "/Reports/" + name);
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), window);
        QCOMPARE(bill->windowTitle(), title);
        enter(*bill, "总仓", QDate::currentDate(), {line("A1", "红", "S", 2)}, window == "TfrmRemoveBill" ? "分店" : "");
        {
            ModalDriver<BillEditor> next([](BillEditor*) { return 0; });  // the window a save opens
            bill->saveDraft();
        }
        QString shown;
        ModalDriver<QPrintPreviewDialog> preview([&](QPrintPreviewDialog* d) {
            shown = d->windowTitle();
            return 0;
        });
        MessageRecorder messages;
        bill->button("btnPrint")->click();
        QCOMPARE(shown, title);
        QVERIFY(messages.texts().isEmpty());
    }

    // The 库存管理 menu entries (and so their navigator links) open the four windows.
    void menuOpensTheFourWindows() {
        QStringList windows;
        for (const MenuEntry& e : MenuTable::entries())
            if (e.menu == QStringLiteral("库存管理") && e.how == MenuEntry::How::Modal) {
                QVERIFY2(WindowRegistry::contains(e.window), qPrintable(e.window));
                windows << e.window;
            }
        QCOMPARE(windows, (QStringList{"TfrmPandian", "TfrmYingkui", "TfrmCheckBill", "TfrmRemoveBill"}));
    }

    void pickerCounts() {
        Shop shop;
        std::unique_ptr<BillEditor> count = open(shop.env.data(), "TfrmPandian");
        count->newBill();
        QString label;
        int picks = 0;
        ModalDriver<TfrmSelectGoods> picker([&](TfrmSelectGoods* p) {
            label = control<QLabel>(*p, "lblNumber")->text();
            p->search()->grid()->setCurrentSourceRow(0);
            p->confirm();
            p->confirm();  // it stays open for the next goods
            picks = 2;
            return int(QDialog::Rejected);
        });
        count->goodsLines()->pickGoods();
        QCOMPARE(label, QStringLiteral("实盘数"));
        QCOMPARE(count->goodsLines()->count(), picks);
        // the goods code button needs the counted depot
        MessageRecorder messages;
        count->goodsLines()->replaceLineGoods(0);
        QCOMPARE(messages.take().text, QStringLiteral("请先选择盘点仓！"));
    }
};

TARLO_TEST_MAIN(TestStockBills)
#include "tst_stockbills.moc"
