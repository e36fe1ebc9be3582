/*
 * The expense bill window. expenseKind describes the bill kind once: its storage hook, header
 * fields, actions and list. TfrmFYBill builds on the generic BillEditor with a PlainLines grid,
 * plus a panel of choices (nature, side, partner, account) and two read-only amounts. Its
 * overrides work as follows: completeHead copies the panel into the head's extra fields, billShown
 * fills the panel from a shown head, stateApplied follows the editor's mode, and adjustActions
 * withholds 结算 on a settled bill. A posted write runs ExpensePosts, which hands the bill to
 * ExpenseStore::post. settleBill turns a bill with a supplier or customer into a one-line
 * SettlementRequest for the purchase or sale settlement window.
 */
#include "ExpenseBill.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CashStore.h"
#include "ExpenseStore.h"
#include "engine/MoneySums.h"
#include "PlainLines.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/WidgetHelpers.h"
#include "engine/BillStorages.h"
#include "engine/BillWriteHook.h"
#include "masters/PartnerStore.h"
#include "schema/BillKinds.h"
#include "trading/BillKindParts.h"
#include "trading/SettlementRequest.h"

namespace {
const QString kTip = QStringLiteral("提示");
const QString kPaid = QStringLiteral("支出"), kIncome = QStringLiteral("收入"), kOursForThem = QStringLiteral("我方代付"),
              kTheirsForUs = QStringLiteral("对方代付");
const QString kSupplier = QStringLiteral("供应商"), kCustomer = QStringLiteral("客户"), kOther = QStringLiteral("其它");

// A posted expense settles itself or moves its account, in the write's transaction.
class ExpensePosts : public BillWriteHook {
public:
    // A draft save writes nothing beyond the bill itself. A posted save settles the bill or moves
    // its account, passing posting=false so saveDate is left as the save wrote it.
    void afterSave(Database& db, const BillStorage&, const BillHead& head, bool draft,
                   const QDate& today) const override {
        if (!draft) ExpenseStore(db).post(head.code, today, false);
    }
    // No date is handed to this hook, so today is taken from the clock; posting=true also stamps
    // saveDate on the stored bill.
    void afterPost(Database& db, const BillStorage&, const QString& code) const override {
        ExpenseStore(db).post(code, QDate::currentDate(), true);
    }
};
}  // namespace

// Built on the first call by the static initializer and returned by reference afterwards, so every
// expense window shares one description and one ExpensePosts hook.
const BillKindDescription& expenseKind() {
    static const BillKindDescription kind = [] {
        BillKindDescription k;
        k.windowClass = "TfrmFYBill";
        k.takeKind(BillKindId::Expense);
        k.storage.hooks << std::make_shared<ExpensePosts>();
        k.header = {{HeadField::Link, QStringLiteral("关联单据："), "RzBEGLDJ"},
                    {HeadField::Remark, QStringLiteral("备 注："), "edtRemark"}};
        k.linkChooser = "TfrmAboutBill";
        k.linkChooserKey = "feiYong";
        k.keyHint = QStringLiteral("F2-开单 F5-结算 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭");
        k.actions = {{BillAction::New, "btnNew", QStringLiteral("开单"), Qt::Key_F2},
                     {BillAction::Edit, "btnEdit", QStringLiteral("修改"), 0},
                     {BillAction::Delete, "btnDelete", QStringLiteral("删除"), 0},
                     {BillAction::Draft, "btnDraft", QStringLiteral("存为草稿"), 0},
                     {BillAction::Post, "btnPost", QStringLiteral("确认"), 0},
                     {BillAction::Cancel, "btnCancel", QStringLiteral("取消"), Qt::Key_F7},
                     {BillAction::Extra, "btnAddLine", QStringLiteral("增行"), 0, {}, ActionWhen::Editing},
                     {BillAction::Extra, "btnDeleteLine", QStringLiteral("删行"), 0, {}, ActionWhen::Editing},
                     // Only a posted bill is settled: a draft may still change or go.
                     {BillAction::Settle, "btnSettle", QStringLiteral("结算"), Qt::Key_F5, {}, ActionWhen::ShownPosted},
                     {BillAction::Find, "btnFind", QStringLiteral("查找"), 0, "TfrmFindBill"},
                     {BillAction::Prior, "btnPrior", QStringLiteral("前单"), Qt::Key_F8},
                     {BillAction::Next, "btnNext", QStringLiteral("后单"), Qt::Key_F9},
                     {BillAction::Print, "btnPrint", QStringLiteral("打印"), Qt::Key_F10},
                     {BillAction::Close, "btnClose", QStringLiteral("关闭"), Qt::Key_F12}};
        k.radioRows = {BillKindParts::periodRadios(), BillKindParts::settlementRadios()};
        k.listLayout = "feiYong";
        k.listFields = {"isDraft", "isBalance", "billCode"};
        k.findKey = "feiYong";
        return k;
    }();
    return kind;
}

