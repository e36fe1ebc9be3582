/*
 * Qt Test cases for the shared dictionary list TfrmDictionary and editor TfrmDictionaryAdd, both
 * driven by a DictionaryDef that names one table and its code column. The data-driven case runs
 * the same add, duplicate and delete path over each of the five entries of DictionaryDef::all(),
 * indexed 0 to 4. The other cases cover the order field, the code-recall box and its
 * next-free-code rule, navigating records, picker modes, and saving column widths. Editors open in
 * add mode with a null record set and row -1, or in edit mode on the list's record set at a row.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "masters/Dictionary.h"
#include "masters/DictionaryAdd.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

class TestDictionaries : public QObject {
    Q_OBJECT
private slots:
    // One implementation, five configurations: the same add works on each.
    void addEditDelete_data() {
        // codeField and nameField are widget object names looked up with findChild. prefix is the
        // start of the delete question, which ends with the record's name and a fixed tail.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("codeField");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("addCaption");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("colour") << 0 << "edtColorCode"
                                << "edtColorName"
                                << "颜色--添加"
                                << "您确定要删除颜色名称为【";
        QTest::newRow("brand") << 1 << "edtBrandCode"
                               << "edtBrand"
                               << "品牌--添加"
                               << "您确定要删除品牌名称为【";
        QTest::newRow("season") << 2 << "edtSeasonCode"
                                << "edtSeason"
                                << "季节--添加"
                                << "您确定要删除季节名称为【";
        QTest::newRow("year") << 3 << "edtYearCode"
                              << "edtYear"
                              << "年份--添加"
                              << "您确定要删除年份名称为【";
        QTest::newRow("pattern") << 4 << "edtPatternCode"
                                 << "edtPattern"
                                 << "款式--添加"
                                 << "您确定要删除款式名称为【";
    }
    void addEditDelete() {
        QFETCH(int, which);
        QFETCH(QString, codeField);
        QFETCH(QString, nameField);
        QFETCH(QString, addCaption);
        QFETCH(QString, prefix);
        // which indexes DictionaryDef::all(); the rows assume the order colour, brand, season,
        // year, pattern.
        const DictionaryDef& def = *DictionaryDef::all()[which];
        TestEnv env;
        Database& db = env.db();
        {
            // Each block ends its editor before the next step opens a new one.
            TfrmDictionaryAdd editor(env.data(), def, true, nullptr, -1);
            QCOMPARE(editor.windowTitle(), addCaption);
            // The spaced code " 01 " is stored trimmed, as the lookups on '01' below show.
            editor.findChild<QLineEdit*>(codeField)->setText(" 01 ");
            editor.findChild<QLineEdit*>(nameField)->setText("甲");
            QVERIFY(editor.save());  // empty order: 0
        }
        // def.table and def.codeColumn are spliced into the SQL, so the same query reaches each
        // dictionary's table.
        QCOMPARE(
            db.scalar("SELECT [position] FROM " + def.table + " WHERE " + def.codeColumn + " = '01'").toInt(),
            0);
        QCOMPARE(env.data().config().readString("OtherInfo", def.codeColumn),
                 QString("01"));  // the code just saved
        {
            TfrmDictionaryAdd editor(env.data(), def, true, nullptr, -1);
            editor.findChild<QLineEdit*>(codeField)->setText("02");
            // A new code with the existing name 甲 is refused, so names must be unique as well as
            // codes.
            editor.findChild<QLineEdit*>(nameField)->setText("甲");
            MessageRecorder messages;
            QVERIFY(!editor.save());
            QCOMPARE(messages.take().text, QString("代码或名称重复，请重新输入！"));
        }
        TfrmDictionary list(env.data(), def);
        QCOMPARE(list.model().rowCount(), 1);
        MessageRecorder messages;
        messages.answer(QMessageBox::Ok);
        list.deleteRecord();
        // The delete question names the record by its name, not by its code.
        QCOMPARE(messages.take().text, prefix + "甲】 的记录嘛？");
        QCOMPARE(db.scalar("SELECT count(*) FROM " + def.table).toInt(), 0);
    }

    void orderMustBeAWholeNumber() {
        TestEnv env;
        TfrmDictionaryAdd editor(env.data(), DictionaryDef::brand(), true, nullptr, -1);
        editor.field("brandCode")->setText("01");
        editor.field("brandName")->setText("甲");
        // Removing the validator lets non-digit text reach save, so the check made inside save is
        // the one exercised.
        editor.field("position")->setValidator(nullptr);
        editor.field("position")->setText("第一");
        MessageRecorder messages;
        QVERIFY(!editor.save());
        QCOMPARE(messages.take().text, QString("排序必须是整数！"));
    }

    void lastCodeRecall() {
        TestEnv env;
        // The last saved code is read from the OtherInfo section, under the key named after the
        // code column.
        env.data().config().writeString("OtherInfo", "colorCode", "07");
        TfrmDictionaryAdd editor(env.data(), DictionaryDef::colour(), true, nullptr, -1);
        QCheckBox* box = editor.recallBox();
        QCOMPARE(box->text(), QString("自动编号"));
        // Checking the box fills in the code. With no colours stored, 07 is free and is proposed
        // as it is; unchecking the box clears the code again.
        box->setChecked(true);
        QCOMPARE(editor.field("colorCode")->text(), QString("07"));
        box->setChecked(false);
        QCOMPARE(editor.field("colorCode")->text(), QString());
        // In edit mode the recall box is hidden.
        TfrmDictionaryAdd edit(env.data(), DictionaryDef::colour(), false, nullptr, -1);
        QVERIFY(!edit.recallBox()->isVisibleTo(&edit));
    }

    // "自动编号" proposes a code no colour has, and the save takes it.
    void recallProposesTheNextFreeCode_data() {
        QTest::addColumn<QString>("stored");  // the code saved last
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("proposed");
        // Traced rows: the stored 01 is taken and so is 02, so 03 follows; with nothing stored,
        // the codes 01, 02, 10 yield 11, one past 10; a stored 07 that no colour has is offered
        // again; C99 keeps its letter and its number grows to C100; an empty table with nothing
        // stored starts at 01.
        QTest::newRow("last saved is taken") << "01" << QStringList{"01", "02"} << "03";
        QTest::newRow("none saved yet") << "" << QStringList{"01", "02", "10"} << "11";
        QTest::newRow("last saved was deleted") << "07" << QStringList{"01"} << "07";
        QTest::newRow("letters kept, width grows") << "C99" << QStringList{"C99"} << "C100";
        QTest::newRow("empty table") << "" << QStringList{} << "01";
    }
    void recallProposesTheNextFreeCode() {
        QFETCH(QString, stored);
        QFETCH(QStringList, existing);
        QFETCH(QString, proposed);
        TestEnv env;
        for (const QString& code : existing) Fixtures::addColor(env.db(), code, "色" + code);
        env.data().config().writeString("OtherInfo", "colorCode", stored);
        TfrmDictionaryAdd editor(env.data(), DictionaryDef::colour(), true, nullptr, -1);
        // The code comes from the recall box alone; the save must accept it and store the row
        // under that code.
        editor.recallBox()->setChecked(true);
        QCOMPARE(editor.field("colorCode")->text(), proposed);
        editor.field("colorName")->setText("新色");
        QVERIFY(editor.save());
        QCOMPARE(env.db().scalar("SELECT colorName FROM Dict_color WHERE colorCode = ?", {proposed}).toString(),
                 QString("新色"));
    }

    void navigatorMovesThroughTheList() {
        TestEnv env;
        // The positions 1 to 3 give the list the order 季1, 季2, 季3.
        for (int i = 1; i <= 3; ++i)
            env.db().exec("INSERT INTO Dict_season (seasonCode, seasonName, [position]) VALUES (?, ?, ?)",
                          {QString::number(i), QString("季%1").arg(i), i});
        TfrmDictionary list(env.data(), DictionaryDef::season());
        // Opening at row 0 of the list's own record set lets the navigator buttons move through
        // those same rows.
        TfrmDictionaryAdd editor(env.data(), DictionaryDef::season(), false, &list.model().recordSet(), 0);
        QCOMPARE(editor.windowTitle(), QString("季节--编辑"));
        QCOMPARE(editor.field("seasonName")->text(), QString("季1"));
        // btnLast jumps to the last row (季3). btnPrior then steps back one row, whose code 2
        // becomes oldCode, the key that the save updates.
        editor.findChild<QPushButton*>("btnLast")->click();
        QCOMPARE(editor.field("seasonName")->text(), QString("季3"));
        editor.findChild<QPushButton*>("btnPrior")->click();
        QCOMPARE(editor.oldCode(), QString("2"));
        editor.field("seasonName")->setText("夏");
        QVERIFY(editor.save());
        QCOMPARE(env.db().scalar("SELECT seasonName FROM Dict_season WHERE seasonCode = '2'").toString(),
                 QString("夏"));
    }

    void brandPickerKeepsItsToolBar() {
        TestEnv env;
        env.db().exec("INSERT INTO Dict_brand (brandCode, brandName) VALUES ('01', '澜拓')");
        TfrmDictionary list(env.data(), DictionaryDef::brand());
        list.setPickerMode(1, true);
        list.show();
        // In this picker mode the toolbar stays visible while Panel2 is hidden.
        QVERIFY(list.findChild<QWidget*>("ToolBar1")->isVisible());
        QVERIFY(!list.findChild<QWidget*>("Panel2")->isVisible());
        list.grid()->setCurrentSourceRow(0);
        // A double-click on the view picks the current row: the picked text is the brand name, and
        // the dialog ends as accepted.
        emit list.grid()->view()->doubleClicked(list.grid()->layoutModel()->index(0, 0));
        QCOMPARE(list.pickedText(), QString("澜拓"));
        QCOMPARE(list.result(), int(QDialog::Accepted));
    }

    void closingSavesTheLayout() {
        TestEnv env;
        TfrmDictionary list(env.data(), DictionaryDef::brand());
        list.show();
        // Column 1 here is brandName; reject stores its width of 222 in tFieldShow under TableName
        // brand.
        list.grid()->setColumnWidth(1, 222);
        list.reject();  // "关闭"
        QCOMPARE(env.db()
                     .scalar("SELECT width FROM tFieldShow WHERE TableName = 'brand' AND field = 'brandName'")
                     .toInt(),
                 222);
    }

    void colourPickerWithGoodsFilter() {
        TestEnv env;
        Fixtures::addColor(env.db(), "01", "红", 1);
        Fixtures::addColor(env.db(), "02", "蓝", 2);
        Fixtures::addGoods(env.db(), "A1", "衬衫", {"02"}, {});
        TfrmDictionary list(env.data(), DictionaryDef::colour());
        QCOMPARE(list.model().rowCount(), 2);
        // Mode 2 with the goods filter keeps only the colours that goods A1 has, which is just 02.
        // In this mode the picked text is the code, not the name.
        list.setPickerMode(2);
        list.setGoodsFilter("A1");
        QCOMPARE(list.model().rowCount(), 1);
        list.grid()->setCurrentSourceRow(0);
        list.pick();
        QCOMPARE(list.pickedText(), QString("02"));
    }
};

TARLO_TEST_MAIN(TestDictionaries)
#include "tst_dictionaries.moc"
