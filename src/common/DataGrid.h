#pragma once

#include <QFrame>
#include <QTableView>
#include <functional>
#include <utility>

#include "GridColumn.h"
#include "LayoutModel.h"

class GroupHeaderView;
class GridFooter;
class QMenu;
class TfrmData;

// The one data grid of the program: a view over a record set whose
// columns come from a layout (see Layouts.h), with multi-level captions,
// number formats, footer sums and counts, read-only columns, ellipsis
// buttons, pick lists, sort markers and the pop-up menu "设置列显示" /
// "保存列属性" / "刷新". No widget per row: 100,000 rows stay smooth.
// The rows are shown by view(), a plain QTableView; the footer row sits
// under it.
class DataGrid : public QFrame {
    Q_OBJECT
public:
    using SortKey = LayoutModel::SortKey;
    // Called with the data row and the field of a pressed ellipsis button.
    using ButtonHandler = std::function<void(int sourceRow, const QString& field)>;
    // Sees a value typed into a cell before it is stored: returns true when
    // it took the edit over (wrote the row itself, or refused it, leaving
    // the cell as it was).
    using EditHandler = std::function<bool(int sourceRow, const QString& field, const QVariant& typed)>;

    explicit DataGrid(QWidget* parent = nullptr);

    void setSourceModel(RecordSetModel* model);
    RecordSetModel* sourceModel() const { return m_model->sourceModel(); }
    LayoutModel* layoutModel() const { return m_model; }
    GroupHeaderView* groupHeader() const { return m_header; }
    QTableView* view() const { return m_view; }
    // A column's width as the layout (or the user's dragging) set it; a
    // grid that fits its width may show it narrower.
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);

    // The columns shown are narrowed, each in proportion to what it can give
    // (never below its caption or 60% of its width), until they fit the
    // grid's width, so a small screen reads every column without
    // scrolling sideways; widths come back as the grid widens.
    void setFitsWidth(bool on);

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_model->columns(); }
    int columnOf(const QString& field) const { return m_model->columnOf(field); }
    // Fields in the order the user sees them (columns may have been dragged).
    QStringList visibleFields() const;

    // The data row of the current grid row, -1 when none.
    int currentSourceRow() const;
    void setCurrentSourceRow(int sourceRow);
    // The data rows of the selected grid rows, in the order shown; the
    // current row when none is selected (a grid that lets several rows be
    // chosen: view()->setSelectionMode).
    QList<int> selectedSourceRows() const;

    void setPickList(const QString& field, const QStringList& items);
    void setButtonHandler(ButtonHandler handler) { m_buttonHandler = std::move(handler); }
    void setEditHandler(EditHandler handler) { m_editHandler = std::move(handler); }
    // The edit handler's say on a typed value (false: store it as typed).
    bool takeEdit(int row, int column, const QVariant& typed);
    // What a click on the ellipsis button of a cell does.
    void pressEllipsis(int row, int column);

    // Sort markers: a title click sorts by that column (again: the other
    // way); with Ctrl the column is added to the markers.
    void clickTitle(int column, bool add);
    void setSortMarkers(const QList<SortKey>& markers);
    const QList<SortKey>& sortMarkers() const { return m_model->sortKeys(); }

    // How rows stand out (see GridRowLook); rows left out of the footer are
    // neither summed nor counted.
    void setRowLooks(GridRowLooks looks) { m_model->setRowLooks(std::move(looks)); }

    // Footer text of a column: the sum, "合计： n" for a count, or empty.
    QString footerText(int column) const;
    bool hasFooter() const;

    // The layout this grid was given, for the pop-up menu.
    void setLayoutBinding(TfrmData* data, const QString& key, const QStringList& fields);
    const QString& layoutKey() const { return m_layoutKey; }
    TfrmData* dataModule() const { return m_data; }
    QMenu* popupMenu();

    // A picker's grid: Enter on a row (not while a cell is edited) chooses
    // it, as a double click does, and emits rowChosen.
    void setChoosesOnEnter(bool on) { m_choosesOnEnter = on; }

    // Opens the current cell's pick list (as F2 or Enter on it do) and
    // returns true, or false when the cell has no list to open.
    bool openCellList();
    // Whether a cell's editor is open.
    bool isEditing() const;
    bool currentCellHasList() const;
    // Whether the next list editor opens with its list dropped down.
    bool takeListRequest() { return std::exchange(m_listRequested, false); }

signals:
    void ellipsisClicked(int sourceRow, const QString& field);
    void rowChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void computeFooters() const;
    void fitColumns();
    void updateFooter();
    void updateMarkers();

    QTableView* m_view;
    LayoutModel* m_model;
    GroupHeaderView* m_header;
    GridFooter* m_footer;
    ButtonHandler m_buttonHandler;
    EditHandler m_editHandler;
    QMenu* m_menu = nullptr;
    bool m_choosesOnEnter = false;
    bool m_listRequested = false;
    bool m_fitsWidth = false;
    bool m_fitting = false;
    TfrmData* m_data = nullptr;
    QString m_layoutKey;
    QStringList m_layoutFields;
    mutable QStringList m_footerTexts;
    mutable bool m_footersDirty = true;
};
