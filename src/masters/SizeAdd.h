#pragma once

#include "MasterEditorWindow.h"

class QTableWidget;

// The size editor "尺码编辑". A size in a column no size had before gets
// the size-column rows of the two per-size layouts; a code change follows
// into bill lines, groups, goods sizes and opening stock.
class TfrmSizeAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmSizeAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

    // Rebuilds the size columns of the stock-by-size layout from the size grid.
    static void rebuildSizeColumns(TfrmData& data);

protected:
    bool write() override;
};
