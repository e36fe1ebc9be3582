#pragma once

#include <QStyledItemDelegate>

class DataGrid;

// Draws the ellipsis buttons of the grid's button columns and offers the
// pick list of a column as a drop-down editor.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);

    // Where a cell's ellipsis button sits.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    // Up/Down in a number cell store the value and move a row, as they do
    // outside the cell; a value refused stays in the cell to be corrected.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DataGrid* m_grid;
};
