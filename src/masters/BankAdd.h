/*
 * The bank account editor: a MasterEditorWindow whose write() stores the account.
 */
#pragma once

#include "MasterEditorWindow.h"

class TfrmBankAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmBankAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

protected:
    bool write() override;
};
