#pragma once

#include <QDialog>
#include <QMap>

#include "app/RecordSetModel.h"

class QTableWidget;
class QLineEdit;
class DataGrid;
class TfrmData;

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
