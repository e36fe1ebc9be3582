/*
 * Tests the size dictionary: the list window TfrmSizes, its editor TfrmSizeAdd, the row/column
 * matrix TfrmShowCMHP and the tables that follow a size. Sizes are added either through the
 * windows, with an EditorDriver filling the editor the list opens, or directly through Fixtures
 * and raw INSERTs. Results are then read back with plain SQL. The cases cover the layout slots
 * created for a new size column, the editor's checks, save-and-new, a code rename that reaches
 * every referencing table, and full rollback when the rename's final update fails. Deletion,
 * picker modes and the matrix layout are covered as well.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/LayoutStore.h"
#include "common/Layouts.h"
#include "masters/Dictionary.h"
#include "masters/DictionaryAdd.h"
#include "masters/ShowCMHP.h"
#include "masters/SizeAdd.h"
#include "masters/Sizes.h"
#include "support/EditorDriver.h"
#include "support/Fixtures.h"
#include "support/Mnemonics.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"

namespace {

// Lists the tFieldShow rows with a showId in [38, 39) as "table field showId". The showId is
// formatted from a double, so 38.5 reads "38.5". Ordering by table and then showId keeps the list
// stable for comparisons.
QStringList sizeSlots(Database& db) {
    QStringList out;
    const RecordSet rs = db.query(
        "SELECT TableName, field, showId FROM tFieldShow WHERE showId >= 38 AND showId < 39 "
        "ORDER BY TableName, showId");
    for (int i = 0; i < rs.rowCount(); ++i)
        out << QString("%1 %2 %3")
                   .arg(rs.value(i, 0).toString(), rs.value(i, 1).toString())
                   .arg(rs.value(i, 2).toDouble());
    return out;
}

// The EditorDriver is built before addRecord so that it can supply these four values to the editor
// addRecord opens. Positions are passed as text and may be empty.
void addSizeThroughWindow(TfrmData& data, const QString& code, const QString& name, const QString& row,
                          const QString& column) {
    TfrmSizes list(data);
    EditorDriver driver(
        {{"sizeCode", code}, {"sizeName", name}, {"rowPosition", row}, {"colPosition", column}});
    list.addRecord();
}

// Code of the colour/size every table carries, for the rename tests.
void addReferences(Database& db) {
    Fixtures::addColor(db, "01", "红");
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S"});
    // The rename tests expect exactly one line with colour 01 and size S in tBillDetail and one in
    // tRetailDetail, and these two bills provide them.
    Fixtures::addBill(db, {1, "JH-1", "2026-12-01", "总仓", {}, {}, false, {{"A1", "01", "S", 2, 5}}});
    Fixtures::addBill(db, {2, "LS-1", "2026-12-02", "总仓", {}, {}, false, {{"A1", "01", "S", 1, 9}}});
    // The group G1, the opening-stock row and the entry-code row give tColors, tSizes, tStart and
    // tGoodsEntry one reference each to the renamed codes.
    db.exec("INSERT INTO tColorSizes (colorSizesCode, colorSizesName) VALUES ('G1', '基本组')");
    db.exec("INSERT INTO tColors (colorSizesCode, colorCode) VALUES ('G1', '01')");
    db.exec("INSERT INTO tSizes (colorSizesCode, sizeCode) VALUES ('G1', 'S')");
    db.exec(
        "INSERT INTO tStart (goodsCode, colorCode, sizeCode, depotName) VALUES ('A1', '01', 'S', '总仓')");
    db.exec(
        "INSERT INTO tGoodsEntry (entryCode, goodsCode, colorCode, sizeCode) VALUES ('690', 'A1', '01', "
        "'S')");
}

// Table and column are pasted into the statement and only the code is bound, so callers pass fixed
// names only.
int countWith(Database& db, const QString& table, const QString& column, const QString& code) {
    return db.scalar(QString("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, column), {code}).toInt();
}

}  // namespace

class TestSizes : public QObject {
    Q_OBJECT
private slots:
    void newColumnGetsSizeColumnRows() {
        TestEnv env;
        Database& db = env.db();
        // Four sizes fill row 1, columns 1 to 4, so the next size at column 5 opens a new column.
        for (int c = 1; c <= 4; ++c)
            addSizeThroughWindow(env.data(), QString("S%1").arg(c), QString("码%1").arg(c), "1",
                                 QString::number(c));
        const int before = sizeSlots(db).size();
        addSizeThroughWindow(env.data(), "XL", "XL", "1", "5");
        // A new column adds exactly two slots, one for goodsDepotDetail and one for printBill,
        // both with field "5" and showId 38.5.
        QCOMPARE(sizeSlots(db).size(), before + 2);
        QVERIFY(sizeSlots(db).contains("goodsDepotDetail 5 38.5"));
        QVERIFY(sizeSlots(db).contains("printBill 5 38.5"));
        addSizeThroughWindow(env.data(), "XXL", "XXL", "2", "5");  // same column: no rows
        QCOMPARE(sizeSlots(db).size(), before + 2);

        // the stock-by-size layout shows column 5 with both rows' sizes; column 1 has "--" below
        QStringList captions;
        // Each caption is "column=尺码|row 1 size|row 2 size", with "--" where that row has no size
        // in the column.
        for (const auto& e : LayoutStore(db).shownEntries("goodsDepotDetail"))
            if (e.showId >= 38 && e.showId < 39) captions << e.field + "=" + e.name;
        QCOMPARE(captions, QStringList({"1=尺码|码1|--", "2=尺码|码2|--", "3=尺码|码3|--", "4=尺码|码4|--",
                                        "5=尺码|XL|XXL"}));
        // The stock-by-size view also gains a column named after the new column number.
        QVERIFY(db.query("SELECT * FROM vSizeDepotDetail").hasColumn("5"));
    }

    void sizeEditorChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // A code of blanks counts as empty. The "same code" row uses lower-case "s" against the
        // existing "S", so the duplicate check ignores case. The "same name" row reuses the name
        // "S".
        QTest::newRow("no code") << "  "
                                 << "M"
                                 << "尺码代码不能为空！";
        QTest::newRow("no name") << "M"
                                 << ""
                                 << "尺码名称不能为空！";
        QTest::newRow("same code") << "s"
                                   << "新码"
                                   << "代码或名称重复，请重新输入！";
        QTest::newRow("same name") << "N1"
                                   << "S"
                                   << "代码或名称重复，请重新输入！";
    }
    void sizeEditorChecks() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestEnv env;
        Fixtures::addSize(env.db(), "S", "S", 1, 1);
        // true with no record set and row -1 opens the form for adding, as its caption shows.
        TfrmSizeAdd editor(env.data(), true, nullptr, -1);
        QCOMPARE(editor.windowTitle(), QString("尺码信息--添加"));
        editor.field("sizeCode")->setText(code);
        editor.field("sizeName")->setText(name);
        MessageRecorder messages;
        QVERIFY(!editor.save());
        const auto box = messages.take();
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, QString("提示"));
        // A refused save writes nothing, so only the fixture's S remains.
        QCOMPARE(env.db().scalar("SELECT count(*) FROM Dict_size").toInt(), 1);
    }

    void emptyPositionsSaveZero() {
        TestEnv env;
        addSizeThroughWindow(env.data(), "F", "均码", "", "");
        const RecordSet rs =
            env.db().query("SELECT rowPosition, colPosition FROM Dict_size WHERE sizeCode = 'F'");
        QCOMPARE(rs.value(0, 0).toInt(), 0);
        QCOMPARE(rs.value(0, 1).toInt(), 0);
        // toInt() of NULL would also give 0, so this check shows a real 0 was stored for an empty
        // position.
        QVERIFY(!rs.value(0, 0).isNull());
    }

    // "保存并新增&N" saves and empties the form for the next size, the keys in
    // its first field; the window stays open until 退出.
    void saveAndNewKeepsTheEditorOpen() {
        TestEnv env;
        TfrmSizeAdd editor(env.data(), true, nullptr, -1);
        editor.show();
        auto* again = editor.findChild<QPushButton*>("btnSaveAndNew");
        QVERIFY(again);
        QCOMPARE(again->text(), QString("保存并新增&N"));
        // Alt mnemonics in the window must not clash. On failure, the joined key list is printed.
        QVERIFY2(altKeysDistinct(editor), qPrintable(altKeys(editor).join(',')));
        // Two rounds: each click saves, clears the three fields and puts focus back on the code
        // field.
        for (const auto& [code, name] : {std::pair{"S", "小码"}, std::pair{"M", "中码"}}) {
            editor.setValue("sizeCode", code);
            editor.setValue("sizeName", name);
            editor.setValue("rowPosition", "1");
            again->click();
            QVERIFY(editor.isVisible());  // not closed
            QCOMPARE(editor.value("sizeCode"), QString());
            QCOMPARE(editor.value("sizeName"), QString());
            QCOMPARE(editor.value("rowPosition"), QString());
            QCOMPARE(editor.focusWidget(), static_cast<QWidget*>(editor.field("sizeCode")));
        }
        QCOMPARE(editor.savedCount(), 2);
        // Ordering by rowid gives insertion order, showing both sizes were saved in the order
        // typed.
        QCOMPARE(env.db().scalar("SELECT group_concat(sizeName, ',') FROM (SELECT sizeName FROM Dict_size ORDER BY rowid)").toString(),
                 QString("小码,中码"));

        TfrmSizes list(env.data());
        // From the list: each size saved with 保存并新增 is listed while the editor stays open.
        int listed = -1;
        {
            // The lambda stands in for the modal editor the list opens. Reading the list's row
            // count inside it shows that the list already holds S, M and L while the editor is
            // still open. Returning Rejected then ends it as 退出 would.
            ModalDriver<TfrmSizeAdd> driver([&](TfrmSizeAdd* adding) {
                adding->setValue("sizeCode", "L");
                adding->setValue("sizeName", "大码");
                adding->setValue("rowPosition", "1");
                adding->findChild<QPushButton*>("btnSaveAndNew")->click();
                listed = list.model().rowCount();
                return int(QDialog::Rejected);
            });
            list.addRecord();
        }
        QCOMPARE(listed, 3);
        // Opening in edit mode on row 0 of the list's record set gives a form without the
        // save-and-new button.
        TfrmSizeAdd edit(env.data(), false, &list.model().recordSet(), 0);
        QVERIFY(!edit.findChild<QPushButton*>("btnSaveAndNew"));  // an edit saves and closes
    }

    void renamingASizeCodeFollowsEverywhere() {
        TestEnv env;
        Database& db = env.db();
        addReferences(db);
        TfrmSizes list(env.data());
        // Only the code changes. editRecord works on the current row, here the single size S.
        EditorDriver driver({{"sizeCode", "SS"}});
        list.editRecord();
        QVERIFY(driver.saved);
        QCOMPARE(driver.caption, QString("尺码信息--编辑"));
        // addReferences left exactly one S in each of these tables, so after the rename each holds
        // one SS and no S.
        for (const char* table :
             {"Dict_size", "tBillDetail", "tRetailDetail", "tSizes", "tGoodsSize", "tStart", "tGoodsEntry"}) {
            QVERIFY2(countWith(db, table, "sizeCode", "SS") == 1, table);
            QVERIFY2(countWith(db, table, "sizeCode", "S") == 0, table);
        }
        // The view still reports the stock under the name S, which shows the detail rows and the
        // dictionary were renamed together.
        QCOMPARE(
            db.scalar("SELECT COALESCE(SUM(number), 0) FROM vDepotDetail WHERE sizeName = 'S'").toDouble(),
            1.0);
    }

    void renameFailingInItsLastStatementChangesNothing_data() {
        QTest::addColumn<bool>("colour");
        QTest::newRow("size") << false;
        QTest::newRow("colour") << true;
    }
    void renameFailingInItsLastStatementChangesNothing() {
        QFETCH(bool, colour);
        TestEnv env;
        Database& db = env.db();
        addReferences(db);
        // The temporary trigger aborts every update of tStart with the text 'disk full'. Every
        // earlier statement of the rename must therefore be undone for the checks below to pass.
        db.exec(
            "CREATE TEMP TRIGGER failStart BEFORE UPDATE ON tStart BEGIN SELECT RAISE(ABORT, 'disk full'); "
            "END");
        MessageRecorder messages;
        if (colour) {
            TfrmDictionary list(env.data(), DictionaryDef::colour());
            // The colour case goes through the generic dictionary window with the colour
            // definition, renaming 01 to 99.
            EditorDriver driver({{"colorCode", "99"}});
            list.editRecord();
            QVERIFY(!driver.saved);
        } else {
            TfrmSizes list(env.data());
            EditorDriver driver({{"sizeCode", "SS"}});
            list.editRecord();
            QVERIFY(!driver.saved);
        }
        QVERIFY(messages.take().text.contains("disk full"));
        const QString column = colour ? "colorCode" : "sizeCode";
        const QString old = colour ? "01" : "S";
        // Each referencing table and the dictionary still holds the old code exactly once.
        for (const char* table : {"tBillDetail", "tRetailDetail", "tStart"})
            QVERIFY2(countWith(db, table, column, old) == 1, table);
        QCOMPARE(countWith(db, colour ? "Dict_color" : "Dict_size", column, old), 1);
        QCOMPARE(countWith(db, colour ? "tColors" : "tSizes", column, old), 1);
        QCOMPARE(countWith(db, colour ? "tGoodsColor" : "tGoodsSize", column, old), 1);
    }

    void deleteAsksWithTheName() {
        TestEnv env;
        Fixtures::addSize(env.db(), "S", "小号", 1, 1);
        TfrmSizes list(env.data());
        MessageRecorder messages;
        // The confirmation is answered with Ok in advance, so the delete goes ahead.
        messages.answer(QMessageBox::Ok);
        list.deleteRecord();
        // The question names the size by its name 小号, not by its code S.
        QCOMPARE(messages.take().text, QString("您确定要删除尺码名称为【小号】 的记录嘛？"));
        QCOMPARE(env.db().scalar("SELECT count(*) FROM Dict_size").toInt(), 0);
    }

    void pickerModesAndGoodsFilter_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("picked");
        // Both rows pick size m: mode 1 returns its name and mode 2 its code.
        QTest::newRow("name") << 1 << "M";
        QTest::newRow("code") << 2 << "m";
    }
    void pickerModesAndGoodsFilter() {
        QFETCH(int, mode);
        QFETCH(QString, picked);
        TestEnv env;
        Fixtures::addSize(env.db(), "s", "S", 1, 1);
        Fixtures::addSize(env.db(), "m", "M", 1, 2);
        Fixtures::addGoods(env.db(), "A1", "衬衫", {}, {"m"});
        TfrmSizes list(env.data());
        list.setPickerMode(mode);
        // The goods filter keeps only the sizes A1 carries, here m alone, which leaves one row.
        list.setGoodsFilter("A1");
        QCOMPARE(list.model().rowCount(), 1);
        list.grid()->setCurrentSourceRow(0);
        list.pick();
        QCOMPARE(list.pickedText(), picked);
    }

    void matrixShowsEverySize() {
        TestEnv env;
        Fixtures::addSize(env.db(), "S", "S", 1, 1);
        Fixtures::addSize(env.db(), "XS", "XS", 2, 1);
        Fixtures::addSize(env.db(), "M", "M", 1, 2);
        Fixtures::addSize(env.db(), "F", "均码", 0, 0);  // outside the grid's numbering
        TfrmShowCMHP window(env.data());
        QTableWidget* m = window.matrix();
        QCOMPARE(window.windowTitle(), QString("尺码横排显示"));
        // The grid spans positions 0 to the largest used, plus one caption row and one caption
        // column: rows 0 to 2 give 4 rows, and columns 0 to 2 give 4 columns.
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->columnCount(), 4);
        QCOMPARE(m->item(0, 0)->text(), QString("行\\列"));
        QCOMPARE(m->item(0, 1)->text(), QString("0"));
        // The size at row r, column c sits in cell (r+1, c+1). 均码 at (0,0) lands in (1,1), S at
        // (1,1) in (2,2), XS at (2,1) in (3,2), and M at (1,2) in (2,3).
        QCOMPARE(m->item(1, 1)->text(), QString("均码"));
        QCOMPARE(m->item(2, 2)->text(), QString("S"));
        QCOMPARE(m->item(3, 2)->text(), QString("XS"));
        QCOMPARE(m->item(2, 3)->text(), QString("M"));
    }
};

TARLO_TEST_MAIN(TestSizes)
#include "tst_sizes.moc"
