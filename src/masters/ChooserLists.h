#pragma once

#include <QStringList>
#include <QWidget>

#include "app/RecordSetModel.h"

class DataGrid;
class QTabWidget;
class TfrmData;

// Two lists side by side, the left one the dictionary rows not chosen, the
// right one the chosen rows (code and name), with ">", ">>", "<", "<<".
// Moves change only these lists; the owner writes the chosen codes.
class ChooserLists : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QString leftCaption;   // "未选中颜色"
        QString rightCaption;  // "已选中颜色"
        QString leftLayout;    // "color"
        QString rightLayout;   // "colorRight"
        QString codeColumn;    // "colorCode"
        QString nameColumn;    // "colorName"
    };

    ChooserLists(TfrmData& data, Config config, QWidget* parent = nullptr);

    // all: every dictionary row in display order; chosen: the codes on the right.
    void load(const RecordSet& all, const QStringList& chosen);
    QStringList chosenCodes() const;
    QStringList leftCodes() const;

    // The buttons' work: the current row, or all rows, to the other side.
    void moveCurrent(bool toRight);
    void moveAll(bool toRight);

    DataGrid* leftGrid() const { return m_leftGrid; }
    DataGrid* rightGrid() const { return m_rightGrid; }

    // The two pages "包含的颜色" / "包含的尺码" of the group and goods
    // editors, with their chooser lists.
    static QTabWidget* colourSizePages(TfrmData& data, QWidget* parent, ChooserLists*& colours,
                                       ChooserLists*& sizes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const QStringList& chosen);
    // Columns wider together than the grid are narrowed to fit it, so that
    // every caption shows whole.
    static void fitColumns(DataGrid* grid);

    TfrmData& m_data;
    Config m_config;
    RecordSet m_all;
    RecordSetModel m_left;
    RecordSetModel m_right;
    DataGrid* m_leftGrid;
    DataGrid* m_rightGrid;
};
