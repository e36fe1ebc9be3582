/*
 * Tests the colour-and-size group editor, its list window and the kind tree window, each test on a
 * fresh TestEnv database. Each test seeds rows through Fixtures or raw SQL and drives a window
 * through its public accessors. It then reads the tables back with the column helper to see what
 * was written. MessageRecorder captures the message box a step raises and, where answer is set,
 * supplies the reply, so confirm and refusal paths run without a user. The rows of kindCodes_data
 * feed kindCodes, which follows how the next kind code is proposed from each tree position and
 * what stays selected after the save.
 */
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "masters/Basic.h"
#include "masters/ChooserLists.h"
#include "masters/ColorSizes.h"
#include "masters/ColorSizesAdd.h"
#include "masters/KindStore.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// Seeds three colours and two sizes. The editor's left list is expected to show 01, 02, 03 in that
// order, and S then M is the order moveAll must carry into tSizes.
void addDictionaries(Database& db) {
    Fixtures::addColor(db, "01", "红", 1);
    Fixtures::addColor(db, "02", "蓝", 2);
    Fixtures::addColor(db, "03", "黑", 3);
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
}

// Returns the first column of every row as strings, in the order the query yields them, so a whole
// result can be compared with one QStringList; no rows gives an empty list.
QStringList column(Database& db, const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    const RecordSet rs = db.query(sql, params);
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.value(i, 0).toString();
    return out;
}

// Inserts one tKind row per code under the given TableName family, naming each by prefixing its
// code. The default family is the one TfrmBasic opens on, so rows of other families are ones the
// window must ignore.
void addKinds(Database& db, const QStringList& codes, const QString& family = "goodsKind") {
    for (const QString& c : codes)
        db.exec("INSERT INTO tKind (TableName, code, name) VALUES (?, ?, ?)", {family, c, "类" + c});
}
}  // namespace

class TestGroups : public QObject {
    Q_OBJECT
private slots:
    void addGroupWithChosenColoursAndSizes() {
        TestEnv env;
        Database& db = env.db();
        addDictionaries(db);
        // True with a null record set and row -1 opens the editor for adding, as the title check
        // confirms; the first page shown is the colour page.
        TfrmColorSizesAdd editor(env.data(), true, nullptr, -1);
        QCOMPARE(editor.windowTitle(), QString("颜色尺码组--添加"));
        QCOMPARE(editor.pages()->tabText(editor.pages()->currentIndex()), QString("包含的颜色"));
        ChooserLists* colours = editor.colours();
        QCOMPARE(colours->leftCodes(), QStringList({"01", "02", "03"}));
        // Choosing 03 before 01 checks that the chosen list keeps the order of the moves rather
        // than dictionary order, and that the tColors rows, read ORDER BY rowid, follow it.
        colours->leftGrid()->setCurrentSourceRow(2);
        colours->moveCurrent(true);  // 黑
        colours->leftGrid()->setCurrentSourceRow(0);
        colours->moveCurrent(true);  // 红
        QCOMPARE(colours->chosenCodes(), QStringList({"03", "01"}));
        QCOMPARE(colours->leftCodes(), QStringList({"02"}));
        // moveAll(true) sends every remaining size to the chosen side, in dictionary order.
        editor.sizes()->moveAll(true);
        editor.field("colorSizesCode")->setText("G1");
        editor.field("colorSizesName")->setText("春装");
        QVERIFY(editor.save());
        QCOMPARE(column(db, "SELECT colorCode FROM tColors WHERE colorSizesCode = 'G1' ORDER BY rowid"),
                 QStringList({"03", "01"}));
        QCOMPARE(column(db, "SELECT sizeCode FROM tSizes WHERE colorSizesCode = 'G1' ORDER BY rowid"),
                 QStringList({"S", "M"}));

        // A second group with a new code but the same name is refused, so the duplicate check
        // covers the name as well as the code.
        TfrmColorSizesAdd again(env.data(), true, nullptr, -1);
        again.field("colorSizesCode")->setText("G2");
        again.field("colorSizesName")->setText("春装");
        MessageRecorder messages;
        QVERIFY(!again.save());
        QCOMPARE(messages.take().text, QString("代码或名称重复，请重新输入！"));
    }

