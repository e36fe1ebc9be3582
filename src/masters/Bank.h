#pragma once

#include "DocumentList.h"

// Bank and cash accounts "银行账户".
class TfrmBank : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmBank(TfrmData& data, QWidget* parent = nullptr);

protected:
    bool openEditor(bool add) override;
};
