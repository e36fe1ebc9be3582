#pragma once

#include "common/QueryWindow.h"

class QLineEdit;

// "零售结算单": a customer's unsettled retail bills of a period, their total
// at the customer's rate, handed to the sales settlement for payment. It
// writes nothing itself.
class TfrmLSBalance : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmLSBalance(TfrmData& data, QWidget* parent = nullptr);

    // "结算": the listed bills, each owing its amount at the rate (in
    // hundredths; the last takes what is left so they add up to
    // "结算金额"), to the sales settlement.
    void settle();

protected:
    void runQuery(const QueryFilter& filter) override;
    void runButton(const QString& objectName) override;

private:
    void recomputeBalance();

    QLineEdit* m_customer;
    QLineEdit* m_receivable;
    QLineEdit* m_rate;
    QLineEdit* m_balance;
};
