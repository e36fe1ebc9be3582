// The counter: retail sales and returns, the checkout, receipts (into a
// file standing for the printer port) and their settings.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "app/Data.h"
#include "app/IniFile.h"
#include "app/WindowRegistry.h"
#include "common/Formatting.h"
#include "common/Receipt.h"
#include "common/ReceiptPrinter.h"
#include "common/ReceiptSettings.h"
#include "engine/Money.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/BarcodePanel.h"
#include "trading/GoodsLinesPanel.h"
#include "trading/PrintSet.h"
#include "trading/RetailBill.h"
#include "trading/RetailCheckout.h"
#include "engine/BillService.h"
#include "engine/ShopOptionsStore.h"
#include "trading/BillListPanel.h"
#include "common/DataGrid.h"
#include "common/LayoutModel.h"
#include "trading/TradingKinds.h"
#include "trading/TradingWindows.h"

namespace {
const QString kCustomer = QStringLiteral("散客");

// Fixture built fresh by each test: one color, one size, one depot, the walk-in customer, goods AB
// and ST (ST stopped), an operator, and receipt config whose Device is a plain file under the
// program directory, so whatever the printer port receives can be read back with printed().
struct Counter {
    TestEnv env;
    QString device;
    Counter() {
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addDepot(db, "D1", "门店");
        Fixtures::addPartner(db, "custom", "C1", kCustomer);
        Fixtures::addGoods(db, "AB", "x中", {"01"}, {"S"}, 50, 100);
        Fixtures::addGoods(db, "ST", "停产款", {"01"}, {"S"}, 10, 20);
        // ST is marked stopped straight in the table after it is added; whatTheReturnDoesOtherwise
        // relies on a sale still taking it while a return refuses it.
        db.exec("UPDATE tGoods SET stop = 1 WHERE goodsCode = 'ST'");
        env.data().session().operatorName = "收银员";
        // Port is written as LPT1 because noReceiptIsExplained shows that any other port, or none,
        // is refused before anything is printed.
        device = env.programDir() + "/lp0";
        IniFile& config = env.data().config();
        config.writeString("Receipt", "Port", "LPT1");
        config.writeString("Receipt", "Device", device);
    }
    Database& db() { return env.db(); }
    // Reads the stored settings, overrides the switches passed in plus fixed header and footer
    // texts, and saves them back. Left at its defaults it means the port channel at 58 mm, not
    // bold, with no drawer.
    void receipts(bool on, int channel = ReceiptSettings::Port, int width = 58, bool bold = false, bool drawer = false) {
        ReceiptSettings s = ReceiptSettings::read(db());
        s.printing = on;
        s.channel = channel;
        s.paperWidth = width;
        s.bold = bold;
        s.drawer = drawer;
        s.title = QStringLiteral("红叶服饰");
        s.address = QStringLiteral("解放路1号");
        s.phone = "12345";
        s.memo = QStringLiteral("七日内凭小票退换");
        ReceiptSettings::save(db(), s);
    }
    // An unopenable file reads as empty, so "never printed" and "device never created" both
    // compare as an empty array.
    QByteArray printed() {
        QFile f(device);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A new sale of 2 × AB at 100, discount 0.9.
void startSale(BillEditor& bill) {
    // newBill comes first; the customer and depot are then filled on the fresh bill.
    bill.newBill();
    control(bill, "RzBEProvider")->setText(kCustomer);
    control<QComboBox>(bill, "cmbDepot")->setEditText("门店");
    // BillLine fields run goods, color, size, number, discount, price (the order theReceiptAddsUp
    // relies on), so this line charges 2 × 100 × 0.9 = 180.
    bill.goodsLines()->workingLines().append(BillLine{"AB", "红", "S", 2, 0.9, 100, 0}, "x中");
}

// The checkout answered with `tendered` (empty: closed without OK).
struct Checkout {
    // Counts how many times the modal checkout opened; due keeps its payable text, e.g. "179.5"
    // once 0.5 is taken off a 180 sale.
    int shown = 0;
    QString due;
    ModalDriver<TfrmRetailBalance> driver;
    explicit Checkout(const QString& tendered)
        : driver([this, tendered](TfrmRetailBalance* c) {
              ++shown;
              due = c->payableText();
              if (tendered.isEmpty()) return int(QDialog::Rejected);
              control(*c, "edtShouKuan")->setText(tendered);
              c->confirm();
              return c->result();
          }) {}
};
}  // namespace

class TestRetail : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the test slots, so every window class the bills open can be created by the
    // tests below.
    void initTestCase() { registerTradingWindows(); }

