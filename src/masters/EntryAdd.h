#pragma once

#include "MasterEditorWindow.h"

class QComboBox;

// The barcode editor "编辑货品条码".
class TfrmEntryAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmEntryAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);
    // The colour or size button: the goods item's colours (sizes) to pick a code from.
    void pickVariantPart(const QString& column);

protected:
    bool write() override;
};
