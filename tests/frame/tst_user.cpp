/*
 * Checks the operator management window and the password window against a fresh database whose
 * only operator is Admin. Editor opens TfrmUser as the logged-in Admin and reaches its edits by
 * object name. grantedRights and storedHash read back what OperatorStore and tUser hold, so each
 * test checks what was saved and not only the widgets. Rights are numbered 1 to 41, and
 * window.box(n) can be null for a number with no box.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/Data.h"
#include "app/OperatorStore.h"
#include "app/PasswordHash.h"
#include "common/DataGrid.h"
#include "frame/Password.h"
#include "frame/User.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {

struct Editor {
    // The window is built first and the session's operator is set before show(). The delete test
    // relies on Admin being the logged-in code.
    explicit Editor(TfrmData& data) : window(data) {
        data.session().operatorCode = "Admin";
        window.show();
    }
    QLineEdit* edit(const char* name) { return window.findChild<QLineEdit*>(name); }
    QComboBox* level() { return window.findChild<QComboBox*>("cmbLevel"); }
    void fill(const QString& code, const QString& name, const QString& pw, const QString& pw1) {
        edit("edtUser")->setText(code);
        edit("edtName")->setText(name);
        edit("edtPassword")->setText(pw);
        edit("edtPassword1")->setText(pw1);
    }
    QList<int> ticked() {
        QList<int> out;
        // Numbers with no box are skipped. The result is in ascending order, so tests can compare
        // it with a literal list.
        for (int n = 1; n <= 41; ++n)
            if (window.box(n) && window.box(n)->isChecked()) out << n;
        return out;
    }
    TfrmUser window;
};

QList<int> grantedRights(Database& db, const QString& code) {
    QList<int> out;
    // rights is indexed directly by right number, 1 to 41.
    const auto rights = OperatorStore(db).rights(code);
    for (int n = 1; n <= 41; ++n)
        if (rights[n]) out << n;
    return out;
}

QString storedHash(Database& db, const QString& code) {
    return db.scalar("SELECT Password FROM tUser WHERE Code = ?", {code}).toString();
}

}  // namespace

class TestUser : public QObject {
    Q_OBJECT
private slots:
    void browseStateAndNoPasswordShown() {
        TestEnv env;
        Editor e(env.data());
        QCOMPARE(e.window.windowTitle(), QString("操作员管理"));
        QCOMPARE(e.window.mode(), TfrmUser::Mode::Browse);
        QVERIFY(!e.edit("edtUser")->isEnabled());
        QVERIFY(!e.window.findChild<QPushButton*>("btnSave")->isEnabled());
        QCOMPARE(e.window.findChild<QPushButton*>("btnAdd")->text(), QString("添加【&A】"));
        QCOMPARE(e.edit("edtUser")->text(), QString("Admin"));
        QCOMPARE(e.edit("edtPassword")->text(), QString());  // the stored hash is never shown
        QCOMPARE(e.ticked().size(), 18);  // 1-16, 23 and 41; cb17 is never stored
        // each right is listed once: the unstored repeat of 【基础信息】 is not shown
        QStringList shown;
        for (QCheckBox* box : e.window.findChildren<QCheckBox*>())
            if (!box->isHidden()) shown << box->text();
        QCOMPARE(shown.count(QStringLiteral("【基础信息】")), 1);
        QCOMPARE(shown.size(), 18);
        // Only Admin exists, so the grid has one row.
        QCOMPARE(e.window.grid()->layoutModel()->rowCount(), 1);
    }

    void levelPresets_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("last");
        QTest::newRow("营业员级") << "营业员级" << 5;
        QTest::newRow("店长级") << "店长级" << 9;
        QTest::newRow("超级用户级") << "超级用户级" << 17;
    }
    void levelPresets() {
        QFETCH(QString, level);
        QFETCH(int, last);
        TestEnv env;
        Editor e(env.data());
        e.window.startAdd();
        e.window.applyLevel(level);
        QList<int> expected;
        for (int n = 1; n <= last; ++n) expected << n;
        // Each level ticks 1 up to last. Only the row whose last equals kBoxes also expects 23 and
        // 41.
        if (last == TfrmUser::kBoxes) expected << 23 << 41;  // the drawer and the purchase figures too
        QCOMPARE(e.ticked(), expected);
    }

    void saveChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pw");
        QTest::addColumn<QString>("pw1");
        QTest::addColumn<QString>("message");
        // A single space counts as empty, so the code is trimmed before this check.
        QTest::newRow("no code") << " "
                                 << "张三"
                                 << "1"
                                 << "1"
                                 << "用户名不能为空";
        QTest::newRow("no name") << "zs"
                                 << ""
                                 << "1"
                                 << "1"
                                 << "姓名称呼不能为空";
        QTest::newRow("no password") << "zs"
                                     << "张三"
                                     << ""
                                     << ""
                                     << "密码不能为空";
        QTest::newRow("no repeat") << "zs"
                                   << "张三"
                                   << "1"
                                   << ""
                                   << "密码不能为空";
        QTest::newRow("different") << "zs"
                                   << "张三"
                                   << "1"
                                   << "2"
                                   << "密码不相同，请重新输入";
        // "admin" collides with the stored "Admin", so this duplicate check ignores letter case.
        QTest::newRow("code taken") << "admin"
                                    << "张三"
                                    << "1"
                                    << "1"
                                    << "用户名重复，请重新输入";
    }
    void saveChecks() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, pw);
        QFETCH(QString, pw1);
        QFETCH(QString, message);
        TestEnv env;
        Editor e(env.data());
        e.window.startAdd();
        e.fill(code, name, pw, pw1);
        MessageRecorder messages;
        e.window.save();
        const auto box = messages.take();
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, QString("提示"));
        // A refused save leaves the window in Add mode and writes no operator row.
        QCOMPARE(e.window.mode(), TfrmUser::Mode::Add);
        QCOMPARE(env.db().scalar("SELECT count(*) FROM tUser").toInt(), 1);
    }

    void addStoresHashAndRights() {
        TestEnv env;
        Editor e(env.data());
        e.window.startAdd();
        // Spaces around the code are trimmed, since the row is later found as 'zs'.
        e.fill(" zs ", "张三", "密码1", "密码1");
        e.level()->setCurrentIndex(1);
        e.window.applyLevel("店长级");
        e.window.box(23)->setChecked(true);  // this one may open the cash drawer
        MessageRecorder messages;
        e.window.save();
        QCOMPARE(messages.take().text, QString("保存成功"));
        QCOMPARE(e.window.mode(), TfrmUser::Mode::Browse);
        Database& db = env.db();
        QCOMPARE(db.scalar("SELECT Part FROM tUser WHERE Code = 'zs'").toString(), QString("店长级"));
        QVERIFY(PasswordHash::verify(storedHash(db, "zs"), "密码1"));
        QCOMPARE(grantedRights(db, "zs"), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 23}));
        // There are 18 rows but only 10 granted rights, so every stored right gets a row whether
        // granted or not.
        QCOMPARE(db.scalar("SELECT count(*) FROM tUserAuthority WHERE UserCode = 'zs'").toInt(), 18);
        // The new operator appears in the grid after Admin.
        QCOMPARE(e.window.grid()->layoutModel()->rowCount(), 2);
    }

    void editingTheCodeCarriesTheRights() {
        TestEnv env;
        Database& db = env.db();
        // {} starts every right as false, so only 3 and 12 are granted.
        OperatorStore::EditorRights granted{};
        granted[3] = granted[12] = true;
        OperatorStore(db).add({"ls", "李四", {}, "", "", "营业员级"}, PasswordHash::hash("pw"), granted);
        const QString hashBefore = storedHash(db, "ls");
        Editor e(env.data());
        // Source row 0 is Admin and row 1 is the operator added above.
        e.window.grid()->setCurrentSourceRow(1);
        QCOMPARE(e.edit("edtName")->text(), QString("李四"));
        QCOMPARE(e.ticked(), QList<int>({3, 12}));
        e.window.startEdit();
        e.edit("edtUser")->setText("ls2");
        e.window.box(4)->setChecked(true);
        MessageRecorder messages;
        e.window.save();  // both password fields empty: the password stays
        QCOMPARE(messages.take().text, QString("保存成功"));
        QCOMPARE(grantedRights(db, "ls2"), QList<int>({3, 4, 12}));
        // Renaming the code moves the rights rows: none are left under the old code.
        QCOMPARE(db.scalar("SELECT count(*) FROM tUserAuthority WHERE UserCode = 'ls'").toInt(), 0);
        // The hash is unchanged, so leaving both password fields empty keeps the stored password.
        QCOMPARE(storedHash(db, "ls2"), hashBefore);
    }

    void editOntoAnotherCodeIsRefused() {
        TestEnv env;
        OperatorStore(env.db()).add({"ls", "李四", {}, "", "", "营业员级"}, PasswordHash::hash("pw"), {});
        Editor e(env.data());
        e.window.grid()->setCurrentSourceRow(1);
        e.window.startEdit();
        e.edit("edtUser")->setText("Admin");
        MessageRecorder messages;
        e.window.save();
        QCOMPARE(messages.take().text, QString("用户名重复，请重新输入"));
        // The refused code is cleared, and the original row is still stored under 'ls'.
        QCOMPARE(e.edit("edtUser")->text(), QString());
        QVERIFY(!env.db().scalar("SELECT 1 FROM tUser WHERE Code = 'ls'").isNull());
    }

    void deleteAsksAndKeepsTheCurrentOperator() {
        TestEnv env;
        Database& db = env.db();
        OperatorStore(db).add({"ls", "李四", {}, "", "", "营业员级"}, PasswordHash::hash("pw"), {});
        Editor e(env.data());
        e.window.grid()->setCurrentSourceRow(1);
        MessageRecorder messages;
        // With Cancel nothing is removed. With Ok the operator and their rights rows are both
        // removed.
        messages.answer(QMessageBox::Cancel);
        e.window.removeCurrent();
        QCOMPARE(messages.take().text, QString("确认要删除吗？"));
        QCOMPARE(db.scalar("SELECT count(*) FROM tUser").toInt(), 2);
        messages.answer(QMessageBox::Ok);
        e.window.removeCurrent();
        QCOMPARE(messages.take().buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(db.scalar("SELECT count(*) FROM tUser").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM tUserAuthority WHERE UserCode = 'ls'").toInt(), 0);

        e.window.grid()->setCurrentSourceRow(0);  // Admin, who is logged in
        e.window.removeCurrent();
        // The logged-in operator cannot be deleted, even after confirming; the row count stays at
        // 1.
        QCOMPARE(messages.take().text, QString("不能删除当前登录的操作员！"));
        QCOMPARE(db.scalar("SELECT count(*) FROM tUser").toInt(), 1);
    }

    // Two operators share the display name; the window changes the one logged in (by code).
    void passwordChange() {
        TestEnv env;
        Database& db = env.db();
        OperatorStore(db).add({"a", "王五", {}, "", "", "营业员级"}, PasswordHash::hash("old"), {});
        OperatorStore(db).add({"b", "王五", {}, "", "", "营业员级"}, PasswordHash::hash("old"), {});
        // The session is logged in as "b", while "a" shares the same display name.
        env.data().session().operatorCode = "b";
        env.data().session().operatorName = "王五";
        TfrmPassword window(env.data());
        window.show();
        QCOMPARE(window.windowTitle(), QString("修改密码"));
        auto* current = window.findChild<QLineEdit*>("edtOldPassword");
        auto* fresh = window.findChild<QLineEdit*>("edtNewPassword");
        auto* repeat = window.findChild<QLineEdit*>("edtNewPassword1");
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(current));  // the keys go to 当前密码
        MessageRecorder messages;

        current->setText("wrong");
        window.confirm();
        QCOMPARE(messages.take().text, QString("请输入正确的原始密码！"));
        // A wrong current password clears only that field.
        QCOMPARE(current->text(), QString());

        current->setText("old");
        fresh->setText("new1");
        repeat->setText("new2");
        window.confirm();
        QCOMPARE(messages.take().text, QString("2次输入的密码不一致，请重新输入！"));
        // A mismatch clears both new-password fields but keeps the current one.
        QCOMPARE(fresh->text(), QString());
        QCOMPARE(repeat->text(), QString());

        current->setText("old");
        fresh->setText("新密码");
        repeat->setText("新密码");
        window.confirm();
        // A successful change leaves the window open.
        QVERIFY(window.isVisible());
        QVERIFY(PasswordHash::verify(storedHash(db, "b"), "新密码"));
        // The other operator with the same display name keeps the old password, so the update was
        // made by code, not by name.
        QVERIFY(PasswordHash::verify(storedHash(db, "a"), "old"));
    }
};

TARLO_TEST_MAIN(TestUser)
#include "tst_user.moc"