    // The list names the retail bills' partner 客户, in both windows.
    void theListNamesTheCustomer() {
        Counter c;
        // Both retail kinds are checked: the sale window and the return, which the code opens as a
        // plain BillEditor with retailReturnKind.
        for (const BillKindDescription* kind : {&retailBillKind(), &retailReturnKind()}) {
            BillEditor bill(c.env.data(), *kind);
            bill.showList();
            QStringList captions;
            for (const GridColumn& col : bill.findChild<BillListPanel*>()->grid()->layoutModel()->columns())
                captions << col.caption;
            QVERIFY2(captions.contains(QStringLiteral("客户")), qPrintable(captions.join(',')));
            QVERIFY(!captions.contains(QStringLiteral("供货商")));
        }
    }

    // With the shop settling at the checkout, a sale paid there is settled
    // in its transaction and the chosen account gains its total; closed
    // unpaid, or with the option off, it waits for the retail settlement.
    // Deleting the settled sale takes the movement back.
    void theCheckoutSettlesTheSale_data() {
        QTest::addColumn<bool>("settles");
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<int>("shown");
        QTest::addColumn<double>("bank");
        QTest::addColumn<int>("settled");
        // 2 × 100 × 0.9 = 180 lands on the chosen account and isBalance becomes 1; unpaid, the
        // checkout still opened once; with the option off, no checkout opens at all.
        QTest::newRow("paid at the checkout") << true << "200" << 1 << 180.0 << 1;
        QTest::newRow("closed unpaid") << true << "" << 1 << 0.0 << 0;
        QTest::newRow("the shop settles later") << false << "200" << 0 << 0.0 << 0;
    }
    void theCheckoutSettlesTheSale() {
        QFETCH(bool, settles);
        QFETCH(QString, tendered);
        QFETCH(int, shown);
        QFETCH(double, bank);
        QFETCH(int, settled);
        Counter c;
        Database& db = c.db();
        // Two accounts, so finding 银行 in the checkout's combo shows it came from checkoutAccount
        // rather than being the first entry.
        db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', '现金'), ('02', '银行')");
        ShopOptions options;
        options.asksNegativeStock = false;
        options.checkoutSettles = settles;
        options.checkoutAccount = QStringLiteral("银行");
        ShopOptionsStore(db).save(options);
        TfrmRetailBill bill(c.env.data());
        startSale(bill);
        const QString code = bill.billCode();
        QString account;
        int opened = 0;
        // Records which account the checkout offers at the moment it opens, then answers it like
        // the Checkout helper does.
        ModalDriver<TfrmRetailBalance> driver([&](TfrmRetailBalance* checkout) {
            ++opened;
            account = control<QComboBox>(*checkout, "cxcmbGather")->currentText();
            if (tendered.isEmpty()) return int(QDialog::Rejected);
            control(*checkout, "edtShouKuan")->setText(tendered);
            checkout->confirm();
            return checkout->result();
        });
        bill.post();
        QCOMPARE(bill.mode(), BillEditor::Mode::Browse);
        QCOMPARE(opened, shown);
        if (shown) QCOMPARE(account, QStringLiteral("银行"));
        // Sums only non-draft movement lines on the 银行 account; COALESCE turns "no rows" into 0
        // for the unpaid and unsettled rows.
        auto balance = [&] {
            return db.scalar("SELECT COALESCE(SUM(d.moveMoney), 0) FROM tCashMoveDetail d JOIN tCashMove m"
                             " ON m.billcode = d.moveCode WHERE d.moveObjectName = '银行' AND m.isDraft = 0")
                .toDouble();
        };
        QCOMPARE(balance(), bank);
        QCOMPARE(db.scalar("SELECT isBalance FROM tRetail WHERE billCode = ?", {code}).toInt(), settled);
        // Removal must take back any movement it made: in all three rows the balance ends at 0 and
        // tCashMove is left empty.
        QVERIFY(BillService(db, c.env.data().session()).remove(retailBillKind(), code).stored());
        QCOMPARE(balance(), 0.0);
        QCOMPARE(db.scalar("SELECT count(*) FROM tCashMove").toInt(), 0);
    }

