// The bill search: what each key offers and searches, and what a search
// does to the purchase and retail lists.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/Data.h"
#include "app/Database.h"
#include "engine/BillHolds.h"
#include "engine/BillService.h"
#include "app/WindowRegistry.h"
#include "queries/FindBill.h"
#include "queries/QueryWindows.h"
#include "schema/BillKinds.h"
#include "server/ServerShop.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/BillEditor.h"
#include "trading/StockBill.h"
#include "trading/TradingKinds.h"
#include "trading/TradingWindows.h"

using FindKeys::Field;

namespace {
// Every offered field filled: each text "x", each range ticked at both ends.
QStringList searched(TfrmFindBill& find) {
    // Fills every field the key offers: each text with " x ", padded to show that values are
    // trimmed, and both range boxes ticked. It then gathers the columns of the resulting
    // conditions in order of first appearance.
    for (const FindKeys::FieldDef& f : find.key().fields) {
        if (QLineEdit* e = find.text(f.field)) e->setText(" x ");
        if (QCheckBox* c = find.fromOn(f.field)) c->setChecked(true);
        if (QCheckBox* c = find.toOn(f.field)) c->setChecked(true);
    }
    QStringList out;
    // Each column is kept once even when more than one condition names it, as a range ticked at
    // both ends can.
    for (const BillCondition& c : find.conditions())
        if (!out.contains(c.column)) out << c.column;
    return out;
}

// Texts of all labels whose object name starts with "lbl", in the order findChildren returns them,
// compared as a whole list against the expected captions.
QStringList labels(TfrmFindBill& find) {
    QStringList out;
    for (const QLabel* l : find.findChildren<QLabel*>())
        if (l->objectName().startsWith("lbl")) out << l->text();
    return out;
}
}  // namespace

class TestFindBill : public QObject {
    Q_OBJECT
private slots:
    // Registers the trading and query window factories once, before any test slot runs.
    void initTestCase() {
        registerTradingWindows();
        registerQueryWindows();
    }

