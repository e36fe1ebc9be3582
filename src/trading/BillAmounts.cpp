/*
 * Builds a row of label and edit pairs from the bill kind's amount definitions and keeps the edits
 * keyed by role in m_fields. The rest of the code reaches each amount through field(role), which
 * yields null for roles the kind lacks. showStored fills the edits from a stored head row. follow
 * recomputes the goods total and payable amount from the lines while editing, remembering the
 * lines total for later rebate changes. readEditable and payable turn the edited text into values
 * for saving.
 */
#include "BillAmounts.h"

#include "engine/Money.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/Data.h"
#include "app/RecordSet.h"
#include "common/Formatting.h"
#include "common/NumericInput.h"

BillAmounts::BillAmounts(TfrmData& data, const BillKindDescription& kind, QWidget* parent)
    : QFrame(parent), m_data(data), m_kind(kind) {
    setObjectName("pnlTotals");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    for (const AmountDef& def : kind.amounts) {
        auto* label = new QLabel(def.caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(label);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(def.objectName);
        // Only amounts with a number name can be typed into; the others are computed and shown
        // read-only.
        edit->setReadOnly(def.numberName.isEmpty());
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(120);
        row->addWidget(edit);
        m_fields.insert(def.role, edit);
    }
    row->addStretch();
    // A kind that lists no amounts hides the whole row.
    setVisible(!kind.amounts.isEmpty());
    // Typing a rebate recomputes the payable amount from the last lines total that follow()
    // remembered.
    if (QLineEdit* rebate = field(AmountDef::Role::Rebate))
        connect(rebate, &QLineEdit::textChanged, this, [this] { follow(m_linesTotal); });
}

QString BillAmounts::money(double value) const {
    return formatNumber(value, numberFormat(3, m_data.session().moneyDecimals));
}

void BillAmounts::setEditing(bool editing) {
    m_editing = editing;
    for (const AmountDef& def : m_kind.amounts)
        if (!def.numberName.isEmpty()) field(def.role)->setEnabled(editing);
}

void BillAmounts::clear() {
    for (QLineEdit* e : std::as_const(m_fields)) e->setText(money(0));
}

void BillAmounts::showStored(const RecordSet& head) {
    const BillStorage& s = m_kind.storage;
    auto value = [&](HeadField f) { return head.value(0, s.headColumn(f)).toDouble(); };
    const double total = value(HeadField::Total), rebate = value(HeadField::Rebate);
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        double shown = 0;
        switch (it.key()) {
            // The head stores the total after the rebate, so the goods total is rebuilt by adding
            // the rebate back: a total of 90 and a rebate of 10 show a goods total of 100.
            case AmountDef::Role::GoodsTotal: shown = total + rebate; break;
            case AmountDef::Role::Rebate: shown = rebate; break;
            case AmountDef::Role::Payable: shown = total; break;
            case AmountDef::Role::Paid: shown = value(HeadField::Paid); break;
        }
        it.value()->setText(money(shown));
    }
}

void BillAmounts::follow(double linesTotal) {
    m_linesTotal = linesTotal;
    // Outside editing, the lines total is only remembered, so a browsed bill's stored amounts are
    // not overwritten.
    if (!m_editing) return;
    if (QLineEdit* goods = field(AmountDef::Role::GoodsTotal)) goods->setText(money(linesTotal));
    if (QLineEdit* payable = field(AmountDef::Role::Payable)) {
        // Lines less the rebate, each as the file keeps them (to the shop's
        // money decimals): what the bill will store as its total.
        const int decimals = m_data.session().moneyDecimals;
        const QLineEdit* rebateField = field(AmountDef::Role::Rebate);
        // A rebate that does not parse counts as none, and the payable amount then equals the
        // rounded lines total.
        const std::optional<Money> rebate = rebateField ? Money::parse(rebateField->text()) : std::nullopt;
        const Money lines = Money(linesTotal).rounded(decimals);
        // Both sides are rounded before subtracting. With 2 money decimals, lines of 100.456 and a
        // rebate of 10.004 give 100.46 - 10.00 = 90.46.
        payable->setText(money((rebate ? lines - rebate->rounded(decimals) : lines).toDouble()));
    }
}

bool BillAmounts::readEditable(QVariant& rebate, QVariant& paid) {
    for (const AmountDef& def : m_kind.amounts) {
        if (def.numberName.isEmpty()) continue;
        // Every typable amount other than the rebate is read into paid.
        QVariant& value = def.role == AmountDef::Role::Rebate ? rebate : paid;
        // Stops at the first field that is no number, leaving the later values unread.
        if (!readNumberField(window(), field(def.role), def.numberName, value)) return false;
    }
    return true;
}

QVariant BillAmounts::payable(double linesTotal) {
    // Recomputed first, so the payable text matches the current lines and rebate before it is read
    // back.
    follow(linesTotal);
    for (const AmountDef& def : m_kind.amounts)
        if (def.role == AmountDef::Role::Payable) {
            QVariant total;
            readNumberField(window(), field(def.role), def.caption, total);
            return total;
        }
    // Kinds without a payable field store the lines' total as given.
    return linesTotal;
}
