/*
 * Qt Test cases for the depot, bank and company master windows, each run on its own TestEnv
 * database seeded through Fixtures or raw SQL. Each case drives a list window (TfrmDepot,
 * TfrmBank), an add/edit dialog (TfrmDepotAdd, TfrmBankAdd) or the company window through public
 * accessors, then reads the outcome from the database or from the window. A MessageRecorder
 * captures message boxes: answer() presets the reply and take() returns the next recorded box.
 * Each case creates the recorder before the call that shows a box. Modal pickers are driven by a
 * runner set with Windows::setModalRunner, and the test restores the previous runner afterwards.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "masters/Basic.h"
#include "masters/Bank.h"
#include "masters/BankAdd.h"
#include "masters/Company.h"
#include "masters/Depot.h"
#include "masters/DepotAdd.h"
#include "support/EditorDriver.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {

// Collects the depotName of every row the list's model holds, in model order, so a comparison also
// checks the row order after a find or a rename.
QStringList names(TfrmDepot& list) {
    QStringList out;
    for (int r = 0; r < list.model().rowCount(); ++r) out << list.model().value(r, "depotName").toString();
    return out;
}

}  // namespace

// Each slot builds its own TestEnv and seeds only the rows it checks.
class TestDepots : public QObject {
    Q_OBJECT
private slots:
    // A transfer's receiving depot and a customer's designated depot follow
    // too: stock is never split between a depot and a name no list offers.
    void renamingADepotMovesEverythingThatNamesIt() {
        TestEnv env;
        Database& db = env.db();
        Fixtures::addDepot(db, "01", "总仓");
        Fixtures::addDepot(db, "02", "门店");
        // The type-1 bill stores its depot in depotName. The type-4 bill names 门店 as its depot and
        // 总仓 in the slot that the query below reads as DBdepotName.
        Fixtures::addBill(db, {1, "JH-1", "2026-12-01", "总仓", {}, {}, false, {}});
        Fixtures::addBill(db, {4, "DC-1", "2026-12-02", "门店", "总仓", {}, false, {}});
        db.exec("INSERT INTO tStart (goodsCode, depotName) VALUES ('A1', '总仓')");
        db.exec("INSERT INTO tCustom (customCode, customName, depot) VALUES ('C1', '客户甲', '总仓')");
        TfrmDepot list(env.data());
        QCOMPARE(list.windowTitle(), QString("仓库"));
        QCOMPARE(list.fieldList()->currentText(), QString("仓库名称"));
        // Row 0 is depot 01, 总仓, which is the depot renamed below.
        list.grid()->setCurrentSourceRow(0);
        // The EditorDriver is set up before editRecord, so the editor that editRecord opens gets
        // depotName 中心仓 and is saved. The checks that follow read the result straight from the
        // database.
        EditorDriver driver({{"depotName", "中心仓"}});
        list.editRecord();
        QCOMPARE(db.scalar("SELECT depotName FROM tBill WHERE billCode = 'JH-1'").toString(),
                 QString("中心仓"));
        QCOMPARE(db.scalar("SELECT depotName FROM tStart").toString(), QString("中心仓"));
        QCOMPARE(db.scalar("SELECT DBdepotName FROM tBill WHERE billCode = 'DC-1'").toString(),
                 QString("中心仓"));
        QCOMPARE(db.scalar("SELECT depot FROM tCustom").toString(), QString("中心仓"));
        // The list reloads after the edit: the renamed depot keeps its first place and 门店 is
        // untouched.
        QCOMPARE(names(list), QStringList({"中心仓", "门店"}));
    }

    void addChecksAndKindPicker() {
        TestEnv env;
        Database& db = env.db();
        Fixtures::addDepot(db, "01", "总仓");
        db.exec("INSERT INTO tKind (TableName, code, name) VALUES ('depotKind', '01', '自营')");
        // Passing true with a null record set and row -1 opens the editor in add mode, as the
        // title check confirms.
        TfrmDepotAdd editor(env.data(), true, nullptr, -1);
        QCOMPARE(editor.windowTitle(), QString("仓库信息--添加"));
        // the kind field's button opens the depot kind tree and takes the chosen name
        const auto previous = Windows::setModalRunner([](QWidget* w) {
            auto* picker = qobject_cast<TfrmBasic*>(w);
            picker->tree()->setCurrentItem(picker->nodeWithCode("01"));
            picker->choose();
            return picker->result();
        });
        editor.pickKind("depotKind");
        // Restoring the previous runner keeps modal windows opened later in the process from
        // reaching this lambda.
        Windows::setModalRunner(previous);
        QCOMPARE(editor.value("depotKind"), QString("自营"));

        // Code 02 is new, but the name 总仓 belongs to depot 01, so the save is refused: a clash on
        // either the code or the name is enough.
        editor.setValue("depotCode", "02");
        editor.setValue("depotName", "总仓");
        MessageRecorder messages;
        QVERIFY(!editor.save());
        QCOMPARE(messages.take().text, QString("代码或名称重复，请重新输入！"));
        editor.setValue("depotName", "门店");
        // stop is stored as the integer 1, and the two-line remark keeps its newline, as the row
        // read below shows.
        editor.setValue("stop", 1);
        editor.setValue("remark", "二楼\n靠窗");
        QVERIFY(editor.save());
        const RecordSet row = db.query("SELECT * FROM tDepot WHERE depotCode = '02'");
        QCOMPARE(row.value(0, "depotKind").toString(), QString("自营"));
        QCOMPARE(row.value(0, "stop").toInt(), 1);
        QCOMPARE(row.value(0, "remark").toString(), QString("二楼\n靠窗"));
        // A successful add records the saved code in the config under OtherInfo/depotCode.
        QCOMPARE(env.data().config().readString("OtherInfo", "depotCode"), QString("02"));
    }

    // A changed field is not dropped unasked; an untouched editor closes at once.
    void closingAChangedEditorAsks() {
        TestEnv env;
        Fixtures::addDepot(env.db(), "D1", "总仓");
        TfrmDepot list(env.data());
        // Passing false with the list's record set and row 0 opens the editor on depot D1 for
        // editing.
        TfrmDepotAdd untouched(env.data(), false, &list.model().recordSet(), 0);
        untouched.show();
        // With no field changed, reject closes the editor without showing a message box; no
        // MessageRecorder exists at this point.
        untouched.reject();
        QVERIFY(!untouched.isVisible());

        TfrmDepotAdd editor(env.data(), false, &list.model().recordSet(), 0);
        editor.show();
        editor.setValue("linkMan", "小李");
        MessageRecorder messages;
        // Answering No to the discard question keeps the editor open with its change.
        messages.answer(QMessageBox::No);
        editor.reject();
        QCOMPARE(messages.take().text, QStringLiteral("单据尚未保存，确定要放弃吗？"));
        QVERIFY(editor.isVisible());
        // Answering Yes closes it, and the final query shows that linkMan was never written.
        // COALESCE turns a NULL linkMan into an empty string for the comparison.
        messages.answer(QMessageBox::Yes);
        editor.reject();
        messages.take();
        QVERIFY(!editor.isVisible());
        QCOMPARE(env.db().scalar("SELECT COALESCE(linkMan, '') FROM tDepot").toString(), QString());
    }

    void findIsLiteralAndFollowsTheKindTree() {
        TestEnv env;
        Database& db = env.db();
        db.exec(
            "INSERT INTO tKind (TableName, code, name) VALUES ('depotKind', '01', '自营'), "
            "('depotKind', '0101', '门店'), ('depotKind', '02', '加盟')");
        // The names contain %, _ and a quote, which checks that the keyword is matched as plain
        // text rather than as a LIKE wildcard or as a quote that ends the SQL string.
        const QList<QStringList> depots = {
            {"01", "A%B", "自营"}, {"02", "AxB", "门店"}, {"03", "O'K", "加盟"}, {"04", "A_B", "门店"}};
        for (const auto& d : depots)
            db.exec("INSERT INTO tDepot (depotCode, depotName, depotKind) VALUES (?, ?, ?)",
                    {d[0], d[1], d[2]});
        TfrmDepot list(env.data());
        auto search = [&](const QString& key) {
            list.keyword()->setText(key);
            list.find();
            return names(list);
        };
        // "%" matches only A%B rather than every name, and "_" matches only A_B rather than AxB as
        // well.
        QCOMPARE(search("%"), QStringList({"A%B"}));
        QCOMPARE(search("_"), QStringList({"A_B"}));
        QCOMPARE(search("'"), QStringList({"O'K"}));
        // An empty keyword returns all four depots, in code order.
        QCOMPARE(search(""), QStringList({"A%B", "AxB", "O'K", "A_B"}));
        // a kind node takes the depots whose kind contains its name
        QTreeWidget* tree = list.kindTree();
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("仓库类别"));
        // The root's first child is kind 01, and that child's first child is kind 0101. Choosing
        // it keeps the depots whose kind contains 门店, which are AxB and A_B.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));  // 0101-门店
        QCOMPARE(search(""), QStringList({"AxB", "A_B"}));
        tree->setCurrentItem(tree->topLevelItem(0));  // the root: all
        QCOMPARE(search(""), QStringList({"A%B", "AxB", "O'K", "A_B"}));
    }

    void deleteNamesTheCode() {
        TestEnv env;
        Fixtures::addDepot(env.db(), "07", "总仓");
        TfrmDepot list(env.data());
        list.grid()->setCurrentSourceRow(0);
        MessageRecorder messages;
        messages.answer(QMessageBox::Ok);
        list.deleteRecord();
        // The delete question names the depot by its code inside 【】; answering Ok removes the row.
        QCOMPARE(messages.take().text, QString("您确定要删除仓库代码为【07】 的记录嘛？"));
        QCOMPARE(env.db().scalar("SELECT count(*) FROM tDepot").toInt(), 0);
    }

    void bankAccounts() {
        TestEnv env;
        Database& db = env.db();
        db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', '现金'), ('02', '工商银行')");
        TfrmBank list(env.data());
        // The close button is looked up by its object name, btnClose.
        QCOMPARE(list.findChild<QPushButton*>("btnClose")->text(), QString("退出&Q"));
        QCOMPARE(list.fieldList()->currentText(), QString("银行名称"));
        QVERIFY(list.fieldList()->findText("备注") >= 0);  // hidden columns are offered too
        list.keyword()->setText("工商");
        // With the default field 银行名称, the keyword 工商 matches only 工商银行 of the two banks.
        emit list.keyword()->returnPressed();  // Enter runs the find
        QCOMPARE(list.model().rowCount(), 1);

        TfrmBankAdd editor(env.data(), true, nullptr, -1);
        QCOMPARE(editor.windowTitle(), QString("银行--添加"));
        editor.setValue("bankCode", "03");
        // 现金 is already the name of bank 01, so saving it under the new code 03 is refused.
        editor.setValue("bankName", "现金");
        MessageRecorder messages;
        QVERIFY(!editor.save());
        QCOMPARE(messages.take().text, QString("代码或名称重复，请重新输入！"));
        editor.setValue("bankName", "建设银行");
        editor.setValue("account", "6217 0000 1111");
        // The account, spaces included, is stored exactly as typed.
        QVERIFY(editor.save());
        QCOMPARE(db.scalar("SELECT account FROM Dict_bank WHERE bankCode = '03'").toString(),
                 QString("6217 0000 1111"));
    }

    void companySavedIntoAnEmptyTable() {
        TestEnv env;
        Database& db = env.db();
        // Emptying tCompany checks that the first save inserts a row rather than updating nothing.
        db.exec("DELETE FROM tCompany");
        TfrmCompany window(env.data());
        QCOMPARE(window.windowTitle(), QString("公司信息"));
        // The surrounding spaces are trimmed before storing, as the Company check below shows.
        window.findChild<QLineEdit*>("Edit_Company")->setText(" 澜拓服饰 ");
        window.findChild<QLineEdit*>("Edit_Tel")->setText("020-1234");
        MessageRecorder messages;
        QVERIFY(window.save());
        const auto box = messages.take();
        QCOMPARE(box.text, QString("您的公司信息已保存！"));
        QCOMPARE(box.title, QString("警告"));
        QCOMPARE(db.scalar("SELECT count(*) FROM tCompany").toInt(), 1);
        QCOMPARE(db.scalar("SELECT Company FROM tCompany").toString(), QString("澜拓服饰"));
        // A second window loads the stored row. Saving it again updates that row, so the count
        // stays at 1.
        TfrmCompany again(env.data());
        QCOMPARE(again.findChild<QLineEdit*>("Edit_Tel")->text(), QString("020-1234"));
        again.findChild<QLineEdit*>("Edit_Tel")->setText("020-9999");
        QVERIFY(again.save());
        messages.take();
        QCOMPARE(db.scalar("SELECT count(*) FROM tCompany").toInt(), 1);
    }
};

TARLO_TEST_MAIN(TestDepots)
#include "tst_depots.moc"
