/*
 * Tests the login dialog TfrmLogin against a fresh TestEnv database that holds Admin and one added
 * clerk. Each slot builds its own environment and opens the dialog through LoginWindow. It then
 * sets the operator combo and password field, or clicks their buttons, and checks three things:
 * the dialog result, the session written into TfrmData, and the list position stored in Config.ini
 * under login/UserName. The data-driven refusals case checks the warning box that MessageRecorder
 * captures for each rejected input.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/Data.h"
#include "app/PasswordHash.h"
#include "frame/Login.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// A shop with Admin (empty password) and a clerk "李四" (code ls, password 123) holding rights 1-5.
void addClerk(Database& db) {
    // The password is stored through PasswordHash::hash, so typing "123" in clerkGetsOwnRights
    // only succeeds if the dialog compares through the same hash.
    db.exec("INSERT INTO tUser (Code, Name, Password, Part) VALUES ('ls', '李四', ?, '营业员级')",
            {PasswordHash::hash("123")});
    // A row is written for each of rights 1 to 16, with ifOK true only up to 5, so the clerk holds
    // right 5 but not 6 or 12.
    for (int right = 1; right <= 16; ++right)
        db.exec("INSERT INTO tUserAuthority (UserCode, Authority, ifOK) VALUES ('ls', ?, ?)",
                {right, right <= 5});
}

// The dialog is shown before its controls are looked up by object name; findChild gives null for a
// name that does not match, which controlsAndOperatorList checks.
struct LoginWindow {
    explicit LoginWindow(TfrmData& data) : window(data) {
        window.show();
        user = window.findChild<QComboBox*>("Combo_User");
        password = window.findChild<QLineEdit*>("Edit_Pass");
        ok = window.findChild<QPushButton*>("btnOK");
    }
    TfrmLogin window;
    QComboBox* user;
    QLineEdit* password;
    QPushButton* ok;
};
}  // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void controlsAndOperatorList() {
        TestEnv env;
        addClerk(env.db());
        LoginWindow login(env.data());
        QCOMPARE(login.window.windowTitle(), QString("登录"));
        QVERIFY(login.user && login.password && login.ok);
        QCOMPARE(login.ok->text(), QString("确定"));
        QVERIFY(login.ok->isDefault());
        QCOMPARE(login.password->echoMode(), QLineEdit::Password);
        // Admin is listed first and the clerk second, so index 0 and 1 in the other slots mean
        // these two operators.
        QCOMPARE(login.user->count(), 2);
        QCOMPARE(login.user->itemText(0), QString("Admin"));
        QCOMPARE(login.user->itemText(1), QString("李四"));
        // With nothing chosen the index is -1, the same value the refusals data uses for its first
        // row.
        QCOMPARE(login.user->currentIndex(), -1);  // fresh Config.ini: nothing chosen
        QVERIFY(login.window.findChild<QPushButton*>("btnCancel"));
    }

    void storedPositionIsPreselected() {
        TestEnv env;
        addClerk(env.db());
        // Storing 1 before the dialog is built makes it preselect the second operator.
        IniFile(env.configPath()).writeInteger("login", "UserName", 1);
        LoginWindow login(env.data());
        QCOMPARE(login.user->currentText(), QString("李四"));
    }

    void adminWithEmptyPasswordLogsIn() {
        TestEnv env;
        addClerk(env.db());
        LoginWindow login(env.data());
        login.user->setCurrentIndex(0);
        QTest::mouseClick(login.ok, Qt::LeftButton);
        QCOMPARE(login.window.result(), int(QDialog::Accepted));
        const Session& s = env.data().session();
        QCOMPARE(s.operatorName, QString("Admin"));
        QCOMPARE(s.operatorCode, QString("Admin"));
        // Admin with an empty password gets every right from 1 to 16, and 23 and 41 as well, but
        // not 30.
        for (int right = 1; right <= 16; ++right) QVERIFY(s.hasRight(right));
        QVERIFY(s.hasRight(23) && s.hasRight(41));  // the drawer and the purchase figures
        QVERIFY(!s.hasRight(30));
        // The default of -9 tells a missing key apart from a stored index 0.
        QCOMPARE(env.data().config().readInteger("login", "UserName", -9), 0);
    }

    void clerkGetsOwnRights() {
        TestEnv env;
        addClerk(env.db());
        LoginWindow login(env.data());
        login.user->setCurrentIndex(1);
        login.password->setText("123");
        // confirm() is called directly, taking the same path as the OK click in the Admin test.
        login.window.confirm();
        QCOMPARE(login.window.result(), int(QDialog::Accepted));
        const Session& s = env.data().session();
        QCOMPARE(s.operatorName, QString("李四"));
        QVERIFY(s.hasRight(5));
        QVERIFY(!s.hasRight(6));
        QVERIFY(!s.hasRight(12));
    }

    // Refusals: the message, what happens to the password field, and the
    // list position written to Config.ini every time.
    void refusals_data() {
        // Each row gives the combo index, the text typed, the expected warning, and what the
        // password field holds afterwards.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("passwordAfter");
        QTest::newRow("no operator chosen") << -1 << "abc"
                                            << "请选择一个用户名！"
                                            << "abc";
        QTest::newRow("wrong password") << 1 << "999"
                                        << "密码错误，请重新输入密码！"
                                        << "";
        QTest::newRow("empty password") << 1 << ""
                                        << "请输入密码！"
                                        << "";
        QTest::newRow("password for Admin") << 0 << "x"
                                            << "密码错误，请重新输入密码！"
                                            << "";
    }
    void refusals() {
        QFETCH(int, position);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, passwordAfter);
        TestEnv env;
        addClerk(env.db());
        LoginWindow login(env.data());
        // Position -1 leaves no operator chosen.
        login.user->setCurrentIndex(position);
        login.password->setText(typed);
        // The recorder must exist before confirm() so that it captures the warning instead of
        // showing it.
        MessageRecorder messages;
        login.window.confirm();
        const auto box = messages.take();
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, QString("警告"));
        QCOMPARE(box.icon, MessageService::Icon::Error);
        // Only the row with no operator chosen keeps the typed text; every other refusal clears
        // the field.
        QCOMPARE(login.password->text(), passwordAfter);
        QVERIFY(login.window.isVisible());
        QCOMPARE(login.window.result(), int(QDialog::Rejected));
        QVERIFY(env.data().session().operatorName.isEmpty());
        // The chosen index, -1 included, is written to Config.ini even though the login is
        // refused.
        QCOMPARE(IniFile(env.configPath()).readInteger("login", "UserName", -9), position);
    }

    // No clerk is added here, so the list holds only Admin; cancelling leaves the result Rejected
    // and the session empty.
    void cancelClosesWithoutSuccess() {
        TestEnv env;
        LoginWindow login(env.data());
        login.user->setCurrentIndex(0);
        QTest::mouseClick(login.window.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        QCOMPARE(login.window.result(), int(QDialog::Rejected));
        QVERIFY(env.data().session().operatorName.isEmpty());
    }
};

TARLO_TEST_MAIN(TestLogin)
#include "tst_login.moc"
