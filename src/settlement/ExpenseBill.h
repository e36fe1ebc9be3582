#pragma once

#include "engine/Money.h"
#include "trading/BillEditor.h"

class PlainLines;
class QComboBox;
class QLineEdit;

// The expense bill "费用单": expense lines and a nature — "支出" and "收入"
// move the account and are settled at once; "我方代付" (the account pays
// for a partner) and "对方代付" (a partner paid for us, no account) are
// settled later with the partner through "结算".
class TfrmFYBill : public BillEditor {
    Q_OBJECT
public:
    explicit TfrmFYBill(TfrmData& data, QWidget* parent = nullptr);
    PlainLines* lines() const { return m_lines; }
    void settleBill() override;

protected:
    void completeHead(BillHead& head) override;
    void billShown(const RecordSet& head) override;
    void runExtraAction(const QString& objectName) override;
    void adjustActions(QSet<QString>& enabled) const override;
    void stateApplied() override;

private:
    // An amount as the shop shows money (its money decimals).
    QString moneyText(Money amount) const;
    void fillObjects();
    void natureChanged();

    PlainLines* m_lines;
    QComboBox* m_nature = nullptr;   // cmbFYXZ
    QComboBox* m_side = nullptr;     // cmbXZDX
    QComboBox* m_object = nullptr;   // cmbDXMC
    QComboBox* m_account = nullptr;  // cmbBalanceKind
    QLineEdit* m_total = nullptr;    // edtFYZE
    QLineEdit* m_settled = nullptr;  // edtYJJE
    bool m_shownSettled = false;
};

const BillKindDescription& expenseKind();
