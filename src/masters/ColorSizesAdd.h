#pragma once

#include "MasterEditorWindow.h"

class ChooserLists;
class Database;
class QTabWidget;

// The group editor: code, name, remark and the chosen colours and sizes.
class TfrmColorSizesAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmColorSizesAdd(TfrmData& data, bool addMode, const RecordSet* list, int row,
                      QWidget* parent = nullptr);
    ChooserLists* colours() const { return m_colours; }
    ChooserLists* sizes() const { return m_sizes; }
    QTabWidget* pages() const { return m_pages; }

    // Moving to another group shows its colours and sizes.
    void moveTo(int row) override;

protected:
    bool write() override;

private:
    void loadChoosers();
    ChooserLists* m_colours;
    ChooserLists* m_sizes;
    QTabWidget* m_pages;
};
