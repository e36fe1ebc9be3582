// The purchase return, wholesale and wholesale return bills and the two
// order kinds through their registered windows: what each stores, what it
// says, what each entry path prices a line at, the wholesale settle button
// and each kind's print.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "common/DataGrid.h"
#include "app/LotLedger.h"
#include "engine/BillKindDef.h"
#include "engine/BillService.h"
#include "masters/SearchList.h"
#include "masters/SelectGoods.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/BarcodePanel.h"
#include "trading/BillEditor.h"
#include "trading/ColorSizePanel.h"
#include "trading/GoodsLinesPanel.h"
#include "trading/SettlementRequest.h"
#include "trading/TradingKinds.h"
#include "trading/TradingWindows.h"

namespace {
// The two partner names serve both as fixture rows and as the text typed into a bill's partner
// field, so a test that types one finds the partner the fixtures created.
const QString kSupplier = QStringLiteral("供货商甲");
const QString kCustomer = QStringLiteral("客户乙");

// A2 costs 50, sells wholesale at 80 and over the counter at 120.
struct Shop {
    // Each test builds its own Shop, so every row of a data-driven test starts from a fresh
    // environment with no bills and zero stock.
    TestEnv env;
    Shop() {
        // Worked setup: one colour, one size and one depot. Goods A2 costs 50 and sells at 120
        // retail. The update below gives it 80 wholesale. Barcode 6902 names A2 in red, size S.
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addDepot(db, "D1", "总仓");
        Fixtures::addPartner(db, "provider", "P1", kSupplier);
        Fixtures::addPartner(db, "custom", "C1", kCustomer);
        Fixtures::addGoods(db, "A2", "风衣", {"01"}, {"S"}, 50, 120);
        // The update has no WHERE clause, so it sets tradePrice on every goods row; A2 is the only
        // one here.
        db.exec("UPDATE tGoods SET tradePrice = 80");
        // The barcode and entry-path tests scan 6902, which resolves to A2 in colour 01 and size
        // S.
        db.exec("INSERT INTO tGoodsEntry (entryCode, goodsCode, colorCode, sizeCode) VALUES ('6902', 'A2', '01', 'S')");
        env.data().session().operatorName = "王店长";
    }
    Database& db() { return env.db(); }
};

// The registered window of a class, as the menu opens it.
std::unique_ptr<BillEditor> open(TfrmData& data, const QString& className, const QString& modeText = {}) {
    // The mode text is the first field of the request. TfrmOrder uses it to open as a purchase or
    // a wholesale order. If the class is unregistered or is not a BillEditor, qobject_cast yields
    // null and qFatal aborts the whole run, not just one test.
    auto* bill = qobject_cast<BillEditor*>(WindowRegistry::create(className, data, {modeText, {}}));
    if (!bill) qFatal("no bill window %s", qPrintable(className));
    // The unique_ptr owns the window, so it is destroyed when the test's scope ends.
    return std::unique_ptr<BillEditor>(bill);
}

QString partnerOf(const BillEditor& bill) {
    // The choice follows the bill's kind definition, not the window class. Kinds whose partnerKind
    // is "custom" get kCustomer; every other kind gets kSupplier.
    return bill.kind().partnerKind == "custom" ? kCustomer : kSupplier;
}

// Texts come out in findChildren order, and fiveKinds compares the radio lists in that order.
QStringList texts(const QList<QRadioButton*>& radios) {
    QStringList out;
    for (const QRadioButton* r : radios) out << r->text();
    return out;
}

// The match is exact, so the differently spaced captions "客    户：" and "客户：" are told apart.
bool hasLabel(QWidget& window, const QString& text) {
    for (const QLabel* l : window.findChildren<QLabel*>())
        if (l->text() == text) return true;
    return false;
}
}  // namespace

class TestTradingBills : public QObject {
    Q_OBJECT
private slots:
    // Registered once for the whole class. wholesaleSettlesThroughTheSalesSettlement clears the
    // registry and registers again at its end, so later tests see the same set.
    void initTestCase() { registerTradingWindows(); }

