#pragma once

#include "SettlementKinds.h"
#include "engine/Money.h"
#include "trading/BillEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class SettlementLines;
struct SettlementRequest;

// The purchase settlement "进货结算单" (TfrmStockBalance) and the sales
// settlement "销货结算单" (TfrmSaleBalance): money paid to a supplier or
// received from a customer through one account, applied to the partner's
// open bills in line order; what is left over is the partner's surplus.
class TfrmBalance : public BillEditor {
    Q_OBJECT
public:
    TfrmBalance(TfrmData& data, bool purchase, QWidget* parent = nullptr);

    // Opened from a bill: a new settlement for the request's partner and
    // lines; the partner cannot be changed then.
    void openForBills(const SettlementRequest& request);
    SettlementLines* lines() const { return m_lines; }
    // Reads the partner's open bills and surplus (new or edit, settling bills).
    void loadLines();
    // "付款后余额" from the amount, the surplus used and the lines.
    void recompute();

protected:
    void completeHead(BillHead& head) override;
    bool checkBill(const BillHead& head) override;
    void billShown(const RecordSet& head) override;
    void runExtraAction(const QString& objectName) override;
    void stateApplied() override;

private:
    void typeChanged();
    // "使用结余款" shown for the type that settles bills, the surplus fields while it is ticked.
    void showSurplusParts();
    void showBalance();
    bool settlesBills() const;
    // An amount as the shop shows money (its money decimals).
    QString moneyText(Money amount) const;

    const SettlementSide& m_side;
    SettlementLines* m_lines = nullptr;
    bool m_fromBill = false;
    QList<QVariantMap> m_requestLines;  // the bills it was opened for, kept across a change of type
    void appendRequestLines();
    QString m_loadedFor;  // the partner whose bills the lines hold (Edit4)
    QLineEdit* m_amount = nullptr;   // Edit1
    QLineEdit* m_surplus = nullptr;  // Edit2
    QLineEdit* m_after = nullptr;    // Edit3
    QCheckBox* m_useSurplus = nullptr;  // cb1
    QComboBox* m_account = nullptr;     // cmbBalanceKind
    QComboBox* m_type = nullptr;        // cmbJSLX
    QLabel* m_owed = nullptr;           // lbl10
    QLabel* m_balance = nullptr;        // lbl13
    QList<QWidget*> m_surplusParts;     // shown only while settling bills with the surplus
};
