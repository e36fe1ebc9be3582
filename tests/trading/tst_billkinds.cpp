// The contract every bill kind keeps with the bill window family: the shell
// builds its header and tool bar from the description, the session runs its
// checks, the store writes its tables. contract() holds one row per bill
// kind with what the kind is, written out here: its captions, sign, tables,
// partner list, right and refusals in order. The goods tests run the goods
// kinds (and a kind of this test's own) through the goods lines.
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QAbstractItemView>
#include <QVBoxLayout>

#include "app/WindowRegistry.h"
#include "app/Data.h"
#include "common/BillReport.h"
#include "common/DataGrid.h"
#include "engine/BillKindDef.h"
#include "engine/BillStorages.h"
#include "settlement/BalanceWindow.h"
#include "settlement/CashLines.h"
#include "settlement/CashRemove.h"
#include "settlement/CashStore.h"
#include "settlement/ExpenseBill.h"
#include "settlement/PlainLines.h"
#include "stock/ProfitLossBill.h"
#include "stock/StockKinds.h"
#include "stock/StocktakingBill.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/BillKindParts.h"
#include "trading/GoodsLinesPanel.h"
#include "trading/OrderWindow.h"
#include "trading/RetailBill.h"
#include "trading/StockBill.h"
#include "trading/WorkingLines.h"

namespace {
// A kind of another shape, for this test only: no partner, goods moved
// from one depot to another, money = number × price, no amounts, a
// period row only, and a button of its own on posted bills.
const BillKindDescription& movingKind() {
    // The description is built by the lambda on the first call and kept in a function-local
    // static, so every later call returns the same object for the rest of the run.
    static const BillKindDescription kind = [] {
        BillKindDescription k;
        k.windowClass = "TfrmTestMove";
        // The storage is the transfer kind's own, so this test kind writes its heads and lines
        // into the same tables as the transfer bill does.
        k.storage = BillStorages::goodsBill(BillKindId::Transfer);
        // Header order matters: kind() expects the first refusal to put the cursor on the first
        // header field, here the out depot, which is also what the first check below names.
        k.header = {{HeadField::Depot, QStringLiteral("调出仓库："), "cmbOutDepot"},
                    {HeadField::ToDepot, QStringLiteral("调入仓库："), "cmbInDepot"},
                    {HeadField::Handler, QStringLiteral("经办人："), "cmbUserName"},
                    {HeadField::Maker, QStringLiteral("制单人："), "edtMaker"},
                    {HeadField::Remark, QStringLiteral("备    注："), "edtRemark"}};
        k.keyHint = "F2";
        // The extra button is inserted just before the last action that goodsBillActions returns.
        // It has no window of its own, so kind() expects it enabled once the bill is posted.
        k.actions = BillKindParts::goodsBillActions(QStringLiteral("调拨"), {});
        k.actions.insert(k.actions.size() - 1, ToolAction{BillAction::Extra, "btnApprove", QStringLiteral("批准"), 0,
                                                          {}, ActionWhen::ShownPosted});
        // Only the period row of radio buttons is shown for this kind.
        k.radioRows = {BillKindParts::periodRadios()};
        k.listLayout = "billCount";
        k.listFields = {"isDraft", "billCode", "depotName", "maker"};
        // Checks run in this order, so an empty bill is refused for the out depot first. The
        // goods-lines check has no text of its own: its refusal is composed from the offending
        // line, as the colour refusal in linesFollowTheirGoods shows.
        k.checks = {{BillCheck::What::Depot, QStringLiteral("请选择调出仓库！")},
                    {BillCheck::What::ToDepot, QStringLiteral("请选择调入仓库！")},
                    {BillCheck::What::HasLines, QStringLiteral("请先在单据中添加货品！")},
                    {BillCheck::What::GoodsLines, {}}};
        GoodsLinesDef& g = k.goods;
        g.layout = "stock";
        g.callerKey = "removeBill";
        g.amountRule = LineRules::numberPrice;
        // Only these two columns feed the amount rule, so a change to the discount does not
        // recompute the money.
        g.amountInputs = {"number", "price"};
        g.pickerAddMode = 902;
        g.pickerReplaceMode = 903;
        g.pickerPanelMode = 904;
        return k;
    }();
    return kind;
}

// A bill window for the two-depot kind that records the names of its extra actions in ran instead
// of acting on them; aKindsOwnButtonReachesItsWindow reads that list.
class MovingWindow : public BillEditor {
public:
    // The data object is forwarded together with the fixed test description, so this window always
    // shows the two-depot kind.
    explicit MovingWindow(TfrmData& data) : BillEditor(data, movingKind()) {}
    // Names of the extra actions run, in click order; it starts empty for each new window.
    QStringList ran;

protected:
    // The shell calls this with the object name of the extra button that was clicked.
    void runExtraAction(const QString& name) override { ran << name; }
};

// A kind whose lines are not goods, for this test only: expense lines of
// tFeiYong / tFeiYongDetail (name and amount), in a plain table.
const BillKindDescription& expenseLikeKind() {
    // Unlike the goods kinds, this description spells its storage out field by field instead of
    // taking it from BillStorages.
    static const BillKindDescription kind = [] {
        BillKindDescription k;
        k.windowClass = "TfrmTestExpense";
        BillStorage& s = k.storage;
        s.kindId = BillKindId::Expense;
        s.headTable = "tFeiYong";
        // The line table doubles as the line view, so lines are read back from the same table they
        // are written to.
        s.lineTable = s.lineView = "tFeiYongDetail";
        s.numberingTable = "tFeiYong";
        s.lineIdColumn = "id";
        // Total maps to FYMoney, the column linesThatAreNotGoods reads back as the sum of the
        // panel's lines, 3000 + 215.5 = 3215.5.
        s.head = {{HeadField::Code, "billCode"}, {HeadField::Date, "makeDate"}, {HeadField::SaveDate, "saveDate"},
                  {HeadField::Draft, "isDraft"},  {HeadField::Partner, "objectName"},
                  {HeadField::Remark, "remark"}, {HeadField::Total, "FYMoney"}};
        // The lines map no Sign field, and their bill code lives in feiYongCode, the column the
        // line count in linesThatAreNotGoods queries.
        s.lines = {{LineField::BillCode, "feiYongCode"},
                   {LineField::Extra, "feiYongName"},
                   {LineField::Extra, "feiYongMoney"}};
        k.header = {{HeadField::Partner, QStringLiteral("对象名称："), "edtObjectName"},
                    {HeadField::Remark, QStringLiteral("备    注："), "edtRemark"}};
        // The post button takes the caption 保存 here; no amounts or radio rows are set for this
        // kind.
        k.actions = BillKindParts::goodsBillActions(QStringLiteral("保存"), {});
        k.listLayout = "billCount";
        k.listFields = {"isDraft", "billCode"};
        // The partner check comes first, so with a name typed the first refusal the test meets is
        // the one for missing lines.
        k.checks = {{BillCheck::What::Partner, QStringLiteral("请选择对象！")},
                    {BillCheck::What::HasLines, QStringLiteral("请输入费用明细！")}};
        return k;
    }();
    return kind;
}

// Expense lines: a name and an amount a row.
class ExpenseLines : public BillLinesPanel {
public:
    // The store is built from the kind's storage, so load() reads tFeiYongDetail by its
    // feiYongCode column.
    ExpenseLines(Database& db, const BillKindDescription& kind) : m_store(db, kind.storage) {
        m_table = new QTableWidget(0, 2, this);
        // The object name differs from the goods grid's, so the test can assert that no goods grid
        // was built beside this panel.
        m_table->setObjectName("gridExpense");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_table);
    }
    // Rebuilds the table from the stored lines of the bill code; each row goes through add(), so
    // changed() is emitted once for every stored row.
    void load(const QString& code) override {
        m_rows = m_store.lines(code);
        m_table->setRowCount(0);
        for (int r = 0; r < m_rows.rowCount(); ++r)
            add(m_rows.value(r, "feiYongName").toString(), m_rows.value(r, "feiYongMoney").toDouble());
    }
    // Editing is switched on and off for the whole table at once.
    void setEditing(bool editing) override { m_table->setEnabled(editing); }
    // The count is that of the table's rows, not of the stored rows, so lines added but not yet
    // saved are counted too.
    int count() const override { return m_table->rowCount(); }
    // Builds one BillLine for each table row, with only its extra map filled; the money is parsed
    // from the cell text, and text that is not a number becomes 0.
    QList<BillLine> lines() const override {
        QList<BillLine> out;
        for (int r = 0; r < count(); ++r) {
            BillLine l;
            l.extra = {{"feiYongName", m_table->item(r, 0)->text()}, {"feiYongMoney", m_table->item(r, 1)->text().toDouble()}};
            out << l;
        }
        return out;
    }
    // The key comes from the stored rows by position, so it matches table rows only as they stood
    // right after load().
    QVariant storedKey(int row) const override { return m_rows.value(row, "id"); }
    // Rows are removed one by one in the order given.
    void removeRows(const QList<int>& rows) override {
        for (int r : rows) m_table->removeRow(r);
    }
    // Sums the money cells' text as numbers; with the two lines of linesThatAreNotGoods that is
    // 3000 + 215.5 = 3215.5.
    double total() const override {
        double t = 0;
        for (int r = 0; r < count(); ++r) t += m_table->item(r, 1)->text().toDouble();
        return t;
    }
    // Printing uses the rows as last loaded from the store, not what is typed into the table.
    const RecordSet& printRows() const override { return m_rows; }
    // The table has no layout to keep, so this does nothing.
    void saveLayout() override {}
    // Appends a row at the end and emits changed() so the shell learns that the bill holds work.
    void add(const QString& name, double money) {
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        m_table->setItem(r, 0, new QTableWidgetItem(name));
        m_table->setItem(r, 1, new QTableWidgetItem(QString::number(money)));
        emit changed();
    }

private:
    BillStore m_store;
    RecordSet m_rows;
    QTableWidget* m_table;
};

