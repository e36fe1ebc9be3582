// The size-across view of every bill kind: what it reads, how it lays the
// sizes out, what it prints, and how the bill windows open it.
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "common/DataGrid.h"
#include "common/LayoutStore.h"
#include "frame/FrameWindows.h"
#include "masters/SizeStore.h"
#include "schema/BillKinds.h"
#include "sizeacross/SizeAcrossView.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/BillEditor.h"

namespace {

// Sentinel kind for profit-and-loss bills; it is not a BillKindId value, so writeBill and the data
// tables check for it by value before anything looks up billKind().
const int kProfitLoss = -1;  // written into tYingKui by hand: its window's store is not the point here

// Colours 红/蓝, sizes S M L on row 1 (columns 1 2 3) and XS under S.
void addShop(Database& db) {
    Fixtures::addColor(db, "01", QStringLiteral("红"), 1);
    Fixtures::addColor(db, "02", QStringLiteral("蓝"), 2);
    SizeStore::addSize(db, "S", "S", 1, 1);
    SizeStore::addSize(db, "M", "M", 1, 2);
    SizeStore::addSize(db, "L", "L", 1, 3);
    SizeStore::addSize(db, "XS", "XS", 2, 1);
    SizeStore::sizesChanged(db);
    Fixtures::addDepot(db, "D1", QStringLiteral("总仓"));
    Fixtures::addDepot(db, "D2", QStringLiteral("门店"));
    Fixtures::addPartner(db, "provider", "P1", QStringLiteral("供货商甲"));
    Fixtures::addGoods(db, "A1", QStringLiteral("衬衫"), {"01", "02"}, {"S", "M", "L", "XS"}, 10, 20);
}

// A stored bill of a kind with its head filled as a window fills it.
void writeBill(Database& db, int kind, const QString& code, const QList<Fixtures::Line>& lines,
               const QString& partner = QStringLiteral("供货商甲"), const QString& handler = QStringLiteral("张三")) {
    // Profit-and-loss bills bypass Fixtures::addBill and are inserted straight into tYingKui and
    // tYingKuiDetail, so the partner argument is ignored here. Each detail's money is number times
    // price, for example -3 × 10 = -30.
    if (kind == kProfitLoss) {
        db.exec("INSERT INTO tYingKui (billCode, OldBill, f_user, maker, depotName, makeDate, remark, isDraft)"
                " VALUES (?, 'SG-9', ?, 'Admin', '总仓', '2026-12-01', '备注文字', 0)",
                {code, handler});
        for (const auto& l : lines)
            db.exec("INSERT INTO tYingKuiDetail (billCode, goodsCode, colorCode, sizeCode, number1, number2, number,"
                    " price, money) VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?)",
                    {code, l.goods, l.color, l.size, l.number, l.price, l.number * l.price});
        return;
    }
    // Only a transfer gets a receiving depot. Every other kind passes an empty QString for that
    // slot.
    Fixtures::addBill(db, {kind, code, "2026-12-01", QStringLiteral("总仓"),
                           kind == BillKindId::Transfer ? QStringLiteral("门店") : QString(), partner, false, lines});
    // Retail kinds keep their head in tRetail and the rest in tBill. That choice picks the table
    // for the shared head update below.
    const bool retail = billKind(kind).headTable == "tRetail";
    db.exec(QString("UPDATE %1 SET f_user = ?, oldBill = 'SG-9', remark = '备注文字' WHERE billCode = ?")
                .arg(retail ? "tRetail" : "tBill"),
            {handler, code});
    // Only tBill heads get a rebate of 2. totalMoney is lowered by it, so three lines worth 62
    // give a payable 60 while the goods total stays 62.
    if (!retail) db.exec("UPDATE tBill SET GLbillcode = 'JD-1', rebateMoney = 2, totalMoney = totalMoney - 2,"
                         " payMoney = 10 WHERE billCode = ?", {code});
}

// The key must name an existing SizeAcrossKind, because the result of find() is dereferenced
// without a check.
std::unique_ptr<TfrmCMHPshow> view(TfrmData& data, const QString& key, const QString& code) {
    return std::make_unique<TfrmCMHPshow>(data, *SizeAcrossKind::find(key), code);
}

// Rows of the grid as "goods|colour|price|size cells...".
QStringList gridRows(TfrmCMHPshow& v) {
    // The first five columns hold the goods fields (code, name, colour, customer, price). From
    // index 5 on, each column is one size slot, printed as "slot=value". Empty cells print as
    // "slot=".
    QStringList out;
    const RecordSet& rows = v.bill().grid;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells{rows.value(r, "goodsCode").toString(), rows.value(r, "colorName").toString(),
                          rows.value(r, "price").toString()};
        for (int c = 5; c < rows.columnCount(); ++c) cells << rows.columns()[c] + "=" + rows.value(r, c).toString();
        out << cells.join('|');
    }
    return out;
}

