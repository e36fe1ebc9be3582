#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QVector>

#include "GridColumn.h"
#include "app/PagedRecordSetModel.h"
#include "app/RecordSetModel.h"

// The grid's view of a record set: the layout's columns in layout order
// (columns the data lacks are left out), display formats, read-only
// columns, and an in-memory sort by one or more columns. The data itself
// stays in the record set model; nothing is copied. A list read in pages
// (PagedRecordSetModel) is not sorted here: its source reads it again in
// the order asked for, and the grid fetches its further pages through here.
class LayoutModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct SortKey {
        QString field;
        Qt::SortOrder order = Qt::AscendingOrder;
    };

    explicit LayoutModel(QObject* parent = nullptr);

    void setSourceModel(RecordSetModel* source);
    RecordSetModel* sourceModel() const { return m_source; }

    // The columns asked for; those whose field the data lacks are skipped
    // (and reported to the developer log).
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_bound; }
    GridColumn& column(int column) { return m_bound[column]; }
    int columnOf(const QString& field) const;
    int sourceColumn(int column) const { return m_sourceColumns.value(column, -1); }

    int sourceRow(int row) const { return m_order.isEmpty() ? row : m_order.value(row, -1); }
    // How rows stand out (none set: all alike); kept over new data.
    void setRowLooks(GridRowLooks looks);
    GridRowLook rowLook(int row) const;
    int rowOfSource(int sourceRow) const;
    QVariant rawValue(int row, int column) const;
    QString displayText(int row, int column) const;

    // Sorts by the keys in order; an empty list restores the data's order.
    // A paged list is read again in that order (keys on fields its
    // statement cannot order by are dropped).
    void sortBy(const QList<SortKey>& keys);
    // The source when it reads its rows in pages, else null.
    PagedRecordSetModel* pagedSource() const;
    const QList<SortKey>& sortKeys() const { return m_sortKeys; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // Rows or values changed (footers recompute from this).
    void contentChanged();

private:
    void bind();
    void applySort();
    void connectSource();

    QPointer<RecordSetModel> m_source;
    QList<GridColumn> m_asked;
    QList<GridColumn> m_bound;
    QVector<int> m_sourceColumns;
    QList<SortKey> m_sortKeys;
    GridRowLooks m_rowLooks;
    QVector<int> m_order;    // view row -> source row; empty while unsorted
    QVector<int> m_inverse;  // source row -> view row; empty while unsorted
    QList<QMetaObject::Connection> m_connections;
};
