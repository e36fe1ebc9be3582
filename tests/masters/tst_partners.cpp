/*
 * Tests the customer, supplier and employee lists, their add and edit editors, and the partner
 * picker, each test on its own TestEnv database. Editors are either built directly or opened by a
 * list or picker. In the latter case an EditorDriver set up before editRecord or addPartner
 * supplies the field values for that editor, as the later table checks show. Checks read back the
 * tables, the text MessageRecorder captured and the dialog's result. Data-driven pairs cover the
 * editors' refusals, the 0-to-1 range of discounts and rates, the picker's modes and its keyboard
 * handling.
 */
#include <QTableView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "masters/Custom.h"
#include "masters/CustomAdd.h"
#include "masters/Employee.h"
#include "masters/EmployeeAdd.h"
#include "masters/Provider.h"
#include "masters/ProviderAdd.h"
#include "masters/SearchList.h"
#include "masters/SelectProvider.h"
#include "support/EditorDriver.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {

// Seeds supplier 001 with discount 0.9 and customer 101, plus two bills that name them: JH-1 names
// the supplier and PF-1 the customer. The rename test follows these names into tBill.custName.
void addPartners(Database& db) {
    db.exec(
        "INSERT INTO tProvider (providerCode, providerName, providerDiscount) VALUES ('001', '广州服装厂', "
        "0.9)");
    db.exec("INSERT INTO tCustom (customCode, customName, customDiscount) VALUES ('101', '客户甲', 1)");
    Fixtures::addBill(db, {1, "JH-1", "2026-12-01", "总仓", {}, "广州服装厂", false, {}});
    Fixtures::addBill(db, {8, "PF-1", "2026-12-01", "总仓", {}, "客户甲", false, {}});
}
}  // namespace

class TestPartners : public QObject {
    Q_OBJECT
private slots:
    // Renaming a supplier or customer through its list's edit must also rewrite the name on the
    // bills that carry it, since tBill holds the partner by name in custName.
    void aPartnerRenameMovesItsBills() {
        TestEnv env;
        Database& db = env.db();
        addPartners(db);
        {
            // Scoped so the list and the driver are destroyed before the tables are checked.
            TfrmProvider list(env.data());
            QCOMPARE(list.windowTitle(), QString("供应商管理"));
            list.grid()->setCurrentSourceRow(0);
            EditorDriver driver({{"providerName", "佛山服装厂"}});
            list.editRecord();
        }
        QCOMPARE(db.scalar("SELECT custName FROM tBill WHERE billCode = 'JH-1'").toString(),
                 QString("佛山服装厂"));
        QCOMPARE(db.scalar("SELECT providerName FROM tProvider").toString(), QString("佛山服装厂"));
        {
            TfrmCustom list(env.data());
            list.grid()->setCurrentSourceRow(0);
            EditorDriver driver({{"customName", "客户乙"}});
            list.editRecord();
        }
        QCOMPARE(db.scalar("SELECT customName FROM tCustom").toString(), QString("客户乙"));
        QCOMPARE(db.scalar("SELECT custName FROM tBill WHERE billCode = 'PF-1'").toString(),
                 QString("客户乙"));
    }

    void customerCodesMustBeNewNamesMayRepeat() {
        TestEnv env;
        Database& db = env.db();
        addPartners(db);
        TfrmCustomAdd editor(env.data(), true, nullptr, -1);
        QCOMPARE(editor.windowTitle(), QString("客户信息--添加"));
        // A new customer starts with a discount shown as 1.000 and a credit of 0.
        QCOMPARE(editor.value("customDiscount"), QString("1.000"));
        QCOMPARE(editor.value("credit"), QString("0"));
        editor.setValue("customCode", "101");
        editor.setValue("customName", "客户甲");
        MessageRecorder messages;
        // Code 101 already exists, so save refuses with the duplicate-code message; the matching
        // name is not what is reported.
        QVERIFY(!editor.save());
        QCOMPARE(messages.take().text, QString("编号重复，请重新输入！"));
        editor.setValue("customCode", "102");
        // An empty bail is stored as 0 rather than refused.
        editor.setValue("bail", "");
        QVERIFY(editor.save());  // the same name with a new code is accepted
        const RecordSet row = db.query("SELECT * FROM tCustom WHERE customCode = '102'");
        QCOMPARE(row.value(0, "customName").toString(), QString("客户甲"));
        QCOMPARE(row.value(0, "customDiscount").toDouble(), 1.0);
        QCOMPARE(row.value(0, "bail").toDouble(), 0.0);
        // Saving also records the last customer code in the config under OtherInfo/customCode.
        QCOMPARE(env.data().config().readString("OtherInfo", "customCode"), QString("102"));
    }

