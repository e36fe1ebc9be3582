#pragma once

#include "MasterEditorWindow.h"

class ChooserLists;
class QComboBox;
class QLabel;
class QTabWidget;

// The goods editor: prices, attributes, picture, and the colours and sizes
// the goods item is made in (filled from a colour-size group or by hand).
class TfrmGoodsAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmGoodsAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

    ChooserLists* colours() const { return m_colours; }
    ChooserLists* sizes() const { return m_sizes; }
    QComboBox* groupList() const;
    QLabel* picture() const { return m_picture; }
    // Choosing a group in "颜色尺码组：": its colours and sizes replace the chosen ones.
    void applyGroup(const QString& groupName);
    void moveTo(int row) override;

protected:
    bool write() override;

private:
    void loadChoosers();
    void showPicture();

    ChooserLists* m_colours;
    ChooserLists* m_sizes;
    QTabWidget* m_pages;
    QLabel* m_picture;
};
