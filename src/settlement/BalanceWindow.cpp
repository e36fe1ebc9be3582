/*
 * Builds the purchase or sales settlement window on BillEditor: a money panel under the header
 * holds the amount, the surplus tick box and fields, the account and type lists, and labels for
 * what is owed and the account's book balance. Changes to the partner, the type, the amount and
 * the lines feed loadLines and recompute. loadLines fills the lines and sets m_loadedFor, and
 * recompute derives the after-payment field from them. completeHead writes the panel into the bill
 * head, and billShown reads it back. stateApplied enables or disables the panel by mode and ends
 * the opened-from-a-bill state.
 */
#include "BalanceWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CashStore.h"
#include "engine/MoneySums.h"
#include "SettlementLines.h"
#include "SettlementStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "common/NumericInput.h"
#include "common/WidgetHelpers.h"
#include "trading/SettlementRequest.h"

namespace {
const QString kTip = QStringLiteral("提示");

// A field's amount; blank (or what is no number) counts 0.
Money amountOf(const QLineEdit* field) {
    // A half-typed or invalid amount reads as zero, so recompute can run on every keystroke.
    return Money::parse(field->text()).value_or(Money());
}
}  // namespace

// The lines factory calls settlementSide(purchase) itself because the base class is built before
// m_side is initialised.
TfrmBalance::TfrmBalance(TfrmData& data, bool purchase, QWidget* parent)
    : BillEditor(data, purchase ? purchaseSettlementKind() : salesSettlementKind(), parent,
                 [purchase](BillEditor& window, const BillLinesContext&) {
                     return new SettlementLines(window.data(), window.kind(), settlementSide(purchase).linesLayout);
                 }),
      m_side(settlementSide(purchase)) {
    // This cast relies on linesPanel returning the SettlementLines made by the factory above.
    m_lines = static_cast<SettlementLines*>(linesPanel());
    auto* part = new QFrame(this);
    part->setObjectName("pnlMoney");
    // Two rows: the amounts, then the account, the type and what is owed
    // (one row would not fit 1024 pixels).
    auto* rows = new QVBoxLayout(part);
    rows->setContentsMargins(4, 0, 4, 0);
    auto* row = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(row);
    rows->addLayout(second);
    // `row` is captured by reference, so each field goes onto whichever row `row` points to when
    // the lambda is called.
    auto field = [&](const QString& caption, const char* name, bool editable) {
        auto* label = new QLabel(caption, part);
        auto* edit = new QLineEdit(part);
        edit->setObjectName(name);
        edit->setReadOnly(!editable);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(90);
        row->addWidget(label);
        row->addWidget(edit);
        return std::pair{label, edit};
    };
    m_amount = field(m_side.amountCaption, "Edit1", true).second;
    m_amount->setValidator(
        new NumericValidator(NumericField::Decimal, data.session().moneyDecimals, m_amount));
    m_useSurplus = new QCheckBox(QStringLiteral("使用结余款"), part);
    m_useSurplus->setObjectName("cb1");
    row->addWidget(m_useSurplus);
    auto [surplusLabel, surplus] = field(QStringLiteral("结余金额："), "Edit2", false);
    auto [afterLabel, after] = field(m_side.afterCaption, "Edit3", false);
    m_surplus = surplus;
    m_after = after;
    // Grouped so that showSurplusParts can show or hide both labelled fields together.
    m_surplusParts = {surplusLabel, surplus, afterLabel, after};
    row->addStretch();
    // From here on, widgets go onto the second row.
    row = second;
    row->addWidget(new QLabel(QStringLiteral("结算方式："), part));
    m_account = new QComboBox(part);
    m_account->setObjectName("cmbBalanceKind");
    m_account->setMinimumWidth(110);
    fillList(m_account, CashStore(data.conn()).accountNames());
    row->addWidget(m_account);
    row->addWidget(new QLabel(QStringLiteral("结算类型："), part));
    m_type = new QComboBox(part);
    m_type->setObjectName("cmbJSLX");
    m_type->addItems(m_side.types);
    row->addWidget(m_type);
    m_owed = new QLabel(part);
    m_owed->setObjectName("lbl10");
    row->addWidget(m_owed);
    m_balance = new QLabel(part);
    m_balance->setObjectName("lbl13");
    row->addWidget(m_balance);
    row->addStretch();
    insertBelowHeader(part);

    // This runs on every change to the partner text; loadLines returns at once while browsing or
    // while the partner is blank.
    if (auto* partner = qobject_cast<QLineEdit*>(headerWidget(HeadField::Partner)))
        connect(partner, &QLineEdit::textChanged, this, [this] { loadLines(); });
    connect(m_amount, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(m_useSurplus, &QCheckBox::toggled, this, [this] {
        showSurplusParts();
        recompute();
    });
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { typeChanged(); });
    connect(m_account, &QComboBox::currentTextChanged, this, [this] { showBalance(); });
    connect(m_lines, &BillLinesPanel::changed, this, [this] { recompute(); });
    // The surplus fields stay hidden until the tick box is ticked under the bill-settling type.
    for (QWidget* w : std::as_const(m_surplusParts)) w->setVisible(false);
    arrangeTabOrder(this, true);
    // Earlier calls made during base construction returned early because m_amount was still null,
    // so the enabling is applied here.
    stateApplied();
    showRow(currentListRow());  // the first settlement with its amounts (the shell showed it before they existed)
}

