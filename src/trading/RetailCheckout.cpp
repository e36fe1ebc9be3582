/*
 * Runs the retail checkout dialog, reckoning all money in whole cents. toCents reads a field, and
 * plainMoney writes an amount back without trailing zeros. recompute keeps the change field at
 * tendered minus charged as either amount is typed. confirm accepts only when the tendered amount
 * covers the charge, and the caller then reads the texts and the chosen account.
 */
#include "RetailCheckout.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/MessageService.h"
#include "common/Receipt.h"
#include "common/WidgetHelpers.h"

TfrmRetailBalance::TfrmRetailBalance(double due, QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmRetailBalance");
    setWindowTitle(QStringLiteral("零售结算"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* form = new QFormLayout;
    auto field = [&](const char* name, const QString& caption, bool readOnly) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(readOnly);
        edit->setAlignment(Qt::AlignRight);
        QFont big = edit->font();
        big.setPointSize(big.pointSize() + 6);
        edit->setFont(big);
        form->addRow(caption, edit);
        return edit;
    };
    m_due = field("cxedtPay", QStringLiteral("应付金额："), true);
    m_charged = field("cxedtGather", QStringLiteral("实收金额："), false);
    m_tendered = field("edtShouKuan", QStringLiteral("收款金额："), false);
    m_change = field("cxedtGivePrice", QStringLiteral("找零金额："), true);
    m_way = new QComboBox(this);
    m_way->setObjectName("cxcmbGather");
    m_way->addItems({QStringLiteral("现金"), QStringLiteral("银行")});
    form->addRow(QStringLiteral("收款方式："), m_way);

    // The due amount is rounded to cents once: 341.1 becomes 34110, and the charged field starts
    // as plainMoney of it, "341.1".
    const qint64 dueCents = std::llround(due * 100);
    // to the hundredth, as the dialog reckons: what the receipt prints as 售价合计
    m_due->setText(receiptMoney(Money(due), 2));
    m_charged->setText(plainMoney(dueCents));
    m_change->setText("0");
    connect(m_charged, &QLineEdit::textChanged, this, &TfrmRetailBalance::recompute);
    connect(m_tendered, &QLineEdit::textChanged, this, &TfrmRetailBalance::recompute);
    // Pressing Enter in the tendered field confirms, just like the OK button.
    onEnter(m_tendered, [this] { confirm(); });

    auto* ok = makeButton(this, QStringLiteral("确定【Enter】"), "btnOk");
    auto* close = makeButton(this, QStringLiteral("关闭"), "btnClose");
    connect(ok, &QPushButton::clicked, this, &TfrmRetailBalance::confirm);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    m_tendered->setFocus();
}

bool TfrmRetailBalance::toCents(const QString& text, qint64& cents) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text that does not parse, or parses to inf or nan, is refused and leaves cents untouched.
    if (!ok || !std::isfinite(value)) return false;
    cents = std::llround(value * 100);
    return true;
}

QString TfrmRetailBalance::plainMoney(qint64 cents) {
    const bool negative = cents < 0;
    const qint64 a = negative ? -cents : cents;
    QString text = QString::number(a / 100);
    if (a % 100 != 0) {
        // The fraction is padded to two digits and one trailing zero is dropped. 34110 gives
        // "341.1", 34105 gives "341.05" and 34100 gives just "341". A negative amount gets its
        // sign back, so -250 gives "-2.5".
        QString fraction = QString("%1").arg(a % 100, 2, 10, QChar('0'));
        if (fraction.endsWith('0')) fraction.chop(1);
        text += "." + fraction;
    }
    return negative ? "-" + text : text;
}

void TfrmRetailBalance::recompute() {
    qint64 charged = 0, tendered = 0;
    // An unreadable charge leaves the change as it was. An empty tendered field counts as 0, so
    // the change reads "-341.1" until payment is typed.
    if (!toCents(m_charged->text(), charged)) return;
    if (!m_tendered->text().trimmed().isEmpty() && !toCents(m_tendered->text(), tendered)) return;
    m_change->setText(plainMoney(tendered - charged));
}

void TfrmRetailBalance::confirm() {
    qint64 charged = 0, tendered = 0;
    const bool read = toCents(m_charged->text(), charged) &&
                      (m_tendered->text().trimmed().isEmpty() || toCents(m_tendered->text(), tendered));
    // An empty tendered amount counts as 0, so it passes only when the charge is 0 or less; 400
    // against 341.1 passes.
    if (!read || tendered < charged) {
        MessageService::information(this, QStringLiteral("付款金额不足，请重新输入！"), QStringLiteral("提示"));
        m_tendered->setFocus();
        m_tendered->selectAll();
        return;
    }
    accept();
}

void TfrmRetailBalance::offerAccounts(const QStringList& accounts, const QString& chosen) {
    // The cash and bank items are replaced by the account names, and from now on account() returns
    // the current one.
    m_accounts = true;
    m_way->clear();
    m_way->addItems(accounts);
    // If the chosen name is not in the list, the first account stays current.
    if (accounts.contains(chosen)) m_way->setCurrentText(chosen);
}

QString TfrmRetailBalance::account() const {
    // Returns an empty string unless offerAccounts was called; TfrmRetailBill then stores no
    // checkout account.
    return m_accounts ? m_way->currentText() : QString();
}

QString TfrmRetailBalance::payableText() const {
    return m_due->text();
}

QString TfrmRetailBalance::chargedText() const {
    return m_charged->text().trimmed();
}

QString TfrmRetailBalance::tenderedText() const {
    return m_tendered->text().trimmed();
}

QString TfrmRetailBalance::changeText() const {
    return m_change->text();
}