    // A customer code is digits: letters typed are kept and refused on
    // saving, never dropped ("C001" saved as 001); a code stored before the
    // rule stays editable as it is.
    void customerCodeLettersAreRefusedNotDropped() {
        TestEnv env;
        Database& db = env.db();
        db.exec("INSERT INTO tCustom (customCode, customName, customDiscount) VALUES ('C001', '老客户', 1)");
        TfrmCustomAdd editor(env.data(), true, nullptr, -1);
        // Typed with keyClicks through the widget rather than setValue, so any filtering of
        // keystrokes on the field would show; the letter stays.
        QTest::keyClicks(editor.field("customCode"), "C002");
        QCOMPARE(editor.value("customCode"), QString("C002"));
        editor.setValue("customName", "新客户");
        MessageRecorder messages;
        QVERIFY(!editor.save());
        QCOMPARE(messages.take().text, QString("客户编号只能由数字组成，请重新输入！"));
        QCOMPARE(db.scalar("SELECT count(*) FROM tCustom").toInt(), 1);

        TfrmCustom list(env.data());
        // Edit mode on row 0 loads C001 unchanged, and saving with only the name changed succeeds.
        TfrmCustomAdd edit(env.data(), false, &list.model().recordSet(), 0);
        QCOMPARE(edit.value("customCode"), QString("C001"));
        edit.setValue("customName", "老客户甲");
        QVERIFY(edit.save());
        QCOMPARE(db.scalar("SELECT customName FROM tCustom WHERE customCode = 'C001'").toString(),
                 QString("老客户甲"));
    }

    void editorChecks_data() {
        // which selects the editor: 0 customer, 1 supplier, 2 employee. message is the text the
        // refused save must show.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer without code") << 0 << ""
                                               << "甲"
                                               << "客户编号不能为空！";
        QTest::newRow("customer without name") << 0 << "9"
                                               << ""
                                               << "客户名不能为空！";
        QTest::newRow("customer code not digits") << 0 << "A9"
                                                  << "甲"
                                                  << "客户编号只能由数字组成，请重新输入！";
        QTest::newRow("supplier without name") << 1 << "9"
                                               << ""
                                               << "供货商名称不能为空！";
        // The supplier name is reused from addPartners with a new code, so supplier names must be
        // unique, while customer names may repeat.
        QTest::newRow("supplier name used") << 1 << "9"
                                            << "广州服装厂"
                                            << "代码或名称重复，请重新输入！";
        QTest::newRow("employee without code") << 2 << ""
                                               << "张三"
                                               << "员工代码不能为空！";
        // E1 comes from the insert that editorChecks runs before building the editor.
        QTest::newRow("employee code used") << 2 << "E1"
                                            << "李四"
                                            << "代码重复，请重新输入！";
    }
    void editorChecks() {
        QFETCH(int, which);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestEnv env;
        addPartners(env.db());
        env.db().exec("INSERT INTO tEmployee (empCode, empName) VALUES ('E1', '张三')");
        // MasterEditorWindow is the shared base, so one setValue and save path serves all three
        // editors and only the column names differ.
        std::unique_ptr<MasterEditorWindow> editor;
        QString codeColumn, nameColumn;
        if (which == 0) {
            editor = std::make_unique<TfrmCustomAdd>(env.data(), true, nullptr, -1);
            codeColumn = "customCode", nameColumn = "customName";
        } else if (which == 1) {
            editor = std::make_unique<TfrmProviderAdd>(env.data(), true, nullptr, -1);
            codeColumn = "providerCode", nameColumn = "providerName";
        } else {
            editor = std::make_unique<TfrmEmployeeAdd>(env.data(), true, nullptr, -1);
            codeColumn = "empCode", nameColumn = "empName";
        }
        editor->setValue(codeColumn, code);
        editor->setValue(nameColumn, name);
        MessageRecorder messages;
        QVERIFY(!editor->save());
        QCOMPARE(messages.take().text, message);
    }

    // A partner's discount and rate are factors from 0 to 1: a rate of 95
    // (meant as 95%) is refused, 0.95 taken.
    void factorsFromZeroToOne_data() {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("rate 95") << true << "rebatePercent" << "95" << "扣率必须在0到1之间，请重新输入！";
        // An empty message means save must succeed, since save's result is compared with
        // message.isEmpty().
        QTest::newRow("rate 0.95") << true << "rebatePercent" << "0.95" << "";
        QTest::newRow("discount -0.1") << true << "customDiscount" << "-0.1" << "折扣必须在0到1之间，请重新输入！";
        QTest::newRow("supplier discount 1.5") << false << "providerDiscount" << "1.5"
                                               << "折扣必须在0到1之间，请重新输入！";
    }
    void factorsFromZeroToOne() {
        QFETCH(bool, customer);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestEnv env;
        std::unique_ptr<MasterEditorWindow> editor;
        if (customer) {
            editor = std::make_unique<TfrmCustomAdd>(env.data(), true, nullptr, -1);
            // Code and name are filled first, so only the factor under test can cause a refusal.
            editor->setValue("customCode", "9");
            editor->setValue("customName", "客户丙");
        } else {
            editor = std::make_unique<TfrmProviderAdd>(env.data(), true, nullptr, -1);
            editor->setValue("providerCode", "9");
            editor->setValue("providerName", "厂丙");
        }
        editor->setValue(column, typed);
        MessageRecorder messages;
        QCOMPARE(editor->save(), message.isEmpty());
        if (!message.isEmpty()) QCOMPARE(messages.take().text, message);
    }

