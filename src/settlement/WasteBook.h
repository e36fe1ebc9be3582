#pragma once

#include "common/QueryWindow.h"

// "现金银行流水账": the movements of a period with each account's balance
// at the end of their day.
class TfrmWasteBook : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmWasteBook(TfrmData& data, QWidget* parent = nullptr);

protected:
    void runQuery(const QueryFilter& filter) override;
};
