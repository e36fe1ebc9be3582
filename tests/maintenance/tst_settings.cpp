// Data initialisation, options and about through their windows.
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>

#include "app/Data.h"
#include "app/Desktop.h"
#include "maintenance/AboutUs.h"
#include "maintenance/Set.h"
#include "maintenance/MaintenanceStore.h"
#include "maintenance/Start.h"
#include "schema/BillKinds.h"
#include "schema/NewDatabaseRows.h"
#include "sizeacross/SizeAcrossView.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"

namespace {

// Counts every row of the named table through one scalar query; the name is spliced into the SQL
// text rather than bound, since a table name cannot be a bound parameter.
int count(Database& db, const char* table) {
    return db.scalar(QString("SELECT count(*) FROM %1").arg(table)).toInt();
}

// A shop with one bill and the initialisation steps given.
void prepare(Database& db, const QList<QPair<QString, QString>>& steps) {
    // The fixture shop: one colour, one size, one goods item using both, and one purchase bill
    // with a single line of 2 pieces at 10. With no step run, the tests expect one row each in
    // tBill, tBillDetail and tGoods.
    Fixtures::addColor(db, "01", QStringLiteral("红"));
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addGoods(db, "A1", QStringLiteral("衬衫"), {"01"}, {"S"}, 10, 20);
    Fixtures::addBill(db, {BillKindId::Purchase, "B-1", "2026-12-01", QStringLiteral("总仓"), {}, QStringLiteral("甲"),
                           false, {{"A1", "01", "S", 2, 10}}});
    // Old steps are removed so the window lists exactly the steps given here, with ids 1, 2… in
    // the given order and F_Flag 1 on each.
    db.exec("DELETE FROM tClearData");
    int id = 0;
    for (const auto& [action, sql] : steps)
        db.exec("INSERT INTO tClearData (id, Action, SQL, F_Flag) VALUES (?, ?, ?, 1)", {++id, action, sql});
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Set once for the whole case; each test expecting a message box builds its own
    // MessageRecorder and sets its answer.
    void initTestCase() { MessageRecorder::installStrictDefault(); }

    // A row gives the SQL of both steps, whether the second stays ticked, the expected counts of
    // tBill, tBillDetail and tGoods, and whether success is reported. In the second row the last
    // statement lacks its semicolon, so only the tBill delete runs and the one detail line stays.
    void initialisation_data() {
        QTest::addColumn<QString>("firstSql");
        QTest::addColumn<QString>("secondSql");
        QTest::addColumn<bool>("tickSecond");
        QTest::addColumn<int>("bills");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("goods");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("two statements, each with its ;") << "DELETE FROM tBill; DELETE FROM tBillDetail;"
                                                         << "DELETE FROM tGoods;" << true << 0 << 0 << 0 << true;
        QTest::newRow("no last ;: only the first") << "DELETE FROM tBill; DELETE FROM tBillDetail"
                                                   << "DELETE FROM tGoods;" << true << 0 << 1 << 0 << true;
        QTest::newRow("an unticked step is left alone") << "DELETE FROM tBill;"
                                                        << "DELETE FROM tGoods;" << false << 0 << 1 << 1 << true;
        // The second step fails on an unknown table and all three counts stay 1, so the first
        // step's tBill delete is rolled back with it.
        QTest::newRow("a bad last step undoes the first") << "DELETE FROM tBill;"
                                                          << "DELETE FROM noSuchTable;" << true << 1 << 1 << 1
                                                          << false;
    }
    void initialisation() {
        QFETCH(QString, firstSql);
        QFETCH(QString, secondSql);
        QFETCH(bool, tickSecond);
        QFETCH(int, bills);
        QFETCH(int, lines);
        QFETCH(int, goods);
        QFETCH(bool, succeeds);
        TestEnv env;
        Database& db = env.db();
        prepare(db, {{QStringLiteral("单据"), firstSql}, {QStringLiteral("货品"), secondSql}});
        TfrmStart window(env.data());
        // Both stored steps are listed and the first starts ticked.
        QCOMPARE(window.steps()->count(), 2);
        QCOMPARE(window.steps()->item(0)->checkState(), Qt::Checked);
        // Done before the window is shown, so the clear run sees the step already unticked.
        if (!tickSecond) window.steps()->item(1)->setCheckState(Qt::Unchecked);
        MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        window.show();
        // Clicking first asks for confirmation, answered Yes, then reports success or partial
        // failure; the two take() calls read these messages in that order.
        control<QPushButton>(window, "btnClear")->click();
        QCOMPARE(messages.take().text, QStringLiteral("提醒,执行本操作您将清除所有的数据,您确定要数据初始化吗?"));
        QCOMPARE(messages.take().text, succeeds ? QStringLiteral("数据初始化成功,数据已成功删除!")
                                                : QStringLiteral("数据初始化时有部分项目失败,请再尝试一次!"));
        QCOMPARE(count(db, "tBill"), bills);
        QCOMPARE(count(db, "tBillDetail"), lines);
        QCOMPARE(count(db, "tGoods"), goods);
        QCOMPARE(window.isVisible(), !succeeds);  // a failure leaves the window open
        // The clear button is enabled again after the run, whatever its outcome.
        QVERIFY(control<QPushButton>(window, "btnClear")->isEnabled());
    }

    // Goods go only with the bills that name them: ticking the goods ticks
    // the bills and says so, unticking the bills unticks the goods, and the
    // store holds the rule whatever it is given.
    void masterDataGoesWithTheBills() {
        TestEnv env;
        Database& db = env.db();
        prepare(db, {{QStringLiteral("单据"), "DELETE FROM tBill; DELETE FROM tBillDetail;"},
                     {QStringLiteral("货品"), "delete from tGoods;"}});
        TfrmStart window(env.data());
        // The linked note is non-empty while the goods step is ticked, since the bills step must
        // then be ticked too.
        QLabel* note = window.findChild<QLabel*>("lblLinked");
        QVERIFY(!note->text().isEmpty());
        // Unticking the bills step unticks the goods step and empties the note.
        window.steps()->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(window.steps()->item(1)->checkState(), Qt::Unchecked);
        QVERIFY(note->text().isEmpty());
        // Ticking the goods step ticks the bills step back and shows the note again.
        window.steps()->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(window.steps()->item(0)->checkState(), Qt::Checked);
        QVERIFY(!note->text().isEmpty());
        // Called straight on the store with only the goods step, it still empties the bill tables,
        // so the rule holds without the window.
        MaintenanceStore(db).initialise({QStringLiteral("货品")});
        QCOMPARE(count(db, "tGoods"), 0);
        QCOMPARE(count(db, "tBill"), 0);
        QCOMPARE(count(db, "tBillDetail"), 0);
    }

    void initialisationAnsweredNo() {
        TestEnv env;
        prepare(env.db(), {{QStringLiteral("单据"), "DELETE FROM tBill;"}});
        TfrmStart window(env.data());
        MessageRecorder messages;
        messages.answer(QMessageBox::No);
        // With No answered, only the question is shown and nothing runs, so tBill keeps its row.
        control<QPushButton>(window, "btnClear")->click();
        messages.take();
        QCOMPARE(count(env.db(), "tBill"), 1);
    }

    // With the sizes emptied, the stock-by-size view and the size-across view still answer.
    void emptiedSizes() {
        TestEnv env;
        Database& db = env.db();
        // A single step that empties only the size dictionary.
        prepare(db, {{QStringLiteral("尺码"), "DELETE FROM Dict_size;"}});
        TfrmStart window(env.data());
        MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        control<QPushButton>(window, "btnClear")->click();
        // The first message taken is the confirmation question.
        messages.take();
        QCOMPARE(messages.take().text, QStringLiteral("数据初始化成功,数据已成功删除!"));
        QCOMPARE(count(db, "Dict_size"), 0);
        // The stock-by-size view still yields the fixture bill's one row with no sizes in the
        // dictionary.
        QCOMPARE(db.query("SELECT * FROM vSizeDepotDetail").rowCount(), 1);
        // The size-across view of bill B-1 still shows its one line, totalling the 2 pieces of the
        // fixture bill.
        TfrmCMHPshow view(env.data(), *SizeAcrossKind::find("stockBill"), "B-1");
        QCOMPARE(view.bill().grid.rowCount(), 1);
        QCOMPARE(view.bill().totalNumber, 2.0);
    }

    void options() {
        TestEnv env;
        TfrmData& data = env.data();
        // Starts at 3 so that saving 2 from the window is visible in the session.
        data.session().priceDecimals = 3;
        QMainWindow main;
        main.setWindowTitle(QStringLiteral("旧名称"));
        main.show();
        QString started;
        QStringList arguments;
        bool startWorks = true;
        // The program starter is replaced by a recorder that returns startWorks, letting the test
        // choose whether a restart succeeds; the previous starter is put back at the end.
        const auto previous = Desktop::setStarter([&](const QString& program, const QStringList& args) {
            started = program;
            arguments = args;
            return startWorks;
        });
        {
            TfrmSet window(data);
            control<QSpinBox>(window, "Edit_Price")->setValue(2);
            control(window, "Edit_Name")->setText(QStringLiteral("新名称"));
            MessageRecorder messages;
            messages.answer(QMessageBox::No);
            // OK saves the settings, then asks whether to restart now.
            control<QPushButton>(window, "btnOK")->click();
            QCOMPARE(messages.take().text, QStringLiteral("修改成功！需要重启才能生效，是否马上重启？"));
        }
        QCOMPARE(data.session().priceDecimals, 2);  // windows opened from now on
        QCOMPARE(data.conn().scalar("SELECT DotPrice FROM tSoftMessage").toInt(), 2);
        QCOMPARE(data.conn().scalar("SELECT SoftName FROM tSoftMessage").toString(), QStringLiteral("新名称"));
        // The new name reaches tSoftMessage, but the running main window keeps its old title.
        QCOMPARE(main.windowTitle(), QStringLiteral("旧名称"));
        // After answering No, nothing was started.
        QVERIFY(started.isEmpty());
        // a start that fails is said, and the program keeps running
        startWorks = false;
        {
            TfrmSet window(data);
            MessageRecorder messages;
            messages.answer(QMessageBox::Yes);
            // Yes with a failing starter: the restart question, then a failure message.
            control<QPushButton>(window, "btnOK")->click();
            messages.take();
            QCOMPARE(messages.take().text, QStringLiteral("无法重新启动程序，请稍后手动启动。"));
        }
        QVERIFY(main.isVisible());
        // Yes: this program file again with its arguments, and the main window closes
        startWorks = true;
        {
            TfrmSet window(data);
            MessageRecorder messages;
            messages.answer(QMessageBox::Yes);
            // Yes with a working starter; this run's program path and arguments are recorded.
            control<QPushButton>(window, "btnOK")->click();
            messages.take();
        }
        QCOMPARE(started, QCoreApplication::applicationFilePath());
        // mid(1) drops the program name, so only the real arguments are passed on.
        QCOMPARE(arguments, QCoreApplication::arguments().mid(1));
        // A successful restart hides the main window.
        QVERIFY(!main.isVisible());
        Desktop::setStarter(previous);
    }

    void about() {
        TestEnv env;
        QUrl opened;
        // The opener is replaced to capture the URL a link would open, and restored at the end.
        const auto previous = Desktop::setOpener([&](const QUrl& url) { opened = url; });
        {
            TfrmAboutUs window(env.data());
            QCOMPARE(window.windowTitle(), QStringLiteral("关于..."));
            // the schema version a new file is written with
            QCOMPARE(control<QLabel>(window, "lblVersion")->text(),
                     QStringLiteral("数据库版本号  %1").arg(NewDatabaseRows::kSchemaVersion));
            QVERIFY(control<QLabel>(window, "lblProgram")->font().bold());
            QVERIFY(control<QLabel>(window, "Image1")->isHidden());  // no picture beside the program: no empty band
            // Emitting linkActivated stands for a click on the mail link; the opener receives that
            // URL unchanged.
            QMetaObject::invokeMethod(control<QLabel>(window, "lblMail"), "linkActivated",
                                      Q_ARG(QString, "mailto:support@tarlo.example.com"));
            QCOMPARE(opened, QUrl("mailto:support@tarlo.example.com"));
        }
        // With the stored version emptied, the label keeps its prefix and shows nothing after it.
        env.db().exec("UPDATE tSoftMessage SET DBVersion = ''");
        TfrmAboutUs window(env.data());
        QCOMPARE(control<QLabel>(window, "lblVersion")->text(), QStringLiteral("数据库版本号  "));
        Desktop::setOpener(previous);
    }
};

TARLO_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
