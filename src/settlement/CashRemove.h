#pragma once

#include "trading/BillEditor.h"

class CashLines;

// The cash-bank transfer "现金银行调帐单": account lines with signed
// amounts; posted, each line moves its account's balance.
class TfrmCashRemove : public BillEditor {
    Q_OBJECT
public:
    explicit TfrmCashRemove(TfrmData& data, QWidget* parent = nullptr);
    CashLines* lines() const { return m_lines; }

protected:
    void runExtraAction(const QString& objectName) override;

private:
    CashLines* m_lines;
};

// The kind: tCashMove / tCashMoveDetail.
const BillKindDescription& cashMoveKind();