    // Each row gives a window class and its mode text, which is empty except for TfrmOrder. It
    // also gives the stored billType, inOrOut and detail sign, the partner, post-button and
    // key-hint captions, the radio texts in order, and three refusals.
    void fiveKinds_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QString>("inOrOut");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QString>("partnerCaption");
        QTest::addColumn<QString>("postCaption");
        QTest::addColumn<QString>("keyHint");
        QTest::addColumn<QStringList>("radios");
        QTest::addColumn<QStringList>("refusals");  // no partner, no depot, no lines
        // Only the wholesale bill's hint offers F5 settling. The other stock bills drop it, and
        // the orders show F6 as 批准 instead of 保存.
        const QString full = "F2-新增 F3-编辑 F4-删除 F5-结算 F6-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";
        const QString noSettle = "F2-新增 F3-编辑 F4-删除 F6-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";
        const QString order = "F2-新增 F3-编辑 F4-删除 F6-批准 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";
        const QStringList period = {"全部", "本月"};
        // Stock-moving kinds word their refusals by their direction (出库 or 入库). The orders use 保存.
        const QStringList out = {"请选择供货商后再出库！", "请选择仓库后再出库！", "请在单据中添加货品后出库！"};
        const QStringList saved = {"请选择供货商后再保存！", "请选择仓库后再保存！", "请在单据中添加货品后保存！"};
        // A purchase return sends goods out, so its detail sign is -1 and stock falls by the
        // quantity.
        QTest::newRow("purchase return") << "TfrmStockBack" << "" << "进货退货单" << "出库" << -1 << "供 货 商："
                                         << "出库" << noSettle << period << out;
        QTest::newRow("wholesale") << "TfrmBatchBill" << "" << "批发单" << "出库" << -1 << "客    户："
                                   << "出库" << full << (period + QStringList{"全部", "未结算", "已结算"})
                                   << QStringList{"请选择客户后再出库！", "请选择仓库后再出库！",
                                                  "请在单据中添加货品后出库！"};
        // A wholesale return brings goods in with sign +1, and its partner caption has no padding
        // spaces.
        QTest::newRow("wholesale return")
            << "TfrmBatchBack" << "" << "批发退货单" << "入库" << 1 << "客户："
            << "入库" << noSettle << period
            << QStringList{"请选择客户后再入库！", "请选择仓库后再入库！", "请在单据中添加货品后入库！"};
        // Orders are stored with inOrOut 订单 and sign 0, so posting one leaves stock at 0. Their
        // radios hold three filter groups: voided state, period, and arrival or shipment.
        QTest::newRow("purchase order") << "TfrmOrder" << "进货订单" << "进货订单" << "订单" << 0 << "供 货 商："
                                        << "批准" << order
                                        << QStringList{"全部", "已作废", "未作废", "全部", "本月", "全部", "已到货",
                                                       "未到货"}
                                        << saved;
        QTest::newRow("wholesale order") << "TfrmOrder" << "批发订单" << "批发订单" << "订单" << 0 << "客    户："
                                         << "批准" << order
                                         << QStringList{"全部", "已作废", "未作废", "全部", "本月", "全部",
                                                        "已发货", "未发货"}
                                         << QStringList{"请选择客户后再保存！", "请选择仓库后再保存！",
                                                        "请在单据中添加货品后保存！"};
    }
    // Captions and refusals as the kind words them; a bill of 3 posted from
    // new writes the kind's type, direction and sign and moves stock by it.
    void fiveKinds() {
        QFETCH(QString, window);
        QFETCH(QString, mode);
        QFETCH(QString, billType);
        QFETCH(QString, inOrOut);
        QFETCH(int, sign);
        QFETCH(QString, partnerCaption);
        QFETCH(QString, postCaption);
        QFETCH(QString, keyHint);
        QFETCH(QStringList, radios);
        QFETCH(QStringList, refusals);
        Shop shop;
        Database& db = shop.db();
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), window, mode);
        QCOMPARE(bill->windowTitle(), billType);
        QVERIFY(hasLabel(*bill, partnerCaption));
        QCOMPARE(bill->button("btnPost")->text(), postCaption);
        QCOMPARE(control<QLabel>(*bill, "lblKeyHint")->text(), keyHint);
        QCOMPARE(texts(bill->findChildren<QRadioButton*>()), radios);

        // The fresh bill has no partner, no depot and no lines. Each post below fails at the first
        // check still unmet.
        bill->newBill();
        QLineEdit* partner = control(*bill, "RzBEProvider");
        QComboBox* depot = control<QComboBox>(*bill, "cmbDepot");
        {
            // The refusals arrive in order (partner first, then depot, then lines). Filling one
            // field at a time exposes the next.
            MessageRecorder messages;
            bill->post();
            QCOMPARE(messages.take().text, refusals[0]);
            partner->setText(partnerOf(*bill));
            bill->post();
            QCOMPARE(messages.take().text, refusals[1]);
            depot->setEditText("总仓");
            bill->post();
            QCOMPARE(messages.take().text, refusals[2]);
        }
        // None of the three refused posts wrote a bill head.
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill").toInt(), 0);

        // The BillLine fields run code, colour, size, number, discount, price and money. This line
        // is 3 of A2 at discount 1 and price 50.
        bill->goodsLines()->workingLines().append(BillLine{"A2", "红", "S", 3, 1, 50, 0}, "风衣");
        // The code is captured before posting, and the stored head is looked up by it afterwards.
        const QString code = bill->billCode();
        bill->post();
        QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
        const RecordSet head = db.query("SELECT * FROM tBill WHERE billCode = ?", {code});
        QCOMPARE(head.value(0, "billType").toString(), billType);
        QCOMPARE(head.value(0, "inOrOut").toString(), inOrOut);
        QCOMPARE(head.value(0, "custName").toString(), partnerOf(*bill));
        QCOMPARE(head.value(0, "isDraft").toInt(), 0);
        // A bill posted straight from new stamps today's date, in ISO form, as its saveDate.
        QCOMPARE(head.value(0, "saveDate").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(db.scalar("SELECT sign FROM tBillDetail WHERE billCode = ?", {code}).toInt(), sign);
        // Stock starts at 0, so it ends at 3 × sign. That is -3 for the purchase return and the
        // wholesale bill, +3 for the wholesale return, and 0 for both orders.
        QCOMPARE(LotLedger::stockOf(db, "A2", "01", "S", "总仓"), 3.0 * sign);

        // A draft posted from the list takes the same sign.
        bill->newBill();
        // The partner and depot fields keep their widgets across newBill, so the same pointers are
        // refilled here.
        partner->setText(partnerOf(*bill));
        depot->setEditText("总仓");
        bill->goodsLines()->workingLines().append(BillLine{"A2", "红", "S", 2, 1, 50, 0}, "风衣");
        const QString draft = bill->billCode();
        // A draft keeps its code and stores its detail with sign 0, so it moves no stock until
        // posted.
        bill->saveDraft();
        QCOMPARE(db.scalar("SELECT sign FROM tBillDetail WHERE billCode = ?", {draft}).toInt(), 0);
        QCOMPARE(bill->billCode(), draft);
        // Posting the shown draft rewrites its detail sign to the kind's sign.
        bill->post();
        QCOMPARE(db.scalar("SELECT sign FROM tBillDetail WHERE billCode = ?", {draft}).toInt(), sign);
        // Unlike a bill posted from new, a draft posted later carries no saveDate.
        QVERIFY(db.scalar("SELECT saveDate FROM tBill WHERE billCode = ?", {draft}).isNull());
    }

    // A sale beyond the depot's stock is asked about once, listing the
    // variant; Cancel keeps the bill open and writes nothing, OK posts it.
    // A draft is never asked about; the shop may switch the question off.
    // A draft another counter saved again or deleted since this window
    // showed it: 编辑 starts from the bill as it is stored, or says it is
    // gone and stays browsing; 入库 says it is gone and shows the list afresh.
    void anEditStartsFromTheBillAsStored() {
        Shop shop;
        // JH-1 is a stored purchase draft (the true flag) of 3 A2 at 50, opened in the purchase
        // window.
        Fixtures::addBill(shop.db(), {BillKindId::Purchase, "JH-1", "2026-12-01", "总仓", {}, kSupplier, true,
                                      {{"A2", "01", "S", 3, 50}}});
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmStockBill");
        QVERIFY(bill->showCode("JH-1"));
        const BillKindDef& kind = KindRegistry::kind(BillKindId::Purchase);
        // A second BillService on the same database and session plays the other counter. Its
        // changes happen behind the window's back.
        BillService other(shop.db(), shop.env.data().session());
        BillDraft d;
        d.head.code = "JH-1";
        d.head.date = QDate(2026, 12, 1);
        d.head.depot = QStringLiteral("总仓");
        d.head.partner = kSupplier;
        d.head.maker = "Admin";
        d.lines = {BillLine{"A2", QStringLiteral("红"), "S", 40, 1, 50, 2000, {}}};
        // The draft is resaved as 40 pieces, while the window still shows 3.
        QVERIFY(other.save(kind, d, true, true).stored());
        MessageRecorder messages;
        // Clicking 编辑 reloads the stored bill, so the line shows 40 rather than the 3 on screen.
        bill->button("btnEdit")->click();
        QCOMPARE(bill->mode(), BillEditor::Mode::Edit);
        QCOMPARE(bill->goodsLines()->workingLines().model().value(0, "number").toDouble(), 40.0);
        // Cancelling an edit asks for confirmation. Yes is queued first, and take() discards the
        // question.
        messages.answer(QMessageBox::Yes);
        bill->cancelEdit();
        messages.take();
        QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
        // Once the other counter deletes JH-1, 编辑 reports it changed elsewhere, stays browsing,
        // and does not write the bill back.
        QVERIFY(other.remove(kind, "JH-1").stored());
        bill->button("btnEdit")->click();
        QCOMPARE(messages.take().text, BillService::changedElsewhereMessage("JH-1"));
        QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
        QVERIFY(shop.db().scalar("SELECT 1 FROM tBill WHERE billCode = 'JH-1'").isNull());
        // posted as shown after another counter deleted it: refused, and the list shows the bills as they are
        Fixtures::addBill(shop.db(), {BillKindId::Purchase, "JH-2", "2026-12-01", "总仓", {}, kSupplier, true,
                                      {{"A2", "01", "S", 3, 50}}});
        // Refreshing the list makes the newly added JH-2 showable.
        bill->showList();
        QVERIFY(bill->showCode("JH-2"));
        QVERIFY(other.remove(kind, "JH-2").stored());
        // Posting a draft deleted elsewhere is refused with the same message. The refreshed list
        // no longer holds JH-2, and nothing is recreated.
        bill->post();
        QCOMPARE(messages.take().text, BillService::changedElsewhereMessage("JH-2"));
        QVERIFY(!bill->showCode("JH-2"));
        QVERIFY(shop.db().scalar("SELECT 1 FROM tBill WHERE billCode = 'JH-2'").isNull());
    }

    // Worked sequence: stock starts at 0. The cancelled post stores nothing, the confirmed post
    // gives -3, the draft moves nothing, and the unasked post brings it to -6.
    void negativeStockIsAskedOnce() {
        Shop shop;
        Database& db = shop.db();
        // The question is switched on by the AskNegativeStock flag in tSoftMessage, for every row
        // of that table.
        db.exec("UPDATE tSoftMessage SET AskNegativeStock = 1");
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmBatchBill");
        // Each call starts a new wholesale bill selling 3 A2 at 80 from 总仓 and returns its code.
        auto enter = [&] {
            bill->newBill();
            control(*bill, "RzBEProvider")->setText(kCustomer);
            control<QComboBox>(*bill, "cmbDepot")->setEditText("总仓");
            bill->goodsLines()->workingLines().append(BillLine{"A2", "红", "S", 3, 1, 80, 0}, "风衣");
            return bill->billCode();
        };
        const QString code = enter();
        MessageRecorder messages;
        // The answer is queued before post, because the question is modal and would otherwise
        // block.
        messages.answer(QMessageBox::Cancel);
        bill->post();
        // The message names the depot and lists each variant with its current stock and this
        // bill's quantity, here 0 and 3.
        QCOMPARE(messages.take().text, QStringLiteral("以下货品在仓库“总仓”的库存将成为负数：\nA2 红 S：库存0，本单3\n"
                                                      "您要继续保存吗？"));
        // After Cancel the bill stays in New mode with its lines, and no head is stored.
        QCOMPARE(bill->mode(), BillEditor::Mode::New);
        QVERIFY(db.scalar("SELECT 1 FROM tBill WHERE billCode = ?", {code}).isNull());
        messages.answer(QMessageBox::Ok);
        bill->post();
        messages.take();
        QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
        QCOMPARE(LotLedger::stockOf(db, "A2", "01", "S", "总仓"), -3.0);

        enter();
        // Nothing is asked although posting would reach -6, because a draft moves no stock.
        bill->saveDraft();  // nothing asked
        QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
        db.exec("UPDATE tSoftMessage SET AskNegativeStock = 0");
        enter();
        bill->post();  // nothing asked
        QCOMPARE(LotLedger::stockOf(db, "A2", "01", "S", "总仓"), -6.0);
    }

    // A new bill empties the barcode field: the next sale's first scan is
    // not appended to the last bill's code.
    void aNewBillStartsWithAnEmptyBarcode() {
        Shop shop;
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmBatchBill");
        bill->newBill();
        // Checking btnBarcode switches the lines panel to barcode entry.
        bill->goodsLines()->button("btnBarcode")->setChecked(true);
        BarcodePanel* panel = bill->findChild<BarcodePanel*>();
        panel->barcode()->setText("6902");
        // Confirming barcode 6902 at the default quantity adds one line.
        panel->confirm();
        QCOMPARE(bill->goodsLines()->workingLines().model().rowCount(), 1);
        QCOMPARE(panel->barcode()->text(), QString("6902"));  // selected for the next scan
        MessageRecorder messages;
        // The cancel confirmation is answered Yes, so the bill returns to browsing before the next
        // newBill.
        messages.answer(QMessageBox::Yes);
        bill->cancelEdit();
        messages.take();
        bill->newBill();
        QCOMPARE(panel->barcode()->text(), QString());
        // The quantity also resets to the default 1.
        QCOMPARE(panel->quantity()->text(), QString("1"));
    }

    // The price and discount each entry path gives a line, per kind
    // (the discount: the partner's): purchase kinds the
    // purchase price; wholesale kinds the wholesale price but the retail
    // price in the colour × size panel; the wholesale order the purchase
    // price but the retail price in the panel.
    void priceByEntryPath_data() {
        // Six kinds by four paths make 24 rows. Only the panel path may expect a different price
        // from the other three.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("price");
        const struct {
            const char* name;
            const char* window;
            const char* mode;
            double typed, panel;
        } kinds[] = {{"purchase", "TfrmStockBill", "", 50, 50},
                     {"purchase return", "TfrmStockBack", "", 50, 50},
                     {"wholesale", "TfrmBatchBill", "", 80, 120},
                     {"wholesale return", "TfrmBatchBack", "", 80, 120},
                     {"purchase order", "TfrmOrder", "进货订单", 50, 50},
                     {"wholesale order", "TfrmOrder", "批发订单", 50, 120}};
        // Worked: the wholesale bill expects 80 by typing, barcode or picker, but 120 through the
        // panel. The wholesale order expects 50 and 120.
        for (const auto& k : kinds)
            for (const char* path : {"typed", "barcode", "picker", "panel"})
                QTest::addRow("%s, %s", k.name, path) << k.window << k.mode << path
                                                      << (QString(path) == "panel" ? k.panel : k.typed);
    }
    void priceByEntryPath() {
        QFETCH(QString, window);
        QFETCH(QString, mode);
        QFETCH(QString, path);
        QFETCH(double, price);
        Shop shop;
        // The partner's discount is where every path starts; a customer's
        // designated depot becomes the bill's.
        Fixtures::addDepot(shop.db(), "D2", "分店");
        // These updates cover every customer and provider, so whichever partner the kind uses
        // carries a discount. The customer also has depot 分店.
        shop.db().exec("UPDATE tCustom SET customDiscount = 0.85, depot = '分店'");
        shop.db().exec("UPDATE tProvider SET providerDiscount = 0.9");
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), window, mode);
        bill->newBill();
        control<QComboBox>(*bill, "cmbDepot")->setEditText("总仓");
        QLineEdit* partner = control(*bill, "RzBEProvider");
        partner->setText(partnerOf(*bill));
        // Return in the partner field applies the partner. For customers that replaces the depot
        // typed above with the customer's designated 分店, while suppliers leave 总仓.
        QTest::keyClick(partner, Qt::Key_Return);
        const bool customer = bill->kind().partnerKind == "custom";
        QCOMPARE(control<QComboBox>(*bill, "cmbDepot")->currentText(),
                 customer ? QStringLiteral("分店") : QStringLiteral("总仓"));
        GoodsLinesPanel* panel = bill->goodsLines();
        WorkingLines& lines = panel->workingLines();
        // The code is written into row 0 as a typed cell would hold it, and enterGoodsCode
        // completes that line.
        if (path == "typed") {
            lines.model().setValue(0, "goodsCode", "A2");
            panel->enterGoodsCode(0);
        } else if (path == "barcode") {
            panel->scan("6902", "1");
        } else if (path == "picker") {
            // ModalDriver runs the lambda when the picker opens. It selects the first goods row,
            // recomputes and confirms inside the dialog, then ends it with Rejected.
            ModalDriver<TfrmSelectGoods> picker([](TfrmSelectGoods* p) {
                p->search()->grid()->setCurrentSourceRow(0);
                p->recompute();
                p->confirm();
                return int(QDialog::Rejected);
            });
            panel->pickGoods();
        } else {
            // takeGoods loads A2 into the colour × size panel. One piece of red S is then set and
            // confirmed.
            QVERIFY(panel->colorSizePanel()->takeGoods("A2"));
            panel->colorSizePanel()->setQuantities({{"红", "S", 1}}, 1);
            panel->colorSizePanel()->confirm();
        }
        QCOMPARE(lines.count(), 1);
        QCOMPARE(lines.model().value(0, "goodsCode").toString(), QString("A2"));
        QCOMPARE(lines.model().value(0, "price").toDouble(), price);
        // The discount comes from the partner, not the path: 0.85 for customer kinds and 0.9 for
        // supplier kinds.
        QCOMPARE(lines.model().value(0, "discount").toDouble(), customer ? 0.85 : 0.9);
    }

    // A quantity is refused or taken alike whichever way it is entered:
    // typed into the grid's cell, beside a scanned barcode or in the goods
    // picker (the colour × size entry takes whole numbers by its cells).
    void quantityByEntryPath_data() {
        // Three paths by six values make 18 rows. An empty message means the quantity is taken.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const struct {
            const char* typed;
            const char* message;
        } values[] = {{"1.5", "数量必须是整数，请重新输入！"},
                      {"-2", "数量不能为负数，请重新输入！"},
                      {"abc", "“数量”不是有效的数字，请重新输入！"},
                      {"1e3", "“数量”不是有效的数字，请重新输入！"},
                      {"0", ""},
                      {"3", ""}};
        for (const char* path : {"grid", "barcode", "picker"})
            for (const auto& v : values)
                QTest::addRow("%s %s", path, v.typed) << path << v.typed << QString::fromUtf8(v.message);
    }
    void quantityByEntryPath() {
        QFETCH(QString, path);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Shop shop;
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmStockBill");
        // The purchase bill starts with one line: scanning 6902 at 2 makes row 0 hold 2 pieces.
        bill->newBill();
        GoodsLinesPanel* panel = bill->goodsLines();
        WorkingLines& lines = panel->workingLines();
        panel->scan("6902", "2");
        MessageRecorder messages;
        if (path == "grid") {
            // takeEdit returns true when it refused the text. When it accepts, the test writes the
            // value into the model itself, as the grid's editor would.
            const bool refused = panel->grid()->takeEdit(0, panel->grid()->columnOf("number"), typed);
            QCOMPARE(refused, !message.isEmpty());
            if (!refused) lines.model().setValue(0, "number", typed.toDouble());
        } else if (path == "barcode") {
            // A second scan of the same barcode adds its quantity to the existing line rather than
            // opening a new one.
            panel->scan("6902", typed);
        } else {
            ModalDriver<TfrmSelectGoods> picker([&](TfrmSelectGoods* p) {
                p->search()->grid()->setCurrentSourceRow(0);
                p->recompute();
                // The picker's quantity field is set before confirming, so its validation is the
                // one exercised.
                p->findChild<QLineEdit*>("edtNumber")->setText(typed);
                p->confirm();
                return int(QDialog::Rejected);
            });
            panel->pickGoods();
        }
        // A refusal raises exactly one message with the expected text. After taking it, no other
        // message may remain.
        if (!message.isEmpty()) QCOMPARE(messages.take().text, message);
        QVERIFY(messages.texts().isEmpty());
        if (path == "picker") {
            // A refused pick adds nothing; a taken one its line.
            QCOMPARE(lines.count(), message.isEmpty() ? 2 : 1);
            return;
        }
        // Worked: typing "3" in the grid replaces 2 with 3, while scanning "3" gives 2 + 3 = 5.
        // "0" gives 0 and 2 respectively. Any refusal leaves 2.
        const double expected = message.isEmpty() ? (path == "grid" ? typed.toDouble() : 2 + typed.toDouble()) : 2;
        QCOMPARE(lines.model().value(0, "number").toDouble(), expected);
    }

    // 抹零 takes a decimal point in the retail grid: 0.5 off is stored as 0.50.
    void roundingOffTakesDecimals() {
        Shop shop;
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmRetailBill");
        // The window is shown so that the view and its cell editor can take focus.
        bill->show();
        bill->newBill();
        control<QComboBox>(*bill, "cmbDepot")->setEditText("总仓");
        // The retail header may have no partner field, or have it as a line edit or a combo box,
        // so each case is handled.
        if (auto* partner = bill->headerWidget(HeadField::Partner)) {
            if (auto* edit = qobject_cast<QLineEdit*>(partner)) edit->setText(kCustomer);
            else if (auto* combo = qobject_cast<QComboBox*>(partner)) combo->setEditText(kCustomer);
        }
        GoodsLinesPanel* panel = bill->goodsLines();
        // One piece at the retail price of 120 goes onto the bill.
        panel->scan("6902", "1");
        QTableView* view = panel->grid()->view();
        const QModelIndex cell = view->model()->index(0, panel->grid()->columnOf("ml"));
        view->setFocus();
        view->setCurrentIndex(cell);
        view->edit(cell);
        // The cell editor may be an index widget or just the focused widget, depending on how the
        // view opened it.
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell) ? view->indexWidget(cell)
                                                                         : QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, "0.5");
        // Return commits the editor, and processEvents lets the commit reach the model before it
        // is read.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(panel->workingLines().model().value(0, "ml").toDouble(), 0.5);
        bill->saveDraft();
        QCOMPARE(shop.db().scalar("SELECT ml FROM tRetailDetail").toDouble(), 0.5);
        // The stored money is 120 - 0.5 = 119.5, showing the rounding-off amount is subtracted
        // from the line.
        QCOMPARE(shop.db().scalar("SELECT money FROM tRetailDetail").toDouble(), 119.5);
    }

    // The wholesale bill settles through the sales settlement: offered
    // before any bill is shown, then asking for one; a settled bill is
    // refused; an open one reaches the window with the customer.
    void wholesaleSettlesThroughTheSalesSettlement() {
        Shop shop;
        {
            // No TfrmSaleBalance is registered yet, so the settle button starts disabled.
            std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmBatchBill");
            QVERIFY(!bill->button("btnSettle")->isEnabled());  // its window is not there yet
        }
        WindowRequest handed;
        int opened = 0;
        // This modal factory records the request it was handed and counts its opens, returning a
        // plain dialog.
        WindowRegistry::add("TfrmSaleBalance", WindowRegistry::Kind::Modal,
                            [&](TfrmData&, const WindowRequest& r) {
                                handed = r;
                                ++opened;
                                return new QDialog;
                            });
        // The driver ends every modal QDialog at once with result 0.
        ModalDriver<QDialog> run([](QDialog*) { return 0; });
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmBatchBill");
        QVERIFY(bill->button("btnSettle")->isEnabled());
        {
            MessageRecorder messages;
            // F5 is the settle key. With no bill shown it asks for one.
            QTest::keyClick(bill.get(), Qt::Key_F5);
            QCOMPARE(messages.take().text, QStringLiteral("请选择单据后再结算！"));
        }
        // Three wholesale bills: PF-1 is open, PF-2 is marked settled below, and PF-3 is a draft.
        Fixtures::addBill(shop.db(), {BillKindId::Wholesale, "PF-1", "2026-12-01", "总仓", {}, kCustomer, false,
                                      {{"A2", "01", "S", 2, 80}}});
        Fixtures::addBill(shop.db(), {BillKindId::Wholesale, "PF-2", "2026-12-02", "总仓", {}, kCustomer, false,
                                      {{"A2", "01", "S", 1, 80}}});
        Fixtures::addBill(shop.db(), {BillKindId::Wholesale, "PF-3", "2026-12-03", "总仓", {}, kCustomer, true,
                                      {{"A2", "01", "S", 1, 80}}});
        shop.db().exec("UPDATE tBill SET isBalance = 1 WHERE billCode = 'PF-2'");
        bill->showList();
        // The list opens on the latest date, and nextBill then steps to earlier dates: PF-3, then
        // PF-2, then PF-1.
        QCOMPARE(bill->billCode(), QString("PF-3"));  // a draft: nothing to settle
        QVERIFY(!bill->button("btnSettle")->isEnabled());
        bill->nextBill();
        QCOMPARE(bill->billCode(), QString("PF-2"));
        {
            MessageRecorder messages;
            bill->button("btnSettle")->click();
            QCOMPARE(messages.take().text, QStringLiteral("此单据已结算，请重新选择！"));
        }
        bill->nextBill();
        bill->button("btnSettle")->click();
        // Only the open PF-1 reached the settlement window, exactly once.
        QCOMPARE(opened, 1);
        // SettlementRequest decodes the request the factory recorded. It carries the customer and
        // one line naming the bill's kind and code.
        const SettlementRequest settlement = SettlementRequest::from(handed);
        QCOMPARE(settlement.partner, kCustomer);
        QCOMPARE(settlement.lines.value(0).balanceKind, QStringLiteral("批发单"));
        QCOMPARE(settlement.lines.value(0).billCode, QString("PF-1"));
        // Clearing and registering again removes the recording factory, so later tests open the
        // real windows.
        WindowRegistry::clear();
        registerTradingWindows();
    }

    // The wholesale return's list shows the customer where it asks for a supplier.
    void theWholesaleReturnListsItsCustomer() {
        Shop shop;
        Fixtures::addBill(shop.db(), {BillKindId::WholesaleReturn, "PT-1", "2026-12-01", "总仓", {}, kCustomer,
                                      false, {{"A2", "01", "S", 1, 80}}});
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmBatchBack");
        // The list's providerName column holds the partner, which for this kind is the customer.
        QCOMPARE(bill->listModel().value(0, "providerName").toString(), kCustomer);
    }

    void eachKindPrints_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("mode");
        // The kind is passed as an int so that Fixtures::addBill takes it like a BillKindId.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("purchase return") << "TfrmStockBack" << "" << int(BillKindId::PurchaseReturn) << "进货退货单";
        QTest::newRow("wholesale") << "TfrmBatchBill" << "" << int(BillKindId::Wholesale) << "批发单";
        QTest::newRow("wholesale return") << "TfrmBatchBack" << "" << int(BillKindId::WholesaleReturn)
                                          << "批发退货单";
        QTest::newRow("purchase order") << "TfrmOrder" << "进货订单" << int(BillKindId::PurchaseOrder) << "进货订单";
        QTest::newRow("wholesale order") << "TfrmOrder" << "批发订单" << int(BillKindId::WholesaleOrder)
                                         << "批发订单";
    }
    void eachKindPrints() {
        QFETCH(QString, window);
        QFETCH(QString, mode);
        QFETCH(int, kind);
        QFETCH(QString, title);
        Shop shop;
        // Report templates are copied from the source tree into the program directory's Reports
        // folder, where printing looks for them.
        QDir(shop.env.programDir()).mkpath("Reports");
        for (const QString& name : QDir(TARLO_SOURCE_DIR "/resources/Reports").entryList({"*.html"}))
            QFile::copy(TARLO_SOURCE_DIR "/resources/Reports/" + name, shop.env.programDir() + "/Reports/" + name);
        // X-1 is a non-draft bill of the row's kind. It uses the supplier name even for customer
        // kinds, since only the print title is checked.
        Fixtures::addBill(shop.db(), {kind, "X-1", "2026-12-01", "总仓", {}, kSupplier, false,
                                      {{"A2", "01", "S", 2, 50}}});
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), window, mode);
        QString shown;
        // The preview dialog's title is captured, and the dialog ends immediately.
        ModalDriver<QPrintPreviewDialog> preview([&](QPrintPreviewDialog* d) {
            shown = d->windowTitle();
            return 0;
        });
        MessageRecorder messages;  // a missing template would say so
        bill->button("btnPrint")->click();
        QCOMPARE(shown, title);
        QVERIFY(messages.texts().isEmpty());
    }

    // The amounts print beside the lines' total: 2,152 of goods, 2 off, 1,000 paid.
    void amountsPrint() {
        Shop shop;
        // Two pieces at 1076 make goods worth 2152.
        Fixtures::addBill(shop.db(), {BillKindId::Wholesale, "X-1", "2026-12-01", "总仓", {}, kCustomer, false,
                                      {{"A2", "01", "S", 2, 1076}}});
        // The stored total of 2150 is the goods less the 2 rebate. The 1000 paid leaves that total
        // as the payable figure.
        shop.db().exec("UPDATE tBill SET totalMoney = 2150, rebateMoney = 2, payMoney = 1000");
        std::unique_ptr<BillEditor> bill = open(shop.env.data(), "TfrmBatchBill");
        const QMap<QString, QString> fields = bill->printFieldValues();
        QCOMPARE(fields.value("MemoGoodsTotal"), QString("2152.00"));
        QCOMPARE(fields.value("MemoRebate"), QString("2.00"));
        // All amounts print with two decimals. The payable field shows totalMoney, 2150.00.
        QCOMPARE(fields.value("MemoPayable"), QString("2150.00"));
        QCOMPARE(fields.value("MemoPayableCaption"), QStringLiteral("收款总额："));
        QCOMPARE(fields.value("MemoPaid"), QString("1000.00"));
        // Memo1 carries the bill's partner, here the customer.
        QCOMPARE(fields.value("Memo1"), kCustomer);
    }
};

TARLO_TEST_MAIN(TestTradingBills)
#include "tst_tradingbills.moc"
