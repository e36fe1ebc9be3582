// The partner history and the related-bill picker, and the bill list's export.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "common/DataGrid.h"
#include "common/ExcelExport.h"
#include "common/QueryDialog.h"
#include "queries/AboutBill.h"
#include "queries/BillStat.h"
#include "queries/HistoryMessage.h"
#include "queries/QueryWindows.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/GoodsLinesPanel.h"
#include "trading/StockBill.h"
#include "trading/TradingWindows.h"

namespace {
// Fixture shared by every test. It holds one goods item A1 in red S, a supplier 供货商甲 (P1) and a
// customer 客户乙 (C1), and five bills all dated today in 总仓: a purchase, a purchase return, a
// purchase order, a wholesale and a wholesale return.
struct Shop {
    TestEnv env;
    // ISO text of today's date, so every bill falls on the current day and inside any default date
    // range the windows start with.
    QString now = QDate::currentDate().toString(Qt::ISODate);
    Shop() {
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addPartner(db, "provider", "P1", "供货商甲");
        Fixtures::addPartner(db, "custom", "C1", "客户乙");
        Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S"}, 10, 20);
        // Sets the discount of every supplier row to 0.9, which history() then expects in the
        // custDiscount column.
        db.exec("UPDATE tProvider SET providerDiscount = 0.9");
        // Wraps Fixtures::addBill so that each bill gets today's date, depot 总仓, the given partner
        // and the false flag, and only the kind, code and lines vary.
        auto bill = [&](int kind, const char* code, const QString& partner, QList<Fixtures::Line> lines) {
            Fixtures::addBill(db, {kind, code, now, "总仓", {}, partner, false, lines});
        };
        // two lines of one price in one bill are summed
        bill(BillKindId::Purchase, "JH-1", "供货商甲", {{"A1", "01", "S", 2, 10}, {"A1", "01", "S", 3, 10}});
        bill(BillKindId::PurchaseReturn, "JT-1", "供货商甲", {{"A1", "01", "S", 1, 10}});
        // An order of 9 units that the supplier's history must leave out, because "全部" covers only
        // the purchase and its return.
        bill(BillKindId::PurchaseOrder, "JD-1", "供货商甲", {{"A1", "01", "S", 9, 10}});
        // Two lines of 4 and 1 at price 20, which the customer's history should show as one row of
        // 5.
        bill(BillKindId::Wholesale, "PF-1", "客户乙", {{"A1", "01", "S", 4, 20}, {"A1", "01", "S", 1, 20}});
        bill(BillKindId::WholesaleReturn, "PT-1", "客户乙", {{"A1", "01", "S", 1, 20}});
    }
};

// Reads the first model of a query window and turns each row into the given fields joined by "|".
// For example, JH-1 gives "JH-1|5|50|P1|0.9". The list is sorted so that comparisons do not depend
// on the query's row order.
QStringList rows(QueryWindow& w, const QStringList& fields) {
    QStringList out;
    for (int r = 0; r < w.model(0).rowCount(); ++r) {
        QStringList cells;
        for (const QString& f : fields) cells << w.model(0).value(r, f).toString();
        out << cells.join("|");
    }
    out.sort();
    return out;
}
}  // namespace

class TestBillPickers : public QObject {
    Q_OBJECT
private slots:
    // Registers the trading and query window factories once, before any test slot runs.
    void initTestCase() {
        registerTradingWindows();
        registerQueryWindows();
    }

    // "全部" is the side's two kinds, never an order; lines summed per bill,
    // goods and price; the partner columns captioned for the side.
    void history() {
        Shop shop;
        // Supplier side. JH-1's two lines (2×10 + 3×10) come back as one row of 5 units worth 50,
        // JT-1 gives 1 unit worth 10, and JD-1 is absent.
        TfrmHistoryMessage stock(shop.env.data(), "stock", "供货商甲");
        QCOMPARE(rows(stock, {"billCode", "number1", "money1", "custCode", "custDiscount"}),
                 (QStringList{"JH-1|5|50|P1|0.9", "JT-1|1|10|P1|0.9"}));
        QStringList captions;
        // Collects the captions of the partner columns, whose fields start with "cust" whichever
        // side is shown.
        for (const GridColumn& c : stock.grid(0)->columns())
            if (c.field.startsWith("cust")) captions << c.caption;
        QCOMPARE(captions, (QStringList{"供应商代码", "供应商名称", "供应商折扣"}));
        auto* kinds = control<QComboBox>(stock, "cmbBillType");
        QCOMPARE(kinds->itemText(0), QStringLiteral("全部"));
        // Picking only the return kind and querying again narrows the rows to JT-1.
        kinds->setCurrentText(QStringLiteral("进货退货单"));
        stock.query();
        QCOMPARE(rows(stock, {"billCode"}), QStringList{"JT-1"});

        // Customer side. PF-1's lines of 4 and 1 sum to 5, PT-1 gives 1, and the captions switch
        // to 客户.
        TfrmHistoryMessage batch(shop.env.data(), "batch", "客户乙");
        QCOMPARE(rows(batch, {"billCode", "number1", "custCode"}), (QStringList{"PF-1|5|C1", "PT-1|1|C1"}));
        captions.clear();
        for (const GridColumn& c : batch.grid(0)->columns())
            if (c.field.startsWith("cust")) captions << c.caption;
        QCOMPARE(captions, (QStringList{"客户代码", "客户名称", "客户折扣"}));
    }