// What the contract does to a new bill before the next save: one step of a
// kind's walk through its refusals.
using Act = void (*)(BillEditor&);
// One step of a walk: act changes the bill, then a save is tried and must give refusal.
struct Step {
    Act act;
    QString refusal;  // what the save then says; empty: the bill is stored
};
using Walk = QList<Step>;

// Types text into whichever header widget the field has: a line edit gets its text, a combo box
// its edit text. A missing widget or one of another type is left alone, since qobject_cast of null
// yields null.
void typeInto(BillEditor& bill, HeadField field, const QString& text) {
    QWidget* w = bill.headerWidget(field);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
    if (auto* list = qobject_cast<QComboBox*>(w)) list->setEditText(text);
}
// The walks start with this step so the refusal for an untouched bill is seen first.
void nothing(BillEditor&) {}
// The partner name matches both fixture partners, so one step serves the provider and the customer
// kinds alike.
void partner(BillEditor& b) {
    typeInto(b, HeadField::Partner, "供货商甲");
}
// The depot text is the name of fixture depot D1.
void depot(BillEditor& b) {
    typeInto(b, HeadField::Depot, "总仓");
}
// The same depot as the out depot, which the transfer row expects to be refused.
void toSameDepot(BillEditor& b) {
    typeInto(b, HeadField::ToDepot, "总仓");
}
// The other fixture depot, so out depot and in depot differ.
void toOtherDepot(BillEditor& b) {
    typeInto(b, HeadField::ToDepot, "分店");
}
// Appends one line of fixture goods A1 in 红 and S, which is enough for the goods checks.
void goodsLine(BillEditor& b) {
    b.goodsLines()->workingLines().append(BillLine{"A1", "红", "S", 1, 1, 10, 0}, "衬衫");
}
// The settlements: the account, then an advance (it needs no lines).
void account(BillEditor& b) {
    // Chooses the settlement account by its text, one of the Dict_bank rows contract() inserts.
    control<QComboBox>(b, "cmbBalanceKind")->setCurrentText("现金");
}
void advance(BillEditor& b) {
    // Picks the second entry of cmbJSLX and types 10 into Edit1; with this the settlement rows
    // save with no lines, which is why they expect 0 stored lines.
    control<QComboBox>(b, "cmbJSLX")->setCurrentIndex(1);
    control(b, "Edit1")->setText("10");
}
// The transfer by hand: a related settlement that is not there, then none;
// a line on an account that is not there, then on one that is.
void unknownSettlement(BillEditor& b) {
    // A related bill code that no stored bill carries.
    control(b, "edtAboutBill")->setText("JJ-NONE");
}
// Clearing the related code lets the walk move on to the lines check.
void noSettlement(BillEditor& b) {
    control(b, "edtAboutBill")->clear();
}
void unknownAccountLine(BillEditor& b) {
    // The cast holds only in the cash-move row, whose window is a TfrmCashRemove.
    CashLines* lines = static_cast<TfrmCashRemove&>(b).lines();
    lines->addLine();
    // Account code 99 is not among the Dict_bank codes 01 and 02 inserted by contract(), so the
    // save refuses the line.
    lines->model().setValue(0, "moveObjectCode", "99");
    lines->model().setValue(0, "moveMoney", 5.0);
}
void knownAccountLine(BillEditor& b) {
    CashLines* lines = static_cast<TfrmCashRemove&>(b).lines();
    // Code 02 is one of the inserted accounts; the amount is set again after takeAccount.
    lines->takeAccount(0, "moveObjectCode", "02");
    lines->model().setValue(0, "moveMoney", 5.0);
}
// The expense bill: paid for a customer without naming one, then named
// without an account, then an account and a line.
void oursForThem(BillEditor& b) {
    // A cost paid by us for a customer, with no name chosen yet, which the expense bill refuses
    // first.
    control<QComboBox>(b, "cmbFYXZ")->setCurrentText("我方代付");
    control<QComboBox>(b, "cmbXZDX")->setCurrentText("客户");
}
void namedWithoutAccount(BillEditor& b) {
    control<QComboBox>(b, "cmbDXMC")->setCurrentText("供货商甲");
    // Index -1 leaves no account chosen, so the next refusal is the one about the settlement
    // account.
    control<QComboBox>(b, "cmbBalanceKind")->setCurrentIndex(-1);
}
void accountAndExpenseLine(BillEditor& b) {
    // The account is chosen first, then one cost line is added; the cast holds only in the expense
    // row, whose window is a TfrmFYBill.
    account(b);
    PlainLines* lines = static_cast<TfrmFYBill&>(b).lines();
    lines->addLine();
    lines->model().setValue(0, "feiYongName", "运费");
    lines->model().setValue(0, "feiYongMoney", 12.5);
}

