#pragma once

#include <functional>

#include "app/RecordSetModel.h"
#include "engine/Money.h"
#include "trading/BillKindDescription.h"
#include "trading/BillLinesPanel.h"

class DataGrid;
class TfrmData;

// Lines that are not goods, typed into a grid: the kind's own line
// columns, "增行" / "删行", a money column summed.
class PlainLines : public BillLinesPanel {
    Q_OBJECT
public:
    PlainLines(TfrmData& data, const BillKindDescription& kind, const QString& layout, const QString& moneyColumn,
               QWidget* parent = nullptr);

    void load(const QString& billCode) override;
    void setEditing(bool editing) override;
    int count() const override { return m_model.rowCount(); }
    QList<BillLine> lines() const override;
    QVariant storedKey(int row) const override { return m_model.value(row, m_kind.storage.lineIdColumn); }
    void removeRows(const QList<int>& rowsDescending) override;
    double total() const override { return moneyTotal().toDouble(); }
    // Σ of the money column, exact.
    Money moneyTotal() const;
    const RecordSet& printRows() const override { return m_model.recordSet(); }
    void saveLayout() override;
    void printLines(const QString& title) override;

    // "增行": a line with empty texts and amount 0; "删行": the current one.
    void addLine();
    void removeCurrent();
    DataGrid* grid() const { return m_grid; }
    RecordSetModel& model() { return m_model; }

protected:
    // Insert, or Down on the last line, opens a new line (the keyboard's "增行").
    bool eventFilter(QObject* watched, QEvent* event) override;
    TfrmData& data() const { return m_data; }
    const BillKindDescription& kind() const { return m_kind; }
    const QString& layout() const { return m_layout; }
    // A typed cell the panel handles itself (true: handled, the typed text is not stored as is).
    std::function<bool(int row, const QString& field, const QString& typed)> m_typed;

private:
    TfrmData& m_data;
    const BillKindDescription& m_kind;
    QString m_layout;
    QString m_money;
    RecordSetModel m_model;
    DataGrid* m_grid;
    bool m_editing = false;
};
