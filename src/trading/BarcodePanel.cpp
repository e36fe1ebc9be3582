/*
 * A one-row strip with a barcode edit, a quantity edit and a confirm button. Enter in either edit,
 * or a click on the button, calls confirm(), which emits scanned with the trimmed code and
 * quantity texts. reset() readies the strip for a new bill: it blanks the code, sets the quantity
 * back to 1 and focuses the code field.
 */
#include "BarcodePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/NumericInput.h"
#include "common/WidgetHelpers.h"

BarcodePanel::BarcodePanel(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlBarcode");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName("edtBarcode");
    m_barcode->setMinimumWidth(160);
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName("edtBarcodeQuantity");
    m_quantity->setMaximumWidth(70);
    // The validator is owned by the quantity edit and filters typing to a decimal number.
    m_quantity->setValidator(new NumericValidator(NumericField::Decimal, 6, m_quantity));
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    ok->setObjectName("btnBarcodeOK");
    row->addWidget(new QLabel(QStringLiteral("条  码："), this));
    row->addWidget(m_barcode);
    row->addWidget(new QLabel(QStringLiteral("数    量："), this));
    row->addWidget(m_quantity);
    row->addWidget(ok);
    row->addStretch();
    // Both edits confirm on Enter, so a code that ends in Enter is handed over without a click.
    onEnter(m_barcode, [this] { confirm(); });
    onEnter(m_quantity, [this] { confirm(); });
    connect(ok, &QPushButton::clicked, this, &BarcodePanel::confirm);
}

void BarcodePanel::reset() {
    // A new bill's first scan must not be appended to the last bill's code.
    m_barcode->clear();
    m_quantity->setText("1");
    m_barcode->setFocus();
}

void BarcodePanel::confirm() {
    const QString code = m_barcode->text().trimmed();
    // A blank code emits nothing. The quantity goes out as unchecked text, for the receiver to
    // read.
    if (code.isEmpty()) return;
    emit scanned(code, m_quantity->text().trimmed());
    // The code stays selected instead of being cleared, so the next scan replaces it and repeating
    // the same code takes only Enter.
    m_barcode->selectAll();
}

