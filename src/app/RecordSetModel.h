#pragma once

#include <QAbstractTableModel>

#include "RecordSet.h"

// A table model over one record set. Grids show it; bill windows edit their
// working lines through it (setEditable). Headers are the column names;
// captions come from the grid's layout.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordSetModel(QObject* parent = nullptr);

    void setRecordSet(RecordSet records);
    const RecordSet& recordSet() const { return m_records; }
    void clear();

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    // Appends a row (missing values stay null) and returns its position.
    int appendRow(const RecordSet::Row& row = {});
    QVariant value(int row, const QString& column) const { return m_records.value(row, column); }
    bool setValue(int row, const QString& column, const QVariant& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

protected:
    // Appends the rows of a record set of the same columns (a further page).
    void appendRecords(const RecordSet& rows);

private:
    RecordSet m_records;
    bool m_editable = false;
};
