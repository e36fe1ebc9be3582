/*
 * Declares the employee editor, whose write saves one employee row.
 */
#pragma once

#include "MasterEditorWindow.h"

class TfrmEmployeeAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmEmployeeAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

protected:
    bool write() override;
};
