#include <QFile>
#include <QLabel>

#include "app/Data.h"
#include "frame/Main.h"
#include "frame/Splash.h"
#include "frame/Startup.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Each failure path shows the box and ends the program; run() returning
    // at all proves no login window was shown (it would wait for input).
    void failedConnectionEndsWithoutLogin_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("answer");
        QTest::newRow("missing file, Yes") << "missing" << int(QMessageBox::Yes);
        QTest::newRow("missing file, No") << "missing" << int(QMessageBox::No);
        QTest::newRow("wrong key") << "key" << int(QMessageBox::Yes);
        QTest::newRow("not a database") << "garbage" << int(QMessageBox::No);
    }
    void failedConnectionEndsWithoutLogin() {
        QFETCH(QString, failure);
        QFETCH(int, answer);
        TestEnv env(failure != "missing");
        if (failure == "key") IniFile(env.configPath()).writeString("DataBase", "Password", "不是这个");
        if (failure == "garbage") {
            QFile f(env.databasePath());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        }
        MessageRecorder messages;
        messages.answer(QMessageBox::StandardButton(answer));
        Startup startup(env.options());
        QCOMPARE(startup.run(), 1);

        const auto box = messages.take();
        QCOMPARE(box.text, QString("连接数据库失败,要重新配置数据库吗?"));
        QCOMPARE(box.title, QString("失败"));
        QCOMPARE(box.icon, MessageService::Icon::Information);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(QCoreApplication::applicationName(), QString("澜拓服装进销存软件"));
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!w->inherits("TfrmLogin"));
    }

    void splashReportsTheFailure() {
        TestEnv env(false);
        MessageRecorder messages;
        messages.answer(QMessageBox::No);
        Startup startup(env.options());
        startup.showSplash();
        TfrmSplash* splash = startup.splash();
        QCOMPARE(splash->windowTitle(), QString("澜拓软件"));
        QCOMPARE(splash->size(), QSize(486, 288));
        QCOMPARE(splash->status(), QString("正在连接数据库,请等待..."));
        QVERIFY(!startup.connectDatabase());
        QCOMPARE(splash->status(), QString("连接数据库失败..."));
        messages.take();
    }

    void goodFileConnects() {
        TestEnv env;
        Startup startup(env.options());
        QVERIFY(startup.connectDatabase());
        QVERIFY(startup.data()->isConnected());
    }

    void mainWindowFirstShowAndClose() {
        TestEnv env;
        TfrmData& data = env.data();
        data.conn().exec(
            "UPDATE tSoftMessage SET SoftName = '小店进销存', DotPrice = 3, DotNum = 1, DotMon = 4");
        data.conn().exec("UPDATE tCompany SET Company = '澜拓服饰'");
        data.session().operatorName = "张三";

        TfrmMain main(data);
        QCOMPARE(main.windowTitle(), QString(TfrmMain::kDesignCaption));
        main.show();
        QCOMPARE(main.windowTitle(), QString("小店进销存"));
        const Session& s = data.session();
        QCOMPARE(s.priceDecimals, 3);
        QCOMPARE(s.quantityDecimals, 1);
        QCOMPARE(s.moneyDecimals, 4);
        QCOMPARE(s.companyName, QString("澜拓服饰"));
        QCOMPARE(main.statusPanel(0)->text(), QString("当前操作员:张三"));
        QCOMPARE(main.statusPanel(0)->width(), 200);
        QCOMPARE(main.statusPanel(1)->text(), QString("数据库路径: ") + env.databasePath());
        QCOMPARE(main.statusPanel(1)->width(), 550);
        QCOMPARE(main.statusPanel(2)->text(), QString());

        // settings are read once: a later change waits for the next start
        data.conn().exec("UPDATE tSoftMessage SET DotPrice = 0");
        main.hide();
        main.show();
        QCOMPARE(data.session().priceDecimals, 3);

        main.close();
        QVERIFY(!data.isConnected());
    }
};

TARLO_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
