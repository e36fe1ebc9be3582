#pragma once

#include "MasterEditorWindow.h"

// The depot editor "仓库编辑". A new name follows into the bills and the
// opening stock; transfers keep the receiving depot's old name.
class TfrmDepotAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmDepotAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

protected:
    bool write() override;
};
