/*
 * Qt Test cases for goods barcodes: the generator window TfrmEntryCreate, the batch window
 * TfrmEntryBatch and its EntryStore, the barcode editor TfrmEntryAdd, and the barcode list with
 * its TfrmFindEntry search. Barcodes live in tGoodsEntry as rows of (entryCode, goodsCode,
 * colorCode, sizeCode), one per goods-colour-size variant. Generated codes join the goods code
 * with the size and colour codes, in the order the chosen rule sets. A code that another variant
 * already holds is left out and named in the message. The helpers seed goods with colours, sizes
 * and kinds, and flatten tGoodsEntry into "code:goods+colour+size" strings for comparison.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "masters/Entry.h"
#include "masters/BarcodeRule.h"
#include "masters/EntryAdd.h"
#include "masters/EntryBatch.h"
#include "masters/EntryCreate.h"
#include "masters/EntryStore.h"
#include "masters/FindEntry.h"
#include "support/Fixtures.h"
#include "support/Mnemonics.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {
// A01 has colours 01 and 02 and sizes S and M, so it has four variants. B01 has one, 01/S.
void addGoods(Database& db) {
    Fixtures::addColor(db, "01", "红", 1);
    Fixtures::addColor(db, "02", "蓝", 2);
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    Fixtures::addGoods(db, "A01", "衬衫", {"01", "02"}, {"S", "M"});
    Fixtures::addGoods(db, "B01", "裤子", {"01"}, {"S"});
}

// Each string is the entryCode, a colon, then the goods, colour and size codes run together. For
// example, "A01S01:A0101S" is barcode A01S01 on A01, colour 01, size S. Rows come in entryCode
// order.
QStringList barcodes(Database& db) {
    QStringList out;
    const RecordSet rs = db.query(
        "SELECT entryCode || ':' || goodsCode || colorCode || sizeCode FROM tGoodsEntry "
        "ORDER BY entryCode");
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.value(i, 0).toString();
    return out;
}

// Three goods under a small kind tree: A01 (上装 > 衬衫) without barcodes,
// B01 (上装) with its one barcode, C01 (裤子) with one of its two.
void addKindedGoods(Database& db) {
    addGoods(db);
    db.exec("INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', '01', '上装'),"
            " ('goodsKind', '0101', '衬衫类'), ('goodsKind', '02', '裤装')");
    Fixtures::addGoods(db, "C01", "短裤", {"02"}, {"S", "M"});
    // typeName holds the kind name, not its code: A01 sits under 衬衫类 (0101), B01 under 上装 (01),
    // and C01 under 裤装 (02).
    db.exec("UPDATE tGoods SET typeName = CASE goodsCode WHEN 'A01' THEN '衬衫类' WHEN 'B01' THEN '上装'"
            " ELSE '裤装' END");
    db.exec("INSERT INTO tGoodsEntry VALUES ('KEEP1', 'B01', '01', 'S'), ('KEEP2', 'C01', '02', 'S')");
}

// Maps a data row's scope text to an EntryStore::Scope. "goods" takes a comma-separated code list
// and "kind" takes a kind code. Any other text, such as "all", leaves the default-constructed
// scope, which the all-goods row expects to cover every goods.
EntryStore::Scope scopeOf(const QString& kind, const QString& value) {
    EntryStore::Scope scope;
    if (kind == "goods") {
        scope.kind = EntryStore::Scope::Kind::Goods;
        scope.goodsCodes = value.split(',');
    } else if (kind == "kind") {
        scope.kind = EntryStore::Scope::Kind::GoodsKind;
        scope.kindCode = value;
    }
    return scope;
}
}  // namespace

class TestEntries : public QObject {
    Q_OBJECT
private slots:
    void generateAndSave() {
        TestEnv env;
        Database& db = env.db();
        addGoods(db);
        // OLD is A01's barcode for 01/S and is replaced by the generated one. A01S02 is already
        // held by B01's variant.
        db.exec("INSERT INTO tGoodsEntry VALUES ('OLD', 'A01', '01', 'S')");     // replaced
        db.exec("INSERT INTO tGoodsEntry VALUES ('A01S02', 'B01', '01', 'S')");  // another variant's code
        TfrmEntryCreate generator(env.data());
        // On failure, the window's Alt keys are printed joined by commas.
        QVERIFY2(altKeysDistinct(generator), qPrintable(altKeys(generator).join(',')));
        QCOMPARE(generator.rule()->currentText(), QString("货品代码+尺码代码+颜色代码"));
        MessageRecorder messages;
        // Without a goods name, generation stops and prompts for one.
        generator.generate();
        QCOMPARE(messages.take().text, QString("请输入货品名称！"));
        generator.goodsName()->setText("衬衫");
        generator.generate();
        QStringList codes;
        for (int r = 0; r < generator.rows().rowCount(); ++r)
            codes << generator.rows().value(r, "entryCode").toString();
        codes.sort();
        // Under the default size-then-colour rule, A01 + S + 01 gives A01S01. All four variants
        // are listed, including A01S02, which B01 holds.
        QCOMPARE(codes, QStringList({"A01M01", "A01M02", "A01S01", "A01S02"}));
        generator.save();
        // The save writes three codes. A01S02 is skipped and named because B01 holds it, and OLD
        // is gone, replaced by A01S01 for the same variant.
        QCOMPARE(messages.take().text, QString("已保存3个条码。\n下列条码已存在，导致部分条码未生成成功：A01S02"));
        QCOMPARE(barcodes(db),
                 QStringList({"A01M01:A0101M", "A01M02:A0102M", "A01S01:A0101S", "A01S02:B0101S"}));

        // Index 1 is the colour-then-size rule, so A01 + 01 + S gives A0101S. clearRows empties
        // the grid before generating again.
        generator.rule()->setCurrentIndex(1);
        generator.clearRows();
        generator.generate();
        QCOMPARE(generator.rows().rowCount(), 4);
        QCOMPARE(generator.rows().value(0, "entryCode").toString().left(5),
                 QString("A0101"));  // colour first
        generator.save();
        QCOMPARE(messages.take().text, QString("已保存4个条码。"));  // said, not silent
        // This save replaces A01's size-first codes with the colour-first ones, one barcode per
        // variant, while B01's A01S02 stays.
        QCOMPARE(barcodes(db), QStringList({"A0101M:A0101M", "A0101S:A0101S", "A0102M:A0102M", "A0102S:A0102S",
                                            "A01S02:B0101S"}));
    }

    // Only variants without a barcode get one; every other barcode stays.
    void batchScopes_data() {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("summary");
        // kept are the barcodes that addKindedGoods seeds; every row expects them unchanged.
        const QStringList kept = {"KEEP1:B0101S", "KEEP2:C0102S"};
        const QStringList a01 = {"A01M01:A0101M", "A01M02:A0102M", "A01S01:A0101S", "A01S02:A0102S"};
        // Choosing A01 and B01: B01 already has its only barcode, so only A01's four variants get
        // codes. The summary counts 2 goods, 1 given codes, 4 codes made and 1 variant kept.
        QTest::newRow("chosen goods") << "goods" << "A01,B01" << QStringList(a01 + kept)
                                      << "共2个货品，已为其中1个货品生成4个条码。\n已有条码的1个款色码保持不变。";
        QStringList many = {"A01"};
        // The X codes match no goods, so this row expects the same result as the two-code row
        // above.
        for (int i = 0; i < 600; ++i) many << QString("X%1").arg(i);  // more than one statement binds
        many << "B01";
        QTest::newRow("many chosen goods") << "goods" << many.join(',') << QStringList(a01 + kept)
                                           << "共2个货品，已为其中1个货品生成4个条码。\n已有条码的1个款色码保持不变。";
        // Kind 01 takes A01 through its sub-kind 0101, and B01 directly.
        QTest::newRow("kind and the kinds below")
            << "kind" << "01" << QStringList(a01 + kept)
            << "共2个货品，已为其中1个货品生成4个条码。\n已有条码的1个款色码保持不变。";
        // Kind 0101 reaches A01 alone.
        QTest::newRow("kind below only") << "kind" << "0101" << QStringList(a01 + kept)
                                         << "共1个货品，已为其中1个货品生成4个条码。";
        // All goods also brings C01's missing 02/M variant as C01M02: 5 codes over 2 goods, with 2
        // variants kept.
        QTest::newRow("all goods") << "all" << "" << QStringList(a01 + QStringList{"C01M02:C0102M"} + kept)
                                   << "共3个货品，已为其中2个货品生成5个条码。\n已有条码的2个款色码保持不变。";
        // B01 already has its only barcode, so nothing is written.
        QTest::newRow("nothing missing") << "goods" << "B01" << kept
                                         << "共1个货品，没有生成新条码。\n已有条码的1个款色码保持不变。";
        // No kind 09 exists, so no goods match.
        QTest::newRow("no goods") << "kind" << "09" << kept << "没有符合条件的货品，没有生成条码。";
    }
    void batchScopes() {
        QFETCH(QString, scope);
        QFETCH(QString, value);
        QFETCH(QStringList, after);
        QFETCH(QString, summary);
        TestEnv env;
        Database& db = env.db();
        addKindedGoods(db);
        const EntryStore::BatchResult result =
            EntryStore(db).generateMissing(scopeOf(scope, value), BarcodeRule::Order::SizeColour);
        QCOMPARE(result.summary(), summary);
        after.sort();
        QCOMPARE(barcodes(db), after);
    }

    // The batch makes the codes the generator window makes, under either rule.
    void batchFollowsTheGeneratorsRule_data() {
        QTest::addColumn<int>("rule");
        QTest::newRow("size then colour") << 0;
        QTest::newRow("colour then size") << 1;
    }
    void batchFollowsTheGeneratorsRule() {
        QFETCH(int, rule);
        TestEnv env;
        Database& db = env.db();
        addGoods(db);
        TfrmEntryCreate generator(env.data());
        generator.goodsName()->setText("衬衫");
        generator.rule()->setCurrentIndex(rule);
        generator.generate();
        QStringList fromWindow;
        for (int r = 0; r < generator.rows().rowCount(); ++r)
            fromWindow << generator.rows().value(r, "entryCode").toString() + ":" +
                              generator.rows().value(r, "goodsCode").toString() +
                              generator.rows().value(r, "colorCode").toString() +
                              generator.rows().value(r, "sizeCode").toString();
        fromWindow.sort();

        // With goods {"A01"} the window opens with chosen goods checked. Its rule list has as many
        // entries as the generator's, so the same index picks the same rule in both.
        TfrmEntryBatch batch(env.data(), {"A01"});
        QVERIFY(batch.chosenGoods()->isChecked());
        QCOMPARE(batch.rule()->count(), generator.rule()->count());
        batch.rule()->setCurrentIndex(rule);
        MessageRecorder messages;
        QVERIFY(batch.generate());
        QCOMPARE(messages.take().text, QString("共1个货品，已为其中1个货品生成4个条码。"));
        // barcodes() sorts by entryCode, which matches the sorted rows from the window.
        QCOMPARE(barcodes(db), fromWindow);
    }

    // A code another variant has is left out and named; a failing write
    // leaves nothing of the batch.
    void batchRefusalsAndFailure() {
        TestEnv env;
        Database& db = env.db();
        addGoods(db);
        db.exec("INSERT INTO tGoodsEntry VALUES ('A01S02', 'B01', '01', 'S')");
        // An empty goods list opens on all goods and hides the chosen-goods option.
        TfrmEntryBatch batch(env.data(), {});
        QVERIFY(batch.allGoods()->isChecked());
        QVERIFY(!batch.chosenGoods()->isVisibleTo(&batch));
        // By-kind with no kind chosen is refused before anything is written.
        batch.byKind()->setChecked(true);
        MessageRecorder messages;
        QVERIFY(!batch.generate());
        QCOMPARE(messages.take().text, QString("请选择一个货品类别！"));

        // The trigger aborts the insert of A01M02, so the write fails partway. Afterwards only the
        // seeded row is left, which shows that A01's codes inserted before the failure are gone
        // too, and the box carries the Error icon.
        db.exec("CREATE TRIGGER injected BEFORE INSERT ON tGoodsEntry WHEN NEW.entryCode = 'A01M02'"
                " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        batch.allGoods()->setChecked(true);
        QVERIFY(!batch.generate());
        QCOMPARE(messages.take().icon, MessageService::Icon::Error);
        QCOMPARE(barcodes(db), QStringList({"A01S02:B0101S"}));

        db.exec("DROP TRIGGER injected");
        // Once the trigger is dropped, the same window succeeds. A01 gets three codes, A01S02 is
        // refused because B01 holds it, and B01's own variant counts as kept.
        QVERIFY(batch.generate());
        QCOMPARE(messages.take().text,
                 QString("共2个货品，已为其中1个货品生成3个条码。\n已有条码的1个款色码保持不变。\n"
                         "下列条码已被其他货品使用，未生成：A01S02"));
        QCOMPARE(barcodes(db), QStringList({"A01M01:A0101M", "A01M02:A0102M", "A01S01:A0101S", "A01S02:B0101S"}));
    }

    void editorRules_data() {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QStringList>("values");  // code, goods, colour, size
        QTest::addColumn<QString>("message");
        // The seeded rows are 111 on A01 01/S and 222 on A01 01/M. An empty colour is refused
        // before any duplicate check.
        QTest::newRow("empty field") << true << QStringList{"690", "A01", "", "S"}
                                     << "部分内容为空，请填写完整！";
        // Adding 111, which is already used, hits the duplicate-barcode check.
        QTest::newRow("barcode used")
            << true << QStringList{"111", "A01", "02", "M"} << "货品条码重复，请重新输入！";
        // 690 is free, but A01 01/S already has 111.
        QTest::newRow("variant has one")
            << true << QStringList{"690", "A01", "01", "S"} << "已存在此组合的条码记录，请重新选择！";
        // Editing row 0 (barcode 111) onto code 222 clashes with the other row.
        QTest::newRow("edit onto a used barcode")
            << false << QStringList{"222", "A01", "01", "S"} << "货品条码重复，请重新输入！";
        // Keeping code 111 but moving it to 01/M clashes with the variant that 222 holds.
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
        // add selects add or edit mode; in both, the editor is attached to the list's record set
        // at row 0.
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
        // The variant keeps a single barcode, with its code changed to 999.
        QCOMPARE(barcodes(db), QStringList({"999:A0101S"}));
    }

    void colourButtonNeedsGoods() {
        TestEnv env;
        TfrmEntryAdd editor(env.data(), true, nullptr, -1);
        MessageRecorder messages;
        // Without a goods code the colour picker is not opened; a prompt asks for the goods first.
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
        // The list joins the goods name onto each barcode row.
        QCOMPARE(list.model().value(0, "goodsName").toString(), QString("衬衫"));
        TfrmFindEntry search;
        // The conditions come from TfrmFindEntry and are applied with setConditions; 裤 matches
        // B01's name 裤子.
        search.field("goodsName")->setText("裤");
        list.setConditions(search.conditions());
        QCOMPARE(list.model().rowCount(), 1);
        search.field("goodsName")->setText("%");
        list.setConditions(search.conditions());
        QCOMPARE(list.model().rowCount(), 0);  // literal
        // Empty conditions bring back both rows before the delete.
        list.setConditions({});
        list.grid()->setCurrentSourceRow(0);
        MessageRecorder messages;
        messages.answer(QMessageBox::Ok);
        list.deleteRecord();
        // The delete question names the record by its barcode.
        QCOMPARE(messages.take().text, QString("您确定要删除货品条码为【111】 的记录嘛？"));
        QCOMPARE(barcodes(db), QStringList({"222:B0101S"}));
    }
};

TARLO_TEST_MAIN(TestEntries)
#include "tst_entries.moc"
