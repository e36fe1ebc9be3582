#pragma once

#include <QWidget>

class DataGrid;

// The footer row under a grid's rows: one cell per column, aligned with
// the columns and scrolled with them.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DataGrid* grid);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataGrid* m_grid;
};