    void supplierDiscountShownWithMoneyDecimals() {
        TestEnv env;
        addPartners(env.db());
        TfrmProvider list(env.data());
        TfrmProviderAdd editor(env.data(), false, &list.model().recordSet(), 0);
        QCOMPARE(editor.windowTitle(), QString("供货商--编辑"));
        // The supplier discount 0.9 is shown with two decimals, 0.90, whereas the customer editor
        // shows its default discount with three, 1.000.
        QCOMPARE(editor.value("providerDiscount"), QString("0.90"));
    }

    void employeeEditor() {
        TestEnv env;
        Database& db = env.db();
        TfrmEmployeeAdd editor(env.data(), true, nullptr, -1);
        // A new employee defaults to 男 and an empty birthday.
        QCOMPARE(editor.value("empSex"), QString("男"));
        QCOMPARE(editor.value("birthday"), QString());  // no day made up
        editor.setValue("empCode", "E9");
        editor.setValue("empName", "王芳");
        editor.setValue("empSex", "女");
        // Day 32 is refused. A month and day written with one digit are accepted and stored
        // zero-padded, so 1990-5-6 becomes 1990-05-06.
        editor.setValue("birthday", "1990-5-32");
        MessageRecorder messages;
        QVERIFY(!editor.save());
        QCOMPARE(messages.take().text, QString("生日不是有效的日期，请按“年-月-日”输入，如 1990-05-12！"));
        editor.setValue("birthday", "1990-5-6");
        QVERIFY(editor.save());
        const RecordSet row = db.query("SELECT * FROM tEmployee WHERE empCode = 'E9'");
        QCOMPARE(row.value(0, "empSex").toString(), QString("女"));
        QCOMPARE(row.value(0, "birthday").toString(), QString("1990-05-06"));

        // A birthday never entered is stored as nothing and shown empty.
        TfrmEmployeeAdd second(env.data(), true, nullptr, -1);
        second.setValue("empCode", "E8");
        second.setValue("empName", "赵六");
        QVERIFY(second.save());
        QVERIFY(db.scalar("SELECT birthday FROM tEmployee WHERE empCode = 'E8'").isNull());
        {
            TfrmEmployee shown(env.data());
            // Row 1 of the employee list is E8, as the next check asserts. Saving an unrelated
            // field must leave the empty birthday as NULL rather than write a date.
            TfrmEmployeeAdd edit(env.data(), false, &shown.model().recordSet(), 1);
            QCOMPARE(edit.value("empCode"), QString("E8"));
            QCOMPARE(edit.value("birthday"), QString());
            edit.setValue("phone", "123");
            QVERIFY(edit.save());
        }
        QVERIFY(db.scalar("SELECT birthday FROM tEmployee WHERE empCode = 'E8'").isNull());

        TfrmEmployee list(env.data());
        // The employee list searches by name by default.
        QCOMPARE(list.fieldList()->currentText(), QString("姓名"));
        list.grid()->setCurrentSourceRow(0);
        // Row 0 is E9. Changing its code through the list's edit must update that row with its
        // name kept and refresh the list's model.
        EditorDriver driver({{"empCode", "E10"}});
        list.editRecord();
        QCOMPARE(db.scalar("SELECT empName FROM tEmployee WHERE empCode = 'E10'").toString(),
                 QString("王芳"));
        QCOMPARE(list.model().value(0, "empCode").toString(), QString("E10"));  // the list shows the edit
    }

    void pickerHidesStoppedPartnersAndFollowsTyping() {
        TestEnv env;
        Database& db = env.db();
        db.exec(
            "INSERT INTO tProvider (providerCode, providerName, stop) VALUES ('001', '广州服装厂', 0), "
            "('002', '杭州丝绸厂', 1), ('003', '广州鞋厂', 0)");
        TfrmProvider list(env.data());
        // The supplier list counts stopped rows, while the picker leaves out 002 and keeps 001 and
        // 003.
        QCOMPARE(list.model().rowCount(), 3);  // the list shows stopped suppliers
        TfrmSelectProvider picker(env.data(), 1, {});
        QCOMPARE(picker.windowTitle(), QString("请选择供应商"));
        QCOMPARE(picker.search()->model().rowCount(), 2);  // the picker does not
        picker.search()->fieldList()->setCurrentText("编号");
        // Typing 3 without pressing Enter already narrows the code search to 003.
        QTest::keyClicks(picker.search()->keyword(), "3");  // every key filters
        QCOMPARE(picker.search()->model().rowCount(), 1);
        picker.search()->fieldList()->setCurrentText("名称");
        // setText without keystrokes also refilters: the count goes from 1 back to 2, the
        // suppliers whose names contain 广州.
        picker.search()->keyword()->setText("广州");
        QCOMPARE(picker.search()->model().rowCount(), 2);
    }

