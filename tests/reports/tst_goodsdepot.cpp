/*
 * Drives the goods-depot stock window (TfrmGoodsDepot) against small shops built in a fresh test
 * database and compares what its grids show with worked FIFO figures. Each slot builds its shop
 * with addShop plus bills, sets the window's controls, then calls query() and reads
 * stockModel/stockGrid and, after showMovements, movementModel/movementGrid. Settings left on the
 * window carry into the next query() unless they are set back, so the slots reset each control
 * before changing the next. The helper rows() flattens a model into "a|b|c" strings so that whole
 * grids compare in one QCOMPARE.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "engine/BillService.h"
#include "engine/BillStore.h"
#include "masters/SizeStore.h"
#include "reports/GoodsDepot.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"

namespace {

// Two colours, three sizes on one size row, two depots, goods G1 (衬衫, under 上装) and G2 (裤子).
void addShop(Database& db) {
    Fixtures::addColor(db, "01", "红");
    Fixtures::addColor(db, "02", "蓝");
    // The last argument is the size's position, which names its column in the sizes-across grid: S
    // is "1", M "2", L "3" and XL "4".
    SizeStore::addSize(db, "S", "S", 1, 1);
    SizeStore::addSize(db, "M", "M", 1, 2);
    SizeStore::addSize(db, "L", "L", 1, 3);
    SizeStore::addSize(db, "XL", "XL", 1, 4);
    SizeStore::sizesChanged(db);
    Fixtures::addDepot(db, "01", "总仓");
    Fixtures::addDepot(db, "02", "门店");
    // G1 comes in colours 01 and 02 and sizes S, M and L; G2 comes only in 01 M.
    Fixtures::addGoods(db, "G1", "衬衫甲", {"01", "02"}, {"S", "M", "L"});
    Fixtures::addGoods(db, "G2", "长裤乙", {"01"}, {"M"});
    // 衬衫 (0101) sits under 上装 (01), so choosing 上装 in the kind tree also takes goods typed 衬衫, as
    // conditionsApplyToLines checks.
    db.exec(
        "INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', '01', '上装'), ('goodsKind', '0101', "
        "'衬衫'),"
        " ('goodsKind', '02', '下装')");
    // Goods hold their kind by name in typeName: G1 is 衬衫 and every other goods is 下装.
    db.exec("UPDATE tGoods SET typeName = CASE goodsCode WHEN 'G1' THEN '衬衫' ELSE '下装' END");
}

// Lists each model row as its cells in the given column order joined by '|'; a model with no rows
// gives an empty list.
QStringList rows(RecordSetModel& model, const QStringList& columns) {
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (const QString& c : columns) cells << model.value(r, c).toString();
        out << cells.join('|');
    }
    return out;
}

void selectKind(TfrmGoodsDepot& window, const QString& name) {
    // MatchContains and MatchRecursive find the name as part of any item's text at any depth; the
    // first match is taken.
    const auto found = window.kindTree()->findItems(name, Qt::MatchContains | Qt::MatchRecursive);
    // A failing QVERIFY returns from this helper only, so the slot is marked failed but still runs
    // on.
    QVERIFY(!found.isEmpty());
    window.kindTree()->setCurrentItem(found.first());
}

// A posted bill written through the bill service, as a window writes it.
void saveBill(TestEnv& env, int kindId, const QString& day, const QString& depot, const QString& toDepot,
              const QList<BillLine>& lines) {
    const BillKindDef& kind = KindRegistry::kind(kindId);
    const QDate date = QDate::fromString(day, Qt::ISODate);
    BillDraft draft;
    // The code is the next free one for that day in the kind's storage, so two bills on one day
    // get distinct codes.
    draft.head.code = BillStore(env.db(), kind.storage).newCode(date);
    draft.head.date = date;
    draft.head.maker = "Admin";
    draft.head.partner = QStringLiteral("甲");
    draft.head.depot = depot;
    draft.head.toDepot = toDepot;
    draft.lines = lines;
    const BillOutcome out = BillService(env.db(), env.data().session(), date).save(kind, draft, false, false);
    // When the bill is not stored and no refusal is given, the failure message reads "a question".
    QVERIFY2(out.stored(), qPrintable(out.refusal ? out.refusal->message : QStringLiteral("a question")));
}

BillLine goodsLine(const QString& goods, const QString& colour, const QString& size, double number,
                   double price) {
    // The amount is number times price, for example 5 at 10 gives 50.
    return BillLine{goods, colour, size, number, 1, price, number * price};
}
}  // namespace

class TestGoodsDepot : public QObject {
    Q_OBJECT
private slots:
    // FIFO example: lots of 10 at 5 and 10 at 6, then a sale of 15 uses all of the first lot and 5
    // of the second, which leaves 5 at 6, worth 30.
    void twoLotsOfWhichFifteenSold() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "S", 10, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "总仓", {{"G1", "01", "S", 10, 6}});
        Fixtures::addNumberedBill(db, BillKindId::Wholesale, "2026-01-03", "总仓",
                                  {{"G1", "01", "S", 15, 9}});
        TfrmGoodsDepot window(env.data());
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"goodsCode", "goodsName", "goodsNumber", "totalmoney"}),
                 QStringList{"G1|衬衫甲|5|30"});
        // With neither colour nor size ticked, the grid shows only the goods and their totals.
        QCOMPARE(window.stockGrid()->visibleFields(),
                 QStringList({"goodsCode", "goodsName", "goodsNumber", "totalmoney"}));
        QCOMPARE(window.stockGrid()->footerText(window.stockGrid()->columnOf("totalmoney")),
                 QString("30.00"));
    }

    // Lots in two colours and three sizes: six rows, each at its own lots' prices.
    void colourAndSizeTicked() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        QList<Fixtures::Line> cheap, dear;
        for (const char* c : {"01", "02"})
            for (const char* s : {"S", "M", "L"}) {
                cheap << Fixtures::Line{"G1", c, s, 2, 10};
                dear << Fixtures::Line{"G1", c, s, 2, 20};
            }
        // Each of the six variants gets 2 at 10 and then 2 at 20, so an untouched variant holds 4
        // worth 60.
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", cheap);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "总仓", dear);
        // 红 S sells 3, taking 2 at 10 and 1 at 20, which leaves 1 at 20; 蓝 L sells 1 at 10, which
        // leaves 3 worth 10 + 40 = 50.
        Fixtures::addNumberedBill(db, BillKindId::Retail, "2026-01-03", "总仓",
                                  {{"G1", "01", "S", 3, 30}, {"G1", "02", "L", 1, 30}});
        TfrmGoodsDepot window(env.data());
        control<QCheckBox>(window, "cbColor")->setChecked(true);
        control<QCheckBox>(window, "cbSize")->setChecked(true);
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"colorName", "sizeName", "goodsNumber", "totalmoney"}),
                 QStringList({"红|L|4|60", "红|M|4|60", "红|S|1|20", "蓝|L|3|50", "蓝|M|4|60", "蓝|S|4|60"}));
        QCOMPARE(window.stockGrid()->visibleFields(), QStringList({"goodsCode", "goodsName", "colorName",
                                                                   "sizeName", "goodsNumber", "totalmoney"}));
        // a click shows that variant's movements, with net quantity and amount in the footer
        window.showMovements(2);
        // Row 2 is 红 S, with two purchases and one sale: the net is 2 + 2 - 3 = 1 piece and 20 +
        // 40 - 90 = -30 in money.
        QCOMPARE(window.movementModel().rowCount(), 3);
        QCOMPARE(window.movementGrid()->footerText(window.movementGrid()->columnOf("tNum")), QString("1"));
        QCOMPARE(window.movementGrid()->footerText(window.movementGrid()->columnOf("tMon")),
                 QString("-30.00"));
        // a new query empties the movements of the row shown before
        QVERIFY(window.query());
        // query() clears the movement grid, so no movements of an earlier row stay on screen.
        QCOMPARE(window.movementModel().rowCount(), 0);
    }

    // Conditions apply to lines: "大于 5" keeps the 10-piece lot, not the 3-piece one.
    void conditionsApplyToLines() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "M", 3, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "门店",
                                  {{"G1", "01", "M", 10, 6}, {"G2", "01", "M", 8, 7}});
        TfrmGoodsDepot window(env.data());
        // The quantity condition is tested on each bill line, not on the summed stock: G1's
        // 10-piece line passes but its 3-piece line does not.
        control<QComboBox>(window, "cmbNumber")->setCurrentIndex(1);  // 大于
        control(window, "edtNumber")->setText("5");
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"goodsCode", "goodsNumber"}), QStringList({"G1|10", "G2|8"}));
        // Index 0 removes the quantity condition, which the 3-piece result of the next query
        // relies on.
        control<QComboBox>(window, "cmbNumber")->setCurrentIndex(0);
        control<QComboBox>(window, "cmbDepot")->setCurrentText("总仓");
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"goodsCode", "goodsNumber"}), QStringList({"G1|3"}));
        // Index 0 of the depot box stands for every depot.
        control<QComboBox>(window, "cmbDepot")->setCurrentIndex(0);
        control(window, "RzBEGoodsCode")->setText("G2");
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"goodsCode", "goodsNumber"}), QStringList({"G2|8"}));
        control(window, "RzBEGoodsCode")->clear();
        // G1 (衬衫) passes under 上装 with 3 + 10 = 13 across both depots; G2 (下装) is left out.
        selectKind(window, "上装");  // the kind and the kinds below it
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"goodsCode", "goodsNumber"}), QStringList({"G1|13"}));
    }

    void aValueThatIsNoNumberIsRefused_data() {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity") << "cmbNumber"
                                  << "edtNumber"
                                  << "“数量”不是有效的数字，请重新输入！";
        QTest::newRow("amount") << "cmbMoney"
                                << "edtMoney"
                                << "“金额”不是有效的数字，请重新输入！";
    }
    void aValueThatIsNoNumberIsRefused() {
        QFETCH(QString, combo);
        QFETCH(QString, edit);
        QFETCH(QString, message);
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓", {{"G1", "01", "M", 3, 5}});
        TfrmGoodsDepot window(env.data());
        // A valid first query fills the grid with one row, so the later check can show that a
        // refused query leaves it untouched.
        QVERIFY(window.query());
        control<QComboBox>(window, qPrintable(combo))->setCurrentIndex(5);
        // The text is not a number, so query() refuses it instead of using it in the condition.
        control(window, qPrintable(edit))->setText("5 or 1=1");
        // The recorder is made after the first query, so take() returns the refusal's message
        // alone.
        MessageRecorder messages;
        QVERIFY(!window.query());
        QCOMPARE(messages.take().text, message);
        QCOMPARE(window.stockModel().rowCount(), 1);  // the grid keeps what it showed
    }

    // 总仓 held 5 of G1 红 S and sent 16 to 门店: it is 11 short. Every
    // grouping lists what is held or short, the shortfall below zero at no
    // value and in red, and its quantities add up to the ledger's.
    void stockBelowZeroIsListed_data() {
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QString>("ticked");  // c colour, s size, a sizes across, > quantity over 3
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");  // "!" ends a row drawn in red
        const QStringList all = {"goodsCode", "colorName", "sizeName", "goodsNumber", "totalmoney"};
        QTest::newRow("总仓 by goods")
            << QStringLiteral("总仓") << "" << QStringList{"goodsCode", "goodsNumber", "totalmoney"}
            << QStringList{"G1|9|200", "G2|8|56"};
        QTest::newRow("总仓 by colour") << QStringLiteral("总仓") << "c"
                                        << QStringList{"goodsCode", "colorName", "goodsNumber", "totalmoney"}
                                        << QStringList{"G1|红|9|200", "G2|红|8|56"};
        QTest::newRow("总仓 by size") << QStringLiteral("总仓") << "s"
                                      << QStringList{"goodsCode", "sizeName", "goodsNumber", "totalmoney"}
                                      << QStringList{"G1|M|20|200", "G1|S|-11|0!", "G2|M|8|56"};
        QTest::newRow("总仓 by colour and size")
            << QStringLiteral("总仓") << "cs" << all
            << QStringList{"G1|红|M|20|200", "G1|红|S|-11|0!", "G2|红|M|8|56"};
        QTest::newRow("总仓, lines over 3")
            << QStringLiteral("总仓") << "cs>" << all
            << QStringList{"G1|红|M|20|200", "G1|红|S|-11|0!", "G2|红|M|8|56"};
        QTest::newRow("门店 by colour and size")
            << QStringLiteral("门店") << "cs" << all << QStringList{"G1|红|S|16|160", "G1|蓝|L|4|48"};
        QTest::newRow("every depot") << QString() << "cs" << all
                                     << QStringList{"G1|红|M|20|200", "G1|红|S|5|50", "G1|蓝|L|4|48",
                                                    "G2|红|M|8|56"};
        QTest::newRow("sizes across")
            << QString() << "a" << QStringList{"depotName", "goodsCode", "colorName", "1", "2", "3", "number"}
            << QStringList{"总仓|G1|红|-11|20|0|9!", "总仓|G2|红|0|8|0|8", "门店|G1|红|16|0|0|16",
                           "门店|G1|蓝|0|0|4|4"};
    }
    void stockBelowZeroIsListed() {
        QFETCH(QString, depot);
        QFETCH(QString, ticked);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        // saveBill names 甲 as the bill's partner, so 甲 is added as a provider first.
        Fixtures::addPartner(db, "provider", "P1", QStringLiteral("甲"));
        const QString main = QStringLiteral("总仓"), shop = QStringLiteral("门店");
        saveBill(env, BillKindId::Purchase, "2026-01-01", main, {},
                 {goodsLine("G1", "红", "S", 5, 10), goodsLine("G1", "红", "M", 20, 10),
                  goodsLine("G2", "红", "M", 8, 7)});
        saveBill(env, BillKindId::Purchase, "2026-01-01", shop, {}, {goodsLine("G1", "蓝", "L", 4, 12)});
        // Sending 16 while 总仓 holds only 5 of 红 S leaves 总仓 at -11 and 门店 at 16.
        saveBill(env, BillKindId::Transfer, "2026-01-02", main, shop, {goodsLine("G1", "红", "S", 16, 10)});

        TfrmGoodsDepot window(env.data());
        control<QComboBox>(window, "cmbDepot")->setCurrentText(depot);
        // Each letter in the row's "ticked" text turns on its own control, so one data table
        // covers every grouping.
        control<QCheckBox>(window, "cbColor")->setChecked(ticked.contains('c'));
        control<QCheckBox>(window, "cbSize")->setChecked(ticked.contains('s'));
        control<QCheckBox>(window, "cbSizeHeng")->setChecked(ticked.contains('a'));
        if (ticked.contains('>')) {
            control<QComboBox>(window, "cmbNumber")->setCurrentIndex(1);  // 大于
            control(window, "edtNumber")->setText("3");
        }
        QVERIFY(window.query());
        // The local QStringList named rows hides the helper, hence the global-scope call.
        QStringList shown = ::rows(window.stockModel(), columns);
        DataGrid* grid = window.stockGrid();
        const int quantity = grid->columnOf(ticked.contains('a') ? "number" : "goodsNumber");
        for (int r = 0; r < shown.size(); ++r) {
            // The grid may sort its view, so each source row is mapped to its view row before its
            // colour is read.
            const int view = grid->layoutModel()->rowOfSource(r);
            const QVariant colour =
                grid->layoutModel()->data(grid->layoutModel()->index(view, quantity), Qt::ForegroundRole);
            if (colour.value<QColor>() == QColor(Qt::red)) shown[r] += "!";
        }
        QCOMPARE(shown, rows);

        // the quantities add up to what the ledger holds: received less issued
        const QString scopes = ticked.contains('a') ? "allDepots = 0"
                               : depot.isEmpty()    ? "allDepots = 1"
                                                    : "allDepots = 0 AND depotName = ?";
        const double ledger =
            db.scalar("SELECT SUM(received - issued) FROM tLotScope WHERE " + scopes,
                      depot.isEmpty() || ticked.contains('a') ? QVariantList() : QVariantList{depot})
                .toDouble();
        // The footer shows the sum as QString::number would, so -11 and 17 print with no decimals.
        QCOMPARE(grid->footerText(quantity), QString::number(ledger));
    }

    // Across: the depot and goods code chosen narrow the rows; only the used
    // size columns show; a row's movements are that colour's in that depot.
    void sizesAcross() {
        TestEnv env;
        Database& db = env.db();
        addShop(db);
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "总仓",
                                  {{"G1", "01", "S", 4, 5}, {"G1", "01", "L", 2, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-01", "门店",
                                  {{"G1", "01", "S", 7, 5}, {"G1", "02", "S", 1, 5}});
        TfrmGoodsDepot window(env.data());
        auto* depots = control<QComboBox>(window, "cmbDepot");
        // With no depot chosen, the box shows this placeholder.
        QCOMPARE(depots->placeholderText(), QString("全部仓库"));  // none chosen: every depot, said so
        depots->setCurrentText("门店");
        control<QCheckBox>(window, "cbSizeHeng")->setChecked(true);
        QVERIFY(window.query());
        // 门店 holds no L, yet column 3 shows because the size columns follow the sizes used in bill
        // lines, not the rows shown.
        QCOMPARE(rows(window.stockModel(), {"depotName", "colorName", "1", "3", "number"}),
                 QStringList({"门店|红|7|0|7", "门店|蓝|1|0|1"}));
        const QStringList fields = window.stockGrid()->visibleFields();
        QVERIFY2(
            fields.contains("1") && fields.contains("3") && !fields.contains("2") && !fields.contains("4"),
            qPrintable(fields.join(',')));
        // Row 0 is 门店 红, so only its 7-piece purchase is listed, not 总仓's 红 lines.
        window.showMovements(0);
        QCOMPARE(rows(window.movementModel(), {"depotName", "colorName", "tNum"}),
                 QStringList({"门店|红|7"}));
        control(window, "RzBEGoodsCode")->setText("G2");  // the goods code narrows it too
        QVERIFY(window.query());
        QCOMPARE(window.stockModel().rowCount(), 0);
        control(window, "RzBEGoodsCode")->setText("G1");
        depots->setCurrentIndex(0);
        // Going back to index 0 shows the placeholder text again.
        QCOMPARE(depots->currentText(), QString("全部仓库"));
        QVERIFY(window.query());
        QCOMPARE(rows(window.stockModel(), {"depotName", "colorName", "1", "3", "number"}),
                 QStringList({"总仓|红|4|2|6", "门店|红|7|0|7", "门店|蓝|1|0|1"}));

        // A size first used after the last query gets its column, whether
        // its line is counted (M, spelled in lower case) or not (XL, a
        // draft); one no longer used loses it (L); a retail line is no bill
        // line (XXL).
        SizeStore::addSize(db, "XXL", "XXL", 1, 5);
        // The last argument true makes the bill a draft, which still counts as a use of XL for the
        // columns.
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "总仓", {{"G1", "01", "m", 3, 5}});
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-01-02", "总仓", {{"G1", "01", "XL", 3, 5}},
                                  true);
        Fixtures::addNumberedBill(db, BillKindId::Retail, "2026-01-02", "门店", {{"G1", "01", "XXL", 1, 5}});
        // The L lines are deleted straight from the line table, so the next query must find out
        // the used sizes afresh.
        db.exec("DELETE FROM tBillDetail WHERE sizeCode = 'L'");
        // Column 5 (XXL) stays hidden because a retail line is no bill line.
        QVERIFY(window.query());
        const QStringList after = window.stockGrid()->visibleFields();
        QVERIFY2(after.contains("1") && after.contains("2") && !after.contains("3") && after.contains("4") &&
                     !after.contains("5"),
                 qPrintable(after.join(',')));
    }
};

TARLO_TEST_MAIN(TestGoodsDepot)
#include "tst_goodsdepot.moc"
