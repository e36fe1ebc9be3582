/*
 * The bank account list: a DocumentListWindow with its own editor and in-use check.
 */
#pragma once

#include "DocumentList.h"

// Bank and cash accounts "银行账户".
class TfrmBank : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmBank(TfrmData& data, QWidget* parent = nullptr);

protected:
    QString inUse(int row) const override;
    bool openEditor(bool add) override;
};
