#pragma once

#include <QDialog>
#include <QMap>
#include <memory>

#include "SizeAcrossKinds.h"
#include "SizeAcrossStore.h"
#include "common/GridPrint.h"

class DataGrid;
class QLineEdit;
class RecordSetModel;
class TfrmData;

// "尺码横排显示": a stored bill of any kind, read-only, with a row per
// goods, colour, partner and price and a column per size position; "打印"
// previews that grid under the kind's header with the totals of its lines.
class TfrmCMHPshow : public QDialog {
    Q_OBJECT
public:
    TfrmCMHPshow(TfrmData& data, const SizeAcrossKind& kind, const QString& billCode, QWidget* parent = nullptr);
    ~TfrmCMHPshow() override;

    const SizeAcrossKind& kind() const { return m_kind; }
    const SizeAcrossBill& bill() const { return m_bill; }
    DataGrid* grid() const { return m_grid; }
    // The header field of a value (nullptr when the kind shows none).
    QLineEdit* headField(HeadValue value) const { return m_fields.value(value); }

    // What "打印" lays out: the header, the grid, the totals, the footer.
    GridPrintOptions printOptions() const;
    void print();

private:
    TfrmData& m_data;
    const SizeAcrossKind& m_kind;
    SizeAcrossBill m_bill;
    std::unique_ptr<RecordSetModel> m_model;
    DataGrid* m_grid = nullptr;
    QMap<HeadValue, QLineEdit*> m_fields;
};
