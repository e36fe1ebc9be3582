/*
 * Shows rows from a PageSource one page at a time on top of RecordSetModel. setSource and sortBy
 * load the first page, and fetchMore appends the page that follows the last loaded row's placing
 * key. fetchAll and readEveryRow stream rows in chunks. Totals are read at most once per source,
 * either through a zero-interval single-shot timer or on demand. A paging failure is kept in
 * m_failure, which stops further fetching and emits readFailed; rethrowFailure later raises it.
 */
#include "PagedRecordSetModel.h"

// The lookup uses the lowercased field name. A missing field gives nullopt, not zero, so callers
// can tell "no total" from a zero total.
std::optional<double> PageTotals::sum(const QString& field) const {
    const auto it = sums.constFind(field.toLower());
    if (it == sums.constEnd()) return std::nullopt;
    return *it;
}

PagedRecordSetModel::PagedRecordSetModel(QObject* parent) : RecordSetModel(parent) {
    // A timer, not a queued call: the engine's aggregate waits until the
    // events already posted (the first screen's paint among them) are done.
    m_totalsTimer.setSingleShot(true);
    m_totalsTimer.setInterval(0);
    connect(&m_totalsTimer, &QTimer::timeout, this, &PagedRecordSetModel::readTotalsLater);
}

// All state is reset before the read. On failure the model is left empty, with no source and
// marked at its end, and the exception reaches the caller.
void PagedRecordSetModel::setSource(std::shared_ptr<PageSource> source) {
    m_totalsTimer.stop();
    m_failure = nullptr;
    m_totals.reset();
    m_order.clear();
    RecordSet first;
    try {
        first = source->page(m_order, {}, kPageRows);
    } catch (...) {
        m_source.reset();
        m_atEnd = true;
        clear();
        throw;
    }
    m_source = std::move(source);
    // A short first page means every row is already loaded.
    m_atEnd = first.rowCount() < kPageRows;
    setRecordSet(std::move(first));
    m_totalsTimer.start();
}

// Fields the source cannot order are dropped. If the read fails, the previous order and rows stay,
// and the returned order tells the caller which order applies.
PageOrder PagedRecordSetModel::sortBy(const PageOrder& order) {
    if (!m_source) return m_order;
    PageOrder taken;
    for (const PageKey& k : order)
        if (m_source->orders(k.field)) taken << k;
    try {
        RecordSet first = m_source->page(taken, {}, kPageRows);
        m_order = taken;
        m_failure = nullptr;
        m_atEnd = first.rowCount() < kPageRows;
        setRecordSet(std::move(first));
    } catch (...) {
        fail(std::current_exception());
    }
    return m_order;
}

// Returns the last loaded row's values for each field that places rows under the current order, or
// an empty key when there are no rows; the next page starts after this key.
QVariantList PagedRecordSetModel::lastKey() const {
    const RecordSet& rows = recordSet();
    QVariantList key;
    if (rows.isEmpty()) return key;
    const int last = rows.rowCount() - 1;
    for (const PageKey& k : m_source->placing(m_order)) {
        const int column = rows.columnIndex(k.field);
        Q_ASSERT_X(column >= 0, "PagedRecordSetModel", "a page lacks a field that places its rows");
        key << (column >= 0 ? rows.value(last, column) : QVariant());
    }
    return key;
}

bool PagedRecordSetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_source && !m_atEnd && !m_failure;
}

void PagedRecordSetModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    try {
        // Sorted reads use kSortedPageRows, unsorted reads use kPageRows, and a page shorter than
        // asked marks the end.
        const int rows = m_order.isEmpty() ? kPageRows : kSortedPageRows;
        const RecordSet next = m_source->page(m_order, lastKey(), rows);
        m_atEnd = next.rowCount() < rows;
        appendRecords(next);
    } catch (...) {
        fail(std::current_exception());
    }
}

// Exceptions from readAll propagate here without being recorded, and m_atEnd is set only after
// every chunk has been appended.
void PagedRecordSetModel::fetchAll() {
    if (!m_source || m_atEnd) return;
    m_source->readAll(m_order, lastKey(), kPageRows, [this](const RecordSet& rows) { appendRecords(rows); });
    m_atEnd = true;
}

// Cached after the first read, which also stops a pending timer. If totals() throws, m_totals
// stays empty, so the next call tries again.
const PageTotals& PagedRecordSetModel::readTotals() {
    if (!m_totals) {
        m_totalsTimer.stop();
        m_totals = m_source ? m_source->totals() : PageTotals();
        emit totalsRead();
    }
    return *m_totals;
}

// Timer slot: a failure is recorded instead of escaping into the event loop.
void PagedRecordSetModel::readTotalsLater() {
    try {
        readTotals();
    } catch (...) {
        fail(std::current_exception());
    }
}

// Reads from the start in the current order, whatever is already loaded, and leaves the model
// unchanged.
void PagedRecordSetModel::readEveryRow(int chunk, const std::function<void(const RecordSet&)>& take) const {
    if (m_source) m_source->readAll(m_order, {}, chunk, take);
}

void PagedRecordSetModel::fail(std::exception_ptr error) {
    // A stored failure makes canFetchMore false.
    m_failure = error;
    emit readFailed();
}

void PagedRecordSetModel::rethrowFailure() const {
    if (m_failure) std::rethrow_exception(m_failure);
}