    // Labels and searched columns per key; fields a key's table lacks are not offered.
    void keys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("columns");
        // Columns shared by the six trading keys. header() inserts the side's Code and Name
        // columns at positions 2 and 3 to line up with the labels. For "stock" this gives
        // billCode, makerDate, providerCode, providerName, oldBill and so on.
        const QStringList tradingColumns = {"billCode", "makerDate", "oldBill", "maker", "f_user",
                                            "saveDate", "receiveDate", "remark"};
        // Builds one row per trading key. `supplier` picks the provider or custom column prefix
        // and the label wording, with customer labels padded by two spaces. `second` and `third`
        // are the captions of the saveDate and receiveDate ranges.
        auto header = [&](const char* name, bool supplier, const char* second, const char* third) {
            const QString side = supplier ? "provider" : "custom";
            QStringList columns = tradingColumns;
            columns.insert(2, side + "Code");
            columns.insert(3, side + "Name");
            QTest::newRow(name) << name
                                << QStringList{"单据编号：", "日期：",
                                               supplier ? "供货商代码：" : "  客户代码：",
                                               supplier ? "供货商名称：" : "  客户名称：",
                                               "手工单号：", "制单人：", "经办人：", second, third, "备注："}
                                << columns;
        };
        header("stockOrder", true, "批准日期：", "到货日期：");
        header("stock", true, "入库日期：", "付款日期：");
        header("stockBack", true, "出库日期：", "收款日期：");
        header("batchOrder", false, "批准日期：", "发货日期：");
        header("batch", false, "出库日期：", "收款日期：");
        header("batchBack", false, "入库日期：", "付款日期：");
        // Settlement keys search makeDate and OldBillCode, have no handler field, and caption
        // saveDate as 结算日期.
        for (const auto& [name, side] : {std::pair{"stockBalance", "provider"}, {"saleBalance", "custom"}})
            QTest::newRow(name) << name
                                << QStringList{"单据编号：", "日期：",
                                               QString(side) == "provider" ? "供货商代码：" : "  客户代码：",
                                               QString(side) == "provider" ? "供货商名称：" : "  客户名称：",
                                               "手工单号：", "结算人：", "结算日期：", "备注："}
                                << QStringList{"billCode", "makeDate", QString(side) + "Code", QString(side) + "Name",
                                               "OldBillCode", "maker", "saveDate", "remark"};
        // Retail keys offer no partner and no remark; only the payment-date caption differs
        // between sale and return.
        QTest::newRow("retail") << "retail" << QStringList{"单据编号：", "日期：", "经办人：", "收款日期："}
                                << QStringList{"billCode", "makerDate", "f_user", "saveDate"};
        QTest::newRow("retailBack") << "retailBack" << QStringList{"单据编号：", "日期：", "经办人：", "付款日期："}
                                    << QStringList{"billCode", "makerDate", "f_user", "saveDate"};
        for (const char* name : {"panDian", "remove"})
            QTest::newRow(name) << name << QStringList{"单据编号：", "日期：", "经办人：", "确认日期：", "备注："}
                                << QStringList{"billCode", "makerDate", "f_user", "saveDate", "remark"};
        // Like panDian and remove, except that its date column is makeDate rather than makerDate.
        QTest::newRow("yingKui") << "yingKui" << QStringList{"单据编号：", "日期：", "经办人：", "确认日期：", "备注："}
                                 << QStringList{"billCode", "makeDate", "f_user", "saveDate", "remark"};
        // The check key adds the linked profit-and-loss bill code (GLbillcode) between handler and
        // confirm date.
        QTest::newRow("check") << "check"
                               << QStringList{"单据编号：", "日期：", "经办人：", "关联盈亏单号：", "确认日期：", "备注："}
                               << QStringList{"billCode", "makerDate", "f_user", "GLbillcode", "saveDate", "remark"};
        // tCashMove keeps its code as billcode, its date as makeDate, no handler
        QTest::newRow("cashRemove") << "cashRemove"
                                    << QStringList{"单据编号：", "日期：", "关联结算单号：", "确认日期：", "备注："}
                                    << QStringList{"billcode", "makeDate", "aboutBillCode", "saveDate", "remark"};
        // Expense key: aboutBillCode holds the related bill, and there is no handler column.
        QTest::newRow("feiYong") << "feiYong"
                                 << QStringList{"单据编号：", "日期：", "关联单据单号：", "确认日期：", "备注："}
                                 << QStringList{"billCode", "makeDate", "aboutBillCode", "saveDate", "remark"};
    }
    void keys() {
        QFETCH(QString, key);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, columns);
        TestEnv env;
        // Built with no owning bill editor, since only the offered fields and the conditions they
        // produce are checked.
        TfrmFindBill find(env.data(), key, nullptr);
        QCOMPARE(::labels(find), labels);
        QCOMPARE(searched(find), columns);
        // Every "contains" condition must carry "x", not " x ", showing that the typed text is
        // trimmed.
        for (const BillCondition& c : find.conditions())
            if (c.op == BillCondition::Op::Contains) QCOMPARE(c.value.toString(), QString("x"));  // trimmed
    }

    // Through the purchase bill: contains, dates only when ticked, "%" and
    // "'" match themselves, with "本月"; a new search starts empty.
    void searchingThePurchaseList() {
        // Three purchases inserted straight into tBill: JH-A1 three months old with "100% 纯棉", and
        // JH-A2 ("O'Neil") and JH-B3 ("100 纯棉") today. A1 and B3 share maker 王.
        TestEnv env;
        Database& db = env.db();
        Fixtures::addDepot(db, "D1", "总仓");
        Fixtures::addPartner(db, "provider", "P1", "供货商甲");
        Fixtures::addPartner(db, "provider", "P2", "供货商乙");
        const QDate today = QDate::currentDate();
        const QString now = today.toString(Qt::ISODate), old = today.addMonths(-3).toString(Qt::ISODate);
        struct Row {
            const char* code;
            QString date, partner, maker, remark;
        } rows[] = {{"JH-A1", old, "供货商甲", "王", "100% 纯棉"},
                    {"JH-A2", now, "供货商甲", "李", "O'Neil"},
                    {"JH-B3", now, "供货商乙", "王", "100 纯棉"}};
        for (const Row& r : rows)
            db.exec("INSERT INTO tBill (billCode, billType, makerDate, custName, maker, remark, depotName)"
                    " VALUES (?, '进货单', ?, ?, ?, ?, '总仓')",
                    {r.code, r.date, r.partner, r.maker, r.remark});
        TfrmStockBill bill(env.data());
        QVERIFY(bill.button("btnFind")->isEnabled());
        // Sorted codes currently in the bill window's list, so expectations ignore list order.
        auto listed = [&] {
            QStringList out;
            for (int r = 0; r < bill.listModel().rowCount(); ++r)
                out << bill.listModel().value(r, "billCode").toString();
            out.sort();
            return out;
        };
        // Each call installs a ModalDriver that fills the dialog, confirms it and returns
        // Accepted. It then presses btnFind and reads the resulting list. The driver lives only
        // for that one call.
        auto search = [&](const std::function<void(TfrmFindBill&)>& fill) {
            ModalDriver<TfrmFindBill> driver([&](TfrmFindBill* f) {
                fill(*f);
                f->confirm();
                return int(QDialog::Accepted);
            });
            bill.button("btnFind")->click();
            return listed();
        };
        // Lower-case "a" still finds JH-A1 and JH-A2, so code matching ignores case.
        QCOMPARE(search([](TfrmFindBill& f) { f.text(Field::Code)->setText("a"); }), (QStringList{"JH-A1", "JH-A2"}));
        // "100%" finds "100% 纯棉" but not "100 纯棉", so % is taken literally.
        QCOMPARE(search([](TfrmFindBill& f) { f.text(Field::Remark)->setText("100%"); }), QStringList{"JH-A1"});
        // A lone quote finds O'Neil, so the quote is matched as text.
        QCOMPARE(search([](TfrmFindBill& f) { f.text(Field::Remark)->setText("'"); }), QStringList{"JH-A2"});
        // The rows store only the partner name, yet the code "p2" finds JH-B3.
        QCOMPARE(search([](TfrmFindBill& f) { f.text(Field::PartnerCode)->setText("p2"); }), QStringList{"JH-B3"});
        QCOMPARE(search([](TfrmFindBill& f) { f.text(Field::Maker)->setText("王"); }), (QStringList{"JH-A1", "JH-B3"}));
        // a date counts only with its box ticked
        QCOMPARE(search([&](TfrmFindBill& f) { f.from(Field::Date)->setDate(today); }),
                 (QStringList{"JH-A1", "JH-A2", "JH-B3"}));
        // From yesterday, ticked, drops the three-month-old JH-A1.
        QCOMPARE(search([&](TfrmFindBill& f) {
                     f.from(Field::Date)->setDate(today.addDays(-1));
                     f.fromOn(Field::Date)->setChecked(true);
                 }),
                 (QStringList{"JH-A2", "JH-B3"}));
        // To yesterday, ticked, keeps only JH-A1.
        QCOMPARE(search([&](TfrmFindBill& f) {
                     f.to(Field::Date)->setDate(today.addDays(-1));
                     f.toOn(Field::Date)->setChecked(true);
                 }),
                 QStringList{"JH-A1"});
        // nothing is kept between showings
        QCOMPARE(search([](TfrmFindBill& f) { QVERIFY(f.text(Field::Code)->text().isEmpty()); }),
                 (QStringList{"JH-A1", "JH-A2", "JH-B3"}));
        // together with "本月"
        control<QRadioButton>(bill, "rbThisMonth")->click();
        // With 本月 chosen, maker 王 loses JH-A1, which is three months old, leaving JH-B3.
        QCOMPARE(search([](TfrmFindBill& f) { f.text(Field::Maker)->setText("王"); }), QStringList{"JH-B3"});
        // "取消" searches nothing
        ModalDriver<TfrmFindBill> cancel([](TfrmFindBill* f) {
            f->text(Field::Code)->setText("B");
            f->reject();
            return int(QDialog::Rejected);
        });
        bill.button("btnFind")->click();
        QCOMPARE(listed(), QStringList{"JH-B3"});
    }

    // Two counters on one server shop: a bill the other counter writes
    // shows when the list is read again; a draft this window edits is
    // held, the other counter's delete refused with this operator named,
    // and free again once the window leaves it.
    void anotherCountersBills() {
        TestEnv env;
        // Runs only when the test environment points at a server, since two connections must share
        // one shop.
        if (!TestEnv::onServer()) QSKIP("several counters share a shop on a server");
        Database& db = env.db();
        env.data().setOperator("001", "小王");
        Fixtures::addDepot(db, "D1", "总仓");
        Fixtures::addPartner(db, "provider", "P1", "供货商甲");
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        TfrmStockBill bill(env.data());
        QCOMPARE(bill.listModel().rowCount(), 0);

        // A second connection to the same server shop acts as counter 002 (小李). It inserts a draft
        // purchase that the window has not read yet.
        Database other;
        ServerShop::open(other, *ServerSettings::fromUri(env.serverAddress()));
        other.setActor("002", "小李");
        other.exec("INSERT INTO tBill (billCode, billType, makerDate, custName, depotName, isDraft)"
                   " VALUES ('JH-C1', '进货单', ?, '供货商甲', '总仓', 1)",
                   {today});
        // Clicking 本月 rereads the list, which now shows the other counter's draft.
        control<QRadioButton>(bill, "rbThisMonth")->click();
        QCOMPARE(bill.listModel().rowCount(), 1);
        QVERIFY(bill.showCode("JH-C1"));

        // Editing the draft in this window holds it. The other counter's removal is refused with a
        // message naming 小王, and the row remains.
        bill.editBill();
        Session session = env.data().session();
        BillService second(other, session);
        const BillKindDef& purchase = KindRegistry::kind(BillKindId::Purchase);
        const BillOutcome refused = second.remove(purchase, "JH-C1");
        QVERIFY(refused.refusal);
        QVERIFY2(refused.refusal->message.contains("小王"), qPrintable(refused.refusal->message));
        QCOMPARE(other.scalar("SELECT count(*) FROM tBill WHERE billCode = 'JH-C1'").toInt(), 1);
        // And the other way round: the window may not edit what the other counter holds.
        bill.cancelEdit();
        QCOMPARE(BillHolds::take(other, "JH-C1"), QString());
        MessageRecorder said;
        bill.showCode("JH-C1");
        bill.editBill();
        const QString held = said.take().text;
        QVERIFY2(held.contains("小李") && held.contains("JH-C1"), qPrintable(held));
        // Once the other counter releases its hold, its removal succeeds.
        BillHolds::release(other, "JH-C1");
        QVERIFY(second.remove(purchase, "JH-C1").stored());
    }

    // The retail search with a from-date only.
    void retailFromADate() {
        TestEnv env;
        Database& db = env.db();
        const QDate today = QDate::currentDate();
        // Two retail bills, LS-1 five days ago and LS-2 today, both in 总仓.
        Fixtures::addBill(db, {BillKindId::Retail, "LS-1", today.addDays(-5).toString(Qt::ISODate), "总仓", {}, {}});
        Fixtures::addBill(db, {BillKindId::Retail, "LS-2", today.toString(Qt::ISODate), "总仓", {}, {}});
        // The retail-return window is created by class name through the registry and must be a
        // BillEditor for its list to be read.
        std::unique_ptr<QWidget> w(WindowRegistry::create("TfrmRetailBack", env.data(), {}));
        auto* bill = qobject_cast<BillEditor*>(w.get());
        QVERIFY(bill);
        // Relabels every tRetail row as a return, so that both bills appear in the retail-return
        // list.
        db.exec("UPDATE tRetail SET billType = '零售退货单'");
        bill->showList();
        QCOMPARE(bill->listModel().rowCount(), 2);
        // A search dialog owned by the bill. confirm() applies the from-yesterday condition to its
        // list without a modal run, leaving only LS-2.
        TfrmFindBill find(env.data(), "retailBack", bill);
        find.from(Field::Date)->setDate(today.addDays(-1));
        find.fromOn(Field::Date)->setChecked(true);
        find.confirm();
        QCOMPARE(bill->listModel().rowCount(), 1);
        QCOMPARE(bill->listModel().value(0, "billCode").toString(), QString("LS-2"));
    }
};

TARLO_TEST_MAIN(TestFindBill)
#include "tst_findbill.moc"
