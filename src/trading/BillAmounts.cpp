#include "BillAmounts.h"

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
    for (const AmountSpec& spec : kind.amounts) {
        auto* label = new QLabel(spec.caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(label);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(spec.objectName);
        edit->setReadOnly(spec.numberName.isEmpty());
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(120);
        row->addWidget(edit);
        m_fields.insert(spec.role, edit);
    }
    row->addStretch();
    setVisible(!kind.amounts.isEmpty());
    if (QLineEdit* rebate = field(AmountSpec::Role::Rebate))
        connect(rebate, &QLineEdit::textChanged, this, [this] { follow(m_linesTotal); });
}

QString BillAmounts::money(double value) const {
    return formatNumber(value, numberFormat(3, m_data.session().moneyDecimals));
}

void BillAmounts::setEditing(bool editing) {
    m_editing = editing;
    for (const AmountSpec& spec : m_kind.amounts)
        if (!spec.numberName.isEmpty()) field(spec.role)->setEnabled(editing);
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
            case AmountSpec::Role::GoodsTotal: shown = total + rebate; break;
            case AmountSpec::Role::Rebate: shown = rebate; break;
            case AmountSpec::Role::Payable: shown = total; break;
            case AmountSpec::Role::Paid: shown = value(HeadField::Paid); break;
        }
        it.value()->setText(money(shown));
    }
}

void BillAmounts::follow(double linesTotal) {
    m_linesTotal = linesTotal;
    if (!m_editing) return;
    if (QLineEdit* goods = field(AmountSpec::Role::GoodsTotal)) goods->setText(money(linesTotal));
    if (QLineEdit* payable = field(AmountSpec::Role::Payable)) {
        bool ok = false;
        const QLineEdit* rebateField = field(AmountSpec::Role::Rebate);
        const double rebate = rebateField ? rebateField->text().trimmed().toDouble(&ok) : 0;
        payable->setText(money(ok ? linesTotal - rebate : linesTotal));
    }
}

bool BillAmounts::readEditable(QVariant& rebate, QVariant& paid) {
    for (const AmountSpec& spec : m_kind.amounts) {
        if (spec.numberName.isEmpty()) continue;
        QVariant& value = spec.role == AmountSpec::Role::Rebate ? rebate : paid;
        if (!readNumberField(window(), field(spec.role), spec.numberName, value)) return false;
    }
    return true;
}

QVariant BillAmounts::payable(double linesTotal) {
    follow(linesTotal);
    for (const AmountSpec& spec : m_kind.amounts)
        if (spec.role == AmountSpec::Role::Payable) {
            QVariant total;
            readNumberField(window(), field(spec.role), spec.caption, total);
            return total;
        }
    return linesTotal;
}
