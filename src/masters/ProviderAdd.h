/*
 * Declares the modal supplier editor, whose write stores the record.
 */
#pragma once

#include "MasterEditorWindow.h"

class TfrmProviderAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmProviderAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

protected:
    bool write() override;
};