    void pickerModes_data() {
        // mode is the picker's mode number and kind, where given, a customer or supplier choice;
        // picked is the name row 0 must return after addPartners.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("picked");
        QTest::newRow("1: purchase bill") << 1 << ""
                                          << "广州服装厂";
        QTest::newRow("5: order for a customer") << 5 << "custom"
                                                 << "客户甲";
        QTest::newRow("5: order for a supplier") << 5 << "provider"
                                                 << "广州服装厂";
        QTest::newRow("9: retail bill") << 9 << ""
                                        << "客户甲";
        // Mode 14 with kind provider still returns the customer, so in that mode kind does not
        // switch to the supplier list.
        QTest::newRow("14: sales settlement") << 14 << "provider"
                                              << "客户甲";
    }
    void pickerModes() {
        QFETCH(int, mode);
        QFETCH(QString, kind);
        QFETCH(QString, picked);
        TestEnv env;
        addPartners(env.db());
        // modes() has 16 entries.
        QCOMPARE(TfrmSelectProvider::modes().size(), 16);
        TfrmSelectProvider picker(env.data(), mode, kind);
        picker.search()->grid()->setCurrentSourceRow(0);
        picker.pickCurrent();
        QCOMPARE(picker.chosenName(), picked);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
    }

    // The keyboard picks as the mouse does: Enter on a row chooses it, a
    // double click too, Esc closes without choosing.
    void pickerByKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted) << "广州服装厂";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted) << "广州服装厂";
        QTest::newRow("double click") << 0 << int(QDialog::Accepted) << "广州服装厂";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected) << "";
    }
    void pickerByKeyboard() {
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(QString, chosen);
        TestEnv env;
        addPartners(env.db());
        TfrmSelectProvider picker(env.data(), 1, {});
        // Shown so that key events sent to the view are handled.
        picker.show();
        QTableView* view = picker.search()->grid()->view();
        picker.search()->grid()->setCurrentSourceRow(0);
        view->setFocus();
        // A key of 0 selects the double-click case, emitted as the view's doubleClicked signal on
        // the current index.
        if (key == 0)
            emit view->doubleClicked(view->currentIndex());
        else
            QTest::keyClick(view, Qt::Key(key));
        QCOMPARE(picker.result(), result);
        QCOMPARE(picker.chosenName(), chosen);
    }

    void pickerAddsAPartner() {
        TestEnv env;
        // Mode 6 opens a customer picker. addPartner opens the customer editor that EditorDriver
        // fills, and the new customer becomes the search list's only row, ready to pick.
        TfrmSelectProvider picker(env.data(), 6, {});
        QCOMPARE(picker.windowTitle(), QString("请选择客户"));
        EditorDriver driver({{"customCode", "201"}, {"customName", "新客户"}});
        picker.addPartner();
        QCOMPARE(picker.search()->model().rowCount(), 1);
        picker.pickCurrent();
        QCOMPARE(picker.chosenName(), QString("新客户"));
    }

    void customerListFindsOnEnterAndDeletesByCode() {
        TestEnv env;
        addPartners(env.db());
        env.db().exec("INSERT INTO tCustom (customCode, customName) VALUES ('102', '批发客户乙')");
        TfrmCustom list(env.data());
        // The customer list searches by name by default; pressing Enter on the keyword applies the
        // filter, which matches only 批发客户乙.
        QCOMPARE(list.fieldList()->currentText(), QString("名称"));
        list.keyword()->setText("乙");
        emit list.keyword()->returnPressed();
        QCOMPARE(list.model().rowCount(), 1);
        list.grid()->setCurrentSourceRow(0);
        MessageRecorder messages;
        messages.answer(QMessageBox::Ok);
        // The confirmation names the customer by code, and the delete leaves customer 101 as the
        // only row.
        list.deleteRecord();
        QCOMPARE(messages.take().text, QString("您确定要删除客户编号为【102】 的记录嘛？"));
        QCOMPARE(env.db().scalar("SELECT count(*) FROM tCustom").toInt(), 1);
    }
};

TARLO_TEST_MAIN(TestPartners)
#include "tst_partners.moc"