QString TfrmBalance::moneyText(Money amount) const {
    return amount.toString(data().session().moneyDecimals);
}

// Index 0, or no selection (-1), is the type that settles bills; every other index is treated as a
// type without bills.
bool TfrmBalance::settlesBills() const {
    return m_type->currentIndex() <= 0;
}

// The order of steps matters. The request lines and m_fromBill are set before the partner, so that
// the partner's textChanged leads loadLines to append these lines rather than the partner's open
// bills.
void TfrmBalance::openForBills(const SettlementRequest& request) {
    m_requestLines.clear();
    for (const SettlementRequest::Line& l : request.lines)
        m_requestLines << QVariantMap{{"balanceDetailCode", l.billCode},
                                      {"balanceKind", l.balanceKind},
                                      {"date", l.date},
                                      {"totalMoney", l.totalMoney},
                                      {"costMoney", l.costMoney},
                                      {"payMoney", l.payMoney},
                                      {"oweMoney", l.oweMoney}};
    m_fromBill = true;
    newBill();
    setWindowModality(Qt::ApplicationModal);
    // It settles these bills: the first type, whatever the settlement shown
    // before was (set before the partner, whose lines it loads).
    m_type->setCurrentIndex(0);
    if (auto* partner = qobject_cast<QLineEdit*>(headerWidget(HeadField::Partner))) partner->setText(request.partner);
    if (auto* maker = qobject_cast<QLineEdit*>(headerWidget(HeadField::Maker))) maker->setText(request.maker);
    // The partner's change loaded them, unless it was the partner shown.
    if (m_lines->count() == 0) appendRequestLines();
    // Recorded so that a later loadLines for the same partner keeps these lines.
    m_loadedFor = request.partner;
    m_useSurplus->setChecked(request.useSurplus);
    showSurplusParts();
    m_surplus->setText(moneyText(SettlementStore(data().conn()).surplus(request.partner)));
    if (!request.received.isNull()) m_amount->setText(moneyText(MoneySums::of(request.received)));
    // Called again now that m_fromBill is set, so the partner field is disabled.
    stateApplied();
    recompute();
    // What is paid is what the user types next.
    m_amount->setFocus();
    m_amount->selectAll();
}

void TfrmBalance::appendRequestLines() {
    for (const QVariantMap& line : std::as_const(m_requestLines)) m_lines->append(line);
}

void TfrmBalance::loadLines() {
    if (mode() == Mode::Browse) return;
    const QString partner = qobject_cast<QLineEdit*>(headerWidget(HeadField::Partner))->text().trimmed();
    if (partner.isEmpty() || !settlesBills()) return;
    SettlementStore store(data().conn());
    // What is owed is refreshed even when the loaded lines are kept.
    m_owed->setText(m_side.oweCaption + moneyText(store.owed(partner, SettlementStore::settledKinds(m_side.purchase))));
    // If the lines already belong to this partner, they are kept with any edits and only the
    // totals are redone.
    if (m_lines->count() > 0 && m_loadedFor == partner) return recompute();
    m_surplus->setText(moneyText(store.surplus(partner)));
    if (m_fromBill) {
        // Back from the advance type: the bills it was opened for, and the
        // amount as it was typed.
        appendRequestLines();
    } else {
        // A partner other than the one loaded gets a fresh set of open bills, and the amount is
        // reset to zero.
        m_lines->setRows(store.openBills(partner, SettlementStore::settledKinds(m_side.purchase)));
        m_amount->setText(moneyText(Money()));
    }
    m_loadedFor = partner;
    recompute();
}

