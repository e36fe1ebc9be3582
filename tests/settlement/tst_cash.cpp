// Money accounts: the position and the journal over posted movements.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QApplication>
#include <QDoubleSpinBox>
#include "common/DataGrid.h"

#include "app/Data.h"
#include "settlement/CashLines.h"
#include "settlement/CashRemove.h"
#include "settlement/CashStat.h"
#include "settlement/CashStore.h"
#include "settlement/WasteBook.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"

namespace {
struct Accounts {
    TestEnv env;
    QDate today = QDate::currentDate();
    Accounts() {
        Database& db = env.db();
        db.exec("INSERT INTO Dict_bank (bankCode, bankName, account) VALUES ('01', '现金', ''), ('02', '银行', '6222'),"
                " ('03', '备用金', '')");
        CashStore cash(db);
        cash.writeMovement("其它", "现金", 1000, today.addDays(-40), {}, today);  // before the period
        cash.writeMovement("其它", "现金", -300, today, {}, today);
        cash.writeMovement("其它", "现金", 50, today, {}, today);  // the same day
        cash.writeMovement("其它", "银行", 200, today, {}, today);
        // a draft counts for nothing; an account whose only movement is a draft is not listed
        const QString draft = cash.writeMovement("其它", "备用金", 999, today, {}, today);
        db.exec("UPDATE tCashMove SET isDraft = 1 WHERE billcode = ?", {draft});
    }
};
}  // namespace

class TestCash : public QObject {
    Q_OBJECT
private slots:
    void position() {
        Accounts a;
        TfrmCashStat w(a.env.data());
        QCOMPARE(w.model(0).rowCount(), 2);
        QCOMPARE(w.model(0).value(0, "bankName").toString(), QStringLiteral("现金"));
        QCOMPARE(w.model(0).value(0, "money").toDouble(), 750.0);
        QCOMPARE(w.model(0).value(1, "money").toDouble(), 200.0);
        control<QComboBox>(w, "cmbBank")->setCurrentText(QStringLiteral("银行"));
        w.query();
        QCOMPARE(w.model(0).rowCount(), 1);
        QCOMPARE(CashStore(a.env.db()).balance(QStringLiteral("备用金")).toDouble(), 0.0);
    }

    // A movement of nothing (a settlement paid from the surplus alone) is
    // not booked; a movement is an account-move bill of its kind, posted.
    void nothingMovedIsNotBooked() {
        Accounts a;
        Database& db = a.env.db();
        const int before = db.scalar("SELECT count(*) FROM tCashMove").toInt();
        QVERIFY(CashStore(db).writeMovement("结算调整", "现金", 0.004, a.today, "JJ-1", a.today).isEmpty());
        QCOMPARE(db.scalar("SELECT count(*) FROM tCashMove").toInt(), before);
        const QString code = CashStore(db).writeMovement("费用调整", "银行", -12.345, a.today, "FY-1", a.today);
        QCOMPARE(db.scalar("SELECT moveMoney FROM tCashMoveDetail WHERE moveCode = ?", {code}).toDouble(), -12.35);
        QCOMPARE(db.scalar("SELECT aboutBillCode FROM tCashMove WHERE billcode = ?", {code}).toString(), QString("FY-1"));
        QCOMPARE(db.scalar("SELECT isDraft FROM tCashMove WHERE billcode = ?", {code}).toInt(), 0);
    }