using KindFn = const BillKindDescription& (*)();
using WindowFn = BillEditor* (*)(TfrmData&);

// Values typed into a header field.
QString typed(HeadField field) {
    // The texts match the fixtures: the partner name both partner kinds carry, the two depots as
    // out and in depot so they differ. The default is the session's operator name kind() sets, so
    // fields such as the maker compare equal.
    switch (field) {
        case HeadField::Partner: return "供货商甲";
        case HeadField::Depot: return "总仓";
        case HeadField::ToDepot: return "分店";
        case HeadField::Handler: return "小王";
        case HeadField::OldBill: return "手写-7";
        case HeadField::Remark: return "备注文字";
        // Link fields are left empty.
        case HeadField::Link: return "";
        default: return "王店长";
    }
}
}  // namespace

// These declarations let QTest carry the function pointers and the walk through its data columns;
// QFETCH needs them for these types.
Q_DECLARE_METATYPE(KindFn)
Q_DECLARE_METATYPE(WindowFn)
Q_DECLARE_METATYPE(Walk)

namespace {
// The key hints, as the kinds write them.
const QString kFullHint = "F2-新增 F3-编辑 F4-删除 F5-结算 F6-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";
// The save hint is the full hint without the F5 entry.
const QString kSaveHint = "F2-新增 F3-编辑 F4-删除 F6-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";
// The order hint puts 批准 where the save hint has 保存.
const QString kApproveHint = "F2-新增 F3-编辑 F4-删除 F6-批准 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";

// The goods kinds' walk: partner (when the kind names one), depot(s), a line.
Walk tradingWalk(const QString& noPartner, const QString& noDepot, const QString& noLines) {
    // Each step is applied on top of the ones before, and its refusal is what the save then says:
    // untouched gives the partner refusal, a partner gives the depot refusal, a depot gives the
    // lines refusal, and a goods line lets the bill be stored.
    return {{nothing, noPartner}, {partner, noDepot}, {depot, noLines}, {goodsLine, {}}};
}
Walk countWalk() {
    // The counting kinds name no partner, so their walk starts at the depot.
    return {{nothing, "请选择盘点仓后再保存！"}, {depot, "请在单据中添加货品后保存！"}, {goodsLine, {}}};
}
}  // namespace

// One row per bill kind (tDictBill id), everything expected written out.
struct KindRow {
    const char* name;
    // The tDictBill id, also the key KindRegistry::kind takes.
    int kindId;
    WindowFn window;
    QString caption;  // tDictBill caption: the window's title
    QString post;     // the post button's caption
    QString keyHint;
    int sign;  // of posted lines
    QString headTable;
    QString lineTable;
    QString partnerKind;
    // Index into the session's rights; contract() switches it off and on around the first save.
    int right;
    Walk walk;
    // Stored line count after the walk; the settlement rows expect 0 since their walk ends with an
    // advance.
    int lines;  // stored once the walk is through
};

// The column names must match the QFETCH names in contract(), and each row is streamed in the same
// order as the columns.
void contractRows() {
    QTest::addColumn<int>("kindId");
    QTest::addColumn<WindowFn>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("keyHint");
    QTest::addColumn<int>("sign");
    QTest::addColumn<QString>("headTable");
    QTest::addColumn<QString>("lineTable");
    QTest::addColumn<QString>("partnerKind");
    QTest::addColumn<int>("right");
    QTest::addColumn<Walk>("walk");
    QTest::addColumn<int>("lines");
    // The settlement hint opens with F2-开单 and has no F6 entry.
    const QString settleHint = "F2-开单 F3-编辑 F4-删除 F5-结算 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭";
    // Settlement rows use TfrmBalance with true for purchase and false for sales; the cash-move
    // and expense rows carry their own walks and hints.
    const QList<KindRow> rows = {
        {"进货单", 1, [](TfrmData& d) -> BillEditor* { return new TfrmStockBill(d); }, "进货单", "入库",
         kFullHint, 1, "tBill", "tBillDetail", "provider", 2,
         tradingWalk("请先选择供货商！", "请先选择仓库！", "请先在单据中添加货品！"), 1},
        {"零售单", 2, [](TfrmData& d) -> BillEditor* { return new TfrmRetailBill(d); }, "零售单", "收款",
         kSaveHint, -1, "tRetail", "tRetailDetail", "custom", 1,
         tradingWalk("请选择客户后再保存！", "请选择仓库后再保存！", "请在单据中添加货品后保存！"), 1},
        {"库存调整单", 3, [](TfrmData& d) -> BillEditor* { return new BillEditor(d, adjustmentKind()); },
         "库存调整单", "确认", kSaveHint, 1, "tBill", "tBillDetail", "", 4, countWalk(), 1},
        {"调拨单", 4, [](TfrmData& d) -> BillEditor* { return new BillEditor(d, transferKind()); }, "调拨单",
         "保存", kSaveHint, -1, "tBill", "tBillDetail", "", 3,
         Walk{{nothing, "请选择调出仓后再保存！"},
              {depot, "请选择调入仓后再保存！"},
              {toSameDepot, "请选择不同的调出仓和调入仓！"},
              {toOtherDepot, "请在单据中添加货品后保存！"},
              {goodsLine, {}}},
         1},
        {"进货订单", 5, [](TfrmData& d) -> BillEditor* { return new TfrmOrder(d, purchaseOrderKind()); },
         "进货订单", "批准", kApproveHint, 0, "tBill", "tBillDetail", "provider", 2,
         tradingWalk("请选择供货商后再保存！", "请选择仓库后再保存！", "请在单据中添加货品后保存！"), 1},
        {"进货退货单", 6, [](TfrmData& d) -> BillEditor* { return new BillEditor(d, purchaseReturnKind()); },
         "进货退货单", "出库", kSaveHint, -1, "tBill", "tBillDetail", "provider", 2,
         tradingWalk("请选择供货商后再出库！", "请选择仓库后再出库！", "请在单据中添加货品后出库！"), 1},
        {"零售退货单", 7, [](TfrmData& d) -> BillEditor* { return new BillEditor(d, retailReturnKind()); },
         "零售退货单", "付款", kSaveHint, 1, "tRetail", "tRetailDetail", "custom", 1,
         tradingWalk("请选择客户后再保存！", "请选择仓库后再保存！", "请在单据中添加货品后保存！"), 1},
        {"批发单", 8, [](TfrmData& d) -> BillEditor* { return new BillEditor(d, wholesaleBillKind()); },
         "批发单", "出库", kFullHint, -1, "tBill", "tBillDetail", "custom", 13,
         tradingWalk("请选择客户后再出库！", "请选择仓库后再出库！", "请在单据中添加货品后出库！"), 1},
        {"批发订单", 9, [](TfrmData& d) -> BillEditor* { return new TfrmOrder(d, wholesaleOrderKind()); },
         "批发订单", "批准", kApproveHint, 0, "tBill", "tBillDetail", "custom", 13,
         tradingWalk("请选择客户后再保存！", "请选择仓库后再保存！", "请在单据中添加货品后保存！"), 1},
        {"批发退货单", 10,
         [](TfrmData& d) -> BillEditor* { return new BillEditor(d, wholesaleReturnKind()); }, "批发退货单",
         "入库", kSaveHint, 1, "tBill", "tBillDetail", "custom", 13,
         tradingWalk("请选择客户后再入库！", "请选择仓库后再入库！", "请在单据中添加货品后入库！"), 1},
        {"进货结算单", 11, [](TfrmData& d) -> BillEditor* { return new TfrmBalance(d, true); }, "进货结算单",
         "结算", settleHint, 0, "tBalance", "tBalanceDetail", "provider", 14,
         Walk{{nothing, "请选择供货商后再结算！"},
              {partner, "请选择结算方式后再结算！"},
              {account, "请在单据中添加记录后结算！"},
              {advance, {}}},
         0},
        {"销货结算单", 12, [](TfrmData& d) -> BillEditor* { return new TfrmBalance(d, false); }, "销货结算单",
         "结算", settleHint, 0, "tBalance", "tBalanceDetail", "custom", 14,
         Walk{{nothing, "请选择客户后再保存！"},
              {partner, "请选择结算方式后再结算！"},
              {account, "请在单据中添加记录后保存！"},
              {advance, {}}},
         0},
        {"现金银行调账单", 13, [](TfrmData& d) -> BillEditor* { return new TfrmCashRemove(d); },
         "现金银行调账单", "保存", "F2-开单 F4-删除 F5-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭", 0,
         "tCashMove", "tCashMoveDetail", "", 14,
         Walk{{unknownSettlement, "没有此关联单号，请重新输入关联单号！"},
              {noSettlement, "请在单据中添加记录后保存！"},
              {unknownAccountLine, "不存在此调整对象，请重新输入！"},
              {knownAccountLine, {}}},
         1},
        {"库存盘点单", 14, [](TfrmData& d) -> BillEditor* { return new TfrmPandian(d); }, "库存盘点单",
         "生成盈亏", "F2-新增 F3-编辑 F4-删除 F6-生成盈亏 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭", 0,
         "tBill", "tBillDetail", "", 4, countWalk(), 1},
        {"库存盈亏单", 15, [](TfrmData& d) -> BillEditor* { return new TfrmYingkui(d); }, "库存盈亏单",
         "确认", "F2-新增 F3-编辑 F4-删除 F6-确认 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭", 0, "tYingKui",
         "tYingKuiDetail", "", 4, countWalk(), 1},
        {"费用单", 16, [](TfrmData& d) -> BillEditor* { return new TfrmFYBill(d); }, "费用单", "确认",
         "F2-开单 F5-结算 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭", 0, "tFeiYong", "tFeiYongDetail", "", 14,
         Walk{{oursForThem, "请选择对象名称后再确认！"},
              {namedWithoutAccount, "请选择结算方式后再确认！"},
              {accountAndExpenseLine, {}}},
         1},
    };
    // Each row is named by the kind's caption, so a failure reports which kind broke.
    for (const KindRow& k : rows)
        QTest::newRow(k.name) << k.kindId << k.window << k.caption << k.post << k.keyHint << k.sign
                              << k.headTable << k.lineTable << k.partnerKind << k.right << k.walk << k.lines;
}