void TfrmBalance::recompute() {
    if (mode() == Mode::Browse) return;
    // Example: an amount of 500, a ticked surplus of 120 and lines totalling 580 give 500 + 120 −
    // 580 = 40. Under a type that does not settle bills, the result is simply the amount.
    Money after = amountOf(m_amount);
    if (settlesBills()) {
        if (m_useSurplus->isChecked()) after += amountOf(m_surplus);
        after -= m_lines->moneyTotal();
    }
    m_after->setText(moneyText(after));
}

void TfrmBalance::showSurplusParts() {
    const bool bills = settlesBills();
    m_useSurplus->setVisible(bills);
    for (QWidget* w : std::as_const(m_surplusParts)) w->setVisible(bills && m_useSurplus->isChecked());
}

void TfrmBalance::typeChanged() {
    const bool bills = settlesBills();
    showSurplusParts();
    if (!bills) {
        // Any other type holds no lines. Clearing m_loadedFor makes a return to the bill-settling
        // type load the partner's bills again.
        m_lines->load({});
        m_loadedFor.clear();
        recompute();
    } else {
        loadLines();
    }
}

void TfrmBalance::showBalance() {
    const QString account = m_account->currentText().trimmed();
    // The label is hidden while browsing, but its text is still refreshed whenever an account is
    // chosen.
    m_balance->setVisible(!account.isEmpty() && mode() != Mode::Browse);
    if (!account.isEmpty())
        m_balance->setText(QStringLiteral("（帐面金额：") + moneyText(CashStore(data().conn()).balance(account)) +
                           QStringLiteral("）"));
}

void TfrmBalance::completeHead(BillHead& head) {
    // A tick left on under a type that does not settle bills is stored as false, with a leaveMoney
    // of 0.
    const bool useSurplus = m_useSurplus->isChecked() && settlesBills();
    head.extra = {{"balanceMoney", amountOf(m_amount).toDouble()},
                  {"leaveMoney", useSurplus ? amountOf(m_surplus).toDouble() : 0.0},
                  {"payLeaveMoney", amountOf(m_after).toDouble()},
                  {"balanceType", m_type->currentText()},
                  {"balanceKind", m_account->currentText().trimmed()},
                  {"useLeave", useSurplus}};
}

bool TfrmBalance::checkBill(const BillHead&) {
    // The account, the lines and the balance question are the bill
    // service's; the amount field must hold a number.
    QVariant amount;
    // The caption, minus its last character, names the field in the message shown when the amount
    // is not a number.
    return readNumberField(this, m_amount, m_side.amountCaption.chopped(1), amount);
}

void TfrmBalance::billShown(const RecordSet& head) {
    const bool shown = !head.isEmpty();
    // With no head row, the three amounts show as zero.
    m_amount->setText(moneyText(shown ? MoneySums::of(head.value(0, "balanceMoney")) : Money()));
    m_surplus->setText(moneyText(shown ? MoneySums::of(head.value(0, "leaveMoney")) : Money()));
    m_after->setText(moneyText(shown ? MoneySums::of(head.value(0, "payLeaveMoney")) : Money()));
    m_owed->setText(m_side.oweCaption + moneyText(Money()));
    // The lines shown now come from the stored bill and not from a load for a partner, so the
    // marker is cleared.
    m_loadedFor.clear();
    if (!shown) return;
    m_useSurplus->setChecked(head.value(0, "useLeave").toInt() != 0);
    m_type->setCurrentText(head.value(0, "balanceType").toString());
    m_account->setCurrentText(head.value(0, "balanceKind").toString());
    // The partner is read from connectUnit so that its current debt can be shown.
    const QString partner = head.value(0, "connectUnit").toString();
    m_owed->setText(m_side.oweCaption +
                    moneyText(SettlementStore(data().conn()).owed(partner, SettlementStore::settledKinds(m_side.purchase))));
}

void TfrmBalance::runExtraAction(const QString& objectName) {
    // Deleting a line is the only extra action; the settlement has no button for adding a line.
    if (objectName == "btnDeleteLine") m_lines->removeCurrent();
}

void TfrmBalance::stateApplied() {
    if (!m_amount) return;  // still being built
    const bool editing = mode() != Mode::Browse;
    // Leaving edit mode ends the opened-from-a-bill state, so the next new settlement has an
    // editable partner again.
    if (!editing) m_fromBill = false;
    for (QWidget* w : {static_cast<QWidget*>(m_amount), static_cast<QWidget*>(m_useSurplus),
                       static_cast<QWidget*>(m_account), static_cast<QWidget*>(m_type)})
        w->setEnabled(editing);
    // Opened for a bill, the lines are that partner's: the partner stays.
    if (QWidget* partner = headerWidget(HeadField::Partner)) partner->setEnabled(editing && !m_fromBill);
    showBalance();
}