    // Per account: the balance at the start of the period, each movement
    // with the balance after it (two of one day each their own), and the
    // account's footer when more than one account is listed. The grid's
    // footer sums and counts the movements alone.
    void journal_data() {
        QTest::addColumn<int>("fromDays");  // before today; -1: the window's own period
        QTest::addColumn<int>("toDays");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("rows");  // account|row|moved|balance
        QTest::addColumn<QString>("moved");     // the grid's footer
        QTest::addColumn<QString>("count");
        QTest::newRow("this month, two accounts")
            << -1 << 0 << QString()
            << QStringList{"现金|期初余额||1000",    "现金||-300|700",   "现金||50|750",
                           "现金|本期合计|-250|750", "银行|期初余额||0", "银行||200|200",
                           "银行|本期合计|200|200"}
            << "-50.00"
            << "合计： 3";
        QTest::newRow("one account chosen")
            << -1 << 0 << QStringLiteral("现金")
            << QStringList{"现金|期初余额||1000", "现金||-300|700", "现金||50|750"} << "-250.00"
            << "合计： 2";
        QTest::newRow("from before the first movement")
            << 60 << 0 << QString()
            << QStringList{"现金|期初余额||0", "现金||1000|1000",       "现金||-300|700",
                           "现金||50|750",     "现金|本期合计|750|750", "银行|期初余额||0",
                           "银行||200|200",    "银行|本期合计|200|200"}
            << "950.00"
            << "合计： 4";
        QTest::newRow("a period without movements")
            << 30 << 1 << QString() << QStringList{"现金|期初余额||1000"} << "0.00"
            << "合计： 0";
        QTest::newRow("an account without any")
            << -1 << 0 << QStringLiteral("备用金") << QStringList{"备用金|期初余额||0"} << "0.00"
            << "合计： 0";
    }
    void journal() {
        QFETCH(int, fromDays);
        QFETCH(int, toDays);
        QFETCH(QString, account);
        QFETCH(QStringList, rows);
        QFETCH(QString, moved);
        QFETCH(QString, count);
        Accounts a;
        TfrmWasteBook w(a.env.data());
        if (fromDays >= 0) control<QDateEdit>(w, "dtpBegin")->setDate(a.today.addDays(-fromDays));
        control<QDateEdit>(w, "dtpEnd")->setDate(a.today.addDays(-toDays));
        control<QComboBox>(w, "cmbBank")->setCurrentText(account);
        QVERIFY(w.query());
        QStringList shown;
        const RecordSetModel& m = w.model(0);
        for (int r = 0; r < m.rowCount(); ++r) {
            const bool movement = m.value(r, "rowKind").toInt() == CashStore::MovementRow;
            shown << QStringList{m.value(r, "bankName").toString(),
                                 movement ? QString() : m.value(r, "billcode").toString(),
                                 m.value(r, "moveMoney").isNull()
                                     ? QString()
                                     : QString::number(m.value(r, "moveMoney").toDouble()),
                                 QString::number(m.value(r, "endMoney").toDouble())}
                         .join('|');
        }
        QCOMPARE(shown, rows);
        DataGrid* grid = w.grid(0);
        QCOMPARE(grid->footerText(grid->columnOf("moveMoney")), moved);
        QCOMPARE(grid->footerText(grid->columnOf("bankCode")), count);
    }

