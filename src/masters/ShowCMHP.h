#pragma once

#include "MasterWindows.h"

class QTableWidget;

// The size grid as a matrix: rows are the row positions, columns the
// column positions, each size at its place.
class TfrmShowCMHP : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShowCMHP(TfrmData& data, QWidget* parent = nullptr);
    QTableWidget* matrix() const { return m_grid; }

private:
    QTableWidget* m_grid;
};
