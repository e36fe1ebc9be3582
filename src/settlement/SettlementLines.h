#pragma once

#include "app/RecordSetModel.h"
#include "trading/BillKindDescription.h"
#include "trading/BillLinesPanel.h"

class DataGrid;
class TfrmData;

// A settlement's working lines: one line per bill it pays, read-only.
class SettlementLines : public BillLinesPanel {
    Q_OBJECT
public:
    SettlementLines(TfrmData& data, const BillKindDescription& kind, const QString& layout, QWidget* parent = nullptr);

    void load(const QString& billCode) override;
    void setEditing(bool) override {}
    int count() const override { return m_model.rowCount(); }
    QList<BillLine> lines() const override;
    QVariant storedKey(int row) const override { return m_model.value(row, "id"); }
    void removeRows(const QList<int>& rowsDescending) override;
    double total() const override;  // what the lines pay now: Σ payMoney
    const RecordSet& printRows() const override { return m_model.recordSet(); }
    void saveLayout() override;
    void printLines(const QString& title) override;

    // The lines become these rows (columns of tBalanceDetail).
    void setRows(const RecordSet& rows);
    void append(const QVariantMap& line);
    void removeCurrent();
    DataGrid* grid() const { return m_grid; }

private:
    void showLayout();

    TfrmData& m_data;
    const BillKindDescription& m_kind;
    QString m_layout;
    RecordSetModel m_model;
    DataGrid* m_grid;
};
