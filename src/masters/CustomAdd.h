/*
 * Declares the customer editor, whose write() stores one customer.
 */
#pragma once

#include "MasterEditorWindow.h"

class TfrmCustomAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmCustomAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

protected:
    bool write() override;
};
