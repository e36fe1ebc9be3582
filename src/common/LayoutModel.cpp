/*
 * Table model over a RecordSetModel that exposes only the asked-for columns found in the data, and
 * optionally a sorted row order. bind maps view columns to source columns. applySort either builds
 * an in-memory permutation (m_order, with m_inverse its reverse) or, for a paged source, only
 * mirrors that source's own order into m_sortKeys. connectSource relays source resets, row inserts
 * and removals, and value changes, emitting contentChanged after each. bind must run before
 * applySort, because sort keys are resolved through the bound columns.
 */
#include "LayoutModel.h"

#include <QCollator>
#include <QFont>
#include <algorithm>

#include "Formatting.h"

namespace {
// Only these six types count as numbers. Strings of digits, bools and other types display
// unformatted, align left and sort as text.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}
}  // namespace

LayoutModel::LayoutModel(QObject* parent) : QAbstractTableModel(parent) {}

void LayoutModel::setSourceModel(RecordSetModel* source) {
    beginResetModel();
    // Drops the old source's connections first so its signals stop reaching this model.
    for (const auto& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_source = source;
    m_order.clear();
    m_inverse.clear();
    bind();
    // Only a paged source's order is mirrored here. Other sources start in data order, since
    // m_order was just cleared.
    if (pagedSource()) applySort();
    connectSource();
    endResetModel();
    emit contentChanged();
}

void LayoutModel::connectSource() {
    if (!m_source) return;
    auto* s = m_source.data();
    // A reset (a query opened again) keeps the sort and re-reads the columns.
    m_connections << connect(s, &QAbstractItemModel::modelAboutToBeReset, this,
                             [this] { beginResetModel(); });
    m_connections << connect(s, &QAbstractItemModel::modelReset, this, [this] {
        // The data's columns may differ after a reset, so the layout is bound again before
        // sorting.
        bind();
        applySort();
        endResetModel();
        emit contentChanged();
    });
    // Rows added or removed (working lines): kept in the data's order.
    auto aboutToChangeRows = [this](bool insert, int first, int last) {
        // While sorted, the changed source rows do not form one contiguous view range. The change
        // becomes a full reset, and rowsChanged drops the sort. Unsorted view rows equal source
        // rows, so the range passes straight through.
        if (!m_order.isEmpty()) {
            beginResetModel();
        } else if (insert) {
            beginInsertRows({}, first, last);
        } else {
            beginRemoveRows({}, first, last);
        }
    };
    auto rowsChanged = [this](bool insert) {
        if (!m_order.isEmpty()) {
            // Clearing the keys too means a sorted grid falls back to data order once a row is
            // added or removed.
            m_sortKeys.clear();
            m_order.clear();
            m_inverse.clear();
            endResetModel();
        } else if (insert) {
            endInsertRows();
        } else {
            endRemoveRows();
        }
        emit contentChanged();
    };
    m_connections << connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this,
                             [=](const QModelIndex&, int f, int l) { aboutToChangeRows(true, f, l); });
    m_connections << connect(s, &QAbstractItemModel::rowsInserted, this, [=] { rowsChanged(true); });
    m_connections << connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                             [=](const QModelIndex&, int f, int l) { aboutToChangeRows(false, f, l); });
    m_connections << connect(s, &QAbstractItemModel::rowsRemoved, this, [=] { rowsChanged(false); });
    if (PagedRecordSetModel* paged = pagedSource())
        m_connections << connect(paged, &PagedRecordSetModel::totalsRead, this, &LayoutModel::contentChanged);
    m_connections << connect(s, &QAbstractItemModel::dataChanged, this,
                             [this](const QModelIndex& tl, const QModelIndex& br) {
                                 // The guard avoids building index(-1, ...) on an empty model.
                                 if (rowCount() == 0 || columnCount() == 0) return;
                                 if (m_order.isEmpty())
                                     emit dataChanged(index(tl.row(), 0), index(br.row(), columnCount() - 1));
                                 else
                                     emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
                                 emit contentChanged();
                             });
}

void LayoutModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    // The asked-for columns are kept so that a later source reset can bind them against new data.
    m_asked = columns;
    bind();
    applySort();
    endResetModel();
    emit contentChanged();
}

void LayoutModel::bind() {
    m_bound.clear();
    m_sourceColumns.clear();
    if (!m_source) return;
    const RecordSet& data = m_source->recordSet();
    for (const GridColumn& c : std::as_const(m_asked)) {
        const int sc = data.columnIndex(c.field);
        if (sc < 0) {
            // Stays quiet while the record set has no columns yet, e.g. before its query opens.
            if (data.columnCount() > 0)
                qWarning("grid layout: column \"%s\" is not in the data; left out", qPrintable(c.field));
            continue;
        }
        m_bound << c;
        m_sourceColumns << sc;
    }
    // A sort key on a column that went away no longer applies.
    m_sortKeys.erase(std::remove_if(m_sortKeys.begin(), m_sortKeys.end(),
                                    [this](const SortKey& k) { return columnOf(k.field) < 0; }),
                     m_sortKeys.end());
}

int LayoutModel::columnOf(const QString& field) const {
    for (int i = 0; i < m_bound.size(); ++i)
        if (m_bound[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int LayoutModel::rowOfSource(int sourceRow) const {
    // Returns -1 for a source row the sorted maps don't cover.
    return m_inverse.isEmpty() ? sourceRow : m_inverse.value(sourceRow, -1);
}

QVariant LayoutModel::rawValue(int row, int column) const {
    const int sr = sourceRow(row);
    const int sc = sourceColumn(column);
    // Gives an invalid QVariant for rows or columns outside the maps, or when there is no source.
    if (!m_source || sr < 0 || sc < 0) return {};
    return m_source->recordSet().value(sr, sc);
}

QString LayoutModel::displayText(int row, int column) const {
    const QVariant v = rawValue(row, column);
    // column must be a valid bound column, since m_bound is indexed directly. Yes/no columns show
    // "√" for any nonzero value and nothing otherwise.
    if (m_bound[column].yesNo) return v.toInt() != 0 ? QStringLiteral("√") : QString();
    const int decimals = m_bound[column].decimals;
    // A negative decimals count leaves numbers as plain toString text.
    if (decimals >= 0 && isNumber(v)) return formatNumber(v.toDouble(), gridNumberFormat(decimals));
    return v.toString();
}

PagedRecordSetModel* LayoutModel::pagedSource() const {
    return qobject_cast<PagedRecordSetModel*>(m_source.data());
}

void LayoutModel::sortBy(const QList<SortKey>& keys) {
    if (PagedRecordSetModel* paged = pagedSource()) {
        // The source resets; its reset brings the order it took here.
        PageOrder order;
        for (const SortKey& k : keys) order << PageKey{k.field, k.order == Qt::DescendingOrder};
        // No reset here. The source resets after sorting, and the modelReset connection runs
        // applySort, which copies its order back.
        paged->sortBy(order);
        return;
    }
    beginResetModel();
    m_sortKeys = keys;
    applySort();
    endResetModel();
}

void LayoutModel::applySort() {
    m_order.clear();
    m_inverse.clear();
    if (PagedRecordSetModel* paged = pagedSource()) {
        // Its rows come in the order it read them: the keys are that order.
        m_sortKeys.clear();
        // Keys on fields this layout did not bind are left out.
        for (const PageKey& k : paged->order())
            if (columnOf(k.field) >= 0)
                m_sortKeys << SortKey{k.field, k.descending ? Qt::DescendingOrder : Qt::AscendingOrder};
        return;
    }
    // No keys leaves both maps empty, which means identity order.
    if (m_sortKeys.isEmpty() || !m_source) return;
    const RecordSet& data = m_source->recordSet();
    const int n = data.rowCount();

    // One comparable key per row and sort column, computed once.
    struct Key {
        int sourceColumn;
        bool descending;
        QVector<double> numbers;
        QVector<QCollatorSortKey> texts;
        QVector<char> kind;  // 0 null, 1 number, 2 text
    };
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    // Numeric mode compares digit runs by value, so "A2" sorts before "A10".
    collator.setNumericMode(true);
    QList<Key> keys;
    for (const SortKey& k : std::as_const(m_sortKeys)) {
        Key key{sourceColumn(columnOf(k.field)), k.order == Qt::DescendingOrder, {}, {}, {}};
        key.numbers.resize(n);
        key.kind.resize(n);
        key.texts.reserve(n);
        for (int r = 0; r < n; ++r) {
            const QVariant& v = data.value(r, key.sourceColumn);
            // Nulls sort before numbers, and numbers before text. A text key is appended for every
            // row (empty for non-text) so the vector's indices line up with rows.
            key.kind[r] = v.isNull() ? 0 : isNumber(v) ? 1 : 2;
            if (key.kind[r] == 1) key.numbers[r] = v.toDouble();
            key.texts << collator.sortKey(key.kind[r] == 2 ? v.toString() : QString());
        }
        keys << std::move(key);
    }
    m_order.resize(n);
    for (int r = 0; r < n; ++r) m_order[r] = r;
    // A stable sort keeps data order among equal rows. The first key that differs decides. Numbers
    // 3, null, 1 in source rows 0, 1, 2 sort ascending to rows 1, 2, 0; descending flips the kind
    // order too, giving 0, 2, 1.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        for (const Key& k : keys) {
            int c;
            if (k.kind[a] != k.kind[b])
                c = k.kind[a] < k.kind[b] ? -1 : 1;
            else if (k.kind[a] == 1)
                c = k.numbers[a] < k.numbers[b] ? -1 : (k.numbers[a] > k.numbers[b] ? 1 : 0);
            else if (k.kind[a] == 2)
                c = k.texts[a].compare(k.texts[b]);
            else
                c = 0;
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    m_inverse.resize(n);
    // Inverts the permutation: m_order [1, 2, 0] gives m_inverse [2, 0, 1].
    for (int r = 0; r < n; ++r) m_inverse[m_order[r]] = r;
}

void LayoutModel::setRowLooks(GridRowLooks looks) {
    m_rowLooks = std::move(looks);
    // Looks may change any row, so the whole table is reported.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit contentChanged();
}

GridRowLook LayoutModel::rowLook(int row) const {
    const int source = sourceRow(row);
    // The callback gets the source row, so a look stays with its record across sorts.
    return m_rowLooks && source >= 0 ? m_rowLooks(source) : GridRowLook();
}

int LayoutModel::rowCount(const QModelIndex& parent) const {
    // Uses the source's count, not m_order's size.
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int LayoutModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_bound.size();
}

QVariant LayoutModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return displayText(index.row(), index.column());
        case Qt::EditRole:
            return rawValue(index.row(), index.column());
        case Qt::TextAlignmentRole:
            if (m_bound[index.column()].yesNo) return QVariant(Qt::AlignCenter);
            // Alignment is per cell: numbers right, everything else left.
            return isNumber(rawValue(index.row(), index.column()))
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole: {
            const QColor& c = m_bound[index.column()].color;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::ForegroundRole: {
            if (!m_rowLooks) return {};
            const QColor c = rowLook(index.row()).text;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::FontRole: {
            if (!m_rowLooks || !rowLook(index.row()).bold) return {};
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        default:
            return {};
    }
}

bool LayoutModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Writes straight to the source cell behind the view cell. The source's own signals then
    // update this view.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    return m_source->setData(m_source->index(sourceRow(index.row()), sourceColumn(index.column())), value,
                             role);
}

Qt::ItemFlags LayoutModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when the source is editable and its column is not read-only.
    if (index.isValid() && m_source && m_source->isEditable() && !m_bound[index.column()].readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool LayoutModel::canFetchMore(const QModelIndex& parent) const {
    // Only the top level fetches more; this forwards to the source so a paged source can read its
    // next page.
    return !parent.isValid() && m_source && m_source->canFetchMore({});
}

void LayoutModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid() && m_source) m_source->fetchMore({});
}

QVariant LayoutModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_bound.size())
        return m_bound[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}