    void movesAreNotWrittenUntilSaved() {
        TestEnv env;
        Database& db = env.db();
        addDictionaries(db);
        db.exec("INSERT INTO tColorSizes (colorSizesCode, colorSizesName) VALUES ('G1', '春装')");
        db.exec("INSERT INTO tColors (colorSizesCode, colorCode) VALUES ('G1', '02')");
        TfrmColorSizes list(env.data());
        // Edit mode on row 0 of the list's record set loads G1's stored colour into the chosen
        // side and leaves the rest on the left.
        TfrmColorSizesAdd editor(env.data(), false, &list.model().recordSet(), 0);
        QCOMPARE(editor.colours()->chosenCodes(), QStringList({"02"}));
        QCOMPARE(editor.colours()->leftCodes(), QStringList({"01", "03"}));
        // Moving everything across and back and then rejecting must leave tColors as it was: moves
        // change only the lists on screen until save.
        editor.colours()->moveAll(true);
        editor.colours()->moveAll(false);
        editor.reject();
        QCOMPARE(column(db, "SELECT colorCode FROM tColors"), QStringList({"02"}));
        QCOMPARE(column(db, "SELECT colorSizesName FROM tColorSizes"), QStringList({"春装"}));

        // the navigator shows each group's own colours
        db.exec("INSERT INTO tColorSizes (colorSizesCode, colorSizesName) VALUES ('G2', '夏装')");
        db.exec("INSERT INTO tColors (colorSizesCode, colorCode) VALUES ('G2', '03')");
        list.reload();
        TfrmColorSizesAdd browse(env.data(), false, &list.model().recordSet(), 0);
        // moveTo(1) steps the editor to the reloaded second group; the chosen list must be rebuilt
        // from G2's rows, showing 03 and not G1's 02.
        browse.moveTo(1);
        QCOMPARE(browse.colours()->chosenCodes(), QStringList({"03"}));
    }

