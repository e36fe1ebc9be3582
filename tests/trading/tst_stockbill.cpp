/*
 * Exercises the purchase bill window end to end against a freshly seeded database. Each slot
 * builds a Fixture, opens a TfrmStockBill on it and drives it through its buttons, grid, panels
 * and public methods. It then checks the window's mode, fields and buttons, and the rows written
 * to tBill and tBillDetail. Modal windows the bill opens are answered by ModalDriver callbacks,
 * and message boxes are captured and answered in order by MessageRecorder, so no slot waits for
 * input. initTestCase registers the trading windows once; the settlement slot replaces the
 * registry and restores it before returning, so later slots see the normal registrations.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

#include "app/Data.h"
#include "schema/BillKinds.h"
#include "app/DbError.h"
#include "app/WindowRegistry.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "app/LotLedger.h"
#include "masters/SearchList.h"
#include "masters/SelectGoods.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/BarcodePanel.h"
#include "trading/ColorSizePanel.h"
#include "trading/GoodsLinesPanel.h"
#include "trading/SettlementRequest.h"
#include "trading/StockBill.h"
#include "trading/TradingWindows.h"

namespace {
// Seeds the catalogue every slot starts from: two colours, two sizes with sort order 1 and 2, one
// depot, two providers, goods A1 in both colours and sizes and B1 in one. A1's line money of 50 at
// quantity 1 in the typed-code test matches the first of its two prices here. Sizes and colours
// appear in pick lists in the order added.
void addShop(Database& db) {
    Fixtures::addColor(db, "01", "红");
    Fixtures::addColor(db, "02", "蓝");
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    Fixtures::addDepot(db, "D1", "总仓");
    Fixtures::addPartner(db, "provider", "P1", "供货商甲");
    Fixtures::addPartner(db, "provider", "P2", "甲");
    Fixtures::addGoods(db, "A1", "衬衫", {"01", "02"}, {"S", "M"}, 50, 120);
    Fixtures::addGoods(db, "B1", "停产款", {"01"}, {"S"}, 10, 20);
    // B1 is marked stopped directly in the table, so typed-code and barcode lookups must refuse it
    // although it has a colour, a size and a barcode.
    db.exec("UPDATE tGoods SET stop = 1 WHERE goodsCode = 'B1'");
    // 6901 resolves to A1 in colour 01 size S, the barcode the scanning tests use; 6909 points at
    // the stopped B1 and must be reported as unknown.
    db.exec("INSERT INTO tGoodsEntry VALUES ('6901', 'A1', '01', 'S'), ('6909', 'B1', '01', 'S')");
}

// The window on a fresh shop, with an operator logged in.
struct Fixture {
    // Each slot makes its own Fixture, and every check assumes it starts from only the addShop
    // rows plus whatever that slot adds.
    TestEnv env;
    Fixture() {
        addShop(env.db());
        // The cleared header shows this name as maker, and the settlement request carries it as
        // its maker.
        env.data().session().operatorName = "王店长";
    }
    Database& db() { return env.db(); }
};

// A new bill with its header filled.
void startBill(TfrmStockBill& bill, const QString& partner = "供货商甲", const QString& depot = "总仓") {
    // newBill switches to New mode and gives a fresh code; partner and depot then go in as typed
    // text, so a slot can pass a blank or unknown value to reach the save checks.
    bill.newBill();
    control(bill, "RzBEProvider")->setText(partner);
    control<QComboBox>(bill, "cmbDepot")->setEditText(depot);
}

int addLine(TfrmStockBill& bill, const QString& goods, const QString& colour, const QString& size, double n) {
    // Appends straight into the working lines without a catalogue lookup, so goods, colour and
    // size names are stored exactly as given. The fixed 50 is the price the quantity multiplies:
    // two pieces give the 100 the rebate test starts from. Returns the new row index for later
    // edits.
    const int row = bill.goodsLines()->workingLines().append(BillLine{goods, colour, size, n, 1, 50, 0}, {});
    return row;
}

// Reads the first column of the first result row as an int; slots use it both for counts and for
// single flags such as isDraft and sign.
int rows(Database& db, const QString& sql) {
    return db.scalar(sql).toInt();
}

}  // namespace

class TestStockBill : public QObject {
    Q_OBJECT
private slots:
    // Registers the window factories once for the run; settleChecksTheShownBill clears them and
    // calls this again so later slots are unaffected.
    void initTestCase() { registerTradingWindows(); }

    // With no bills of this kind, the window stays in Browse with an empty list, today's date, the
    // session operator as maker and all four amounts at 0.00, and only New is enabled.
    void aKindWithNoBillsShowsAClearedHeader() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        QCOMPARE(bill.windowTitle(), QString("进货单"));
        QCOMPARE(control<QLabel>(bill, "lbl9")->text(), QString("进货单"));
        QCOMPARE(bill.listModel().rowCount(), 0);
        QCOMPARE(bill.mode(), BillEditor::Mode::Browse);
        QCOMPARE(control<QDateEdit>(bill, "TPOrderDate")->date(), QDate::currentDate());
        QCOMPARE(control(bill, "edtMaker")->text(), QString("王店长"));
        QVERIFY(bill.billCode().isEmpty());
        for (const char* amount : {"Edit1", "Edit2", "Edit3", "Edit4"})
            QCOMPARE(control(bill, amount)->text(), QString("0.00"));
        QVERIFY(bill.button("btnNew")->isEnabled());
        for (const char* off : {"btnEdit", "btnDelete", "btnDraft", "btnPost", "btnCancel", "btnSettle"})
            QVERIFY2(!bill.button(off)->isEnabled(), off);
        // the depot list: an empty entry, then the depots
        QCOMPARE(control<QComboBox>(bill, "cmbDepot")->count(), 2);
    }

    // Chains all four ways of entering lines, then drafts and posts. The line money runs: typed A1
    // at 1 is 50, the picker's 2 is 100, the panel adds red/S 4 and blue/M 1, and the scan raises
    // red/S to 5 (250) beside blue/M's 50, for 450 in all.
    void draftByEveryEntryPathThenPostFromBrowse() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        QCOMPARE(bill.mode(), BillEditor::Mode::New);
        // The code is a prefix, today's date and a four-digit serial that starts at 0001 on an
        // empty bill table.
        QVERIFY(bill.billCode().startsWith("JH-" + QDate::currentDate().toString("yyyy-MM-dd") + "-0001"));
        // The bill list is hidden while a bill is being entered.
        QVERIFY(!bill.listGrid()->isVisibleTo(&bill));

        // 1. a goods code typed into a line: the catalogue's purchase price, quantity 1
        const int typed = addLine(bill, "a1", {}, {}, 0);
        bill.goodsLines()->enterGoodsCode(typed);
        // The lowercase a1 comes back as A1, so the lookup matches regardless of case and rewrites
        // the cell to the stored code.
        QCOMPARE(bill.goodsLines()->workingLines().model().value(typed, "goodsCode").toString(), QString("A1"));
        QCOMPARE(bill.goodsLines()->workingLines().model().value(typed, "goodsName").toString(), QString("衬衫"));
        QCOMPARE(bill.goodsLines()->workingLines().model().value(typed, "money").toDouble(), 50.0);
        bill.goodsLines()->workingLines().model().setValue(typed, "colorName", "红");
        bill.goodsLines()->workingLines().model().setValue(typed, "sizeName", "M");
        QCOMPARE(bill.goodsLines()->currentGoodsCode(), QString("A1"));
        const QList<GridColumn>& columns = bill.goodsLines()->grid()->columns();
        // The colour and size pick lists follow the current goods: A1's two colours and two sizes,
        // in the order addShop added them.
        QCOMPARE(columns[bill.goodsLines()->grid()->columnOf("colorName")].pickList, QStringList({"红", "蓝"}));
        QCOMPARE(columns[bill.goodsLines()->grid()->columnOf("sizeName")].pickList, QStringList({"S", "M"}));

        // 2. the goods picker adds a line (colour and size chosen afterwards)
        {
            // Stands in for the user: selects the first search row, sets quantity 2, recomputes
            // and confirms. The line still arrives although the callback returns Rejected, so the
            // dialog's result code is not what adds it.
            ModalDriver<TfrmSelectGoods> picker([](TfrmSelectGoods* p) {
                p->search()->grid()->setCurrentSourceRow(0);
                p->entry("edtNumber")->setText("2");
                p->recompute();
                p->confirm();
                return int(QDialog::Rejected);
            });
            // The enclosing block limits the driver to this one pickGoods call.
            bill.goodsLines()->pickGoods();
        }
        QCOMPARE(bill.goodsLines()->workingLines().count(), 2);
        QCOMPARE(bill.goodsLines()->workingLines().model().value(1, "number").toDouble(), 2.0);
        bill.goodsLines()->workingLines().model().setValue(1, "colorName", "蓝");
        bill.goodsLines()->workingLines().model().setValue(1, "sizeName", "S");

        // 3. the colour × size panel
        bill.button("btnColorSize")->click();
        QVERIFY(bill.goodsLines()->colorSizePanel()->isVisibleTo(&bill));
        // takeGoods accepts a code the catalogue knows and loads its colour × size cells.
        QVERIFY(bill.goodsLines()->colorSizePanel()->takeGoods("A1"));
        // Two cells, red/S 4 and blue/M 1, with 5 as their total; confirming appends one line per
        // nonzero cell, taking the count from 2 to 4.
        bill.goodsLines()->colorSizePanel()->setQuantities({{"红", "S", 4}, {"蓝", "M", 1}}, 5);
        bill.goodsLines()->colorSizePanel()->confirm();
        QCOMPARE(bill.goodsLines()->workingLines().count(), 4);
        // A second confirm adds nothing, so the panel no longer holds quantities after handing
        // them to the bill.
        bill.goodsLines()->colorSizePanel()->confirm();  // its quantities went into the bill
        QCOMPARE(bill.goodsLines()->workingLines().count(), 4);

        // 4. the barcode panel (releases the colour × size panel)
        bill.button("btnBarcode")->click();
        // Opening the barcode panel unchecks the colour × size button; only one of the two panels
        // is active at a time.
        QVERIFY(!bill.button("btnColorSize")->isChecked());
        // The scan quantity starts at 1.
        QCOMPARE(bill.goodsLines()->barcodePanel()->quantity()->text(), QString("1"));
        bill.goodsLines()->barcodePanel()->barcode()->setText("6901");
        bill.goodsLines()->barcodePanel()->confirm();  // 红/S exists: raised to 5
        QCOMPARE(bill.goodsLines()->workingLines().count(), 4);
        // Row 2 is the red/S line from the panel: its 4 plus the scanned 1 gives 5, and no new
        // line is added.
        QCOMPARE(bill.goodsLines()->workingLines().model().value(2, "number").toDouble(), 5.0);

        // totals follow: 50 + 100 + 250 + 50
        QCOMPARE(control(bill, "Edit1")->text(), QString("450.00"));
        // Edit2 is the rebate, and Edit3, the payable, follows at once: 450 − 50 = 400. Edit4, the
        // paid amount, is set to 100.
        control(bill, "Edit2")->setText("50");
        QCOMPARE(control(bill, "Edit3")->text(), QString("400.00"));
        control(bill, "Edit4")->setText("100");

        const QString code = bill.billCode();
        // A draft stores header and lines without moving stock: isDraft is 1, saveDate stays null,
        // all detail rows carry sign 0 and the depot stock of red/S is still 0.
        bill.button("btnDraft")->click();
        QCOMPARE(bill.mode(), BillEditor::Mode::Browse);
        Database& db = f.db();
        QCOMPARE(rows(db, "SELECT isDraft FROM tBill"), 1);
        QVERIFY(db.scalar("SELECT saveDate FROM tBill").isNull());
        // Bill kind name and direction are stored in two columns; concatenating them checks both
        // in one query.
        QCOMPARE(db.scalar("SELECT billType || inOrOut FROM tBill").toString(), QString("进货单入库"));
        // totalMoney stores the payable (400), not the goods total; the rebate is kept separately.
        QCOMPARE(db.scalar("SELECT totalMoney FROM tBill").toDouble(), 400.0);
        QCOMPARE(db.scalar("SELECT rebateMoney FROM tBill").toDouble(), 50.0);
        QCOMPARE(rows(db, "SELECT count(*) FROM tBillDetail WHERE sign = 0"), 4);
        QCOMPARE(LotLedger::stockOf(db, "A1", "01", "S", "总仓"), 0.0);

        // browse shows the draft: edit, delete and post on, settle off
        QCOMPARE(bill.billCode(), code);
        QVERIFY(bill.button("btnPost")->isEnabled());
        QVERIFY(bill.button("btnEdit")->isEnabled());
        QVERIFY(!bill.button("btnSettle")->isEnabled());
        // Browsing rebuilds the goods total from the stored payable and rebate: 400 + 50 = 450.
        QCOMPARE(control(bill, "Edit1")->text(), QString("450.00"));  // totalMoney + rebateMoney

        // Posting the draft clears isDraft, sets sign 1 on all four lines and raises stock: 5 of
        // red/S and 1 of blue/M in the depot. saveDate is still null afterwards.
        bill.button("btnPost")->click();
        QCOMPARE(rows(db, "SELECT isDraft FROM tBill"), 0);
        QVERIFY(db.scalar("SELECT saveDate FROM tBill").isNull());
        QCOMPARE(rows(db, "SELECT count(*) FROM tBillDetail WHERE sign = 1"), 4);
        QCOMPARE(LotLedger::stockOf(db, "A1", "01", "S", "总仓"), 5.0);
        QCOMPARE(
            db.scalar("SELECT number FROM vDepotDetail WHERE colorName = '蓝' AND sizeName = 'M'").toDouble(),
            1.0);
        // Once posted, the bill can no longer be posted again or edited.
        QVERIFY(!bill.button("btnPost")->isEnabled());
        QVERIFY(!bill.button("btnEdit")->isEnabled());
    }

    // Typing into the grid: Down on an empty grid opens a line; a code typed
    // into its goods cell is looked up when Enter ends the edit.
    void aCodeTypedIntoTheGrid() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        bill.show();
        startBill(bill);
        QTableView* view = bill.goodsLines()->grid()->view();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(bill.goodsLines()->workingLines().count(), 1);
        const QModelIndex cell = view->model()->index(0, bill.goodsLines()->grid()->columnOf("goodsCode"));
        view->setCurrentIndex(cell);
        view->edit(cell);
        // The open editor is looked for first as an index widget on the cell, then as the focused
        // widget; if neither is a line edit the QVERIFY fails.
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell) ? view->indexWidget(cell)
                                                                        : QApplication::focusWidget());
        QVERIFY(editor);
        editor->setText("a1");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits the edit on its next turn
        QCOMPARE(bill.goodsLines()->workingLines().model().value(0, "goodsCode").toString(), QString("A1"));
        QCOMPARE(bill.goodsLines()->workingLines().model().value(0, "goodsName").toString(), QString("衬衫"));
        QCOMPARE(bill.goodsLines()->workingLines().model().value(0, "number").toDouble(), 1.0);
        // The goods total follows the looked-up line straight away: 1 × 50 = 50.00.
        QCOMPARE(control(bill, "Edit1")->text(), QString("50.00"));
    }

    // A key typed on a number cell starts its value afresh: 1 becomes 5, not
    // 15 (a discount takes its decimals: 0.5).
    void typingOverANumberReplacesIt_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("expected");
        QTest::newRow("number") << "number" << 5.0;
        QTest::newRow("price") << "price" << 5.0;
        QTest::newRow("discount") << "discount" << 0.5;
    }
    void typingOverANumberReplacesIt() {
        QFETCH(QString, field);
        Fixture f;
        TfrmStockBill bill(f.env.data());
        bill.show();
        startBill(bill);
        addLine(bill, "A1", "红", "S", 1);
        QTableView* view = bill.goodsLines()->grid()->view();
        view->setFocus();
        const QModelIndex cell = view->model()->index(0, bill.goodsLines()->grid()->columnOf(field));
        view->setCurrentIndex(cell);
        QFETCH(double, expected);
        // Discount starts with 0 and then ".5" so the result is 0.5; the other fields take a
        // single 5.
        QTest::keyClick(view, expected < 1 ? Qt::Key_0 : Qt::Key_5);
        // The keypress on the view must itself have opened an editor on the cell.
        QWidget* editor = view->indexWidget(cell);
        QVERIFY(editor);
        if (expected < 1) QTest::keyClicks(editor, ".5");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The stored value is the typed one, so a cell holding 1 becomes 5 rather than 15.
        QCOMPARE(bill.goodsLines()->workingLines().model().value(0, field).toDouble(), expected);
    }

    // Resaving a draft after deleting a line leaves one header and only the remaining line's
    // detail row, so the earlier detail rows are replaced, not added to.
    void resavingADraftWithFewerLinesLeavesNoTrace() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        addLine(bill, "A1", "红", "S", 1);
        addLine(bill, "A1", "蓝", "M", 2);
        bill.saveDraft();
        bill.editBill();
        QCOMPARE(bill.mode(), BillEditor::Mode::Edit);
        // Row 0 is the red/S line, so the survivor must be blue, colour code 02.
        bill.goodsLines()->grid()->setCurrentSourceRow(0);
        bill.button("btnDeleteLine")->click();
        bill.saveDraft();
        QCOMPARE(rows(f.db(), "SELECT count(*) FROM tBill"), 1);
        QCOMPARE(rows(f.db(), "SELECT count(*) FROM tBillDetail"), 1);
        QCOMPARE(f.db().scalar("SELECT colorCode FROM tBillDetail").toString(), QString("02"));
    }

    // With the only line at quantity 0, answering Yes removes that line and stops: no follow-up
    // message, mode stays New and nothing is written.
    void zeroQuantityYesOnTheOnlyLineStopsQuietly() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        addLine(bill, "A1", "红", "S", 0);
        MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        bill.post();
        // The question must be the sole message; texts() being empty afterwards shows none
        // followed.
        const auto question = messages.take();
        QCOMPARE(question.text, QString("货品代码为A1的数量为0，您需要删除后再保存单据吗！"));
        QCOMPARE(question.icon, MessageService::Icon::Warning);
        QCOMPARE(question.title, QString("提示"));
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(bill.mode(), BillEditor::Mode::New);
        QCOMPARE(bill.goodsLines()->workingLines().count(), 0);
        QCOMPARE(rows(f.db(), "SELECT count(*) FROM tBill"), 0);
    }

    // The checks in order; each stops with its message and writes nothing.
    void saveChecks_data() {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("message");
        // A partner of a single space counts as no supplier.
        QTest::newRow("no supplier") << " "
                                     << "总仓"
                                     << "A1"
                                     << "红"
                                     << ""
                                     << "请先选择供货商！";
        QTest::newRow("no depot") << "甲"
                                  << ""
                                  << "A1"
                                  << "红"
                                  << ""
                                  << "请先选择仓库！";
        // No goods means no line is added at all.
        QTest::newRow("no lines") << "甲"
                                  << "总仓"
                                  << ""
                                  << ""
                                  << ""
                                  << "请先在单据中添加货品！";
        // A line with goods but an empty colour fails even though its size is set.
        QTest::newRow("no colour") << "甲"
                                   << "总仓"
                                   << "A1"
                                   << ""
                                   << ""
                                   << "请指定货品代码为A1的货品颜色和尺码！";
        // Z9 is not in the catalogue; lines added by addLine skip the lookup, so only the save
        // check catches it.
        QTest::newRow("unknown goods") << "甲"
                                       << "总仓"
                                       << "Z9"
                                       << "红"
                                       << ""
                                       << "货品编码Z9不存在,单据不能保存!";
        // The rebate holds a letter o, not a zero, and is refused rather than read as a partial
        // number.
        QTest::newRow("rebate not a number") << "甲"
                                             << "总仓"
                                             << "A1"
                                             << "红"
                                             << "1o"
                                             << "“折让金额”不是有效的数字，请重新输入！";
    }
    void saveChecks() {
        QFETCH(QString, partner);
        QFETCH(QString, depot);
        QFETCH(QString, goods);
        QFETCH(QString, colour);
        QFETCH(QString, rebate);
        QFETCH(QString, message);
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill, partner, depot);
        // An empty goods value skips addLine so the bill has no lines.
        if (!goods.isEmpty()) addLine(bill, goods, colour, "S", 1);
        // The rebate field is set in every row, including to an empty string, which must not trip
        // its check.
        control(bill, "Edit2")->setText(rebate);
        MessageRecorder messages;
        bill.saveDraft();
        QCOMPARE(messages.take().text, message);
        QCOMPARE(bill.mode(), BillEditor::Mode::New);
        // Headers and details are summed, so any partial write shows as a nonzero total.
        QCOMPARE(
            rows(f.db(), "SELECT count(*) FROM tBill") + rows(f.db(), "SELECT count(*) FROM tBillDetail"), 0);
    }

    // The paid amount is checked on post; a non-numeric value stops the save with its own message
    // and writes no header.
    void paidAmountNotANumberIsRefused() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        addLine(bill, "A1", "红", "S", 1);
        control(bill, "Edit4")->setText("abc");
        MessageRecorder messages;
        bill.post();
        QCOMPARE(messages.take().text, QString("“已付金额”不是有效的数字，请重新输入！"));
        QCOMPARE(rows(f.db(), "SELECT count(*) FROM tBill"), 0);
    }

    // An order of 5 红/S; what the bill delivers and how it is saved.
    void theOrderDelivered_data() {
        QTest::addColumn<double>("delivered");
        QTest::addColumn<bool>("draft");
        QTest::addColumn<int>("received");
        QTest::newRow("exactly") << 5.0 << false << 1;
        QTest::newRow("less") << 4.0 << false << 0;
        QTest::newRow("a draft counts") << 5.0 << true << 1;
    }
    void theOrderDelivered() {
        QFETCH(double, delivered);
        QFETCH(bool, draft);
        QFETCH(int, received);
        Fixture f;
        // The order is stored as already posted (draft false) with one line of 5 at 50.
        Fixtures::addBill(f.db(), {BillKindId::PurchaseOrder,
                                   "JD-1",
                                   "2026-12-01",
                                   "总仓",
                                   {},
                                   "甲",
                                   false,
                                   {{"A1", "01", "S", 5, 50}}});
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        // Typing the order's code into cmbOrderBill links this bill to it.
        control(bill, "cmbOrderBill")->setText("JD-1");
        addLine(bill, "A1", "红", "S", delivered);
        draft ? bill.saveDraft() : bill.post();
        // COALESCE turns a null isReceive into 0, so an order never marked counts as not received.
        QCOMPARE(rows(f.db(), "SELECT COALESCE(isReceive, 0) FROM tBill WHERE billCode = 'JD-1'"), received);
        // receiveDate is set exactly when the order is marked received.
        QCOMPARE(f.db().scalar("SELECT receiveDate FROM tBill WHERE billCode = 'JD-1'").isNull(),
                 received == 0);
    }

    // A line with no goods code but a colour and size passes the checks and is posted with sign 1,
    // unlike the line with goods but no colour.
    void aLineWithoutGoodsCodeButColourAndSizePasses() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        addLine(bill, "", "红", "S", 2);
        bill.post();
        QCOMPARE(rows(f.db(), "SELECT count(*) FROM tBillDetail WHERE goodsCode = '' AND sign = 1"), 1);
    }

    // A temporary trigger makes the header insert abort; the message carries the trigger's text,
    // the bill stays in New with its line, and no detail row survives.
    void aFailedSaveLeavesNoRowAndKeepsEditing() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        addLine(bill, "A1", "红", "S", 2);
        f.db().exec(
            "CREATE TEMP TRIGGER failHead BEFORE INSERT ON tBill BEGIN SELECT RAISE(ABORT, 'disk full'); "
            "END");
        MessageRecorder messages;
        bill.post();
        QVERIFY(messages.take().text.contains("disk full"));
        QCOMPARE(bill.mode(), BillEditor::Mode::New);
        QCOMPARE(bill.goodsLines()->workingLines().count(), 1);
        QCOMPARE(rows(f.db(), "SELECT count(*) FROM tBillDetail"), 0);
    }

    // Another program stored a bill under the code this one shows: the save
    // takes the next free code, keeps the lines and says which code it got.
    void aCodeStoredMeanwhileGivesTheNext() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        addLine(bill, "A1", "红", "S", 2);
        const QString shown = bill.billCode();
        // Stores a header under the code the window is showing, with the same kind number the
        // other JH fixtures use, so the save meets a taken code.
        Fixtures::addBill(f.db(), {1, shown, "2026-12-01", "总仓", {}, "乙", false, {}});
        MessageRecorder messages;
        bill.post();
        const QString given = bill.billCode();
        QVERIFY(given != shown);
        // The message names both the code that was taken and the one the bill was saved under.
        QCOMPARE(messages.take().text,
                 QStringLiteral("单据编号【%1】已被另一个程序使用，本单已保存为【%2】。").arg(shown, given));
        QCOMPARE(rows(f.db(), "SELECT count(*) FROM tBillDetail"), 1);
        // The detail row carries the new code, so the lines follow the renumbered header.
        QCOMPARE(f.db().scalar("SELECT billCode FROM tBillDetail").toString(), given);
    }

    // An unknown code and a stopped one each give their own message.
    void typedCodesThatAreUnknownOrStopped_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "ZZ"
                                 << "不存在此代码的货品，请重新输入！";
        QTest::newRow("stopped") << "B1"
                                 << "此货品已停用，请重新输入！";
    }
    void typedCodesThatAreUnknownOrStopped() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        const int row = addLine(bill, code, {}, {}, 3);
        MessageRecorder messages;
        bill.goodsLines()->enterGoodsCode(row);
        QCOMPARE(messages.take().text, message);
        // A refused lookup leaves the line untouched: its quantity stays 3 and no name is filled
        // in.
        QCOMPARE(bill.goodsLines()->workingLines().model().value(row, "number").toDouble(), 3.0);  // left as it was
        QVERIFY(bill.goodsLines()->workingLines().model().value(row, "goodsName").toString().isEmpty());
    }

    // A stopped goods item's barcode is reported like an unknown barcode and adds nothing. Three
    // scans of 6901 then merge into one line of 3 rather than three lines.
    void barcodeOfAStoppedGoodsIsUnknown() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        bill.button("btnBarcode")->click();
        MessageRecorder messages;
        bill.goodsLines()->scan("6909", "1");
        QCOMPARE(messages.take().text, QString("不存在此条码对应的货品或者此货品已停用，请重新输入！"));
        // hasWork is false while only the empty line a new bill opens with is present.
        QVERIFY(!bill.goodsLines()->hasWork());  // only the empty line a new bill opens with
        bill.goodsLines()->scan("6901", "1");
        bill.goodsLines()->scan("6901", "1");
        bill.goodsLines()->scan("6901", "1");
        QCOMPARE(bill.goodsLines()->workingLines().count(), 1);
        QCOMPARE(bill.goodsLines()->workingLines().model().value(0, "number").toDouble(), 3.0);
    }

    void priorAndNextAtTheEdges() {
        Fixture f;
        for (const char* code : {"JH-3", "JH-2", "JH-1"})
            Fixtures::addBill(f.db(), {1, code, QString("2026-12-0") + code[3], "总仓", {}, "甲", false, {}});
        TfrmStockBill bill(f.env.data());
        QCOMPARE(bill.billCode(), QString("JH-3"));  // newest first
        QPushButton* prior = bill.button("btnPrior");
        QPushButton* next = bill.button("btnNext");
        // At each edge the first click shows the same bill again and leaves the button enabled;
        // only a second click disables it.
        prior->click();
        QCOMPARE(bill.billCode(), QString("JH-3"));  // shown again
        QVERIFY(prior->isEnabled());
        prior->click();
        QVERIFY(!prior->isEnabled());
        next->click();
        QVERIFY(prior->isEnabled());
        QCOMPARE(bill.billCode(), QString("JH-2"));
        next->click();
        next->click();  // at the end: shown again
        QCOMPARE(bill.billCode(), QString("JH-1"));
        next->click();
        QVERIFY(!next->isEnabled());
    }

    // A shown bill's goods total is rebuilt as payable plus rebate: 90 + 15 = 105, with 15 rebate,
    // 90 payable and 20 paid.
    void aShownBillsGoodsTotalIsPayablePlusRebate() {
        Fixture f;
        Fixtures::addBill(f.db(),
                          {1, "JH-1", "2026-12-01", "总仓", {}, "甲", false, {{"A1", "01", "S", 1, 10}}});
        // The update has no WHERE clause, so it changes the only bill; isBalance 1 marks it
        // settled.
        f.db().exec("UPDATE tBill SET totalMoney = 90, rebateMoney = 15, payMoney = 20, isBalance = 1");
        TfrmStockBill bill(f.env.data());
        QCOMPARE(control(bill, "Edit1")->text(), QString("105.00"));
        QCOMPARE(control(bill, "Edit2")->text(), QString("15.00"));
        QCOMPARE(control(bill, "Edit3")->text(), QString("90.00"));
        QCOMPARE(control(bill, "Edit4")->text(), QString("20.00"));
        QCOMPARE(control(bill, "RzBEProvider")->text(), QString("甲"));
        QCOMPARE(bill.goodsLines()->workingLines().count(), 1);
        // In browse mode the line grid's cells, here column 2 of row 0, are not editable.
        QVERIFY(!bill.goodsLines()->grid()
                     ->view()
                     ->model()
                     ->flags(bill.goodsLines()->grid()->view()->model()->index(0, 2))
                     .testFlag(Qt::ItemIsEditable));
    }

    void radioFiltersAndThisMonth() {
        Fixture f;
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        Fixtures::addBill(
            f.db(), {1, "JH-OLD", first.addDays(-1).toString(Qt::ISODate), "总仓", {}, "甲", false, {}});
        Fixtures::addBill(f.db(), {1, "JH-NEW", first.toString(Qt::ISODate), "总仓", {}, "甲", false, {}});
        // A bill of kind 8 dated today must never appear in this window's list.
        Fixtures::addBill(f.db(), {8, "PF-1", today.toString(Qt::ISODate), "总仓", {}, "甲", false, {}});
        f.db().exec("UPDATE tBill SET isBalance = 1 WHERE billCode = 'JH-OLD'");
        TfrmStockBill bill(f.env.data());
        // Only the two bills of this kind are listed at first.
        QCOMPARE(bill.listModel().rowCount(), 2);
        control<QRadioButton>(bill, "rbThisMonth")->click();
        QCOMPARE(bill.listModel().rowCount(), 1);
        QCOMPARE(bill.billCode(), QString("JH-NEW"));
        control<QRadioButton>(bill, "rbAllPeriods")->click();
        control<QRadioButton>(bill, "rbSettledBills")->click();
        // All periods with settled bills leaves only JH-OLD, whose settled column shows a tick and
        // whose draft column is blank.
        QCOMPARE(bill.listModel().rowCount(), 1);
        QCOMPARE(bill.billCode(), QString("JH-OLD"));
        const LayoutModel* shown = bill.listGrid()->layoutModel();
        QCOMPARE(shown->index(0, bill.listGrid()->columnOf("isBalance")).data().toString(), QString("√"));
        QCOMPARE(shown->index(0, bill.listGrid()->columnOf("isDraft")).data().toString(), QString());
        // Open bills leaves only the unsettled JH-NEW.
        control<QRadioButton>(bill, "rbOpenBills")->click();
        QCOMPARE(bill.billCode(), QString("JH-NEW"));
        // a further condition from the bill search, with its value bound
        control<QRadioButton>(bill, "rbAllBills")->click();
        // Both remaining bills belong to the same supplier, yet "%" matches none, so the value is
        // bound as a literal rather than acting as a wildcard.
        bill.showList({{"custName", BillCondition::Op::Contains, "%"}});
        QCOMPARE(bill.listModel().rowCount(), 0);
        bill.showList({{"billCode", BillCondition::Op::Equal, "JH-OLD"}});
        QCOMPARE(bill.listModel().rowCount(), 1);
        // A field that is not a column name throws BadCondition instead of being run.
        QVERIFY_THROWS_EXCEPTION(BillStore::BadCondition,
                                 bill.showList({{"1=1; DROP TABLE tBill", BillCondition::Op::Equal, 1}}));
    }

    // Function keys act only while their button is enabled, whichever widget has focus.
    void functionKeysOnlyWhileTheirButtonIsEnabled() {
        Fixture f;
        Fixtures::addBill(f.db(), {1, "JH-1", "2026-12-01", "总仓", {}, "甲", false, {}});
        TfrmStockBill bill(f.env.data());
        QWidget* grid = bill.goodsLines()->grid()->view();
        // F3 is ignored on a posted bill because Edit is disabled there.
        QTest::keyClick(grid, Qt::Key_F3);  // posted bill: no editing
        QCOMPARE(bill.mode(), BillEditor::Mode::Browse);
        QTest::keyClick(grid, Qt::Key_F2);
        QCOMPARE(bill.mode(), BillEditor::Mode::New);
        // A second F2 changes nothing because New is disabled in New mode.
        QTest::keyClick(control(bill, "edtRemark"), Qt::Key_F2);  // already new
        QCOMPARE(bill.mode(), BillEditor::Mode::New);
        // F7 from the remark field leaves New and shows JH-1 again.
        QTest::keyClick(control(bill, "edtRemark"), Qt::Key_F7);
        QCOMPARE(bill.mode(), BillEditor::Mode::Browse);
        QCOMPARE(bill.billCode(), QString("JH-1"));
    }

    // Deleting a draft asks first; the first answer, Cancel, keeps it, and the second, Ok, removes
    // header and details and empties the list.
    void deleteADraft() {
        Fixture f;
        Fixtures::addBill(f.db(),
                          {1, "JH-1", "2026-12-01", "总仓", {}, "甲", true, {{"A1", "01", "S", 1, 10}}});
        TfrmStockBill bill(f.env.data());
        MessageRecorder messages;
        // Answers are consumed in order, one per question asked.
        messages.answer(QMessageBox::Cancel).answer(QMessageBox::Ok);
        bill.button("btnDelete")->click();
        const auto question = messages.take();
        QCOMPARE(question.text, QString("您确定要删除编号为【JH-1】 的单据吗？"));
        QCOMPARE(rows(f.db(), "SELECT count(*) FROM tBill"), 1);
        bill.button("btnDelete")->click();
        // Discards the second confirmation question.
        messages.take();
        QCOMPARE(
            rows(f.db(), "SELECT count(*) FROM tBill") + rows(f.db(), "SELECT count(*) FROM tBillDetail"), 0);
        QCOMPARE(bill.listModel().rowCount(), 0);
    }

    // A trigger makes the detail delete abort; the header must survive, so the whole delete is
    // rolled back.
    void aFailedDeleteIsRolledBack() {
        Fixture f;
        Fixtures::addBill(f.db(),
                          {1, "JH-1", "2026-12-01", "总仓", {}, "甲", true, {{"A1", "01", "S", 1, 10}}});
        f.db().exec(
            "CREATE TEMP TRIGGER failDelete BEFORE DELETE ON tBillDetail BEGIN SELECT RAISE(ABORT, "
            "'locked'); END");
        TfrmStockBill bill(f.env.data());
        MessageRecorder messages;
        messages.answer(QMessageBox::Ok);
        bill.deleteBill();
        // The first message is the confirmation question, answered Ok above; the second is the
        // failure.
        messages.take();
        const auto failure = messages.take();
        QCOMPARE(failure.text, QString("删除失败！"));
        QCOMPARE(failure.icon, MessageService::Icon::Error);
        QCOMPARE(rows(f.db(), "SELECT count(*) FROM tBill"), 1);
    }

    void theGoodsCodeButtonReplacesTheLinesGoods() {
        Fixture f;
        // C1 is inserted straight into tGoods with price 200 and no colours or sizes.
        f.db().exec(
            "INSERT INTO tGoods (goodsCode, goodsName, buyPrice, stop) VALUES ('C1', '外套', 200, 0)");
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        const int row = addLine(bill, "A1", "红", "S", 4);
        ModalDriver<TfrmSelectGoods> picker([](TfrmSelectGoods* p) {
            // Scans the search rows for C1, shows it and confirms, returning the picker's own
            // result.
            for (int r = 0; r < p->search()->model().rowCount(); ++r)
                if (p->search()->model().value(r, "goodsCode") == "C1") p->showRow(r);
            p->confirm();
            return p->result();
        });
        // Pressing the ellipsis on the goods cell opens the picker for that row; the chosen goods
        // replaces A1's name and money while the line's colour stays.
        bill.goodsLines()->grid()->pressEllipsis(row, bill.goodsLines()->grid()->columnOf("goodsCode"));
        QCOMPARE(bill.goodsLines()->workingLines().model().value(row, "goodsName").toString(), QString("外套"));
        QCOMPARE(bill.goodsLines()->workingLines().model().value(row, "money").toDouble(), 200.0);
        QCOMPARE(bill.goodsLines()->workingLines().model().value(row, "colorName").toString(), QString("红"));
        QCOMPARE(bill.goodsLines()->currentGoodsCode(), QString("C1"));
    }

    // The settlement window itself comes later; the button's checks and what it hands over.
    void settleChecksTheShownBill() {
        Fixture f;
        Fixtures::addBill(f.db(), {1, "JH-1", "2026-12-01", "总仓", {}, "甲", false, {}});
        Fixtures::addBill(f.db(), {1, "JH-2", "2026-12-02", "总仓", {}, "乙", false, {}});
        f.db().exec("UPDATE tBill SET isBalance = 1 WHERE billCode = 'JH-2'");
        // JH-2 is settled; JH-1 has 300 payable with 100 already paid.
        f.db().exec("UPDATE tBill SET totalMoney = 300, payMoney = 100 WHERE billCode = 'JH-1'");
        WindowRequest handed;
        // Replaces the settlement window with a modal factory that records the request it is
        // handed and returns a bare dialog.
        WindowRegistry::add("TfrmStockBalance", WindowRegistry::Kind::Modal,
                            [&handed](TfrmData&, const WindowRequest& r) {
                                handed = r;
                                return new QDialog;
                            });
        // Closes any QDialog at once with result 0.
        ModalDriver<QDialog> run([](QDialog*) { return 0; });
        TfrmStockBill bill(f.env.data());
        // The window opens on the newest bill, the settled JH-2, and Settle is enabled anyway; the
        // check happens on click.
        QVERIFY(bill.button("btnSettle")->isEnabled());  // settled, yet enabled
        MessageRecorder messages;
        bill.button("btnSettle")->click();
        QCOMPARE(messages.take().text, QString("此单据已结算，请重新选择！"));
        // Moves to JH-1, the unsettled bill, before settling again.
        bill.nextBill();
        bill.button("btnSettle")->click();
        const SettlementRequest settlement = SettlementRequest::from(handed);
        QCOMPARE(settlement.partner, QString("甲"));
        QCOMPARE(settlement.maker, QString("王店长"));
        QCOMPARE(settlement.lines.size(), 1);
        QCOMPARE(settlement.lines[0].balanceKind, QString("进货单"));
        QCOMPARE(settlement.lines[0].billCode, QString("JH-1"));
        QCOMPARE(settlement.lines[0].totalMoney, 300.0);
        QCOMPARE(settlement.lines[0].costMoney, 100.0);  // paid before
        // What is owed is the total less what was paid before: 300 − 100 = 200.
        QCOMPARE(settlement.lines[0].oweMoney, 200.0);
        // Restores the normal registrations for later slots.
        WindowRegistry::clear();
        registerTradingWindows();
    }

    // A draft with a zero line and a 2-piece line; posting it and answering Yes drops the zero
    // line, then posts the other with sign 1 and clears isDraft.
    void postingADraftDropsItsZeroLines() {
        Fixture f;
        Fixtures::addBill(f.db(), {1,
                                   "JH-1",
                                   "2026-12-01",
                                   "总仓",
                                   {},
                                   "甲",
                                   true,
                                   {{"A1", "01", "S", 0, 10}, {"A1", "02", "M", 2, 10}}});
        TfrmStockBill bill(f.env.data());
        MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        bill.post();
        messages.take();
        QCOMPARE(rows(f.db(), "SELECT count(*) FROM tBillDetail"), 1);
        QCOMPARE(rows(f.db(), "SELECT sign FROM tBillDetail"), 1);
        QCOMPARE(rows(f.db(), "SELECT isDraft FROM tBill"), 0);
    }

    void anEmptiedRebateLeavesThePayableAtTheGoodsTotal() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill);
        addLine(bill, "A1", "红", "S", 2);  // 100
        control(bill, "Edit2")->setText("30");
        QCOMPARE(control(bill, "Edit3")->text(), QString("70.00"));
        // An empty rebate counts as 0, so the payable returns to the goods total of 100.
        control(bill, "Edit2")->clear();
        QCOMPARE(control(bill, "Edit3")->text(), QString("100.00"));
    }

    // Peeking at stock needs a depot first, then a goods item; once both are present it opens the
    // colour × size window once.
    void stockPeekNeedsADepotAndAGoodsItem() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        startBill(bill, "甲", "");
        MessageRecorder messages;
        bill.goodsLines()->peekStock();
        QCOMPARE(messages.take().text, QString("请先选择一个仓库！"));
        control<QComboBox>(bill, "cmbDepot")->setEditText("总仓");
        bill.goodsLines()->peekStock();
        QCOMPARE(messages.take().text, QString("请先选择货品！"));
        int shown = 0;
        ModalDriver<TfrmColorSizeEntry> peek([&](TfrmColorSizeEntry* w) {
            ++shown;
            // The callback counts openings; its result code is whether the entry grid is hidden.
            return int(!w->entryGrid()->isVisibleTo(w));
        });
        bill.goodsLines()->scan("6901", "1");
        bill.goodsLines()->peekStock();
        QCOMPARE(shown, 1);
    }

    void printShowsThePreview() {
        Fixture f;
        Fixtures::addBill(f.db(),
                          {1, "JH-1", "2026-12-01", "总仓", {}, "甲", false, {{"A1", "01", "S", 2, 10}}});
        // The report template is copied into a Reports folder under the program directory, where
        // printing reads it.
        QDir(f.env.programDir()).mkpath("Reports");
        QVERIFY(QFile::copy(TARLO_SOURCE_DIR "/resources/Reports/stockBillPrint.html",
                            f.env.programDir() + "/Reports/stockBillPrint.html"));
        TfrmStockBill bill(f.env.data());
        QString title;
        ModalDriver<QPrintPreviewDialog> preview([&](QPrintPreviewDialog* d) {
            title = d->windowTitle();
            return 0;
        });
        bill.button("btnPrint")->click();
        // The preview dialog takes the bill kind's name as its title.
        QCOMPARE(title, QString("进货单"));
    }

    void closingStoresTheLinesLayout() {
        Fixture f;
        TfrmStockBill bill(f.env.data());
        QHeaderView* header = bill.goodsLines()->grid()->view()->horizontalHeader();
        // Moves the goods code column from position 0 to 3 before closing.
        header->moveSection(0, 3);
        // Closing the window stores the line grid's column order in tFieldShow under the 'stock'
        // table name, so goodsCode's showId becomes 3.
        bill.reject();
        QCOMPARE(
            f.db()
                .scalar("SELECT showId FROM tFieldShow WHERE TableName = 'stock' AND field = 'goodsCode'")
                .toInt(),
            3);
    }
};

// Expands to the test runner's main for this class.
TARLO_TEST_MAIN(TestStockBill)
#include "tst_stockbill.moc"
