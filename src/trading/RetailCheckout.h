#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// "零售结算": the counter checkout before a sale is posted. The amount due
// is the lines' total (their rounding-off taken off), shown to the
// hundredth with at least one decimal; the cashier may change the amount
// charged, types what the shopper hands over and sees the change. Money is
// reckoned in hundredths.
class TfrmRetailBalance : public QDialog {
    Q_OBJECT
public:
    TfrmRetailBalance(double due, QWidget* parent = nullptr);

    // "确定【Enter】": refused with "付款金额不足，请重新输入！" while less is
    // tendered than charged; otherwise the dialog is accepted.
    void confirm();

    // The sale is settled at the checkout: "收款方式" lists the shop's
    // accounts, `chosen` first chosen.
    void offerAccounts(const QStringList& accounts, const QString& chosen);
    // The account chosen when accounts were offered; empty otherwise.
    QString account() const;

    // The amounts as the dialog shows them.
    QString payableText() const;
    QString chargedText() const;
    QString tenderedText() const;
    QString changeText() const;

    // A money text in hundredths; false for text that is no number.
    static bool toCents(const QString& text, qint64& cents);
    // Hundredths as a plain decimal: 1150 -> "11.5", 1140 -> "11.4", 0 -> "0".
    static QString plainMoney(qint64 cents);

private:
    void recompute();

    QLineEdit* m_due;
    QLineEdit* m_charged;
    QLineEdit* m_tendered;
    QLineEdit* m_change;
    QComboBox* m_way;
    bool m_accounts = false;
};
