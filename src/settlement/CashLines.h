#pragma once

#include "app/RecordSetModel.h"
#include "trading/BillKindDescription.h"
#include "trading/BillLinesPanel.h"

class DataGrid;
class TfrmData;

// The lines of a cash-bank transfer: an account (typed by code, or by name
// or alias, and looked up on Enter) and a signed amount.
class CashLines : public BillLinesPanel {
    Q_OBJECT
public:
    CashLines(TfrmData& data, const BillKindDescription& kind, QWidget* parent = nullptr);

    void load(const QString& billCode) override;
    void setEditing(bool editing) override;
    int count() const override { return m_model.rowCount(); }
    QList<BillLine> lines() const override;
    QVariant storedKey(int row) const override { return m_model.value(row, "id"); }
    void removeRows(const QList<int>& rowsDescending) override;
    double total() const override;
    const RecordSet& printRows() const override { return m_model.recordSet(); }
    void saveLayout() override;
    void printLines(const QString& title) override;

    // "增行" / "删行".
    void addLine();
    void removeCurrent();
    DataGrid* grid() const { return m_grid; }
    RecordSetModel& model() { return m_model; }
    // A typed account code or name: the line takes the account and amount 0,
    // or "不存在此调整对象，请重新输入！". Returns whether it was found.
    bool takeAccount(int row, const QString& field, const QString& typed);

private:
    TfrmData& m_data;
    const BillKindDescription& m_kind;
    RecordSetModel m_model;
    DataGrid* m_grid;
};
