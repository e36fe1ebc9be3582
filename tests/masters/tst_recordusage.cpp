// A master record that bills, lines, stock or barcodes still use is not
// deleted; an unused one is, as before.
#include <QPushButton>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "masters/Bank.h"
#include "masters/Custom.h"
#include "masters/Depot.h"
#include "masters/Dictionary.h"
#include "masters/Employee.h"
#include "masters/Goods.h"
#include "masters/Provider.h"
#include "masters/Sizes.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
using Make = QWidget* (*)(TfrmData&);

// A bill of one line naming these values (kind, depot, partner, handler).
void addUse(Database& db, const QString& depot, const QString& partner, const QString& handler,
            const QString& goods, const QString& colour, const QString& size) {
    // A posted (isDraft 0) bill head 'JH-1' names the depot, the partner in custName and the
    // handler in f_user.
    db.exec("INSERT INTO tBill (billCode, billType, depotName, custName, f_user, isDraft) VALUES ('JH-1', '进货单', ?, ?, ?, 0)",
            {depot, partner, handler});
    // The bill's one detail line (3 pieces, sign 1) names the goods, colour and size.
    db.exec("INSERT INTO tBillDetail (billCode, goodsCode, colorCode, sizeCode, number, sign) VALUES ('JH-1', ?, ?, ?, 3, 1)",
            {goods, colour, size});
}

// Each master table gets exactly one record: a colour, a size, a depot, a supplier and a customer,
// an employee, a bank account and goods A1.
void addRecords(Database& db) {
    Fixtures::addColor(db, "01", "红");
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addDepot(db, "D1", "总仓");
    Fixtures::addPartner(db, "provider", "P1", "甲");
    Fixtures::addPartner(db, "custom", "C1", "乙");
    db.exec("INSERT INTO tEmployee (empCode, empName) VALUES ('E1', '小王')");
    db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('B1', '工商银行')");
    Fixtures::addGoods(db, "A1", "衬衫", {}, {});
}

// Each record in use by something else than the bill where the bill does not name it.
void addOtherUses(Database& db) {
    // A posted transfer whose detail names account B1, plus a retail bill naming the customer and
    // the depot. Because of this, the depot row expects 2 bills (JH-1 and LS-1), and the customer
    // row, where JH-1 also names the customer, expects 2.
    db.exec("INSERT INTO tCashMove (billcode, moveType, isDraft) VALUES ('XT-1', '转账', 0)");
    db.exec("INSERT INTO tCashMoveDetail (moveCode, moveObjectCode, moveObjectName, moveMoney) VALUES ('XT-1', 'B1', '工商银行', 100)");
    db.exec("INSERT INTO tRetail (billCode, billType, custName, depotName, isDraft) VALUES ('LS-1', '零售单', '乙', '总仓', 0)");
}
}  // namespace

// Registered so QTest data columns can hold this function-pointer type.
Q_DECLARE_METATYPE(Make)

class TestRecordUsage : public QObject {
    Q_OBJECT
private slots:
    // Each row holds a window factory, the exact refusal text and the table whose row count is
    // checked. The counts in the texts follow from the fixtures: one detail line for goods, colour
    // and size, one bill naming the employee, and one cash-move detail naming the account.
    void deleteRefusedWhileUsed_data() {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("table");
        // The lambdas capture nothing, so they convert to the plain function pointer Make.
        QTest::newRow("goods") << Make([](TfrmData& d) -> QWidget* { return new TfrmGoods(d); })
                               << "该货品已被 1 条单据明细使用，不能删除！" << "tGoods";
        QTest::newRow("colour") << Make([](TfrmData& d) -> QWidget* { return new TfrmDictionary(d, DictionaryDef::colour()); })
                                << "该颜色已被 1 条单据明细使用，不能删除！" << "Dict_color";
        QTest::newRow("size") << Make([](TfrmData& d) -> QWidget* { return new TfrmSizes(d); })
                              << "该尺码已被 1 条单据明细使用，不能删除！" << "Dict_size";
        QTest::newRow("depot") << Make([](TfrmData& d) -> QWidget* { return new TfrmDepot(d); })
                               << "该仓库已被 2 张单据使用，不能删除！" << "tDepot";
        QTest::newRow("supplier") << Make([](TfrmData& d) -> QWidget* { return new TfrmProvider(d); })
                                  << "该供货商已被 1 张单据使用，不能删除！" << "tProvider";
        QTest::newRow("customer") << Make([](TfrmData& d) -> QWidget* { return new TfrmCustom(d); })
                                  << "该客户已被 2 张单据使用，不能删除！" << "tCustom";
        QTest::newRow("employee") << Make([](TfrmData& d) -> QWidget* { return new TfrmEmployee(d); })
                                  << "该员工已被 1 张单据使用，不能删除！" << "tEmployee";
        QTest::newRow("account") << Make([](TfrmData& d) -> QWidget* { return new TfrmBank(d); })
                                 << "该账户已被 1 条现金银行调账明细使用，不能删除！" << "Dict_bank";
    }
    void deleteRefusedWhileUsed() {
        QFETCH(Make, make);
        QFETCH(QString, refusal);
        QFETCH(QString, table);
        TestEnv env;
        Database& db = env.db();
        addRecords(db);
        // The bill's single partner column names the customer only on the customer row; on every
        // other row it names the supplier.
        const bool partnerIsCustomer = table == "tCustom";
        addUse(db, "总仓", partnerIsCustomer ? "乙" : "甲", "小王", "A1", "01", "S");
        addOtherUses(db);
        std::unique_ptr<QWidget> window(make(env.data()));
        // value(0) yields null when there is no DataGrid, which QVERIFY then catches.
        auto* grid = window->findChildren<DataGrid*>().value(0);
        QVERIFY(grid);
        // The table holds a single record, as the count check after the refusal confirms, so row 0
        // is that record.
        grid->setCurrentSourceRow(0);
        {
            MessageRecorder messages;
            window->findChild<QPushButton*>("btnDelete")->click();
            QCOMPARE(messages.take().text, refusal);  // no question: nothing is deleted
        }
        // The refusal leaves the record in place.
        QCOMPARE(db.scalar("SELECT count(*) FROM " + table).toInt(), 1);

        // Once nothing uses it, it deletes as before.
        for (const char* t : {"tBill", "tBillDetail", "tRetail", "tCashMoveDetail", "tGoodsColor", "tGoodsSize"})
            db.exec(QString("DELETE FROM %1").arg(t));
        // With the bills, retail bill, account detail, goods colour and size links and barcodes
        // all gone, nothing left names the record.
        db.exec("DELETE FROM tGoodsEntry");
        {
            MessageRecorder messages;
            // Answering Ok to the confirmation question lets the delete go ahead.
            messages.answer(QMessageBox::Ok);
            window->findChild<QPushButton*>("btnDelete")->click();
            QVERIFY(messages.take().text.endsWith(QStringLiteral("】 的记录嘛？")));
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM " + table).toInt(), 0);
    }
};

TARLO_TEST_MAIN(TestRecordUsage)
#include "tst_recordusage.moc"
