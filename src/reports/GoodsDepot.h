#pragma once

#include <vector>

#include "common/QueryWindow.h"

// The stock query "货品库存状况表": stock on hand per goods item (by colour
// and size when ticked) valued first in first out, or stock per depot,
// goods and colour with the sizes across; a row's movements below. Stock
// below zero is listed, in red.
class TfrmGoodsDepot : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmGoodsDepot(TfrmData& data, QWidget* parent = nullptr);

    DataGrid* stockGrid() const { return grid(0); }
    DataGrid* movementGrid() const { return grid(1); }
    RecordSetModel& stockModel() { return model(0); }
    RecordSetModel& movementModel() { return model(1); }

    // A click on a stock row: its goods item's movements.
    void showMovements(int stockRow);
    // Whether a stock row shows stock below zero (drawn in red).
    bool isShort(int stockRow) const;

protected:
    void runQuery(const QueryFilter& filter) override;
    void rowClicked(int sourceRow) override { showMovements(sourceRow); }

private:
    void markShortRows();
    // The depot chosen; empty for every depot (the list's first entry,
    // which reads "全部仓库", or none chosen).
    QString chosenDepot() const;

    std::vector<bool> m_short;   // per stock row
    bool m_acrossShown = false;  // what the stock grid shows now
    bool m_colourShown = false;
    bool m_sizeShown = false;
};