    // The purchase bill opens it for its supplier, and says so without one.
    void fromThePurchaseBill() {
        Shop shop;
        TfrmStockBill bill(shop.env.data());
        bill.newBill();
        // The history button lives on the goods-lines panel and is enabled on a new bill even
        // before any supplier is chosen.
        QPushButton* history = bill.goodsLines()->button("btnHistory");
        QVERIFY(history->isEnabled());
        {
            // Records the message box, so that the click without a supplier yields the warning
            // text instead of a picker.
            MessageRecorder messages;
            history->click();
            QCOMPARE(messages.take().text, QStringLiteral("请先选择供货商！"));
        }
        // Once a supplier is set, the ModalDriver answers the modal QueryDialog. It stores the row
        // count of the history found inside it, or -1 if there is none, and closes the dialog with
        // 0.
        control(bill, "RzBEProvider")->setText("供货商甲");
        int shown = -1;
        ModalDriver<QueryDialog> driver([&](QueryDialog* d) {
            auto* h = d->findChild<TfrmHistoryMessage*>();
            shown = h ? h->model(0).rowCount() : -1;
            return 0;
        });
        history->click();
        // 2 is JH-1 and JT-1, the supplier's purchase and return.
        QCOMPARE(shown, 2);
    }

    // Bills once each, by side and prefix; settlements posted only; the
    // choice goes into the caller's field.
    void relatedBills() {
        Shop shop;
        Database& db = shop.env.db();
        QLineEdit field;
        // The expense picker writes its choice into `field`. It starts on the supplier side and
        // lists JH-1 and JT-1 with their kind names, never the order JD-1.
        TfrmAboutBill expense(shop.env.data(), "feiYong", &field, 0);
        QCOMPARE(rows(expense, {"billCode", "billType"}), (QStringList{"JH-1|进货单", "JT-1|进货退货单"}));
        control<QRadioButton>(expense, "rbCustom")->setChecked(true);
        expense.query();
        QCOMPARE(rows(expense, {"billCode"}), (QStringList{"PF-1", "PT-1"}));
        // With rbOther, the text in edtContent filters the rows. "客户" reaches the customer's bills
        // through the partner name, and "JT" reaches JT-1 through the code prefix.
        control<QRadioButton>(expense, "rbOther")->setChecked(true);
        control(expense, "edtContent")->setText("客户");
        expense.query();
        QCOMPARE(rows(expense, {"billCode"}), (QStringList{"PF-1", "PT-1"}));
        control(expense, "edtContent")->setText("JT");
        expense.query();
        QCOMPARE(rows(expense, {"billCode"}), QStringList{"JT-1"});
        // A "%" typed by the user is matched literally rather than as a wildcard, so no code
        // matches and the grid is empty.
        control(expense, "edtContent")->setText("%");  // matches itself
        expense.query();
        QCOMPARE(expense.model(0).rowCount(), 0);
        control(expense, "edtContent")->setText("PF");
        expense.query();
        // After the "PF" search, the first source row is PF-1, and choose() copies its code into
        // the caller's line edit.
        expense.grid(0)->setCurrentSourceRow(0);
        expense.choose();
        QCOMPARE(field.text(), QString("PF-1"));

        // Three settlements are inserted directly. JJ-2 is a draft (isDraft 1), so the balance
        // picker must never offer it.
        db.exec("INSERT INTO tBalance (billCode, billType, connectUnit, isDraft) VALUES"
                " ('JJ-1', '进货结算单', '供货商甲', 0), ('JJ-2', '进货结算单', '供货商甲', 1),"
                " ('XJ-1', '销货结算单', '客户乙', 0)");
        // Balance picker on the customer side: only the posted XJ-1. Searching "供" under rbOther
        // then finds JJ-1 but not the draft JJ-2.
        TfrmAboutBill move(shop.env.data(), "balance", &field, 1);
        QCOMPARE(rows(move, {"billCode", "connectUnit"}), QStringList{"XJ-1|客户乙"});
        control<QRadioButton>(move, "rbOther")->setChecked(true);
        control(move, "edtContent")->setText("供");
        move.query();
        QCOMPARE(rows(move, {"billCode"}), QStringList{"JJ-1"});
    }

    // The bill list exports what it shows; an empty list says so.
    void exportOfTheBillList() {
        Shop shop;
        TfrmBillStat list(shop.env.data());
        // The temporary directory deletes the exported file when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath("bills.xlsx");
        {
            MessageRecorder messages;
            // Answers No to the question that follows the export, so the written file is not
            // opened.
            messages.answer(QMessageBox::No);  // not opened
            // The lambda supplies the save path in place of a file dialog. The export returns the
            // path it wrote, which must equal the one supplied.
            QCOMPARE(exportGridToExcel(*list.grid(0), "单据查询", &list, [&](const QString&) { return path; }), path);
            messages.take();
        }
        QVERIFY(QFile(path).size() > 0);
        // Removes every bill and requeries, leaving the grid empty so that exportExcel refuses
        // with a message instead of writing.
        shop.env.db().exec("DELETE FROM tBill");
        list.query();
        MessageRecorder messages;
        list.exportExcel();
        QCOMPARE(messages.take().text, QStringLiteral("没有数据,不能导出成Excel文件!"));
    }
};

TARLO_TEST_MAIN(TestBillPickers)
#include "tst_billpickers.moc"
