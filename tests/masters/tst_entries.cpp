#include <QComboBox>
#include <QLineEdit>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "masters/Entry.h"
#include "masters/EntryAdd.h"
#include "masters/EntryCreate.h"
#include "masters/FindEntry.h"
#include "support/Fixtures.h"
#include "support/Mnemonics.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
void addGoods(Database& db) {
    Fixtures::addColor(db, "01", "红", 1);
    Fixtures::addColor(db, "02", "蓝", 2);
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    Fixtures::addGoods(db, "A01", "衬衫", {"01", "02"}, {"S", "M"});
    Fixtures::addGoods(db, "B01", "裤子", {"01"}, {"S"});
}

QStringList barcodes(Database& db) {
    QStringList out;
    const RecordSet rs = db.query(
        "SELECT entryCode || ':' || goodsCode || colorCode || sizeCode FROM tGoodsEntry "
        "ORDER BY entryCode");
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.value(i, 0).toString();
    return out;
}
}  // namespace

class TestEntries : public QObject {
    Q_OBJECT
private slots:
    void generateAndSave() {
        TestEnv env;
        Database& db = env.db();
        addGoods(db);
        db.exec("INSERT INTO tGoodsEntry VALUES ('OLD', 'A01', '01', 'S')");     // replaced
        db.exec("INSERT INTO tGoodsEntry VALUES ('A01S02', 'B01', '01', 'S')");  // another variant's code
        TfrmEntryCreate generator(env.data());
        QVERIFY2(altKeysDistinct(generator), qPrintable(altKeys(generator).join(',')));
        QCOMPARE(generator.rule()->currentText(), QString("货品代码+尺码代码+颜色代码"));
        MessageRecorder messages;
        generator.generate();
        QCOMPARE(messages.take().text, QString("请输入货品名称！"));
        generator.goodsName()->setText("衬衫");
        generator.generate();
        QStringList codes;
        for (int r = 0; r < generator.rows().rowCount(); ++r)
            codes << generator.rows().value(r, "entryCode").toString();
        codes.sort();
        QCOMPARE(codes, QStringList({"A01M01", "A01M02", "A01S01", "A01S02"}));
        generator.save();
        QCOMPARE(messages.take().text, QString("已保存3个条码。\n下列条码已存在，导致部分条码未生成成功：A01S02"));
        QCOMPARE(barcodes(db),
                 QStringList({"A01M01:A0101M", "A01M02:A0102M", "A01S01:A0101S", "A01S02:B0101S"}));

        generator.rule()->setCurrentIndex(1);
        generator.clearRows();
        generator.generate();
        QCOMPARE(generator.rows().rowCount(), 4);
        QCOMPARE(generator.rows().value(0, "entryCode").toString().left(5),
                 QString("A0101"));  // colour first
        generator.save();
        QCOMPARE(messages.take().text, QString("已保存4个条码。"));  // said, not silent
        QCOMPARE(barcodes(db), QStringList({"A0101M:A0101M", "A0101S:A0101S", "A0102M:A0102M", "A0102S:A0102S",
                                            "A01S02:B0101S"}));
    }

    void editorRules_data() {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QStringList>("values");  // code, goods, colour, size
        QTest::addColumn<QString>("message");
        QTest::newRow("empty field") << true << QStringList{"690", "A01", "", "S"}
                                     << "部分内容为空，请填写完整！";
        QTest::newRow("barcode used")
            << true << QStringList{"111", "A01", "02", "M"} << "货品条码重复，请重新输入！";
        QTest::newRow("variant has one")
            << true << QStringList{"690", "A01", "01", "S"} << "已存在此组合的条码记录，请重新选择！";
        QTest::newRow("edit onto a used barcode")
            << false << QStringList{"222", "A01", "01", "S"} << "货品条码重复，请重新输入！";
        QTest::newRow("edit onto a variant with one")
            << false << QStringList{"111", "A01", "01", "M"} << "已存在此组合的条码记录，请重新选择！";
    }
    void editorRules() {
        QFETCH(bool, add);
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        TestEnv env;
        Database& db = env.db();
        addGoods(db);
        db.exec("INSERT INTO tGoodsEntry VALUES ('111', 'A01', '01', 'S'), ('222', 'A01', '01', 'M')");
        TfrmEntry list(env.data());
        TfrmEntryAdd editor(env.data(), add, &list.model().recordSet(), 0);
        const QStringList columns = {"entryCode", "goodsCode", "colorCode", "sizeCode"};
        for (int i = 0; i < 4; ++i) editor.setValue(columns[i], values[i]);
        MessageRecorder messages;
        QVERIFY(!editor.save());
        QCOMPARE(messages.take().text, message);
    }

    void editingOnlyTheBarcode() {
        TestEnv env;
        Database& db = env.db();
        addGoods(db);
        db.exec("INSERT INTO tGoodsEntry VALUES ('111', 'A01', '01', 'S')");
        TfrmEntry list(env.data());
        TfrmEntryAdd editor(env.data(), false, &list.model().recordSet(), 0);
        QCOMPARE(editor.windowTitle(), QString("货品条码--编辑"));
        editor.setValue("entryCode", "999");  // the variant itself already has a barcode: not checked
        QVERIFY(editor.save());
        QCOMPARE(barcodes(db), QStringList({"999:A0101S"}));
    }

    void colourButtonNeedsGoods() {
        TestEnv env;
        TfrmEntryAdd editor(env.data(), true, nullptr, -1);
        MessageRecorder messages;
        editor.pickVariantPart("colorCode");
        QCOMPARE(messages.take().text, QString("请先选择货品！"));
    }

    void searchAndDelete() {
        TestEnv env;
        Database& db = env.db();
        addGoods(db);
        db.exec("INSERT INTO tGoodsEntry VALUES ('111', 'A01', '01', 'S'), ('222', 'B01', '01', 'S')");
        TfrmEntry list(env.data());
        QCOMPARE(list.model().rowCount(), 2);
        QCOMPARE(list.model().value(0, "goodsName").toString(), QString("衬衫"));
        TfrmFindEntry search;
        search.field("goodsName")->setText("裤");
        list.setConditions(search.conditions());
        QCOMPARE(list.model().rowCount(), 1);
        search.field("goodsName")->setText("%");
        list.setConditions(search.conditions());
        QCOMPARE(list.model().rowCount(), 0);  // literal
        list.setConditions({});
        list.grid()->setCurrentSourceRow(0);
        MessageRecorder messages;
        messages.answer(QMessageBox::Ok);
        list.deleteRecord();
        QCOMPARE(messages.take().text, QString("您确定要删除货品条码为【111】 的记录嘛？"));
        QCOMPARE(barcodes(db), QStringList({"222:B0101S"}));
    }
};

TARLO_TEST_MAIN(TestEntries)
#include "tst_entries.moc"