// One row per bill kind: the kind, its window, the money of a line 2 × 10
// at discount 0.5, the kind's first refusal.
void kindRows() {
    QTest::addColumn<KindFn>("kind");
    QTest::addColumn<WindowFn>("window");
    QTest::addColumn<double>("money");  // of a line 2 × 10 at discount 0.5
    QTest::addColumn<QString>("firstRefusal");
    // Each window factory is wrapped in WindowFn so the lambda converts to the plain function
    // pointer that QTest carries.
    QTest::newRow("purchase") << KindFn(&purchaseBillKind)
                              << WindowFn([](TfrmData& d) -> BillEditor* { return new TfrmStockBill(d); })
                              << 10.0 << QStringLiteral("请先选择供货商！");
    QTest::newRow("purchase return") << KindFn(&purchaseReturnKind)
                                     << WindowFn([](TfrmData& d) -> BillEditor* {
                                            return new BillEditor(d, purchaseReturnKind());
                                        })
                                     << 10.0 << QStringLiteral("请选择供货商后再出库！");
    QTest::newRow("wholesale") << KindFn(&wholesaleBillKind)
                               << WindowFn([](TfrmData& d) -> BillEditor* {
                                      return new BillEditor(d, wholesaleBillKind());
                                  })
                               << 10.0 << QStringLiteral("请选择客户后再出库！");
    QTest::newRow("wholesale return") << KindFn(&wholesaleReturnKind)
                                      << WindowFn([](TfrmData& d) -> BillEditor* {
                                             return new BillEditor(d, wholesaleReturnKind());
                                         })
                                      << 10.0 << QStringLiteral("请选择客户后再入库！");
    QTest::newRow("purchase order") << KindFn(&purchaseOrderKind)
                                    << WindowFn([](TfrmData& d) -> BillEditor* {
                                           return new TfrmOrder(d, purchaseOrderKind());
                                       })
                                    << 10.0 << QStringLiteral("请选择供货商后再保存！");
    QTest::newRow("wholesale order") << KindFn(&wholesaleOrderKind)
                                     << WindowFn([](TfrmData& d) -> BillEditor* {
                                            return new TfrmOrder(d, wholesaleOrderKind());
                                        })
                                     << 10.0 << QStringLiteral("请选择客户后再保存！");
    QTest::newRow("retail sale") << KindFn(&retailBillKind)
                                 << WindowFn([](TfrmData& d) -> BillEditor* { return new TfrmRetailBill(d); })
                                 << 10.0 << QStringLiteral("请选择客户后再保存！");
    QTest::newRow("retail return") << KindFn(&retailReturnKind)
                                   << WindowFn([](TfrmData& d) -> BillEditor* {
                                          return new BillEditor(d, retailReturnKind());
                                      })
                                   << 10.0 << QStringLiteral("请选择客户后再保存！");
    // The stock documents: no discount, so 2 × 10 is 20.
    QTest::newRow("transfer") << KindFn(&transferKind)
                              << WindowFn([](TfrmData& d) -> BillEditor* { return new BillEditor(d, transferKind()); })
                              << 20.0 << QStringLiteral("请选择调出仓后再保存！");
    QTest::newRow("adjustment") << KindFn(&adjustmentKind)
                                << WindowFn([](TfrmData& d) -> BillEditor* {
                                       return new BillEditor(d, adjustmentKind());
                                   })
                                << 20.0 << QStringLiteral("请选择盘点仓后再保存！");
    QTest::newRow("stocktaking") << KindFn(&stocktakingKind)
                                 << WindowFn([](TfrmData& d) -> BillEditor* { return new TfrmPandian(d); })
                                 << 20.0 << QStringLiteral("请选择盘点仓后再保存！");
    QTest::newRow("profit and loss") << KindFn(&profitLossKind)
                                     << WindowFn([](TfrmData& d) -> BillEditor* { return new TfrmYingkui(d); })
                                     << 20.0 << QStringLiteral("请选择盘点仓后再保存！");
    // The test's own two-depot kind, whose first refusal is its first check, the out depot.
    QTest::newRow("test: two depots") << KindFn(&movingKind)
                                      << WindowFn([](TfrmData& d) -> BillEditor* { return new MovingWindow(d); })
                                      << 20.0 << QStringLiteral("请选择调出仓库！");
}