// Adds up every size-slot cell from column 5 on, so the test can compare what the grid shows with
// the bill's own totalNumber.
double cellSum(TfrmCMHPshow& v) {
    double sum = 0;
    const RecordSet& rows = v.bill().grid;
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 5; c < rows.columnCount(); ++c) sum += rows.value(r, c).toDouble();
    return sum;
}

// Runs pdftotext in layout mode with "-" as the output, so the text arrives on stdout. It waits
// with QProcess's default timeout and returns whatever was written.
QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Four groups of checks: the header and grid of every kind, how sizes map to columns, the printed
// PDF, and opening the view from each bill window.
class TestSizeAcross : public QObject {
    Q_OBJECT
private slots:
    // Installed once for the whole run, before any test function creates windows.
    void initTestCase() { MessageRecorder::installStrictDefault(); }

    // A row per key: title, the partner's caption and value, which parts of
    // the header show, the grid and the totals of the kind's own lines.
    void everyKind_data() {
        // amounts, paid and handler say whether the view builds those header fields at all. They
        // are not the fields' values.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("partnerCaption");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<bool>("amounts");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("handler");
        const QString supplier = QStringLiteral("供货商甲"), depot = QStringLiteral("总仓");
        QTest::newRow("stockBill") << "stockBill" << int(BillKindId::Purchase) << "进货单" << "供 货 商：" << supplier
                                   << true << true << true;
        QTest::newRow("stockBack") << "stockBack" << int(BillKindId::PurchaseReturn) << "进货退货单" << "供 货 商："
                                   << supplier << true << true << true;
        QTest::newRow("batchBill") << "batchBill" << int(BillKindId::Wholesale) << "批发单" << "客    户：" << supplier
                                   << true << true << true;
        QTest::newRow("batchBack") << "batchBack" << int(BillKindId::WholesaleReturn) << "批发退货单" << "客    户："
                                   << supplier << true << true << true;
        // Orders show the amount fields but no paid field.
        QTest::newRow("stockOrder") << "stockOrder" << int(BillKindId::PurchaseOrder) << "进货订单" << "供 货 商："
                                    << supplier << true << false << true;
        QTest::newRow("batchOrder") << "batchOrder" << int(BillKindId::WholesaleOrder) << "批发订单" << "客    户："
                                    << supplier << true << false << true;
        // Retail and stock documents show neither amounts nor a handler.
        QTest::newRow("retailBill") << "retailBill" << int(BillKindId::Retail) << "零售单" << "客    户：" << supplier
                                    << false << false << false;
        QTest::newRow("retailBack") << "retailBack" << int(BillKindId::RetailReturn) << "零售退货单" << "客    户："
                                    << supplier << false << false << false;
        // Stock documents show a depot in the partner's place, so their expected value is the
        // depot name.
        QTest::newRow("removeBill") << "removeBill" << int(BillKindId::Transfer) << "调拨单" << "调 出 仓：" << depot
                                    << false << false << false;
        QTest::newRow("checkBill") << "checkBill" << int(BillKindId::Adjustment) << "库存调整单" << "盘 点 仓："
                                   << depot << false << false << false;
        QTest::newRow("panDian") << "panDian" << int(BillKindId::Stocktaking) << "库存盘点单" << "盘 点 仓：" << depot
                                 << false << false << false;
        QTest::newRow("yingKui") << "yingKui" << kProfitLoss << "库存盈亏单" << "盘 点 仓：" << depot << false << false
                                 << false;
    }
    void everyKind() {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, partnerCaption);
        QFETCH(QString, partner);
        QFETCH(bool, amounts);
        QFETCH(bool, paid);
        QFETCH(bool, handler);
        TestEnv env;
        addShop(env.db());
        // Three lines: red S 2 and red M 3 at 10, blue S 1 at 12. That gives 6 pieces and 2×10 +
        // 3×10 + 1×12 = 62 in money.
        writeBill(env.db(), kind, "K-1", {{"A1", "01", "S", 2, 10}, {"A1", "01", "M", 3, 10}, {"A1", "02", "S", 1, 12}});
        auto v = view(env.data(), key, "K-1");
        QCOMPARE(v->findChild<QLabel*>("lblTitle")->text(), title);
        QVERIFY(v->bill().found);
        // the partner's place: the partner, or for stock documents the depot
        const HeadValue partnerValue = v->kind().lines[1][0].value;
        QCOMPARE(v->kind().lines[1][0].caption, partnerCaption);
        QCOMPARE(v->headField(partnerValue)->text(), partner);
        QCOMPARE(v->headField(HeadValue::Code)->text(), QString("K-1"));
        QCOMPARE(v->headField(HeadValue::Date)->text(), QString("2026-12-01"));
        QCOMPARE(v->headField(HeadValue::OldBill)->text(), QString("SG-9"));
        QCOMPARE(v->headField(HeadValue::Remark)->text(), QStringLiteral("备注文字"));
        // Comparing the pointer with nullptr tests only whether the field exists, as the data row
        // expects.
        QCOMPARE(v->headField(HeadValue::GoodsTotal) != nullptr, amounts);
        QCOMPARE(v->headField(HeadValue::Paid) != nullptr, paid);
        QCOMPARE(v->headField(HeadValue::Handler) != nullptr, handler);
        if (amounts) {
            // Only kinds stored in tBill reach this branch, so writeBill's rebate of 2 is present:
            // 60 payable + 2 rebate = 62.
            QCOMPARE(v->headField(HeadValue::GoodsTotal)->text(), QString("62.00"));  // payable + rebate
            QCOMPARE(v->headField(HeadValue::Rebate)->text(), QString("2.00"));
            QCOMPARE(v->headField(HeadValue::Payable)->text(), QString("60.00"));
        }
        if (key == "removeBill") QCOMPARE(v->headField(HeadValue::ToDepot)->text(), QStringLiteral("门店"));
        // Red at price 10 fills slots 1 (S) and 2 (M). Blue at 12 has only S, so its slot 2 is
        // empty.
        QCOMPARE(gridRows(*v), QStringList({"A1|红|10|1=2|2=3", "A1|蓝|12|1=1|2="}));
        // Only slots 1 and 2 appear, because L (slot 3) has no quantity on this bill.
        QCOMPARE(v->grid()->visibleFields(),
                 QStringList({"goodsCode", "goodsName", "colorName", "custName", "price", "1", "2"}));
        QCOMPARE(v->bill().totalNumber, 6.0);
        QCOMPARE(v->bill().totalMoney, 62.0);
    }

    void sizesLaidOut() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        // two prices of one goods and colour: two rows
        writeBill(db, BillKindId::Purchase, "P-1", {{"A1", "01", "S", 1, 10}, {"A1", "01", "S", 1, 11}});
        // Lines with the same goods and colour but different prices are not merged. Each price
        // gets its own row.
        QCOMPARE(gridRows(*view(env.data(), "stockBill", "P-1")), QStringList({"A1|红|10|1=1", "A1|红|11|1=1"}));
        // S, M and XS: two size rows, captions over two lines
        writeBill(db, BillKindId::Purchase, "P-2",
                  {{"A1", "01", "S", 1, 10}, {"A1", "01", "M", 2, 10}, {"A1", "01", "XS", 4, 10}});
        {
            auto v = view(env.data(), "stockBill", "P-2");
            // S and XS share slot 1 on different size rows, so their quantities add: 1 + 4 = 5. M
            // alone gives slot 2 = 2.
            QCOMPARE(gridRows(*v), QStringList({"A1|红|10|1=5|2=2"}));
            // The print layout stores one caption per slot. Size rows are joined with "|", and
            // "--" marks a row with no size in that slot.
            const auto shown = LayoutStore(db).shownEntries("printBill", {"1", "2"});
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown[0].name, QString("S|XS"));
            QCOMPARE(shown[1].name, QString("M|--"));
        }
        // positions 1 and 3 only: two size columns, the size name alone
        writeBill(db, BillKindId::Purchase, "P-3", {{"A1", "01", "S", 1, 10}, {"A1", "02", "L", 2, 10}});
        {
            auto v = view(env.data(), "stockBill", "P-3");
            // Slot 2 is skipped because no size in position 2 was used. Only the used slots 1 and
            // 3 become columns.
            QCOMPARE(v->grid()->visibleFields().mid(5), QStringList({"1", "3"}));
            QCOMPARE(LayoutStore(db).shownEntries("printBill", {"3"}).value(0).name, QString("L"));
        }
        // a size moved to a position without a slot, and a size gone from the
        // grid: every quantity still shows and adds up
        SizeStore::updateSize(db, "M", "M", "M", 1, 7);
        db.exec("DELETE FROM Dict_size WHERE sizeCode = 'L'");
        writeBill(db, BillKindId::Purchase, "P-4",
                  {{"A1", "01", "S", 1, 10}, {"A1", "01", "M", 2, 10}, {"A1", "01", "L", 4, 10}});
        {
            auto v = view(env.data(), "stockBill", "P-4");
            // An unplaced size goes into a "--" column, so L's 4 is still shown: 1 + 2 + 4 = 7.
            QCOMPARE(v->grid()->visibleFields().mid(5), QStringList({"1", "7", "--"}));
            QCOMPARE(cellSum(*v), v->bill().totalNumber);
            QCOMPARE(v->bill().totalNumber, 7.0);
        }
        // a code without lines: empty header and grid
        auto none = view(env.data(), "stockBill", "NO-SUCH");
        QVERIFY(!none->bill().found);
        QCOMPARE(none->headField(HeadValue::Code)->text(), QString());
        QCOMPARE(none->bill().grid.rowCount(), 0);
        // an empty code opens nothing
        registerAllWindows();
        // With an empty billCode the registry returns a null window.
        QVERIFY(!WindowRegistry::create("TfrmCMHPshow", env.data(), {"stockBill", {{"billCode", QString()}}}));
    }

    void printedPage() {
        // The text checks below depend on pdftotext, so the test is skipped when it cannot be
        // found.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext not installed");
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        // 4 × 30 = 120 and 8 × 28.125 = 225, giving 12 pieces and 345.00. That matches the capital
        // amount and the total line checked below.
        writeBill(db, BillKindId::Purchase, "P-1", {{"A1", "01", "S", 4, 30}, {"A1", "02", "M", 8, 28.125}});
        auto v = view(env.data(), "stockBill", "P-1");
        // a name saved after the program started is the one printed
        db.exec("DELETE FROM tCompany");
        db.exec("INSERT INTO tCompany (Company) VALUES ('新名服饰')");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("p.pdf");
        printGridToPdf(*v->grid(), v->printOptions(), pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("新名服饰")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("进货单")));
        int at = 0;
        // The captions must appear in this order. Each one is searched from the previous match.
        for (const char* caption : {"制单日期：", "供 货 商：", "经 办 人：", "货品总额：", "付款总额：", "仓    库：",
                                    "备    注："}) {
            const int found = text.indexOf(QString::fromUtf8(caption), at);
            // Each later caption must lie strictly after the previous one. Only the first may
            // match at offset 0.
            QVERIFY2(found > at || (at == 0 && found >= 0), caption);
            at = found;
        }
        QVERIFY(text.contains(QStringLiteral("大写金额：人民币叁佰肆拾伍元")));
        QVERIFY(text.contains(QStringLiteral("合计：12/￥345.00")));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("第 1 页\\s+共1 页"))), qPrintable(text));
        QCOMPARE(v->printOptions().footer.right, QStringLiteral("第 %1 页  共%2 页"));  // no blank after 共
        QVERIFY(text.contains(QStringLiteral("经办人：张三")));
        // A two-character handler is padded with 8 spaces before the maker part. In the next case
        // a 12-character name gets no padding.
        QCOMPARE(v->printOptions().footer.left, QStringLiteral("经办人：张三") + QString(8, ' ') +
                                                    QStringLiteral("   制单人：Admin"));

        // a 12-character handler as it is; a loss in capitals with 负
        const QString longName = QStringLiteral("欧阳东方明月清风徐来水波");
        // The empty partner is unused for this kind. The negative line gives -30, which prints in
        // capitals with the negative marker.
        writeBill(db, kProfitLoss, "YK-1", {{"A1", "01", "S", -3, 10}}, {}, longName);
        auto loss = view(env.data(), "yingKui", "YK-1");
        QCOMPARE(loss->printOptions().footer.left, QStringLiteral("经办人：") + longName +
                                                       QStringLiteral("   制单人：Admin"));
        printGridToPdf(*loss->grid(), loss->printOptions(), pdf);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("人民币负叁拾元")));
    }

    // Every bill window: enabled while a stored bill is shown, not while
    // editing, and it opens the bill shown under the window's own key.
    void billWindowsOpenIt_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        // The mode is empty except for TfrmOrder, where it chooses between a purchase order and a
        // wholesale order.
        QTest::newRow("purchase") << "TfrmStockBill" << "" << int(BillKindId::Purchase) << "stockBill";
        QTest::newRow("purchase return") << "TfrmStockBack" << "" << int(BillKindId::PurchaseReturn) << "stockBack";
        QTest::newRow("wholesale") << "TfrmBatchBill" << "" << int(BillKindId::Wholesale) << "batchBill";
        QTest::newRow("wholesale return") << "TfrmBatchBack" << "" << int(BillKindId::WholesaleReturn) << "batchBack";
        QTest::newRow("purchase order") << "TfrmOrder" << "进货订单" << int(BillKindId::PurchaseOrder) << "stockOrder";
        QTest::newRow("wholesale order") << "TfrmOrder" << "批发订单" << int(BillKindId::WholesaleOrder) << "batchOrder";
        QTest::newRow("retail") << "TfrmRetailBill" << "" << int(BillKindId::Retail) << "retailBill";
        QTest::newRow("retail return") << "TfrmRetailBack" << "" << int(BillKindId::RetailReturn) << "retailBack";
        QTest::newRow("transfer") << "TfrmRemoveBill" << "" << int(BillKindId::Transfer) << "removeBill";
        QTest::newRow("adjustment") << "TfrmCheckBill" << "" << int(BillKindId::Adjustment) << "checkBill";
        QTest::newRow("stocktaking") << "TfrmPandian" << "" << int(BillKindId::Stocktaking) << "panDian";
        QTest::newRow("profit and loss") << "TfrmYingkui" << "" << kProfitLoss << "yingKui";
    }
    void billWindowsOpenIt() {
        QFETCH(QString, window);
        QFETCH(QString, mode);
        QFETCH(int, kind);
        QFETCH(QString, key);
        TestEnv env;
        addShop(env.db());
        registerAllWindows();
        writeBill(env.db(), kind, "W-1", {{"A1", "01", "S", 2, 10}});
        std::unique_ptr<BillEditor> bill(qobject_cast<BillEditor*>(
            WindowRegistry::create(window, env.data(), {mode, {{"billCode", QString("W-1")}}})));
        QVERIFY(bill);
        // Some windows open in an editing mode. Cancel brings them back to browsing the stored
        // bill, where the size-across button applies.
        if (bill->mode() != BillEditor::Mode::Browse) bill->button("btnCancel")->click();
        // A window that did not load the bill from its arguments is told to show it explicitly.
        if (bill->billCode().isEmpty()) bill->showCode("W-1");
        QCOMPARE(bill->billCode(), QString("W-1"));
        QPushButton* across = bill->button("btnSizeAcross");
        QVERIFY(across->isEnabled());
        QString opened;
        int rows = -1;
        {
            // The driver handles the modal size-across view when the click opens it. The callback
            // records the view's key, code and row count while it is open.
            ModalDriver<TfrmCMHPshow> driver([&](TfrmCMHPshow* v) {
                opened = v->kind().key + ":" + v->headField(HeadValue::Code)->text();
                rows = v->bill().grid.rowCount();
                return 0;
            });
            across->click();
        }
        QCOMPARE(opened, key + ":W-1");
        // The single stored line gives one grid row.
        QCOMPARE(rows, 1);
        // Switching to a new bill puts the window into editing, which must disable the size-across
        // button.
        bill->button("btnNew")->click();
        QVERIFY(!across->isEnabled());
    }
};

// The moc include follows because the Q_OBJECT class is declared in this .cpp file.
TARLO_TEST_MAIN(TestSizeAcross)
#include "tst_sizeacross.moc"