// The lines factory builds a PlainLines over the feiYongDetail layout, whose moneyTotal sums the
// feiYongMoney column.
TfrmFYBill::TfrmFYBill(TfrmData& data, QWidget* parent)
    : BillEditor(data, expenseKind(), parent, [](BillEditor& window, const BillLinesContext&) {
          return new PlainLines(window.data(), window.kind(), "feiYongDetail", "feiYongMoney");
      }) {
    // The factory above always returns a PlainLines, so this downcast holds.
    m_lines = static_cast<PlainLines*>(linesPanel());
    auto* part = new QFrame(this);
    part->setObjectName("pnlExpense");
    auto* rows = new QVBoxLayout(part);
    rows->setContentsMargins(4, 0, 4, 0);
    auto* first = new QHBoxLayout, *second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);
    // Adds a captioned combo box to one row of the panel and returns it so the caller can keep it.
    auto list = [&](QHBoxLayout* row, const QString& caption, const char* name, const QStringList& items) {
        row->addWidget(new QLabel(caption, part));
        auto* box = new QComboBox(part);
        box->setObjectName(name);
        box->setMinimumWidth(120);
        box->addItems(items);
        row->addWidget(box);
        return box;
    };
    m_nature = list(first, QStringLiteral("费用性质："), "cmbFYXZ", {kPaid, kIncome, kOursForThem, kTheirsForUs});
    m_side = list(first, QStringLiteral("选择对象："), "cmbXZDX", {kSupplier, kCustomer, kOther});
    // Filled by fillObjects according to the chosen side. It is editable so a name outside the
    // partner lists can be typed, as for 其它.
    m_object = list(first, QStringLiteral("对象名称："), "cmbDXMC", {});
    m_object->setEditable(true);
    m_object->setMinimumWidth(160);
    first->addStretch();
    m_account = list(second, QStringLiteral("结算方式："), "cmbBalanceKind", CashStore(data.conn()).accountNames());
    // Read-only amounts: the total follows the lines, and the settled amount comes only from a
    // stored head.
    auto amount = [&](const QString& caption, const char* name) {
        second->addWidget(new QLabel(caption, part));
        auto* edit = new QLineEdit(part);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(100);
        second->addWidget(edit);
        return edit;
    };
    // The date picker for the bill date, as the expense bill has always had it.
    auto* pickDate = new QPushButton(QStringLiteral("选择日期"), part);
    pickDate->setObjectName("btnDate");
    second->addWidget(pickDate);
    // The header's TPOrderDate editor is passed to TfrmTime as the request's target under the
    // fyBill key.
    connect(pickDate, &QPushButton::clicked, this, [this] {
        WindowRequest request{"fyBill", {{"target", QVariant::fromValue<QObject*>(findChild<QDateEdit*>("TPOrderDate"))}}};
        Windows::openModal(this->data(), "TfrmTime", request, this);
    });
    m_total = amount(QStringLiteral("费用总额："), "edtFYZE");
    m_settled = amount(QStringLiteral("已结金额："), "edtYJJE");
    second->addStretch();
    insertBelowHeader(part);
    // Connected only after the boxes are filled, so filling them during construction triggers
    // neither slot.
    connect(m_side, &QComboBox::currentIndexChanged, this, [this] { fillObjects(); });
    connect(m_nature, &QComboBox::currentIndexChanged, this, [this] { natureChanged(); });
    // Recomputed from the lines on every change of their model, not from the stored FYMoney.
    connect(m_lines, &BillLinesPanel::changed, this,
            [this] { m_total->setText(moneyText(m_lines->moneyTotal())); });
    arrangeTabOrder(this, true);
    // Redone here once the panel exists: until now m_nature was null, so the guards in
    // stateApplied and billShown skipped their work.
    stateApplied();
    showRow(currentListRow());
}

QString TfrmFYBill::moneyText(Money amount) const {
    return amount.toString(data().session().moneyDecimals);
}

// The list always starts with an empty entry, so no partner is preselected. Suppliers come from
// the "provider" names and customers from the "custom" names; 其它 gets only the blank entry.
void TfrmFYBill::fillObjects() {
    const QString side = m_side->currentText();
    m_object->clear();
    m_object->addItem(QString());
    if (side == kSupplier || side == kCustomer)
        m_object->addItems(PartnerStore(data().conn()).activeNames(side == kSupplier ? "provider" : "custom"));
}

void TfrmFYBill::natureChanged() {
    // "对方代付" moves no money of ours: no account.
    m_account->clear();
    if (m_nature->currentText() == kTheirsForUs) return;
    m_account->addItems(CashStore(data().conn()).accountNames());
    // By default the first account is chosen. After 对方代付 the box stays empty, so completeHead
    // writes a blank balanceKind.
    m_account->setCurrentIndex(0);
}