    void renamingAGroupLeavesGoodsAlone() {
        TestEnv env;
        Database& db = env.db();
        addDictionaries(db);
        db.exec("INSERT INTO tColorSizes (colorSizesCode, colorSizesName) VALUES ('G1', '春装')");
        db.exec("INSERT INTO tColors (colorSizesCode, colorCode) VALUES ('G1', '02')");
        db.exec("INSERT INTO tGoods (goodsCode, goodsName, colorSizesName) VALUES ('A1', '衬衫', '春装')");
        TfrmColorSizes list(env.data());
        TfrmColorSizesAdd editor(env.data(), false, &list.model().recordSet(), 0);
        // Changing the code from G1 to G9 must carry the member colour rows to the new code (G9
        // joined with 02 reads G902), while tGoods keeps the old group name.
        editor.field("colorSizesCode")->setText("G9");
        editor.field("colorSizesName")->setText("夏装");
        QVERIFY(editor.save());
        QCOMPARE(column(db, "SELECT colorSizesCode || colorCode FROM tColors"), QStringList({"G902"}));
        QCOMPARE(column(db, "SELECT colorSizesName FROM tGoods"), QStringList({"春装"}));

        // Reloaded so the list holds the renamed row; after the confirmation, deleting it removes
        // the group and its colour rows alike.
        list.reload();
        MessageRecorder messages;
        messages.answer(QMessageBox::Ok);
        list.deleteRecord();
        QCOMPARE(messages.take().text, QString("您确定要删除颜色尺码组名称为【夏装】 的记录嘛？"));
        QCOMPARE(db.scalar("SELECT count(*) FROM tColors").toInt(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM tColorSizes").toInt(), 0);
    }

    // Existing codes of the family, the node selected, how the kind is added, the code proposed.
    void kindCodes_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("next");  // the next "新增&A" after the save
        // Codes take two digits per level, so the first child of 01 is 0101. A new code is one
        // above the highest existing sibling, and gaps are not filled: with 0101 and 0103 the next
        // child is 0104.
        const int child = int(TfrmBasic::Adding::Child), sibling = int(TfrmBasic::Adding::Sibling);
        QTest::newRow("first kind") << QStringList{} << "" << child << "01" << "02";
        QTest::newRow("first child") << QStringList{"01"} << "01" << child << "0101" << "0102";
        QTest::newRow("after 0101 and 0103") << QStringList{"01", "0101", "0103"} << "01" << child << "0104" << "0105";
        QTest::newRow("sibling of 0101") << QStringList{"01", "0101", "0102"} << "0101" << sibling << "0103" << "0104";
        // The sibling of 09 is 10, so the last two digits are counted as a number.
        QTest::newRow("09 then 10") << QStringList{"01", "09"} << "09" << sibling << "10" << "11";
        // kindCodes also adds custKind rows 01 and 02, yet the proposal is still 01: only
        // goodsKind codes are counted.
        QTest::newRow("other families ignored") << QStringList{} << "" << sibling << "01" << "02";
    }
    void kindCodes() {
        QFETCH(QStringList, existing);
        QFETCH(QString, selected);
        QFETCH(int, how);
        QFETCH(QString, proposed);
        QFETCH(QString, next);
        TestEnv env;
        addKinds(env.db(), existing);
        addKinds(env.db(), {"01", "02"}, "custKind");
        TfrmBasic window(env.data());
        QCOMPARE(window.family(), QString("goodsKind"));
        // An empty selected leaves the tree on the item it opened with.
        if (!selected.isEmpty()) window.tree()->setCurrentItem(window.nodeWithCode(selected));
        window.startAdd(TfrmBasic::Adding(how));
        QCOMPARE(window.code(), proposed);
        window.setName("新类");
        window.save();
        QVERIFY(
            !env.db()
                 .scalar("SELECT 1 FROM tKind WHERE TableName = 'goodsKind' AND code = ? AND name = '新类'",
                         {proposed})
                 .isNull());
        // The kind it was added under stays selected, opened on the new
        // kind: the next add is the new kind's sibling.
        const QString parent = proposed.left(proposed.size() - 2);
        // The parent is the proposed code without its last two digits: 0104 gives 01, and a
        // top-level 01 gives the root's empty code.
        QCOMPARE(window.code(), parent);
        QCOMPARE(window.tree()->currentItem(), window.nodeWithCode(parent));
        QVERIFY(window.nodeWithCode(parent)->isExpanded());
        // A child of the same parent again, so the proposal is one past the saved code, e.g. 0104
        // then 0105.
        window.startAdd(TfrmBasic::Adding::Child);
        QCOMPARE(window.code(), next);
    }

    // With 0199 present under 01 no two-digit child code is left, so startAdd reports
    // KindStore::LevelFull's message and the window does not enter editing.
    void hundredthKindIsRefused() {
        TestEnv env;
        addKinds(env.db(), {"01", "0199"});
        TfrmBasic window(env.data());
        window.tree()->setCurrentItem(window.nodeWithCode("01"));
        MessageRecorder messages;
        window.startAdd(TfrmBasic::Adding::Child);
        QCOMPARE(messages.take().text, KindStore::LevelFull::message());
        QVERIFY(!window.isEditing());
    }

    // After the confirmation, removing 01 also deletes 0101, its child 010101, and 0102, leaving
    // 02 as the family's only code.
    void deleteTakesTheDescendants() {
        TestEnv env;
        addKinds(env.db(), {"01", "0101", "010101", "0102", "02"});
        TfrmBasic window(env.data());
        window.tree()->setCurrentItem(window.nodeWithCode("01"));
        MessageRecorder messages;
        messages.answer(QMessageBox::Ok);
        window.removeSelected();
        QCOMPARE(messages.take().text, QString("如果您选择的是父节点，其子节点也将会删除，点击确定继续！"));
        QCOMPARE(column(env.db(), "SELECT code FROM tKind WHERE TableName = 'goodsKind'"),
                 QStringList({"02"}));

        // The top-level item is the root. Remove and edit both refuse it with a message and change
        // nothing, so no answer needs to be set.
        window.tree()->setCurrentItem(window.tree()->topLevelItem(0));
        window.removeSelected();
        QCOMPARE(messages.take().text, QString("根节点不能删除，请重新选择！"));
        window.startEdit();
        QCOMPARE(messages.take().text, QString("根节点不能编辑，请重新选择！"));
    }

    void pickerReturnsTheName() {
        TestEnv env;
        addKinds(env.db(), {"01"}, "custKind");
        // Built with a caption and a family, the window acts as a picker: its pages are disabled,
        // and choosing the root returns the caption as the name and accepts the dialog.
        TfrmBasic picker(env.data(), "客户类别", "custKind");
        QVERIFY(!picker.pages()->isEnabled());
        QCOMPARE(picker.family(), QString("custKind"));
        picker.tree()->setCurrentItem(picker.tree()->topLevelItem(0));  // the root
        picker.choose();
        QCOMPARE(picker.chosenName(), QString("客户类别"));
        QCOMPARE(picker.result(), int(QDialog::Accepted));

        TfrmBasic fromMenu(env.data());
        // Built with the data alone, choose neither records a name nor closes the dialog as
        // accepted.
        fromMenu.choose();  // writes nothing and stays
        QVERIFY(fromMenu.chosenName().isEmpty());
        QCOMPARE(fromMenu.result(), int(QDialog::Rejected));
    }
};

TARLO_TEST_MAIN(TestGroups)
#include "tst_groups.moc"