    // The rounding-off: mlqje = n × p × d, money = mlqje − ml; the head's
    // total is what the stored lines charge. Receipts off: no checkout.
    void aSaleWithItsRoundingOff() {
        Counter c;
        TfrmRetailBill bill(c.env.data());
        bill.show();
        bill.newBill();
        // After newBill on a shown window the cursor waits in the customer field; show() comes
        // first so focus can be checked.
        QCOMPARE(bill.focusWidget(), static_cast<QWidget*>(control(bill, "RzBEProvider")));
        startSale(bill);
        WorkingLines& lines = bill.goodsLines()->workingLines();
        QCOMPARE(lines.model().value(0, "mlqje").toDouble(), 180.0);
        QCOMPARE(lines.model().value(0, "ml").toDouble(), 0.0);
        // Setting ml recomputes money as mlqje − ml: 180 − 0.5 = 179.5.
        lines.model().setValue(0, "ml", 0.5);
        QCOMPARE(lines.model().value(0, "money").toDouble(), 179.5);
        lines.append(BillLine{"AB", "红", "S", 1, 1, 100, 0}, "x中");
        const QString code = bill.billCode();
        // Receipts are off in this fixture, so the prepared checkout must never open (shown stays
        // 0).
        Checkout checkout("");
        bill.post();
        QCOMPARE(checkout.shown, 0);
        QCOMPARE(bill.mode(), BillEditor::Mode::Browse);
        const RecordSet stored = c.db().query("SELECT mlqje, ml, money, sign FROM tRetailDetail ORDER BY BillDetailID");
        QCOMPARE(stored.value(0, "mlqje").toDouble(), 180.0);
        QCOMPARE(stored.value(0, "ml").toDouble(), 0.5);
        QCOMPARE(stored.value(0, "money").toDouble(), 179.5);
        QCOMPARE(stored.value(1, "ml").toDouble(), 0.0);
        // Sales are stored with sign −1; theChecksComeFirst shows returns get +1.
        QCOMPARE(stored.value(0, "sign").toInt(), -1);
        // The head total is the sum of stored money: 179.5 + 100 = 279.5.
        QCOMPARE(c.db().scalar("SELECT totalMoney FROM tRetail WHERE billCode = ?", {code}).toDouble(), 279.5);
        // SQLite's || joins the type and direction into a single string for one comparison.
        QCOMPARE(c.db().scalar("SELECT billType || inOrOut FROM tRetail").toString(), QString("零售单出库"));
        QCOMPARE(c.db().scalar("SELECT count(*) FROM tBill").toInt(), 0);
        QVERIFY(c.printed().isEmpty());
    }