    // The journal against a plain computation over a fuller set: three
    // accounts, movements before and inside the period entered out of date
    // order (several on a day: entry order), a draft. Each account: its
    // opening (a plain SUM before the period), each movement with the
    // balance after it, its footer with the closing balance.
    void journalMatchesAPlainComputation() {
        Accounts a;
        Database& db = a.env.db();
        CashStore cash(db);
        const QStringList names{QStringLiteral("现金"), QStringLiteral("银行"), QStringLiteral("备用金")};
        for (int i = 0; i < 60; ++i) {
            const QString code =
                cash.writeMovement("其它", names[i % 3], Money(double(i * 37 % 200 - 80) + 0.25 * (i % 4)),
                                   a.today.addDays(-(i * 7 % 25)), {}, a.today);
            if (i % 17 == 5) db.exec("UPDATE tCashMove SET isDraft = 1 WHERE billcode = ?", {code});
        }
        const QDate from = a.today.addDays(-10);
        TfrmWasteBook w(a.env.data());
        control<QDateEdit>(w, "dtpBegin")->setDate(from);
        control<QDateEdit>(w, "dtpEnd")->setDate(a.today);
        QVERIFY(w.query());

        auto money = [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); };
        const QString posted = " FROM tCashMoveDetail d JOIN tCashMove m ON m.billcode = d.moveCode WHERE m.isDraft = 0";
        QStringList expected;
        for (const QString code : {"01", "02", "03"}) {
            double balance =
                db.scalar("SELECT COALESCE(SUM(d.moveMoney), 0)" + posted + " AND d.moveObjectCode = ? AND m.makeDate < ?",
                          {code, from.toString(Qt::ISODate)})
                    .toDouble();
            expected << code + "|期初余额|" + money(balance);
            const RecordSet moves = db.query("SELECT d.id, d.moveMoney" + posted +
                                                 " AND d.moveObjectCode = ? AND m.makeDate >= ? AND m.makeDate <= ?"
                                                 " ORDER BY m.makeDate, d.id",
                                             {code, from.toString(Qt::ISODate), a.today.toString(Qt::ISODate)});
            QVERIFY(moves.rowCount() > 3);
            for (int r = 0; r < moves.rowCount(); ++r) {
                balance += moves.value(r, 1).toDouble();
                expected << code + '|' + moves.value(r, 0).toString() + '|' + money(balance);
            }
            const QVariant closing = db.scalar("SELECT SUM(d.moveMoney)" + posted +
                                                   " AND d.moveObjectCode = ? AND m.makeDate <= ?",
                                               {code, a.today.toString(Qt::ISODate)});
            QCOMPARE(money(balance), money(closing));
            expected << code + "|本期合计|" + money(closing);
        }
        QStringList shown;
        const RecordSetModel& m = w.model(0);
        for (int r = 0; r < m.rowCount(); ++r) {
            const bool movement = m.value(r, "rowKind").toInt() == CashStore::MovementRow;
            shown << m.value(r, "bankCode").toString() + '|' +
                         (movement ? m.value(r, "id").toString() : m.value(r, "billcode").toString()) + '|' +
                         money(m.value(r, "endMoney"));
        }
        QCOMPARE(shown, expected);
    }

    // A file made before the journal's date index gets it when it opens.
    void dateIndexReachesOlderFiles() {
        if (TestEnv::onServer()) QSKIP("an older file is the file engine's");
        TestEnv env;
        env.db().exec("DROP INDEX ixCashMoveDate");
        TfrmData reopened(env.options());
        QVERIFY(reopened.open());
        QCOMPARE(reopened.conn().scalar("SELECT count(*) FROM sqlite_master WHERE name = 'ixCashMoveDate'").toInt(), 1);
    }

    // A transfer by hand: accounts looked up by code or alias, an unknown
    // related settlement or account refused before anything is written, a
    // draft that moves nothing until posted from the list.
    void transferByHand() {
        Accounts a;
        Database& db = a.env.db();
        db.exec("UPDATE Dict_bank SET otherName = '柜台' WHERE bankCode = '01'");
        TfrmCashRemove w(a.env.data());
        QCOMPARE(w.windowTitle(), QStringLiteral("现金银行调账单"));
        w.newBill();
        CashLines* lines = w.lines();
        w.button("btnAddLine")->click();
        QTest::keyClick(lines->grid()->view(), Qt::Key_Insert);  // the keyboard opens a line too
        QCOMPARE(lines->count(), 2);
        {
            MessageRecorder messages;
            QVERIFY(!lines->takeAccount(0, "moveObjectCode", "99"));
            QCOMPARE(messages.take().text, QStringLiteral("不存在此调整对象，请重新输入！"));
        }
        QVERIFY(lines->takeAccount(0, "moveObjectName", QStringLiteral("柜台")));
        QCOMPARE(lines->model().value(0, "moveObjectCode").toString(), QString("01"));
        QVERIFY(lines->takeAccount(1, "moveObjectCode", "02"));
        {
            // an amount cell takes numbers only: its editor keeps what is no number out
            w.show();
            QTableView* view = lines->grid()->view();
            const QModelIndex cell = view->model()->index(0, lines->grid()->columnOf("moveMoney"));
            view->setFocus();
            view->setCurrentIndex(cell);
            view->edit(cell);
            QWidget* editor = view->indexWidget(cell) ? view->indexWidget(cell) : QApplication::focusWidget();
            QVERIFY(editor && editor->property("numericCell").toBool());
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        lines->model().setValue(0, "moveMoney", -300.0);
        lines->model().setValue(1, "moveMoney", 300.0);
        control(w, "edtAboutBill")->setText("JJ-NONE");
        {
            MessageRecorder messages;
            w.post();
            QCOMPARE(messages.take().text, QStringLiteral("没有此关联单号，请重新输入关联单号！"));
            control(w, "edtAboutBill")->clear();
            lines->model().setValue(1, "moveObjectCode", "99");  // typed past the look-up
            w.post();
            QCOMPARE(messages.take().text, QStringLiteral("不存在此调整对象，请重新输入！"));
        }
        lines->model().setValue(1, "moveObjectCode", "02");
        const QString code = w.billCode();
        w.saveDraft();
        CashStore cash(db);
        QCOMPARE(cash.balance(QStringLiteral("现金")).toDouble(), 750.0);
        QVERIFY(w.showCode(code));
        w.post();
        QCOMPARE(cash.balance(QStringLiteral("现金")).toDouble(), 450.0);
        QCOMPARE(cash.balance(QStringLiteral("银行")).toDouble(), 500.0);
        QCOMPARE(db.scalar("SELECT moveType FROM tCashMove WHERE billcode = ?", {code}).toString(),
                 QStringLiteral("结算调整"));
    }
};

TARLO_TEST_MAIN(TestCash)
#include "tst_cash.moc"
