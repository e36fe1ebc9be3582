#pragma once

#include "PlainLines.h"

// The lines of a cash-bank transfer: an account (typed by code, or by name
// or alias, and looked up on Enter) and a signed amount.
class CashLines : public PlainLines {
    Q_OBJECT
public:
    CashLines(TfrmData& data, const BillKindDescription& kind, QWidget* parent = nullptr);

    // A typed account code or name: the line takes the account and amount 0,
    // or "不存在此调整对象，请重新输入！". Returns whether it was found.
    bool takeAccount(int row, const QString& field, const QString& typed);
};