    // A walk-in sale rung up by keys alone: 新增 (F2) starts a bill made out
    // to the walk-in customer, in the last bill's depot, with the barcode
    // panel as it was left and the cursor in its empty field; scans, F6, the
    // amount tendered (too little first: refused, the amount selected to be
    // typed over), Enter.
    void aWalkInSaleByKeysAlone() {
        Counter c;
        Database& db = c.db();
        // With a second depot, a first bill has no earlier bill to inherit a depot from, so none
        // is preselected.
        Fixtures::addDepot(db, "D2", "总仓");
        // Barcode 6901 resolves to AB in color 01, size S, so each scan adds one AB.
        db.exec("INSERT INTO tGoodsEntry VALUES ('6901', 'AB', '01', 'S')");
        db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', '现金')");
        ShopOptions options;
        options.asksNegativeStock = false;
        options.checkoutSettles = true;
        options.checkoutAccount = QStringLiteral("现金");
        options.walkInCustomer = kCustomer;
        ShopOptionsStore(db).save(options);
        // Remembers barcode entry for this window, so a new bill opens with the barcode button
        // already checked.
        c.env.data().config().writeString("Entry", "TfrmRetailBill", "barcode");
        TfrmRetailBill bill(c.env.data());
        bill.show();
        bill.activateWindow();
        // Key clicks and focus checks only behave once the window is really active.
        QVERIFY(QTest::qWaitForWindowActive(&bill));
        QLineEdit* barcode = bill.goodsLines()->barcodePanel()->barcode();
        int checkouts = 0;
        // First tenders 50, which both sales must refuse; the refusal must leave focus in the
        // field with "50" selected, so typing "500" replaces it rather than appending. Any
        // mismatch rejects the dialog and fails the count checks below.
        ModalDriver<TfrmRetailBalance> driver([&](TfrmRetailBalance* checkout) {
            ++checkouts;
            QLineEdit* tender = control(*checkout, "edtShouKuan");
            MessageRecorder messages;
            tender->setText("50");
            QTest::keyClick(tender, Qt::Key_Return);
            if (messages.take().text != QStringLiteral("付款金额不足，请重新输入！") ||
                checkout->focusWidget() != tender || tender->selectedText() != "50")
                return int(QDialog::Rejected);
            QTest::keyClicks(tender, "500");
            QTest::keyClick(tender, Qt::Key_Return);
            return checkout->result();
        });
        // Sale 0 scans once and sale 1 twice, so the stored numbers are 1 and 2 in code order.
        for (int sale = 0; sale < 2; ++sale) {
            QTest::keyClick(&bill, Qt::Key_F2);
            QCOMPARE(control(bill, "RzBEProvider")->text(), kCustomer);
            // the first bill has no last one to take the depot from (two depots: none chosen)
            auto* depot = control<QComboBox>(bill, "cmbDepot");
            QCOMPARE(depot->currentText(), sale == 0 ? QString() : QStringLiteral("门店"));
            if (sale == 0) depot->setEditText(QStringLiteral("门店"));
            QVERIFY(bill.goodsLines()->button("btnBarcode")->isChecked());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(barcode));
            QCOMPARE(barcode->text(), QString());
            for (int scan = 0; scan <= sale; ++scan) {
                QTest::keyClicks(barcode, "6901");
                QTest::keyClick(barcode, Qt::Key_Return);
            }
            // F6 pressed inside the barcode field opens the checkout and, once paid, posts the
            // bill back to Browse.
            QTest::keyClick(barcode, Qt::Key_F6);
            QCOMPARE(checkouts, sale + 1);
            QCOMPARE(bill.mode(), BillEditor::Mode::Browse);
        }
        const RecordSet sales = db.query(
            "SELECT h.custName, h.depotName, d.number FROM tRetail h JOIN tRetailDetail d ON d.billCode = h.billCode"
            " WHERE h.isDraft = 0 ORDER BY h.billCode");
        QCOMPARE(sales.rowCount(), 2);
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(sales.value(r, "custName").toString(), kCustomer);
            QCOMPARE(sales.value(r, "depotName").toString(), QStringLiteral("门店"));
            QCOMPARE(sales.value(r, "number").toDouble(), double(r + 1));
        }
    }

    void theCheckoutReckonsInHundredths_data() {
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QString>("change");   // after typing
        QTest::addColumn<bool>("accepted");
        // Change is tendered − due, reckoned in hundredths: 100 − 88.6 reads 11.4, not a long
        // binary fraction.
        QTest::newRow("88.5 from 100") << 88.5 << "100" << "11.5" << true;
        QTest::newRow("88.6 from 100") << 88.6 << "100" << "11.4" << true;
        QTest::newRow("exact") << 88.5 << "88.5" << "0" << true;
        QTest::newRow("too little") << 88.5 << "80" << "-8.5" << false;
        QTest::newRow("blank counts 0") << 88.5 << "" << "-88.5" << false;
        // "1O0" does not parse, so the change keeps the blank amount's −88.5 that the blank step
        // set just before.
        QTest::newRow("letters leave it") << 88.5 << "1O0" << "-88.5" << false;
    }
    void theCheckoutReckonsInHundredths() {
        QFETCH(double, due);
        QFETCH(QString, tendered);
        QFETCH(QString, change);
        QFETCH(bool, accepted);
        TfrmRetailBalance checkout(due);
        // Payable is shown to one decimal; charged uses up to 15 significant digits, so 88.5 reads
        // "88.5" in both.
        QCOMPARE(checkout.payableText(), QString::number(due, 'f', 1));
        QCOMPARE(checkout.chargedText(), QString::number(due, 'g', 15));
        QCOMPARE(checkout.changeText(), QString("0"));
        QLineEdit* tender = control(checkout, "edtShouKuan");
        // Typing "1" then clearing makes sure a blank entry is reckoned as 0 tendered (change
        // −88.5), the baseline the letters row must leave untouched.
        tender->setText("1");
        tender->setText("");  // blank: 0 tendered
        tender->setText(tendered);
        QCOMPARE(checkout.changeText(), change);
        MessageRecorder messages;
        QTest::keyClick(tender, Qt::Key_Return);
        QCOMPARE(checkout.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Only a refusal raises a message; accepted rows are checked through the result alone.
        if (!accepted) QCOMPARE(messages.take().text, QStringLiteral("付款金额不足，请重新输入！"));
    }

    // Checks refuse before any checkout and write nothing.
    void theChecksComeFirst_data() {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QStringList>("refusals");
        QTest::newRow("sale") << true
                              << QStringList{"请选择客户后再保存！", "请选择仓库后再保存！", "请在单据中添加货品后保存！"};
        QTest::newRow("return") << false
                                << QStringList{"请选择客户后再保存！", "请选择仓库后再保存！", "请在单据中添加货品后保存！"};
    }
    void theChecksComeFirst() {
        QFETCH(bool, sale);
        QFETCH(QStringList, refusals);
        Counter c;
        // Receipts on, so the sale's final post must print something while the return prints
        // nothing.
        c.receipts(true);
        std::unique_ptr<BillEditor> bill(sale ? static_cast<BillEditor*>(new TfrmRetailBill(c.env.data()))
                                              : new BillEditor(c.env.data(), retailReturnKind()));
        // A checkout with 500 stands ready; none of the three refused posts may open it.
        Checkout checkout("500");
        bill->newBill();
        {
            MessageRecorder messages;
            // One post per missing piece, in a fixed order: customer, then depot, then goods; each
            // fill moves the refusal on to the next.
            bill->post();
            QCOMPARE(messages.take().text, refusals[0]);
            control(*bill, "RzBEProvider")->setText(kCustomer);
            bill->post();
            QCOMPARE(messages.take().text, refusals[1]);
            control<QComboBox>(*bill, "cmbDepot")->setEditText("门店");
            bill->post();
            QCOMPARE(messages.take().text, refusals[2]);
        }
        QCOMPARE(checkout.shown, 0);
        QCOMPARE(c.db().scalar("SELECT count(*) FROM tRetail").toInt(), 0);
        bill->goodsLines()->workingLines().append(BillLine{"AB", "红", "S", 1, 1, 100, 0}, "x中");
        bill->post();
        // Returns pay out without a checkout.
        QCOMPARE(checkout.shown, sale ? 1 : 0);  // returns pay out without a checkout
        QCOMPARE(c.db().scalar("SELECT sign FROM tRetailDetail").toInt(), sale ? -1 : 1);
        QCOMPARE(c.printed().isEmpty(), !sale);
    }

    // Stopped goods may still be sold, not taken back; a return draft is
    // posted from the list without any check.
    void whatTheReturnDoesOtherwise() {
        Counter c;
        {
            TfrmRetailBill sale(c.env.data());
            sale.newBill();
            // A lower-case code is entered on the sale and comes back as ST at its price of 20,
            // although ST is stopped.
            sale.goodsLines()->workingLines().model().setValue(0, "goodsCode", "st");
            sale.goodsLines()->enterGoodsCode(0);
            QCOMPARE(sale.goodsLines()->workingLines().model().value(0, "goodsCode").toString(), QString("ST"));
            QCOMPARE(sale.goodsLines()->workingLines().model().value(0, "price").toDouble(), 20.0);
        }
        BillEditor back(c.env.data(), retailReturnKind());
        back.newBill();
        back.goodsLines()->workingLines().model().setValue(0, "goodsCode", "ST");
        {
            MessageRecorder messages;
            back.goodsLines()->enterGoodsCode(0);
            QCOMPARE(messages.take().text, QStringLiteral("此货品已停用，请重新输入！"));
            // The Yes answer is queued before cancelEdit so the "discard unsaved bill?" question
            // raised by the typed code is answered.
            messages.answer(QMessageBox::Yes);
            back.cancelEdit();  // the typed code is work: asked first
            QCOMPARE(messages.take().text, QStringLiteral("单据尚未保存，确定要放弃吗？"));
        }
        // Adds return LT-1 as a stored draft with a zero-quantity line and no customer or depot;
        // posting it below clears isDraft.
        Fixtures::addBill(c.db(), {BillKindId::RetailReturn, "LT-1", "2026-12-01", "", {}, "", true,
                                   {{"AB", "01", "S", 0, 100}}});
        // Opening the list lands on LT-1, which post then stores as it stands.
        back.showList();
        QCOMPARE(back.billCode(), QString("LT-1"));
        back.post();  // no customer, no depot, a zero line: posted as it stands
        QCOMPARE(c.db().scalar("SELECT isDraft FROM tRetail").toInt(), 0);
        QCOMPARE(c.db().scalar("SELECT sign FROM tRetailDetail").toInt(), 1);
        // The list shows the customer where the layout asks for a supplier.
        QVERIFY(back.listModel().recordSet().hasColumn("providerName"));
    }

    // A sale with receipts on: the checkout, then the bill, then the receipt
    // on the port, counted in PrintNum.
    void aSalePrintsItsReceiptAfterTheBill() {
        Counter c;
        c.receipts(true);
        TfrmRetailBill bill(c.env.data());
        startSale(bill);
        // 0.5 off the 180 line makes the due 179.5; 200 tendered gives 20.5 change on the receipt.
        bill.goodsLines()->workingLines().model().setValue(0, "ml", 0.5);
        const QString code = bill.billCode();
        Checkout checkout("200");
        bill.post();
        QCOMPARE(checkout.shown, 1);
        QCOMPARE(checkout.due, QString("179.5"));
        QCOMPARE(c.db().scalar("SELECT count(*) FROM tRetail WHERE billCode = ?", {code}).toInt(), 1);
        const QByteArray bytes = c.printed();
        QVERIFY(bytes.contains(toGb18030(QStringLiteral("收据号：") + code + "\r\n")));
        QVERIFY(bytes.contains(toGb18030(QStringLiteral("找零金额（RMB）：20.5\r\n"))));
        // On 58 mm paper a line has 32 columns: code "AB" (2) plus 27 spaces plus "x中" (3 wide, as
        // in receiptBytes).
        QVERIFY(bytes.contains(toGb18030("AB" + QString(27, ' ') + QStringLiteral("x中") + "\r\n")));
        // Six line ends: the last printed line's own, then the five feed lines the port output
        // always appends.
        QVERIFY(bytes.endsWith(QByteArray("\r\n").repeated(6)));
        QCOMPARE(c.env.data().config().readInteger("Config", "PrintNum", 0), 1);

        // Closed without OK: the bill is written all the same, no receipt.
        startSale(bill);
        Checkout closed("");
        bill.post();
        QCOMPARE(closed.shown, 1);
        QCOMPARE(c.db().scalar("SELECT count(*) FROM tRetail").toInt(), 2);
        // The device file is unchanged and PrintNum stays at 1, so no second receipt was sent.
        QCOMPARE(c.printed(), bytes);
        QCOMPARE(c.env.data().config().readInteger("Config", "PrintNum", 0), 1);
    }

    // The receipt adds up: its lines' amounts (before rounding-off, to the
    // cent) less the 抹零 it prints are the amount payable.
    void theReceiptAddsUp_data() {
        QTest::addColumn<QStringList>("lines");    // number price discount 抹零
        QTest::addColumn<QStringList>("amounts");  // as printed
        QTest::addColumn<QString>("roundingOff");  // empty: no such line
        QTest::addColumn<QString>("payable");
        // 3 × 109.9 = 329.7 and 177.4 make 507.1; less 5.0 off gives 502.1.
        QTest::newRow("5 off 507.1") << QStringList{"3 109.9 1 5", "1 177.4 1 0"}
                                     << QStringList{"329.7", "177.4"} << "5.0"
                                     << "502.1";
        // 3 × 33.33 × 0.9 = 89.991 prints as 89.99; plus 10.05 is 100.04, less 0.99 gives 99.05.
        QTest::newRow("cents") << QStringList{"3 33.33 0.9 0.99", "1 10.05 1 0"}
                               << QStringList{"89.99", "10.05"} << "0.99"
                               << "99.05";
        QTest::newRow("none off") << QStringList{"2 100 0.9 0"} << QStringList{"180.0"} << QString()
                                  << "180.0";
    }
    void theReceiptAddsUp() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, amounts);
        QFETCH(QString, roundingOff);
        QFETCH(QString, payable);
        // the table itself adds up
        Money sum;
        // The expected table is checked on its own first, so a bad row fails before any bill is
        // built.
        for (const QString& a : amounts) sum += *Money::parse(a);
        QCOMPARE(sum - Money::parse(roundingOff.isEmpty() ? "0" : roundingOff).value(),
                 *Money::parse(payable));

        Counter c;
        c.receipts(true);
        TfrmRetailBill bill(c.env.data());
        bill.newBill();
        control(bill, "RzBEProvider")->setText(kCustomer);
        control<QComboBox>(bill, "cmbDepot")->setEditText("门店");
        WorkingLines& working = bill.goodsLines()->workingLines();
        for (const QString& line : lines) {
            const QStringList v = line.split(' ');
            // append returns the new row, which then takes its rounding-off.
            const int row = working.append(
                BillLine{"AB", "红", "S", v[0].toDouble(), v[2].toDouble(), v[1].toDouble(), 0}, "x中");
            working.model().setValue(row, "ml", v[3].toDouble());
        }
        Checkout checkout("1000");
        bill.post();
        QCOMPARE(checkout.due, payable);
        const QByteArray bytes = c.printed();
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList v = lines[i].split(' ');
            // The price is printed to one decimal (33.33 shows as 33.3) while the amount keeps its
            // cents.
            const QString figures =
                receiptItemLine(v[0], QString::number(v[1].toDouble(), 'f', 1), v[2], amounts[i]);
            QVERIFY2(bytes.contains(toGb18030(figures) + "\r\n"), qPrintable(figures));
        }
        const QByteArray off = toGb18030(QStringLiteral("抹零金额（RMB）："));
        if (roundingOff.isEmpty())
            QVERIFY(!bytes.contains(off));
        else
            QVERIFY(bytes.contains(off + toGb18030(roundingOff) + "\r\n" +
                                   toGb18030(QStringLiteral("售价合计（RMB）：") + payable) + "\r\n"));
        QVERIFY(bytes.contains(toGb18030(QStringLiteral("售价合计（RMB）：") + payable + "\r\n")));
    }

    // The printer checks come after the bill is written and say why no
    // receipt came; a device that cannot be written is reported.
    void noReceiptIsExplained_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("message");
        QTest::newRow("no port") << "" << "" << int(ReceiptSettings::Port) << "当前没有打印机，请先安装！";
        QTest::newRow("not LPT1") << "COM1" << "" << int(ReceiptSettings::Port)
                                  << "请安装打印机，并将端口设为LPT1，然后将该打印机设置为默认打印机！";
        QTest::newRow("no system printer") << "LPT1" << "" << int(ReceiptSettings::Driver)
                                           << "当前没有打印机，请先安装！";
        QTest::newRow("device missing") << "LPT1" << "/nonexistent/lp0" << int(ReceiptSettings::Port)
                                        << "小票打印失败，单据已保存！\n找不到打印端口 /nonexistent/lp0";
    }
    void noReceiptIsExplained() {
        QFETCH(QString, port);
        QFETCH(QString, device);
        QFETCH(int, channel);
        QFETCH(QString, message);
        Counter c;
        c.receipts(true, channel);
        // Port is always overwritten, even to empty; Device is replaced only when a row names one,
        // so the other rows keep the fixture's file.
        c.env.data().config().writeString("Receipt", "Port", port);
        if (!device.isEmpty()) c.env.data().config().writeString("Receipt", "Device", device);
        TfrmRetailBill bill(c.env.data());
        startSale(bill);
        Checkout checkout("500");
        MessageRecorder messages;
        bill.post();
        // Whatever the reason, the bill is written and the window is back in Browse: the printer
        // checks run after the save.
        QCOMPARE(messages.take().text, message);
        QCOMPARE(c.db().scalar("SELECT count(*) FROM tRetail").toInt(), 1);
        QCOMPARE(bill.mode(), BillEditor::Mode::Browse);
    }

    // A save that fails at its last statement leaves no bill and no receipt.
    void aFailedSavePrintsNothing() {
        Counter c;
        c.receipts(true);
        // The trigger aborts only the update of totalMoney, so head and lines may be inserted
        // before it; the counts below show they do not survive.
        c.db().exec("CREATE TRIGGER refuseTotal BEFORE UPDATE OF totalMoney ON tRetail"
                    " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        TfrmRetailBill bill(c.env.data());
        startSale(bill);
        Checkout checkout("500");
        {
            MessageRecorder messages;
            bill.post();
            QVERIFY(!messages.take().text.isEmpty());
        }
        // The checkout opened, so it comes before the write that then fails.
        QCOMPARE(checkout.shown, 1);
        QCOMPARE(c.db().scalar("SELECT count(*) FROM tRetail").toInt(), 0);
        QCOMPARE(c.db().scalar("SELECT count(*) FROM tRetailDetail").toInt(), 0);
        QVERIFY(c.printed().isEmpty());
        QCOMPARE(c.env.data().config().readInteger("Config", "PrintNum", 0), 0);
        // The window stays in New, so the sale can still be corrected and posted again.
        QCOMPARE(bill.mode(), BillEditor::Mode::New);
    }

    // The bytes of a receipt: columns × held title × drawer.
    void receiptBytes_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("drawer");
        // Eight rows: 32 or 40 columns, bold or not, drawer or not.
        for (int columns : {32, 40})
            for (bool bold : {false, true})
                for (bool drawer : {false, true})
                    QTest::addRow("%d columns%s%s", columns, bold ? ", bold" : "", drawer ? ", drawer" : "")
                        << columns << bold << drawer;
    }
    void receiptBytes() {
        QFETCH(int, columns);
        QFETCH(bool, bold);
        QFETCH(bool, drawer);
        ReceiptSale sale;
        sale.shopTitle = QStringLiteral("红叶");
        sale.date = QDate(2026, 12, 12);
        sale.operatorName = "Ann";
        sale.code = "LS-1";
        sale.items = {{"AB", QStringLiteral("x中"), 2, 100, 0.9}};
        sale.payable = sale.charged = "180.0";
        sale.tendered = "200";
        sale.change = "20";
        sale.handler = "Bo";
        sale.address = "A";
        sale.phone = "1";
        sale.memo = "M";
        // 40 columns is the wide layout; 32 the narrow one.
        const bool wide = columns == 40;
        const QString rule(columns, '-');
        const QStringList body = {
            wide ? QString(16, ' ') + "收 银 凭 据" : QString(10, ' ') + "收 银 凭 据",
            "时间：2026-12-12",
            "操作员：Ann",
            "收据号：LS-1",
            wide ? "商品编号    数量    单价    折扣    小计" : "商品编号  数量  单价  折扣  小计",
            rule,
            "AB" + QString(columns - 5, ' ') + "x中",
            wide ? QString(12, ' ') + "2       100.0   0.9" + QString(40 - 31 - 5, ' ') + "180.0"
                 : "    2   100.0   0.9" + QString(32 - 19 - 5, ' ') + "180.0",
            rule,
            "共销售数量：2",
            "售价合计（RMB）：180.0",
            "实收金额（RMB）：180.0",
            "收取金额（RMB）：200",
            "找零金额（RMB）：20",
            "经手人：Bo",
            "联系地址：A",
            "联系电话：1",
            "感 谢 惠 顾！ 请保存好小票",
            "M"};
        const ReceiptText receipt = composeReceipt(sale, columns, bold);
        // Only bold on narrow paper holds the title apart from the lines; otherwise it is the
        // first line and heldTitle is empty.
        const bool apart = bold && !wide;
        QCOMPARE(receipt.heldTitle, apart ? QStringLiteral("红叶") : QString());
        QCOMPARE(receipt.lines, apart ? body : QStringList{QStringLiteral("红叶")} + body);

        QByteArray expected;
        // The expected bytes are built in order: the drawer sequence first, then any held title
        // between its two sequences, then every line with CRLF, then five bare CRLFs.
        if (drawer) expected += QByteArray::fromHex("1b70003cff");
        if (apart) expected += QByteArray::fromHex("1b4501") + toGb18030("红叶") + "\r\n" + QByteArray::fromHex("1b4500");
        for (const QString& line : receipt.lines) expected += toGb18030(line) + "\r\n";
        expected += QByteArray("\r\n").repeated(5);
        QCOMPARE(ReceiptPrinter::portBytes(receipt, drawer), expected);
        // Every composed line must fit the paper, counted by gbWidth.
        for (const QString& line : receipt.lines) QVERIFY2(gbWidth(line) <= columns, qPrintable(line));
    }

    // The drawer opens only with ifCash and right 23.
    void theDrawerNeedsBothSettingAndRight_data() {
        QTest::addColumn<bool>("ifCash");
        QTest::addColumn<bool>("right");
        QTest::newRow("both") << true << true;
        QTest::newRow("setting only") << true << false;
        QTest::newRow("right only") << false << true;
    }
    void theDrawerNeedsBothSettingAndRight() {
        QFETCH(bool, ifCash);
        QFETCH(bool, right);
        Counter c;
        // 76 mm paper, with the drawer setting taken from the row.
        c.receipts(true, ReceiptSettings::Port, 76, false, ifCash);
        c.env.data().session().rights[23] = right;
        TfrmRetailBill bill(c.env.data());
        startSale(bill);
        Checkout checkout("200");
        bill.post();
        // Only when the setting and right 23 are both true does the output start with the drawer
        // sequence.
        QCOMPARE(c.printed().startsWith(QByteArray::fromHex("1b70003cff")), ifCash && right);
    }

    // The driver channel: one job; here into a PDF.
    void theDriverChannelPrintsAJob() {
        TestEnv env;
        const QString pdf = env.programDir() + "/receipt.pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ReceiptText receipt;
        receipt.heldTitle = QStringLiteral("红叶服饰");
        // Sixty lines under a held title, printed as one job.
        for (int i = 0; i < 60; ++i) receipt.lines << QStringLiteral("第%1行 收 银 凭 据").arg(i);
        ReceiptPrinter::toPrinter(printer, receipt, 12);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The output file must start with the PDF header.
        QVERIFY(file.read(4) == "%PDF");
    }

    // The settings window: prompts on a new row, ticking stores at once and
    // picks 58 mm, the line height only for the driver, save upserts.
    void theReceiptSettings() {
        Counter c;
        // With tPrint emptied, the window opens on a new row and shows its prompt texts.
        c.db().exec("DELETE FROM tPrint");
        TfrmPrintSet set(c.env.data());
        QCOMPARE(control(set, "edtTitle")->text(), QStringLiteral("请在这里输入您的服装店名称"));
        QCOMPARE(control(set, "edtPhone")->text(), QStringLiteral("请在这里输入您的电话"));
        // 76 mm is picked first so the reset to 58 mm on ticking is visible.
        control<QRadioButton>(set, "rb76")->setChecked(true);
        control<QCheckBox>(set, "chkPrint")->click();
        QVERIFY(control<QRadioButton>(set, "rb58")->isChecked());
        QCOMPARE(c.db().scalar("SELECT ifPrint FROM tPrint").toInt(), 1);
        QCOMPARE(c.db().scalar("SELECT count(*) FROM tPrint").toInt(), 1);
        // The line height applies only to the driver channel: hidden at index 0, shown once the
        // type is index 1.
        QVERIFY(!control<QComboBox>(set, "cmbHeight")->isVisibleTo(&set));
        control<QComboBox>(set, "cmbType")->setCurrentIndex(1);
        QVERIFY(control<QComboBox>(set, "cmbHeight")->isVisibleTo(&set));
        control<QComboBox>(set, "cmbHeight")->setCurrentIndex(1);
        control(set, "edtTitle")->setText(QStringLiteral("红叶服饰"));
        control<QCheckBox>(set, "chkCash")->setChecked(true);
        {
            MessageRecorder messages;
            set.save();
            QCOMPARE(messages.take().text, QStringLiteral("操作成功！"));
            // A second save still leaves one row in tPrint: save updates the row it finds instead
            // of adding another.
            set.save();
            messages.take();
        }
        const ReceiptSettings s = ReceiptSettings::read(c.db());
        QCOMPARE(c.db().scalar("SELECT count(*) FROM tPrint").toInt(), 1);
        QCOMPARE(s.title, QStringLiteral("红叶服饰"));
        QCOMPARE(s.address, QStringLiteral("请在这里输入您的地址"));  // a prompt left is stored as typed
        QVERIFY(s.printing && s.drawer);
        QCOMPARE(s.channel, int(ReceiptSettings::Driver));
        // Height index 1 is stored as 40.
        QCOMPARE(s.paperHeight, 40);
        QCOMPARE(s.paperWidth, 58);
        QVERIFY(control<QPlainTextEdit>(set, "memSample")->toPlainText().contains(QStringLiteral("收 银 凭 据")));
        // the sample follows the keys as they are typed
        static_cast<QWidget&>(set).show();
        control(set, "edtTitle")->setFocus();
        control(set, "edtTitle")->selectAll();
        QTest::keyClicks(control(set, "edtTitle"), QStringLiteral("ABC"));
        QVERIFY(control<QPlainTextEdit>(set, "memSample")->toPlainText().contains("ABC"));

        // The test print: the same checks, then five lines.
        control<QComboBox>(set, "cmbType")->setCurrentIndex(0);
        set.testPrint();
        // The test print writes five identical lines and no extra feed.
        QCOMPARE(c.printed(), toGb18030(QStringLiteral("打印测试OK！\r\n")).repeated(5));
    }
};

TARLO_TEST_MAIN(TestRetail)
#include "tst_retail.moc"