// Amounts go into the head as doubles. FYMoney is summed from the lines. payMoney is parsed back
// from the settled field, and text that does not parse counts as 0.
void TfrmFYBill::completeHead(BillHead& head) {
    head.extra = {{"FYKind", m_nature->currentText()},
                  {"chooseObject", m_side->currentText()},
                  {"objectName", m_object->currentText().trimmed()},
                  {"balanceKind", m_account->currentText().trimmed()},
                  {"FYMoney", m_lines->moneyTotal().toDouble()},
                  {"payMoney", Money::parse(m_settled->text()).value_or(Money()).toDouble()}};
}


// setCurrentText may leave the index unchanged and fire no signal, so the blank-bill branch calls
// natureChanged and fillObjects itself.
void TfrmFYBill::billShown(const RecordSet& head) {
    if (!m_nature) return;  // still being built
    if (head.isEmpty()) {
        m_nature->setCurrentText(kPaid);
        natureChanged();
        m_side->setCurrentText(kOther);
        fillObjects();
        m_total->setText(moneyText(Money()));
        m_settled->setText(moneyText(Money()));
        m_shownSettled = false;
        return;
    }
    // Nature and side are set before object and account, because changing them refills the account
    // and object boxes and would clear values set earlier.
    m_nature->setCurrentText(head.value(0, "FYKind").toString());
    m_side->setCurrentText(head.value(0, "chooseObject").toString());
    m_object->setCurrentText(head.value(0, "objectName").toString());
    m_account->setCurrentText(head.value(0, "balanceKind").toString());
    m_total->setText(moneyText(MoneySums::of(head.value(0, "FYMoney"))));
    m_settled->setText(moneyText(MoneySums::of(head.value(0, "payMoney"))));
    // Any non-zero isBalance counts as settled; adjustActions reads this flag.
    m_shownSettled = head.value(0, "isBalance").toInt() != 0;
}

// Withholds 结算 while the shown bill is settled; a new or unsettled bill keeps it.
void TfrmFYBill::adjustActions(QSet<QString>& enabled) const {
    if (m_shownSettled) enabled.remove("btnSettle");
}

// The panel can be changed only outside Browse mode; the date button follows the same rule when it
// is found.
void TfrmFYBill::stateApplied() {
    if (!m_nature) return;
    const bool editing = mode() != Mode::Browse;
    for (QWidget* w : {static_cast<QWidget*>(m_nature), static_cast<QWidget*>(m_side),
                       static_cast<QWidget*>(m_object), static_cast<QWidget*>(m_account)})
        w->setEnabled(editing);
    if (QWidget* pickDate = findChild<QWidget*>("btnDate")) pickDate->setEnabled(editing);
    if (mode() == Mode::New) m_nature->setFocus();  // a new expense starts with its nature
}

void TfrmFYBill::runExtraAction(const QString& objectName) {
    if (objectName == "btnAddLine") m_lines->addLine();
    if (objectName == "btnDeleteLine") m_lines->removeCurrent();
}

// Only bills with a supplier or customer reach the settlement windows; a missing code warns, and a
// missing stored bill stops silently.
void TfrmFYBill::settleBill() {
    const QString code = billCode();
    if (code.isEmpty()) {
        MessageService::information(this, QStringLiteral("请选择单据后再结算！"), kTip);
        return;
    }
    const RecordSet bill = store().head(code);
    if (bill.isEmpty()) return;
    const QString side = bill.value(0, "chooseObject").toString();
    if (side != kSupplier && side != kCustomer) return;  // "其它": nobody to settle with
    const bool purchase = side == kSupplier;
    const QString nature = bill.value(0, "FYKind").toString();
    const Money f = MoneySums::of(bill.value(0, "FYMoney")), p = MoneySums::of(bill.value(0, "payMoney"));
    // The debt's side: what the partner owes us comes as a negative line.
    const bool weOwe = purchase ? nature == kTheirsForUs : nature == kOursForThem;
    const bool theyOwe = purchase ? nature == kOursForThem : nature == kTheirsForUs;
    SettlementRequest request;
    request.partner = bill.value(0, "objectName").toString();
    request.maker = data().session().operatorName;
    request.useSurplus = true;
    // The line is typed 费用单, carries this bill's code, and is dated by the first ten characters of
    // makeDate.
    SettlementRequest::Line line{QStringLiteral("费用单"), code, bill.value(0, "makeDate").toString().left(10)};
    // The request carries plain numbers: each amount is converted once, here.
    if (weOwe)
        line.totalMoney = f.toDouble(), line.costMoney = p.toDouble(),
        line.payMoney = line.oweMoney = (f - p).toDouble();
    if (theyOwe)
        line.totalMoney = (-f).toDouble(), line.costMoney = (-p).toDouble(),
        line.payMoney = line.oweMoney = (p - f).toDouble();
    request.lines << line;
    // The supplier side opens the purchase settlement window and the customer side the sale one;
    // showList follows the modal window.
    Windows::openModal(data(), purchase ? "TfrmStockBalance" : "TfrmSaleBalance", request.toWindowRequest(), this);
    showList();
}
