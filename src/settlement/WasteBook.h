#pragma once

#include "common/QueryWindow.h"

// "现金银行流水账": per account, its balance at the start of the period, the
// period's movements each with the balance after it, and (with more than
// one account listed) the account's own footer.
class TfrmWasteBook : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmWasteBook(TfrmData& data, QWidget* parent = nullptr);

protected:
    void runQuery(const QueryFilter& filter) override;
};
