/*
 * Qt Test cases for the goods list TfrmGoods and its editor TfrmGoodsAdd. They cover kind-tree
 * filtering, adding goods with a colour/size group, the checks on kinds, dictionaries, prices and
 * duplicates, moving a renamed goods code through the tables that use it, a missing picture, and
 * deletion. addCatalogue seeds three colours and two sizes, and a kind tree with 01 over 0101
 * (itself over 010101) and 0102, plus a separate 02. It also adds four goods whose typeName holds
 * a kind name, and group G1 with colours 01, 02 and size M. Results are read back through the list
 * model or raw queries.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "masters/ChooserLists.h"
#include "masters/Goods.h"
#include "masters/GoodsAdd.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// Goods codes of the list's current rows, in model order.
QStringList codes(TfrmGoods& list) {
    QStringList out;
    for (int r = 0; r < list.model().rowCount(); ++r) out << list.model().value(r, "goodsCode").toString();
    return out;
}

// Returns the first column of every row that sql yields, as strings.
QStringList column(Database& db, const QString& sql) {
    QStringList out;
    const RecordSet rs = db.query(sql);
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.value(i, 0).toString();
    return out;
}

void addCatalogue(Database& db) {
    Fixtures::addColor(db, "01", "红", 1);
    Fixtures::addColor(db, "02", "蓝", 2);
    Fixtures::addColor(db, "03", "黑", 3);
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    db.exec(
        "INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', '01', '上装'), ('goodsKind', '0101', "
        "'衬衫'),"
        " ('goodsKind', '010101', '长袖衬衫'), ('goodsKind', '0102', 'T恤'), ('goodsKind', '02', '下装')");
    // typeName stores kind names: A001 is 衬衫, A002 is 长袖衬衫 (a sub-kind of 衬衫), B001 is T恤, and
    // C001 is 下装.
    db.exec(
        "INSERT INTO tGoods (goodsCode, goodsName, typeName) VALUES ('A001', '纯棉衬衫', '衬衫'),"
        " ('A002', '亚麻长袖', '长袖衬衫'), ('B001', '圆领T恤', 'T恤'), ('C001', '牛仔裤', '下装')");
    db.exec("INSERT INTO tColorSizes (colorSizesCode, colorSizesName) VALUES ('G1', '春装组')");
    db.exec("INSERT INTO tColors (colorSizesCode, colorCode) VALUES ('G1', '01'), ('G1', '02')");
    db.exec("INSERT INTO tSizes (colorSizesCode, sizeCode) VALUES ('G1', 'M')");
}
}  // namespace

class TestGoods : public QObject {
    Q_OBJECT
private slots:
    void kindNodeTakesItsSubKinds() {
        TestEnv env;
        addCatalogue(env.db());
        TfrmGoods list(env.data());
        QCOMPARE(list.windowTitle(), QString("货品管理"));
        QCOMPARE(codes(list), QStringList({"A001", "A002", "B001", "C001"}));
        QTreeWidget* tree = list.kindTree();
        tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));  // 0101-衬衫
        // The 衬衫 node takes A001 and also A002 from its sub-kind.
        list.find();
        QCOMPARE(codes(list), QStringList({"A001", "A002"}));
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));  // 01-上装
        list.find();
        // 上装 adds B001 from 0102, the sibling of 衬衫.
        QCOMPARE(codes(list), QStringList({"A001", "A002", "B001"}));
        tree->setCurrentItem(tree->topLevelItem(0));
        QCOMPARE(list.fieldList()->currentText(), QString("名称"));
        // Back on the root, the keyword 衬 on the default 名称 field matches only 纯棉衬衫, because
        // A002's name 亚麻长袖 lacks 衬.
        list.keyword()->setText("衬");
        list.find();
        QCOMPARE(codes(list), QStringList({"A001"}));
    }

    void addWithGroupThenOneColourBack() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        TfrmGoodsAdd editor(env.data(), true, nullptr, -1);
        QCOMPARE(editor.windowTitle(), QString("货品信息--添加"));
        // A new goods defaults addTime to today's date in ISO form.
        QCOMPARE(editor.value("addTime"), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(editor.groupList()->itemText(1), QString("春装组"));
        editor.groupList()->setCurrentIndex(1);
        // applyGroup is called with the group's name after the index change, and fills the chosen
        // colours with G1's 01 and 02.
        editor.applyGroup("春装组");
        QCOMPARE(editor.colours()->chosenCodes(), QStringList({"01", "02"}));
        editor.colours()->rightGrid()->setCurrentSourceRow(0);
        editor.colours()->moveCurrent(false);  // 红 back to the left
        // After the move only 02 stays chosen. The saved colours follow the chosen list, while the
        // size M comes from the group.
        editor.setValue("goodsCode", "D001");
        editor.setValue("goodsName", "风衣");
        QVERIFY(editor.save());  // prices left empty
        const RecordSet row = db.query("SELECT * FROM tGoods WHERE goodsCode = 'D001'");
        // Prices left empty are stored as 0.
        QCOMPARE(row.value(0, "colorSizesName").toString(), QString("春装组"));
        for (const char* price : {"buyPrice", "sellPrice", "tradePrice"})
            QCOMPARE(row.value(0, price).toDouble(), 0.0);
        QCOMPARE(column(db, "SELECT colorCode FROM tGoodsColor WHERE goodsCode = 'D001'"),
                 QStringList({"02"}));
        QCOMPARE(column(db, "SELECT sizeCode FROM tGoodsSize WHERE goodsCode = 'D001'"), QStringList({"M"}));
    }

    // A kind or a brand typed by hand must be one of its list: goods of kind
    // "T" (a character lost) would stand in no node of the kind tree.
    void kindsAndDictionariesComeFromTheirLists_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // T is not a kind, while T恤 is. A brand missing from its dictionary is refused the same
        // way, and an empty message means the save must succeed.
        QTest::newRow("a kind cut short") << "typeName" << "T" << "货品类型“T”不在列表中，请从列表中选择！";
        QTest::newRow("a kind of the tree") << "typeName" << "T恤" << "";
        QTest::newRow("a brand not in the list") << "brandName" << "无名牌" << "品牌名称“无名牌”不在列表中，请从列表中选择！";
    }
    void kindsAndDictionariesComeFromTheirLists() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestEnv env;
        addCatalogue(env.db());
        TfrmGoodsAdd editor(env.data(), true, nullptr, -1);
        editor.setValue("goodsCode", "X1");
        editor.setValue("goodsName", "样品");
        editor.setValue(column, typed);
        MessageRecorder messages;
        // The save's result must equal "no message expected", and the count confirms that a
        // refused save writes nothing.
        QCOMPARE(editor.save(), message.isEmpty());
        if (!message.isEmpty()) QCOMPARE(messages.take().text, message);
        QCOMPARE(env.db().scalar("SELECT count(*) FROM tGoods WHERE goodsCode = 'X1'").toInt(), message.isEmpty() ? 1 : 0);
    }

    void nonNumericPriceIsRefused() {
        TestEnv env;
        TfrmGoodsAdd editor(env.data(), true, nullptr, -1);
        editor.setValue("goodsCode", "X1");
        editor.setValue("goodsName", "样品");
        // Removing the validator lets the text reach the numeric check made in save.
        editor.field("sellPrice")->setValidator(nullptr);
        editor.setValue("sellPrice", "十元");
        MessageRecorder messages;
        QVERIFY(!editor.save());
        QCOMPARE(messages.take().text, QString("零售价必须是数字！"));
        QCOMPARE(env.db().scalar("SELECT count(*) FROM tGoods").toInt(), 0);
    }

    void codeChangeMovesLinesAndOpeningStock() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        // A001 gets colour 03, outside G1, which a bill line, the opening stock and a barcode all
        // use.
        db.exec("INSERT INTO tGoodsColor (goodsCode, colorCode) VALUES ('A001', '03')");
        Fixtures::addBill(db, {1, "JH-1", "2026-12-01", "总仓", {}, {}, false, {{"A001", "03", "S", 2, 5}}});
        db.exec("INSERT INTO tStart (goodsCode, depotName) VALUES ('A001', '总仓')");
        db.exec(
            "INSERT INTO tGoodsEntry (entryCode, goodsCode, colorCode, sizeCode) VALUES ('690', 'A001', "
            "'03', 'S')");
        // Deleting A002 frees its code so A001 can be renamed to it.
        db.exec("DELETE FROM tGoods WHERE goodsCode = 'A002'");  // A002 is free
        TfrmGoods list(env.data());
        TfrmGoodsAdd editor(env.data(), false, &list.model().recordSet(), 0);
        // Row 0 is A001; its chosen colours load from tGoodsColor.
        QCOMPARE(editor.colours()->chosenCodes(), QStringList({"03"}));
        editor.setValue("goodsCode", "A002");
        // After the save, every table that held A001 holds A002: bill lines, opening stock, goods
        // colours and barcodes.
        QVERIFY(editor.save());
        QCOMPARE(column(db, "SELECT goodsCode FROM tBillDetail"), QStringList({"A002"}));
        QCOMPARE(column(db, "SELECT goodsCode FROM tStart"), QStringList({"A002"}));
        QCOMPARE(column(db, "SELECT goodsCode FROM tGoodsColor"), QStringList({"A002"}));
        QCOMPARE(column(db, "SELECT goodsCode FROM tGoodsEntry"), QStringList({"A002"}));
    }

    void editDuplicates_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Traced rows: keeping the code with another goods' name gives the name message; taking
        // another goods' code, or a new code with another's name, gives the code-or-name message.
        QTest::newRow("name of another item") << "A001"
                                              << "牛仔裤"
                                              << "名称已存在，请重新输入！";
        QTest::newRow("code of another item") << "C001"
                                              << "纯棉衬衫"
                                              << "货品代码或名称重复，请重新输入！";
        QTest::newRow("new code, name of another") << "Z9"
                                                   << "牛仔裤"
                                                   << "货品代码或名称重复，请重新输入！";
    }
    void editDuplicates() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestEnv env;
        addCatalogue(env.db());
        TfrmGoods list(env.data());
        TfrmGoodsAdd editor(env.data(), false, &list.model().recordSet(), 0);
        editor.setValue("goodsCode", code);
        editor.setValue("goodsName", name);
        MessageRecorder messages;
        QVERIFY(!editor.save());
        QCOMPARE(messages.take().text, message);
        // In every row, A001 is left as it was.
        QCOMPARE(env.db().scalar("SELECT goodsName FROM tGoods WHERE goodsCode = 'A001'").toString(),
                 QString("纯棉衬衫"));
    }

    void missingPictureShowsTheRest() {
        TestEnv env;
        addCatalogue(env.db());
        env.db().exec(
            "UPDATE tGoods SET goodsImg = '/no/such/picture.jpg', sellPrice = 99 WHERE goodsCode = 'A001'");
        TfrmGoods list(env.data());
        TfrmGoodsAdd editor(env.data(), false, &list.model().recordSet(), 0);
        // The missing file leaves the picture empty, while the other fields still load.
        QVERIFY(editor.picture()->pixmap().isNull());
        QCOMPARE(editor.value("sellPrice"), QString("99"));
        QCOMPARE(editor.value("goodsImg"), QString("/no/such/picture.jpg"));
    }

    void deleteTakesColoursAndSizes() {
        TestEnv env;
        Database& db = env.db();
        addCatalogue(db);
        db.exec("INSERT INTO tGoodsColor (goodsCode, colorCode) VALUES ('A001', '01')");
        db.exec("INSERT INTO tGoodsSize (goodsCode, sizeCode) VALUES ('A001', 'S')");
        TfrmGoods list(env.data());
        list.grid()->setCurrentSourceRow(0);
        MessageRecorder messages;
        messages.answer(QMessageBox::Ok);
        list.deleteRecord();
        // The delete question names the goods code. Answering Ok removes A001 with its only
        // tGoodsColor and tGoodsSize rows, and the list reloads without it.
        QCOMPARE(messages.take().text, QString("您确定要删除货品编号为【A001】 的记录嘛？"));
        QCOMPARE(db.scalar("SELECT count(*) FROM tGoodsColor").toInt(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM tGoodsSize").toInt(), 0);
        QCOMPARE(codes(list), QStringList({"A002", "B001", "C001"}));
    }
};

TARLO_TEST_MAIN(TestGoods)
#include "tst_goods.moc"
