/*
 * Exercises the data grid end to end: a test writes layout rows for a key into tFieldShow, fills a
 * RecordSetModel, sets it as the DataGrid's source model and then calls applyLayout. It then
 * checks the resulting columns, captions, footers, number formatting, editing, sorting and popup
 * menu. The source model is always set before applyLayout, because the layout binds its fields to
 * the data's columns and leaves out any field the data lacks. Further tests cover saveLayout
 * writing the dragged order and widths back, the TfrmFieldShow chooser, size-slot columns, and
 * whether every shipped layout binds to the data its window queries.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "app/Data.h"
#include "app/RecordSetModel.h"
#include "common/DataGrid.h"
#include "common/FieldShow.h"
#include "common/GridDelegate.h"
#include "common/GroupHeaderView.h"
#include "common/LayoutStore.h"
#include "common/Layouts.h"
#include "schema/LayoutRows.h"
#include "support/Fixtures.h"
#include "statistics/StatisticsStore.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {

// A small layout "t" over goodsCode, goodsName, number, price, money.
void addLayout(Database& db, const QString& key = "t") {
    // After TableName, each row holds, in the INSERT's column order: field, caption, show, showId,
    // width, SumField, ShowButton, DotSize, ReadOnly and showmoney. The tests below bear out their
    // roles. SumField 2 on goodsCode gives the count footer, and 1 on number and money gives sums.
    // DotSize picks the decimals setting: number follows quantity decimals and money follows money
    // decimals. ReadOnly blocks editing of goodsCode, ShowButton gives it the ellipsis, and
    // showmoney ties money to right 41 in the chooser. remark has show 0, so five of the six
    // fields are shown.
    const QList<QVariantList> rows = {
        {"goodsCode", "货品代码", 1, 0, 90, 2, 1, 0, 1, 0},
        {"goodsName", "货品名称", 1, 1, 120, 0, 0, 0, 0, 0},
        {"number", "数量", 1, 2, 60, 1, 0, 2, 0, 0},
        {"price", "单价", 1, 3, 60, 0, 0, 1, 0, 0},
        {"money", "金额", 1, 4, 70, 1, 0, 3, 0, 1},
        {"remark", "备注", 0, 5, 100, 0, 0, 0, 0, 0},
    };
    // The loop takes each row by value so that prepend can put the key in front without touching
    // the const list, and every row gets the same TableName.
    for (QVariantList r : rows) {
        r.prepend(key);
        db.exec(
            "INSERT INTO tFieldShow (TableName, field, name, show, showId, width, SumField, ShowButton, "
            "DotSize,"
            " ReadOnly, showmoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            r);
    }
}

// Builds count rows. goodsCode cycles A0, A1, A2, number is i+1, price is 2.5, money is number
// times 2.5, and remark is null. For 12 rows the numbers sum to 78 and the money to 195.
RecordSet lines(int count) {
    RecordSet rs({"goodsCode", "goodsName", "number", "price", "money", "remark"});
    for (int i = 0; i < count; ++i)
        rs.appendRow({QString("A%1").arg(i % 3), QStringLiteral("衬衫%1").arg(i), double(i + 1), 2.5,
                      (i + 1) * 2.5, QVariant()});
    return rs;
}

// Builds the standard grid in the order the grid needs: layout rows, then data, then source model,
// then layout. With an empty fields list the layout's own shown set is used.
struct GridFixture {
    explicit GridFixture(TestEnv& env, int rows = 12, const QStringList& fields = {}) {
        addLayout(env.db());
        model.setRecordSet(lines(rows));
        grid.setSourceModel(&model);
        // A non-empty fields list narrows the columns to those fields but keeps the layout's
        // order, as fieldListAndMissingColumns checks.
        applyLayout(grid, env.data(), "t", fields);
        // The grid is sized and shown so that its view and header are laid out before the tests
        // query widths, headers and editors.
        grid.resize(600, 300);
        grid.show();
    }
    RecordSetModel model;
    DataGrid grid;
};

// Returns the fields LayoutStore reports as shown for the key, in stored order. The tests use it
// to see what saveLayout and the chooser wrote.
QStringList shownFields(Database& db, const QString& key) {
    QStringList out;
    for (const auto& e : LayoutStore(db).shownEntries(key)) out << e.field;
    return out;
}

}  // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void columnsCaptionsAndFooters() {
        TestEnv env;  // decimals: price 2, quantity 0, amount 2
        GridFixture f(env);
        DataGrid& grid = f.grid;
        // Five of the six layout rows have show 1, so the column count tracks the show flag and
        // not the row count.
        QCOMPARE(grid.columns().size(), 5);  // the hidden remark is not shown
        QCOMPARE(grid.layoutModel()->headerData(1, Qt::Horizontal).toString(), QString("货品名称"));
        QCOMPARE(grid.columnWidth(1), 120);
        // Footer 0 belongs to goodsCode, whose SumField 2 gives the row count behind the caption.
        // Footer 1 is empty because goodsName has SumField 0.
        QCOMPARE(grid.footerText(0), QString("合计： 12"));
        QCOMPARE(grid.footerText(2), QString("78"));      // 1 + ... + 12, quantity decimals 0
        QCOMPARE(grid.footerText(4), QString("195.00"));  // amounts with two decimals
        QCOMPARE(grid.footerText(1), QString());
        // Row 2 holds number 3 and price 2.5. Number uses the quantity decimals (0) and price uses
        // the price decimals (2).
        QCOMPARE(grid.layoutModel()->index(2, 2).data().toString(), QString("3"));
        QCOMPARE(grid.layoutModel()->index(2, 3).data().toString(), QString("2.50"));
    }

    // The layout model formats cells from the session settings read when the layout is applied, so
    // both settings are changed before the fixture is built.
    void decimalsFollowTheSettings() {
        TestEnv env;
        env.data().session().quantityDecimals = 2;
        env.data().session().moneyDecimals = 11;  // beyond 10: the plain number
        GridFixture f(env, 2);
        QCOMPARE(f.grid.layoutModel()->index(0, 2).data().toString(), QString("1.00"));
        // Row 1's money is 2 × 2.5 = 5. With money decimals set to 11 the cell shows 5 and not a
        // zero-padded value.
        QCOMPARE(f.grid.layoutModel()->index(1, 4).data().toString(), QString("5"));
    }

    // Footers are recomputed on every model change. Appending number 10 gives 1+2+10 = 13, and
    // setting that row to 20 gives 1+2+20 = 23. Removing row 0 drops the count back to 2.
    void footersFollowTheRows() {
        TestEnv env;
        GridFixture f(env, 2);
        // Editing is switched on first so that appendRow and the layout model's setData below take
        // effect.
        f.model.setEditable(true);
        QCOMPARE(f.grid.footerText(0), QString("合计： 2"));
        f.model.appendRow({"B1", "裤子", 10.0, 1.0, 10.0});
        QCOMPARE(f.grid.footerText(0), QString("合计： 3"));
        QCOMPARE(f.grid.footerText(2), QString("13"));
        QVERIFY(f.grid.layoutModel()->setData(f.grid.layoutModel()->index(2, 2), 20.0));
        QCOMPARE(f.grid.footerText(2), QString("23"));
        f.model.removeRows(0, 1);
        QCOMPARE(f.grid.footerText(0), QString("合计： 2"));
    }

    // The extra row names a field the data lacks. Its showId of 1.5 would place it between
    // goodsName and number if it bound.
    void fieldListAndMissingColumns() {
        TestEnv env;
        addLayout(env.db());
        env.db().exec(
            "INSERT INTO tFieldShow (TableName, field, name, show, showId) VALUES ('t', 'nothere', '无', 1, "
            "1.5)");
        RecordSetModel model;
        model.setRecordSet(lines(3));
        DataGrid grid;
        grid.setSourceModel(&model);
        // The expected warning is registered before applyLayout emits it. QtTest fails the test if
        // the registered message never arrives.
        QTest::ignoreMessage(QtWarningMsg, "grid layout: column \"nothere\" is not in the data; left out");
        applyLayout(grid, env.data(), "t");
        QCOMPARE(grid.visibleFields(), QStringList({"goodsCode", "goodsName", "number", "price", "money"}));
        applyLayout(grid, env.data(), "t", {"money", "goodsCode"});
        // The requested order money, goodsCode is ignored, and the layout's order is kept.
        QCOMPARE(grid.visibleFields(), QStringList({"goodsCode", "money"}));
    }

    void readOnlyColumnsAndPickLists() {
        TestEnv env;
        GridFixture f(env, 3);
        f.model.setEditable(true);
        LayoutModel* m = f.grid.layoutModel();
        // ReadOnly 1 on goodsCode clears the editable flag even though the model is editable.
        // goodsName, with ReadOnly 0, stays editable.
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));  // goodsCode is read-only
        QVERIFY(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
        f.grid.setPickList("goodsName", {"红", "蓝"});
        // The static_cast relies on the grid installing a GridDelegate on its view.
        auto* delegate = static_cast<GridDelegate*>(f.grid.view()->itemDelegate());
        // Once a pick list is set for goodsName, the delegate's editor for that column becomes a
        // combo box holding the list's items.
        QWidget* editor = delegate->createEditor(f.grid.view()->viewport(), {}, m->index(0, 1));
        auto* combo = qobject_cast<QComboBox*>(editor);
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        // The editor is parented to the viewport but never handed to the view, so the test deletes
        // it itself.
        delete editor;
    }

    void sortMarkersAndEllipsis() {
        TestEnv env;
        GridFixture f(env, 6);
        DataGrid& grid = f.grid;
        LayoutModel* m = grid.layoutModel();
        // clickTitle takes a column and whether to add to the current sort keys. A first click
        // sorts ascending, which matches the data's own order here.
        grid.clickTitle(2, false);  // number ascending: the data's order
        QCOMPARE(m->index(0, 2).data().toString(), QString("1"));
        grid.clickTitle(2, false);  // again: descending
        QCOMPARE(m->index(0, 2).data().toString(), QString("6"));
        // A plain click replaces the sort keys with goodsCode alone. With six rows, A0 holds
        // numbers 1 and 4, A1 holds 2 and 5, and A2 holds 3 and 6.
        grid.clickTitle(0, false);  // goodsCode A0, A0, A1, A1, A2, A2
        // Adding number as a second key and clicking it again flips only that key. A0's rows then
        // read 4, then 1.
        grid.clickTitle(2, true);   // then number
        grid.clickTitle(2, true);   // descending within each code
        QCOMPARE(m->index(0, 0).data().toString(), QString("A0"));
        QCOMPARE(m->index(0, 2).data().toString(), QString("4"));
        QCOMPARE(m->index(1, 2).data().toString(), QString("1"));
        // sortGoodsList turns the grid's sort keys into an ordering clause, with DESC only on the
        // descending key.
        QCOMPARE(sortGoodsList(grid), QString("goodsCode, number DESC"));

        int pressedRow = -1;
        QString pressedField;
        // The handler captures locals by reference. This works because pressEllipsis calls it
        // synchronously while they are still alive.
        grid.setButtonHandler([&](int row, const QString& field) {
            pressedRow = row;
            pressedField = field;
        });
        // View row 1 after the sort is A0 with number 1, which is data row 0. The handler
        // therefore gets the source row, not the view row, and the current row moves there too.
        grid.pressEllipsis(1, 0);
        QCOMPARE(pressedRow, 0);  // the second row shown is data row 0 (A0, number 1)
        QCOMPARE(pressedField, QString("goodsCode"));
        QCOMPARE(grid.currentSourceRow(), 0);
    }

    void multiLevelCaptions() {
        TestEnv env;
        addLayout(env.db());
        // A '|' in a caption splits it into header levels. number gets two levels, and price with
        // three parts makes the header three levels deep.
        env.db().exec("UPDATE tFieldShow SET name = '数量|合计' WHERE field = 'number'");
        env.db().exec("UPDATE tFieldShow SET name = '数量|单价|元' WHERE field = 'price'");
        RecordSetModel model;
        model.setRecordSet(lines(3));
        DataGrid grid;
        grid.setSourceModel(&model);
        applyLayout(grid, env.data(), "t");
        grid.resize(500, 200);
        grid.show();
        QCOMPARE(grid.groupHeader()->levelCount(), 3);
        // Each level takes at least one line of the font, so three levels need at least three line
        // heights.
        QVERIFY(grid.groupHeader()->height() >= 3 * grid.fontMetrics().height());
        // Grabbing renders the widget, which runs the group header's paint code over all levels.
        QVERIFY(!grid.grab().isNull());  // paints without trouble
    }

    void saveLayoutStoresTheDraggedOrder() {
        TestEnv env;
        GridFixture f(env, 3);
        QHeaderView* header = f.grid.view()->horizontalHeader();
        // moveSection changes only the visual order. Logical column 4, money, is drawn first.
        header->moveSection(4, 0);  // money first
        // The width goes to logical column 1, goodsName. After the save it lands on entries[2],
        // because money now comes ahead of goodsName.
        f.grid.setColumnWidth(1, 150);
        MessageRecorder messages;
        // The last argument 1 asks for a confirmation box. MessageRecorder captures it so no
        // dialog blocks the test.
        saveLayout(f.grid, env.data(), "t", 1);
        const auto box = messages.take();
        QCOMPARE(box.text, QString("列属性已成功保存!"));
        QCOMPARE(box.buttons, QMessageBox::Ok);
        QCOMPARE(shownFields(env.db(), "t"),
                 QStringList({"money", "goodsCode", "goodsName", "number", "price"}));
        const auto entries = LayoutStore(env.db()).shownEntries("t");
        // Saving renumbers showId to 0, 1, 2 and so on in visual order, replacing the original
        // values.
        for (int i = 0; i < entries.size(); ++i) QCOMPARE(entries[i].showId, double(i));
        QCOMPARE(entries[2].width, 150);

        saveLayout(f.grid, env.data(), "t", 0);  // no message
        applyLayout(f.grid, env.data(), "t", {"goodsCode"});
        env.db().exec("UPDATE tFieldShow SET width = 1 WHERE field = 'goodsCode'");
        // With a single column shown, saveLayout writes nothing and shows nothing. The width set
        // directly in the table stays 1.
        saveLayout(f.grid, env.data(), "t", 1);  // one column: not saved, nothing shown
        QCOMPARE(env.db().scalar("SELECT width FROM tFieldShow WHERE field = 'goodsCode'").toInt(), 1);
    }

    void popupMenuEntries() {
        TestEnv env;
        GridFixture f(env, 3);
        QStringList captions;
        for (QAction* a : f.grid.popupMenu()->actions()) captions << a->text();
        // The popup holds three actions, and the third is the refresh one triggered below.
        QCOMPARE(captions, QStringList({"设置列显示", "保存列属性", "刷新"}));
        env.db().exec("UPDATE tFieldShow SET show = 1 WHERE field = 'remark'");
        // The grid keeps the columns it applied. A change to tFieldShow shows up only when the
        // refresh action reapplies the layout.
        QCOMPARE(f.grid.columns().size(), 5);  // shown only after "刷新"
        f.grid.popupMenu()->actions()[2]->trigger();
        QCOMPARE(f.grid.columns().size(), 6);
    }

    // Right 41 decides whether the chooser offers money, the field with showmoney 1.
    void columnChooser_data() {
        QTest::addColumn<bool>("moneyRight");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("without right 41") << false << QStringList({"货品代码", "货品名称", "数量", "单价"});
        QTest::newRow("with right 41")
            << true << QStringList({"货品代码", "货品名称", "数量", "单价", "金额"});
    }
    void columnChooser() {
        QFETCH(bool, moneyRight);
        QFETCH(QStringList, shown);
        TestEnv env;
        addLayout(env.db());
        env.data().session().rights[41] = moneyRight;
        TfrmFieldShow chooser(env.data(), "t");
        QCOMPARE(chooser.windowTitle(), QString("选择显示的字段"));
        auto texts = [](QListWidget* list) {
            QStringList out;
            for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
            return out;
        };
        // Only remark has show 0, so it is the only hidden entry. Without right 41, money appears
        // in neither list.
        QCOMPARE(texts(chooser.hiddenList()), QStringList({"备注"}));
        QCOMPARE(texts(chooser.shownList()), shown);

        chooser.hiddenList()->item(0)->setSelected(true);
        // Moving remark to the right empties the left list, and with nothing left to add, btnAdd
        // is disabled.
        chooser.moveSelected(true);
        QVERIFY(!chooser.findChild<QPushButton*>("btnAdd")->isEnabled());  // left list empty
        chooser.shownList()->item(0)->setSelected(true);
        chooser.moveSelected(false);  // 货品代码 to the left
        MessageRecorder messages;
        chooser.confirm();
        QCOMPARE(messages.take().text, QString("修改完成！"));
        QStringList expected = {"goodsName", "number", "price", "money", "remark"};
        // remark is appended after the shown fields and goodsCode is dropped. money stays shown in
        // both data rows, because a field that is not offered keeps its stored state.
        QCOMPARE(shownFields(env.db(), "t"), expected);  // money keeps its state when not offered
    }

    // Sizes S (1,1), XS (2,1) and M (1,2); nothing at (2,2).
    void sizeColumns() {
        TestEnv env;
        Database& db = env.db();
        // Removes any layout rows for both keys, so only the slot rows inserted below exist.
        db.exec("DELETE FROM tFieldShow WHERE TableName IN ('goodsDepotDetail', 'printBill')");  // slots only
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addSize(db, "XS", "XS", 2, 1);
        Fixtures::addSize(db, "M", "M", 1, 2);
        // Inserts slots 1 to 3 for each key, all hidden, with showId 38.1, 38.2 and 38.3.
        for (const QString& key : {QString("goodsDepotDetail"), QString("printBill")})
            for (int slot = 1; slot <= 3; ++slot)
                db.exec(
                    "INSERT INTO tFieldShow (TableName, field, name, show, showId) VALUES (?, ?, '', 0, ?)",
                    {key, QString::number(slot), 38 + slot / 10.0});
        // buildSizeColumns shows each slot that has a size in any row the query returns. The
        // caption lists the size name per row, with '--' where a row has no size in that slot.
        // Slot 3 has no size and stays hidden.
        buildSizeColumns(env.data(), "goodsDepotDetail",
                         "SELECT DISTINCT rowPosition FROM Dict_size ORDER BY rowPosition");
        auto shown = [&](const QString& key) {
            QStringList out;
            for (const auto& e : LayoutStore(db).shownEntries(key)) out << e.field + "=" + e.name;
            return out;
        };
        // For goodsDepotDetail, '尺码' is put first as a top caption level over the row names.
        QCOMPARE(shown("goodsDepotDetail"), QStringList({"1=尺码|S|XS", "2=尺码|M|--"}));
        // a bill using only row 1 prints the size names alone
        buildSizeColumns(env.data(), "printBill", "SELECT 1");
        // With only row 1 selected, each caption is just that row's size name.
        QCOMPARE(shown("printBill"), QStringList({"1=S", "2=M"}));
        buildSizeColumns(env.data(), "printBill",
                         "SELECT DISTINCT rowPosition FROM Dict_size ORDER BY rowPosition");
        QCOMPARE(shown("printBill"), QStringList({"1=S|XS", "2=M|--"}));

        // the grid shows them under one "尺码" caption, and saving the order keeps the slots
        RecordSetModel model;
        // The data's columns are named after the slot fields, so the slot layout rows bind to
        // them.
        RecordSet data({"goodsCode", "1", "2"});
        data.appendRow({"A1", 3.0, 4.0});
        model.setRecordSet(data);
        // goodsCode gets showId 0, which is below the slots' 38.x, so it comes first.
        db.exec(
            "INSERT INTO tFieldShow (TableName, field, name, show, showId) VALUES ('goodsDepotDetail', "
            "'goodsCode', '货品代码', 1, 0)");
        DataGrid grid;
        grid.setSourceModel(&model);
        applyLayout(grid, env.data(), "goodsDepotDetail");
        QCOMPARE(grid.visibleFields(), QStringList({"goodsCode", "1", "2"}));
        // The '尺码|S|XS' captions make the group header three levels deep.
        QCOMPARE(grid.groupHeader()->levelCount(), 3);
        // After the save renumbers showIds, rebuilding the slot captions must keep goodsCode and
        // both slots shown and in order.
        saveLayout(grid, env.data(), "goodsDepotDetail", 0);
        buildSizeColumns(env.data(), "goodsDepotDetail",
                         "SELECT DISTINCT rowPosition FROM Dict_size ORDER BY rowPosition");
        QCOMPARE(shown("goodsDepotDetail"),
                 QStringList({"goodsCode=货品代码", "1=尺码|S|XS", "2=尺码|M|--"}));
    }

    // Every layout a new database ships binds to the data its window shows.
    void shippedLayoutsBind() {
        const QMap<QString, QString> statements = {
            {"user", "SELECT * FROM tUser"},
            {"size", "SELECT * FROM Dict_size"},
            {"sizeRight",
             "SELECT s.sizeCode, d.sizeName FROM tSizes s JOIN Dict_size d ON d.sizeCode = s.sizeCode"},
            {"color", "SELECT * FROM Dict_color"},
            {"colorRight",
             "SELECT c.colorCode, d.colorName FROM tColors c JOIN Dict_color d ON d.colorCode = c.colorCode"},
            {"colorSizes", "SELECT * FROM tColorSizes"},
            {"brand", "SELECT * FROM Dict_brand"},
            {"season", "SELECT * FROM Dict_season"},
            {"year", "SELECT * FROM Dict_year"},
            {"pattern", "SELECT * FROM Dict_pattern"},
            {"goodsDepotDetail", "SELECT * FROM vSizeDepotDetail"},
            {"depot", "SELECT * FROM tDepot"},
            {"bank", "SELECT * FROM Dict_bank"},
            {"custom", "SELECT * FROM tCustom"},
            {"provider", "SELECT * FROM tProvider"},
            {"employee", "SELECT * FROM tEmployee"},
            {"goods", "SELECT * FROM tGoods"},
            {"selectGoods", "SELECT * FROM tGoods"},
            {"billCount", "SELECT b.*, '' AS providerName FROM tBill b"},
            {"billQuery", "SELECT b.* FROM tBill b"},
            {"stock", "SELECT * FROM vOtherDetail"},
            {"stockBack", "SELECT * FROM vOtherDetail"},
            {"batch", "SELECT * FROM vOtherDetail"},
            {"batchBack", "SELECT * FROM vOtherDetail"},
            {"Order", "SELECT * FROM vOtherDetail"},
            {"retail", "SELECT * FROM vRetailDetail"},
            {"lsBalance", "SELECT c.customCode, c.customName, r.billCode, r.makerDate, r.totalMoney AS payMoney,"
                          " r.totalMoney AS receiveMoney, 0 AS leftMoney, c.rebatePercent"
                          " FROM tRetail r LEFT JOIN tCustom c ON c.customName = r.custName"},
            {"retailBack", "SELECT * FROM vRetailDetail"},
            {"remove", "SELECT * FROM vOtherDetail"},
            {"openingStock", "SELECT * FROM vOtherDetail"},
            {"labelPrint", "SELECT goodsCode, goodsName, '' AS colorName, '' AS sizeName, sellPrice, '' AS entryCode,"
                           " 0 AS quantity, 1 AS copies FROM tGoods"},
            {"check", "SELECT * FROM vOtherDetail"},
            {"pandian", "SELECT * FROM vOtherDetail"},
            {"yingkui", "SELECT * FROM vYingKuiDetail"},
            {"ck", "SELECT * FROM tBill"},
            {"yk", "SELECT * FROM tYingKui"},
            {"detailBill", "SELECT * FROM vBillDetail"},
            {"balance", "SELECT * FROM tBalance"},
            {"cashStat", "SELECT bankCode, bankName, account, 0 AS money FROM Dict_bank"},
            {"wasteBook", "SELECT *, 0 AS endMoney FROM vWasteBook"},
            {"auditLog", "SELECT * FROM tAuditLog"},
            {"cashMove", "SELECT * FROM tCashMove"},
            {"feiYong", "SELECT * FROM tFeiYong"},
            {"balanceCount", "SELECT '' AS providerCode, '' AS providerName, 0 AS totalCost, 0 AS totalOwe,"
                             " 0 AS leaveMoney"},
            {"balanceDetail", "SELECT balanceCode, balanceDetailCode, '' AS providerCode, '' AS providerName, totalMoney,"
                              " costMoney, payMoney, oweMoney FROM tBalanceDetail"},
            {"feiYongDetail", "SELECT * FROM tFeiYongDetail"},
            {"cashMoveDetail", "SELECT * FROM tCashMoveDetail"},
            {"stockBDetail", "SELECT * FROM tBalanceDetail"},
            {"saleBDetail", "SELECT * FROM tBalanceDetail"},
            {"billDetail", "SELECT * FROM vBillDetail"},
            {"history", "SELECT billType, makerDate, goodsCode, goodsName, number AS number1, price, discount,"
                        " money AS money1, billCode, '' AS custCode, custName, 0 AS custDiscount, remark"
                        " FROM vBillDetail"},
            {"selectBill", "SELECT billCode, billType, custName, '' AS connectUnit, isBalance FROM tBill"},
            {"oldBill", "SELECT billCode, makerDate, custName, depotName, f_user, maker, totalMoney, remark FROM tBill"},
            {"choose", "SELECT goodsCode, goodsName, colorName, sizeName, price, discount, number1, money"
                       " FROM vOtherDetail"},
            {"goodsDepot",
             "SELECT goodscode AS goodsCode, '' AS goodsName, ColorName AS colorName, SizeName AS sizeName,"
             " number AS goodsNumber, price AS totalmoney FROM tTempDepotCount"},
            {"gdDetail", "SELECT *, 0 AS tNum, 0 AS tMon FROM v_BillDetailxjxc"},
            {"printBill", "SELECT goodsCode, goodsName, colorName, custName, price FROM vBillDetail"},
            {"entry", "SELECT e.*, '' AS goodsName, '' AS colorName, '' AS sizeName FROM tGoodsEntry e"},
            {"createEntry",
             "SELECT e.*, '' AS goodsName, '' AS colorName, '' AS sizeName FROM tGoodsEntry e"},
            {"openingBalance", "SELECT '' AS code, '' AS name, 0 AS amount, 0 AS paid, '' AS billCode, '' AS remark"},
        };
        TestEnv env;
        // The statistics' columns come from their answers, every grouping on.
        StatFilter all;
        // Only the answers' column sets matter here, so a single day is enough as the range.
        all.from = all.to = QDate(2026, 1, 1);
        // Every grouping is switched on so each answer carries its widest set of columns.
        all.byColour = all.bySize = all.showGoods = all.showDepot = true;
        StatisticsStore stats(env.db());
        StatFilter byDepot = all;
        // monthly returns different columns when split by depot. The merged set below therefore
        // covers both forms of the xhayfbtj layout.
        byDepot.byDepot = true;
        // Builds an empty RecordSet with a's columns followed by those of b's that a lacks.
        auto merged = [](const RecordSet& a, const RecordSet& b) {
            QStringList columns = a.columns();
            for (const QString& c : b.columns())
                if (!a.hasColumn(c)) columns << c;
            return RecordSet(columns);
        };
        const QMap<QString, RecordSet> answers = {
            {"stockCount", stats.kindSummary(all).rows},
            {"stockDetail", stats.kindDetail(all).rows},
            {"jxc", stats.goodsFlow(all).rows},
            {"gain", stats.gainByDay(all).rows},
            {"customGain", stats.customerGain(all).rows},
            {"sellProfit", stats.sellProfit(all).rows},
            {"taxis", stats.ranking(all).rows},
            {"cxhptj", stats.sellers(all, false).rows},
            {"zxhptj", stats.sellers(all, true).rows},
            {"xhzrtj", stats.dailySales(all).rows},
            {"ckxcdbtj", stats.depotComparison(all).rows},
            {"xhayfbtj", merged(stats.monthly(all).rows, stats.monthly(byDepot).rows)},
        };
        QSet<QString> keys;
        // The shipped rows list one entry per field, so the set keeps each layout key once.
        for (const auto& row : LayoutRows::shipped()) keys << row.tableName;
        for (const QString& key : keys) {
            QVERIFY2(statements.contains(key) || answers.contains(key),
                     qPrintable("no statement to bind layout " + key));
            RecordSetModel model;
            // A statement runs against the fresh test database. Its column names are what the
            // layout binds to, even when it returns no rows.
            model.setRecordSet(answers.contains(key) ? answers[key] : env.db().query(statements[key]));
            DataGrid grid;
            grid.setSourceModel(&model);
            applyLayout(grid, env.data(), key);
            QCOMPARE(grid.columns().size(), LayoutStore(env.db()).shownEntries(key).size());
        }
    }
};

TARLO_TEST_MAIN(TestGrid)
#include "tst_grid.moc"
