#pragma once

#include <QDialog>
#include <QMap>

#include "app/RecordSetModel.h"

class QComboBox;
class QLineEdit;
class DataGrid;
class TfrmData;

// The generator "生成条码": one barcode per colour and size of a goods item.
class TfrmEntryCreate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEntryCreate(TfrmData& data, QWidget* parent = nullptr);

    QLineEdit* goodsName() const { return m_goodsName; }
    QComboBox* rule() const { return m_rule; }
    RecordSetModel& rows() { return m_rows; }

    // The buttons' work.
    void generate();
    void clearRows();
    void save();

private:
    TfrmData& m_data;
    QLineEdit* m_goodsName;
    QComboBox* m_rule;
    RecordSetModel m_rows;
    DataGrid* m_grid;
};
