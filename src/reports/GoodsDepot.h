#pragma once

#include "app/RecordSetModel.h"
#include "common/DocumentWindow.h"

class DataGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;

// The stock query "货品库存状况表": stock on hand per goods item (by colour
// and size when ticked) valued first in first out, or stock per depot,
// goods and colour with the sizes across; a row's movements below.
class TfrmGoodsDepot : public DocumentWindow {
    Q_OBJECT
public:
    explicit TfrmGoodsDepot(TfrmData& data, QWidget* parent = nullptr);

    DataGrid* stockGrid() const { return m_stockGrid; }
    DataGrid* movementGrid() const { return m_movementGrid; }
    RecordSetModel& stockModel() { return m_stock; }
    RecordSetModel& movementModel() { return m_movements; }
    QTreeWidget* kindTree() const { return m_tree; }

    // "查询": the normal or the size-across view. Returns false after a
    // message when a quantity or amount value is not a number.
    bool query();
    // A click on a stock row: its goods item's movements.
    void showMovements(int stockRow);
    // "打印": preview of the stock grid.
    void print();

private:
    QString kindName() const;

    RecordSetModel m_stock;
    RecordSetModel m_movements;
    QComboBox* m_depot;
    QLineEdit* m_goods;
    QCheckBox *m_byColour, *m_bySize, *m_sizeAcross;
    QComboBox *m_numberOp, *m_moneyOp;
    QLineEdit *m_number, *m_money;
    QTreeWidget* m_tree;
    DataGrid* m_stockGrid;
    DataGrid* m_movementGrid;
    bool m_acrossShown = false;  // what the stock grid shows now
    bool m_colourShown = false;
    bool m_sizeShown = false;
};