// The four kind-driven tests share kindRows as data and run once per kind; contract() is driven by
// contractRows.
class TestBillKinds : public QObject {
    Q_OBJECT
private slots:
    // The same rows serve four tests, so adding a kind to kindRows runs it through all of them.
    void kind_data() { kindRows(); }
    void printsItsTemplate_data() { kindRows(); }
    void unsavedLinesAreNotDroppedUnasked_data() { kindRows(); }
    void linesFollowTheirGoods_data() { kindRows(); }

    // A goods code typed over a line's (by Enter and by Tab) rewrites the
    // line or is refused with the line unchanged; the colour and size lists
    // are the current line's; a colour the goods does not come in, a
    // fraction or a negative quantity are refused.
    void linesFollowTheirGoods() {
        // The fixture gives three colours and three sizes, two depots, a partner of each kind
        // under one name, and three goods, C3 of them marked stopped.
        QFETCH(KindFn, kind);
        QFETCH(WindowFn, window);
        TestEnv env;
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addColor(db, "02", "蓝");
        Fixtures::addColor(db, "03", "黑");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addSize(db, "M", "M", 1, 2);
        Fixtures::addSize(db, "L", "L", 1, 3);
        Fixtures::addDepot(db, "D1", "总仓");
        Fixtures::addDepot(db, "D2", "分店");
        Fixtures::addPartner(db, "provider", "P1", "供货商甲");
        Fixtures::addPartner(db, "custom", "C1", "供货商甲");
        Fixtures::addGoods(db, "A1", "衬衫", {"01", "02"}, {"S", "M"}, 10, 20);
        Fixtures::addGoods(db, "B2", "长裤", {"01"}, {"L"}, 30, 60);
        Fixtures::addGoods(db, "C3", "停产款", {"01"}, {"S"}, 5, 9);
        // The stop flag is set with SQL, since addGoods takes none.
        db.exec("UPDATE tGoods SET stop = 1 WHERE goodsCode = 'C3'");
        const BillKindDescription& k = kind();
        // The window is owned by the unique_ptr and deleted at the end of each row.
        std::unique_ptr<BillEditor> bill(window(env.data()));
        bill->show();
        bill->newBill();
        GoodsLinesPanel* panel = bill->goodsLines();
        WorkingLines& lines = panel->workingLines();
        QTableView* view = panel->grid()->view();
        // Opens the cell's editor, types the text and ends with the given key. The editor is the
        // cell's index widget when there is one and the focus widget otherwise; any other editor
        // type fails the test.
        auto type = [&](int row, const char* field, const QString& text, Qt::Key key) {
            const QModelIndex cell = view->model()->index(row, panel->grid()->columnOf(field));
            view->setFocus();
            view->setCurrentIndex(cell);
            view->edit(cell);
            QWidget* editor = view->indexWidget(cell) ? view->indexWidget(cell) : QApplication::focusWidget();
            if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(text);
            else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) spin->setValue(text.toDouble());
            else QFAIL("no editor");
            QTest::keyClick(editor, key);
            QCoreApplication::processEvents();
        };
        // The six fields of a row as strings, so a whole line can be compared at once.
        auto line = [&](int row) {
            return QStringList{lines.model().value(row, "goodsCode").toString(),
                               lines.model().value(row, "goodsName").toString(),
                               lines.model().value(row, "colorName").toString(),
                               lines.model().value(row, "sizeName").toString(),
                               lines.model().value(row, "number").toString(),
                               lines.model().value(row, "price").toString()};
        };
        // Each goods-code case runs once ending with Enter and once with Tab; load({}) empties the
        // lines between the two runs.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            lines.load({});
            lines.append(BillLine{"A1", "红", "S", 3, 1, 10, 0}, "衬衫");
            const QStringList before = line(0);
            {
                MessageRecorder messages;
                // An unknown code is refused and the line stays exactly as before.
                type(0, "goodsCode", "ZZ9", key);
                QCOMPARE(messages.take().text, QStringLiteral("不存在此代码的货品，请重新输入！"));
                QCOMPARE(line(0), before);
                // The code is typed in lower case and still found as C3; whether a stopped goods
                // is accepted depends on the kind.
                type(0, "goodsCode", "c3", key);
                if (k.goods.typedAcceptsStopped) {  // the counter still sells what is left of stopped goods
                    QCOMPARE(line(0).value(0), QString("C3"));
                } else {
                    QCOMPARE(messages.take().text, QStringLiteral("此货品已停用，请重新输入！"));
                    QCOMPARE(line(0), before);
                }
            }
            // B2 comes only in 红 and L: 红 stays, S is cleared, and the quantity 3 is kept.
            type(0, "goodsCode", "b2", key);
            // name and the kind's price follow; 红 stays (B2 comes in it), S does not
            // B2 costs 30 to buy and sells at 60 (wholesale and retail)
            const double price = k.goods.typedPrice == GoodsPickerMode::Price::Buy ? 30 : 60;
            QCOMPARE(line(0), (QStringList{"B2", "长裤", "红", "", "3", QString::number(price)}));
            QCOMPARE(lines.model().value(0, "money").toDouble(), 3 * price);
        }

        // The lists follow the current line.
        lines.append(BillLine{"A1", "蓝", "M", 1, 1, 10, 0}, "衬衫");
        // The pick lists follow the current row: row 1 offers A1's 红 and 蓝, row 0 B2's 红 and L.
        panel->grid()->setCurrentSourceRow(1);
        QCOMPARE(panel->grid()->columns()[panel->grid()->columnOf("colorName")].pickList, QStringList({"红", "蓝"}));
        panel->grid()->setCurrentSourceRow(0);
        QCOMPARE(panel->grid()->columns()[panel->grid()->columnOf("colorName")].pickList, QStringList({"红"}));
        QCOMPARE(panel->grid()->columns()[panel->grid()->columnOf("sizeName")].pickList, QStringList({"L"}));

        // Quantities: a fraction and a negative number are refused, the cell unchanged.
        // the kind's quantity column: the adjustment counts into number2
        const char* quantity = k.goods.quantityColumn == "number2" ? "number2" : "number";
        {
            MessageRecorder messages;
            // A fraction is refused and the same cell reopens for typing, at the same row and
            // column.
            type(1, quantity, "2.5", Qt::Key_Return);
            QCOMPARE(messages.take().text, QStringLiteral("数量必须是整数，请重新输入！"));
            // the refused cell is open again for the value to be typed over
            QTRY_VERIFY(panel->grid()->isEditing());
            QCOMPARE(panel->grid()->currentSourceRow(), 1);
            QCOMPARE(panel->grid()->columns()[view->currentIndex().column()].field, QString(quantity));
            // Escape closes the reopened editor so the next type() opens a fresh one.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            type(1, quantity, "-5", Qt::Key_Return);
            QCOMPARE(messages.take().text, QStringLiteral("数量不能为负数，请重新输入！"));
            // After the negative number is refused the stored quantity is still the 1 the line was
            // added with.
            QCOMPARE(lines.model().value(1, quantity).toDouble(), 1.0);
            QTRY_VERIFY(panel->grid()->isEditing());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        // A whole positive number is taken: the quantity becomes 4.
        type(1, quantity, "4", Qt::Key_Return);
        QCOMPARE(lines.model().value(1, quantity).toDouble(), 4.0);

        // Up and Down in a number cell store the value and move a row; a
        // refused value stays in the cell to be corrected.
        type(0, quantity, "7", Qt::Key_Down);
        QCOMPARE(lines.model().value(0, quantity).toDouble(), 7.0);
        QCOMPARE(panel->grid()->currentSourceRow(), 1);
        QVERIFY(!panel->grid()->isEditing());
        {
            MessageRecorder messages;
            // A refused value ended with Up keeps the editor open on row 1 rather than moving.
            type(1, quantity, "2.5", Qt::Key_Up);
            QCOMPARE(messages.take().text, QStringLiteral("数量必须是整数，请重新输入！"));
            QVERIFY(panel->grid()->isEditing());
            QCOMPARE(panel->grid()->currentSourceRow(), 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        // A valid 5 ended with Up is stored and moves to row 0.
        type(1, quantity, "5", Qt::Key_Up);
        QCOMPARE(lines.model().value(1, quantity).toDouble(), 5.0);
        QCOMPARE(panel->grid()->currentSourceRow(), 0);

        // Enter and F2 on a colour or size cell drop its list down.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_F2}) {
            for (const char* field : {"colorName", "sizeName"}) {
                view->setFocus();
                view->setCurrentIndex(view->model()->index(0, panel->grid()->columnOf(field)));
                QTest::keyClick(view, key);
                QCoreApplication::processEvents();
                QComboBox* list = nullptr;
                for (QComboBox* open : view->viewport()->findChildren<QComboBox*>())
                    if (open->isVisible()) list = open;
                QVERIFY2(list && list->view()->isVisible(), field);
                // The popup is hidden, then Escape closes the editor, so the next key starts from
                // the grid.
                list->hidePopup();
                QTest::keyClick(list, Qt::Key_Escape);
            }
        }
        // A choice made in the list is the cell's at once: no second Enter.
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, panel->grid()->columnOf("colorName")));
        QTest::keyClick(view, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Emitting activated(0) stands for picking the first entry; the cell must take it and
        // close with no second Enter.
        for (QComboBox* open : view->viewport()->findChildren<QComboBox*>())
            if (open->isVisible()) emit open->activated(0);
        QCoreApplication::processEvents();
        QVERIFY(!panel->grid()->isEditing());
        QCOMPARE(lines.model().value(0, "colorName").toString(),
                 panel->grid()->columns()[panel->grid()->columnOf("colorName")].pickList.value(0));

        // A colour the goods does not come in is refused at the save; nothing is written.
        for (const HeaderFieldDef& f : k.header) {
            QWidget* w = bill->headerWidget(f.field);
            if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(typed(f.field));
            if (auto* list = qobject_cast<QComboBox*>(w)) list->setEditText(typed(f.field));
        }
        // Row 0 is B2, whose size was cleared, so it gets L; row 1 (A1) gets 黑, which A1 does not
        // come in.
        lines.model().setValue(0, "sizeName", "L");
        lines.model().setValue(1, "colorName", "黑");
        {
            MessageRecorder messages;
            bill->saveDraft();
            QCOMPARE(messages.take().text, QStringLiteral("货品代码为A1的货品没有颜色“黑”，请重新选择！"));
        }
        // The refusal writes nothing: the head table stays empty.
        QCOMPARE(db.scalar("SELECT count(*) FROM " + k.storage.headTable).toInt(), 0);
        // With 蓝, a colour of A1, the save goes through and both lines are stored.
        lines.model().setValue(1, "colorName", "蓝");
        bill->saveDraft();
        QCOMPARE(db.scalar("SELECT count(*) FROM " + k.storage.lineTable).toInt(), 2);
    }

    // 取消 and 关闭 with lines ask first (No keeps the work); without lines
    // they do not ask.
    void unsavedLinesAreNotDroppedUnasked() {
        // Only one colour, size and goods are needed, since the test only adds a line and leaves.
        QFETCH(WindowFn, window);
        TestEnv env;
        Fixtures::addColor(env.db(), "01", "红");
        Fixtures::addSize(env.db(), "S", "S", 1, 1);
        Fixtures::addGoods(env.db(), "A1", "衬衫", {"01"}, {"S"}, 10, 20);
        std::unique_ptr<BillEditor> bill(window(env.data()));
        bill->show();
        bill->newBill();
        // A new bill without lines cancels straight to browsing, with no question.
        bill->button("btnCancel")->click();  // nothing typed: no question
        QCOMPARE(bill->mode(), BillEditor::Mode::Browse);

        bill->newBill();
        bill->goodsLines()->workingLines().append(BillLine{"A1", "红", "S", 1, 1, 10, 0}, "衬衫");
        {
            MessageRecorder messages;
            // The answer is queued before the click that raises the question; No keeps the bill in
            // New with its line.
            messages.answer(QMessageBox::No);
            bill->button("btnCancel")->click();
            QCOMPARE(messages.take().text, QStringLiteral("单据尚未保存，确定要放弃吗？"));
            QCOMPARE(bill->mode(), BillEditor::Mode::New);
            QCOMPARE(bill->goodsLines()->count(), 1);
            messages.answer(QMessageBox::No);
            // Closing with No also keeps the window shown.
            bill->button("btnClose")->click();
            messages.take();
            QVERIFY(bill->isVisible());
            // Yes to cancel drops the work and returns to browsing.
            messages.answer(QMessageBox::Yes);
            bill->button("btnCancel")->click();
            messages.take();
            QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
        }
        bill->newBill();
        bill->goodsLines()->workingLines().append(BillLine{"A1", "红", "S", 1, 1, 10, 0}, "衬衫");
        {
            MessageRecorder messages;
            messages.answer(QMessageBox::Yes);
            // Escape on the window goes the close route: with Yes the window hides.
            QTest::keyClick(bill.get(), Qt::Key_Escape);
            messages.take();
            QVERIFY(!bill->isVisible());
        }
    }

    // The kind's field map fills its shipped template: every field named is
    // there, and two lines of the window's own columns print with each value.
    void printsItsTemplate() {
        // The kind's print fields and data set are fed into its template with made-up values.
        QFETCH(KindFn, kind);
        QFETCH(WindowFn, window);
        const BillKindDescription& k = kind();
        // Kinds with no template are skipped.
        if (k.printTemplate.isEmpty()) QSKIP("prints its lines as shown");
        TestEnv env;
        std::unique_ptr<BillEditor> bill(window(env.data()));
        // Templates are read from the source tree's resources, so the test checks the file that
        // ships.
        BillReport report = BillReport::load(TARLO_SOURCE_DIR "/resources/Reports/" + k.printTemplate);
        // Each field's value is 值 followed by its name, so its presence in the output is easy to
        // find.
        for (const PrintField& f : k.printFields) report.setField(f.templateField, "值" + f.templateField);
        // The lines take the columns of the panel's print rows; goodsName gets 货品0 and 货品1, every
        // other column 7.
        RecordSet lines(bill->linesPanel()->printRows().columns());
        for (int r = 0; r < 2; ++r) {
            RecordSet::Row row;
            for (const QString& c : lines.columns()) row << QVariant(c == "goodsName" ? QString("货品%1").arg(r) : "7");
            lines.appendRow(row);
        }
        report.setDataSet(k.printDataSet, lines);
        const QString html = report.render();
        // No placeholder may be left unfilled in the rendered page.
        QVERIFY(!html.contains("{{"));
        for (const PrintField& f : k.printFields) QVERIFY2(html.contains("值" + f.templateField), qPrintable(f.templateField));
        QVERIFY(html.contains("货品0") && html.contains("货品1"));
    }

    // Walks one kind from its shell through a refused save, a draft and a post, checking each
    // against the description.
    void kind() {
        QFETCH(KindFn, kind);
        QFETCH(WindowFn, window);
        QFETCH(double, money);
        QFETCH(QString, firstRefusal);
        const BillKindDescription& k = kind();
        TestEnv env;
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addDepot(db, "D1", "总仓");
        Fixtures::addDepot(db, "D2", "分店");
        Fixtures::addPartner(db, "provider", "P1", "供货商甲");
        Fixtures::addPartner(db, "custom", "C1", "供货商甲");
        Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S"}, 10, 20);
        // The operator name is the value typed() falls back to, so maker fields read back equal.
        env.data().session().operatorName = "王店长";
        std::unique_ptr<BillEditor> bill(window(env.data()));

        // The shell is the description: caption, header fields, tool bar, amounts.
        const QString caption = db.scalar("SELECT caption FROM tDictBill WHERE id = ?", {k.storage.kindId}).toString();
        QCOMPARE(bill->windowTitle(), caption);
        QCOMPARE(control<QLabel>(*bill, "lbl9")->text(), caption);
        for (const HeaderFieldDef& f : k.header) QVERIFY2(bill->headerWidget(f.field), qPrintable(f.objectName));
        // RzBEProvider exists exactly when the header has a partner field.
        QCOMPARE(bill->findChild<QWidget*>("RzBEProvider") != nullptr, k.hasHeader(HeadField::Partner));
        for (const ToolAction& a : k.actions) QCOMPARE(bill->button(a.objectName)->text(), a.caption);
        for (const AmountDef& a : k.amounts) QVERIFY(bill->findChild<QLineEdit*>(a.objectName));

        // The first check is the kind's own.
        bill->newBill();
        QCOMPARE(bill->mode(), BillEditor::Mode::New);
        // A new bill's code starts with the kind's billType prefix and a dash.
        const QString prefix = db.scalar("SELECT billType FROM tDictBill WHERE id = ?", {k.storage.kindId}).toString();
        QVERIFY(bill->billCode().startsWith(prefix + "-"));
        // one empty line, its goods code cell current, ready for typing
        QCOMPARE(bill->goodsLines()->count(), 1);
        QVERIFY(!bill->goodsLines()->hasWork());
        const DataGrid* grid = bill->goodsLines()->grid();
        QCOMPARE(grid->columns()[grid->view()->currentIndex().column()].field, QString("goodsCode"));
        {
            MessageRecorder messages;
            // Saving an untouched bill gives the row's first refusal and stays in New.
            bill->saveDraft();
            QCOMPARE(messages.take().text, firstRefusal);
        }
        QCOMPARE(bill->mode(), BillEditor::Mode::New);
        // the field the refusal names takes the cursor
        QWidget* named = bill->headerWidget(k.header.first().field);
        QVERIFY(bill->focusWidget() == named || named->isAncestorOf(bill->focusWidget()));
        // Names typed that are not in the lists are refused the same way.
        for (const HeaderFieldDef& f : k.header) {
            QWidget* w = bill->headerWidget(f.field);
            // Names that are in no list give the same first refusal, and no head is written.
            if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText("Nowhere'");
            if (auto* list = qobject_cast<QComboBox*>(w)) list->setEditText("Nowhere'");
        }
        {
            MessageRecorder messages;
            bill->saveDraft();
            QCOMPARE(messages.take().text, firstRefusal);
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM " + k.storage.headTable).toInt(), 0);

        // Header and a line; the kind's amount rule.
        for (const HeaderFieldDef& f : k.header) {
            QWidget* w = bill->headerWidget(f.field);
            if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(typed(f.field));
            if (auto* list = qobject_cast<QComboBox*>(w)) list->setEditText(typed(f.field));
        }
        WorkingLines& lines = bill->goodsLines()->workingLines();
        // Money follows the kind's rule, 10 or 20, and doubles when the quantity goes from 2 to 4.
        lines.append(BillLine{"A1", "红", "S", 2, 0.5, 10, 0}, "衬衫");
        QCOMPARE(lines.model().value(0, "money").toDouble(), money);
        lines.model().setValue(0, k.goods.quantityColumn, 4);
        QCOMPARE(lines.model().value(0, "money").toDouble(), money * 2);

        // The draft lands in the kind's tables and columns, signed 0.
        const QString code = bill->billCode();
        // The draft keeps its code, lands in the kind's head table with draft flag 1, and its
        // lines are signed 0.
        bill->saveDraft();
        QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
        BillStore store(db, k.storage);
        const RecordSet head = store.head(code);
        QCOMPARE(head.rowCount(), 1);
        for (const HeaderFieldDef& f : k.header)
            QCOMPARE(head.value(0, k.storage.headColumn(f.field)).toString(), typed(f.field));
        QCOMPARE(head.value(0, k.storage.headColumn(HeadField::Draft)).toInt(), 1);
        QCOMPARE(store.lines(code).value(0, "sign").toInt(), 0);
        QCOMPARE(store.lines(code).value(0, "money").toDouble(), money * 2);
        QCOMPARE(bill->billCode(), code);
        QVERIFY(bill->button("btnPost")->isEnabled());

        // Posted from the list: the kind's sign, edit and delete off.
        bill->post();
        QCOMPARE(store.lines(code).value(0, "sign").toInt(), k.storage.postedSign);
        QCOMPARE(store.head(code).value(0, k.storage.headColumn(HeadField::Draft)).toInt(), 0);
        for (const char* off : {"btnEdit", "btnDelete", "btnPost"}) QVERIFY2(!bill->button(off)->isEnabled(), off);
        // A kind's own buttons are on, those that open a window once it is registered.
        for (const ToolAction& a : k.actions)
            if (a.role == BillAction::Extra)
                QCOMPARE(bill->button(a.objectName)->isEnabled(),
                         a.window.isEmpty() || WindowRegistry::contains(a.window));
    }

    // One row per bill kind id, from contractRows.
    void contract_data() { contractRows(); }

    // Each kind as written in its row: the registry's definition, the window's
    // captions, the right that governs it, its refusals in order (each
    // walked through the window), the tables its draft lands in and the
    // sign its posted goods lines take.
    void contract() {
        QFETCH(int, kindId);
        QFETCH(WindowFn, window);
        QFETCH(QString, caption);
        QFETCH(QString, post);
        QFETCH(QString, keyHint);
        QFETCH(int, sign);
        QFETCH(QString, headTable);
        QFETCH(QString, lineTable);
        QFETCH(QString, partnerKind);
        QFETCH(int, right);
        QFETCH(Walk, walk);
        QFETCH(int, lines);
        TestEnv env;
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addDepot(db, "D1", "总仓");
        Fixtures::addDepot(db, "D2", "分店");
        Fixtures::addPartner(db, "provider", "P1", "供货商甲");
        Fixtures::addPartner(db, "custom", "C1", "供货商甲");
        Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S"}, 10, 20);
        // Two accounts, 01 and 02, that the settlement, cash-move and expense walks refer to.
        db.exec("INSERT INTO Dict_bank (bankCode, bankName) VALUES ('01', '现金'), ('02', '银行')");
        const QDate today = QDate::currentDate();
        // Writes a movement of 1000 on 现金 dated today before any bill is made.
        CashStore(db).writeMovement("期初", "现金", 1000, today, {}, today);
        env.data().session().operatorName = "王店长";

        // The registry's definition is checked against the row before the window is built.
        const BillKindDef& def = KindRegistry::kind(kindId);
        QCOMPARE(def.storage.postedSign, sign);
        QCOMPARE(def.storage.headTable, headTable);
        QCOMPARE(def.storage.lineTable, lineTable);
        QCOMPARE(def.partnerKind, partnerKind);
        QCOMPARE(def.right, right);
        QCOMPARE(db.scalar("SELECT caption FROM tDictBill WHERE id = ?", {kindId}).toString(), caption);

        // The window must carry the same kind id and head table, title, post caption and key hint
        // as the row.
        std::unique_ptr<BillEditor> bill(window(env.data()));
        QCOMPARE(bill->kind().storage.kindId, kindId);
        QCOMPARE(bill->kind().storage.headTable, headTable);
        QCOMPARE(bill->windowTitle(), caption);
        QCOMPARE(control<QLabel>(*bill, "lbl9")->text(), caption);
        QCOMPARE(bill->button("btnPost")->text(), post);
        QCOMPARE(control<QLabel>(*bill, "lblKeyHint")->text(), keyHint);

        // Without the kind's right nothing is stored, whatever the bill holds.
        bill->newBill();
        const QString code = bill->billCode();
        // With the kind's right off, the first save is refused whatever the bill holds; the right
        // is turned back on after.
        env.data().session().rights[right] = false;
        {
            MessageRecorder messages;
            bill->saveDraft();
            QCOMPARE(messages.take().text, QStringLiteral("您没有使用此功能的权限！"));
        }
        env.data().session().rights[right] = true;

        // The refusals in order, each cured by the next step.
        for (const Step& step : std::as_const(walk)) {
            step.act(*bill);
            MessageRecorder messages;
            bill->saveDraft();
            if (step.refusal.isEmpty()) {
                QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(" / ")));
                QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
            } else {
                QCOMPARE(messages.take().text, step.refusal);
                QCOMPARE(bill->mode(), BillEditor::Mode::New);
                QCOMPARE(
                    db.scalar("SELECT count(*) FROM " + headTable + " WHERE billCode = ?", {code}).toInt(),
                    0);
            }
        }

        // The draft in the kind's tables; posted, its goods lines take the kind's sign.
        QCOMPARE(bill->billCode(), code);
        QCOMPARE(db.scalar("SELECT isDraft FROM " + headTable + " WHERE billCode = ?", {code}).toInt(), 1);
        // The line table's bill code column comes from the storage, so line tables with their own
        // column name are found too.
        const QString lineCode = def.storage.lineColumn(LineField::BillCode);
        QCOMPARE(
            db.scalar("SELECT count(*) FROM " + lineTable + " WHERE " + lineCode + " = ?", {code}).toInt(),
            lines);
        const QString signColumn = def.storage.lineColumn(LineField::Sign);
        // Kinds whose lines map no Sign column end here.
        if (signColumn.isEmpty())
            return;  // lines that keep no sign (not goods, or the profit-and-loss lines)
        // The sign is read by the billCode column of the line table; before posting it is 0.
        QCOMPARE(
            db.scalar("SELECT " + signColumn + " FROM " + lineTable + " WHERE billCode = ?", {code}).toInt(),
            0);
        // Posting clears the draft flag and gives the lines the row's sign.
        bill->post();
        QCOMPARE(db.scalar("SELECT isDraft FROM " + headTable + " WHERE billCode = ?", {code}).toInt(), 0);
        QCOMPARE(
            db.scalar("SELECT " + signColumn + " FROM " + lineTable + " WHERE billCode = ?", {code}).toInt(),
            sign);
    }

    // The shell with a lines panel that is not goods: the factory's panel,
    // the kind's checks, the kind's tables.
    void linesThatAreNotGoods() {
        TestEnv env;
        Database& db = env.db();
        const BillKindDescription& k = expenseLikeKind();
        ExpenseLines* panel = nullptr;
        BillEditor bill(env.data(), k, nullptr, [&](BillEditor&, const BillLinesContext&) {
            return panel = new ExpenseLines(db, k);
        });
        QVERIFY(panel);
        QCOMPARE(bill.linesPanel(), panel);
        // With a custom panel there is no goods panel and no goods grid.
        QVERIFY(!bill.goodsLines());
        QVERIFY(!bill.findChild<QWidget*>("gridLines"));
        bill.newBill();
        // The prefix is the expense kind's tDictBill billType.
        QVERIFY(bill.billCode().startsWith("FY-"));
        control(bill, "edtObjectName")->setText("房东");
        {
            MessageRecorder messages;
            // With an object name but no lines, the save is refused for the missing lines.
            bill.saveDraft();
            QCOMPARE(messages.take().text, QStringLiteral("请输入费用明细！"));
        }
        // Two lines worth 3000 and 215.5, which the store must total to 3215.5 in FYMoney.
        panel->add("房租", 3000);
        panel->add("电费", 215.5);
        const QString code = bill.billCode();
        bill.saveDraft();
        QCOMPARE(bill.mode(), BillEditor::Mode::Browse);
        QCOMPARE(db.scalar("SELECT FYMoney FROM tFeiYong WHERE billCode = ?", {code}).toDouble(), 3215.5);
        QCOMPARE(db.scalar("SELECT isDraft FROM tFeiYong WHERE billCode = ?", {code}).toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM tFeiYongDetail WHERE feiYongCode = ?", {code}).toInt(), 2);
        // Nothing is written into tBill: this kind uses only its own tables.
        QCOMPARE(db.scalar("SELECT count(*) FROM tBill").toInt(), 0);
        // After the save the panel is reloaded from the store and still shows both lines.
        QCOMPARE(panel->count(), 2);  // shown again from the store
        bill.post();
        QCOMPARE(db.scalar("SELECT isDraft FROM tFeiYong WHERE billCode = ?", {code}).toInt(), 0);
    }

    // The extra button of the two-depot kind is off with nothing shown, on once a bill is listed,
    // reports its own name when clicked, and is off again on a new bill.
    void aKindsOwnButtonReachesItsWindow() {
        TestEnv env;
        MovingWindow bill(env.data());
        QVERIFY(!bill.button("btnApprove")->isEnabled());  // nothing shown
        // A stored transfer bill for the list to show.
        Fixtures::addBill(env.db(), {BillKindId::Transfer, "DC-1", "2026-12-01", "总仓", "分店", {}, false,
                                     {{"A1", "01", "S", 1, 10}}});
        bill.showList();
        QVERIFY(bill.button("btnApprove")->isEnabled());
        // The click reaches runExtraAction with the button's object name.
        bill.button("btnApprove")->click();
        QCOMPARE(bill.ran, QStringList{"btnApprove"});
        bill.newBill();
        QVERIFY(!bill.button("btnApprove")->isEnabled());
    }
};

// The moc output is included after this line because TestBillKinds declares Q_OBJECT inside this
// .cpp file.
TARLO_TEST_MAIN(TestBillKinds)
#include "tst_billkinds.moc"
