/*
 * Shows one RecordSet as a flat Qt table and keeps attached views in step. A whole new set goes
 * through a model reset. Appended, inserted or removed rows go through the matching begin/end row
 * calls. Single edits raise dataChanged for one cell. Views can edit cells only while m_editable
 * is set.
 */
#include "RecordSetModel.h"

RecordSetModel::RecordSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordSetModel::setRecordSet(RecordSet records) {
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

void RecordSetModel::clear() {
    beginResetModel();
    // Only the rows go, so the columns and headers stay.
    m_records.clearRows();
    endResetModel();
}

int RecordSetModel::appendRow(const RecordSet::Row& row) {
    // The new row takes the old row count as its position, e.g. three rows give position 3.
    const int position = m_records.rowCount();
    beginInsertRows({}, position, position);
    m_records.appendRow(row);
    endInsertRows();
    return position;
}

void RecordSetModel::appendRecords(const RecordSet& rows) {
    if (rows.isEmpty()) return;
    const int first = m_records.rowCount();
    // One signal covers the whole range: with 5 rows shown and 500 appended, rows 5 to 504 are
    // announced.
    beginInsertRows({}, first, first + rows.rowCount() - 1);
    for (int r = 0; r < rows.rowCount(); ++r) m_records.appendRow(rows.row(r));
    endInsertRows();
}

bool RecordSetModel::setValue(int row, const QString& column, const QVariant& value) {
    const int c = m_records.columnIndex(column);
    // An unknown column or a row outside 0..rowCount-1 changes nothing and returns false.
    if (c < 0 || row < 0 || row >= m_records.rowCount()) return false;
    m_records.setValue(row, c, value);
    const QModelIndex changed = index(row, c);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_records.rowCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_records.columnCount();
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
    // Only the display and edit roles carry the value; any other role gets a null QVariant, so
    // views fall back to their defaults.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return m_records.value(index.row(), index.column());
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!m_editable || !index.isValid() || role != Qt::EditRole) return false;
    m_records.setValue(index.row(), index.column(), value);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid()) f |= Qt::ItemIsEditable;
    return f;
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < m_records.columnCount())
        return m_records.columns()[section];
    // Row headers count from 1.
    if (orientation == Qt::Vertical) return section + 1;
    return {};
}

bool RecordSetModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || row > m_records.rowCount() || count < 1) return false;
    beginInsertRows({}, row, row + count - 1);
    // Each empty row is widened by RecordSet to the column count with null values. Inserting count
    // times at the same position gives a block starting at row.
    for (int i = 0; i < count; ++i) m_records.insertRow(row, {});
    endInsertRows();
    return true;
}

bool RecordSetModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_records.rowCount()) return false;
    beginRemoveRows({}, row, row + count - 1);
    // Later rows shift down after each removal, so removing at row count times takes out
    // row..row+count-1.
    for (int i = 0; i < count; ++i) m_records.removeRow(row);
    endRemoveRows();
    return true;
}
