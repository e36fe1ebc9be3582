#pragma once

#include <QHash>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "RecordSetModel.h"

// A field a paged list is ordered by, and its direction.
struct PageKey {
    QString field;
    bool descending = false;
};
using PageOrder = QList<PageKey>;

// The count of every row of a paged statement and the sums of its summed
// fields, over all its rows (not only those read).
struct PageTotals {
    qint64 rows = 0;
    QHash<QString, double> sums;  // by field, in lower case
    // The sum of a field; none when the statement does not sum it.
    std::optional<double> sum(const QString& field) const;
};

// What a paged model reads: one statement of a store, its conditions bound,
// in its own order or in the order of fields the store knows. Every
// statement stays in the store; a source only runs them.
class PageSource {
public:
    virtual ~PageSource() = default;
    // Whether the rows may be ordered by this field: one of the statement's
    // own columns (any other name is refused, never put in a statement).
    virtual bool orders(const QString& field) const = 0;
    // The fields that place a row in `order`: its fields, then the
    // statement's own order, then those that tell rows apart. The rows of
    // a page carry each of them.
    virtual PageOrder placing(const PageOrder& order) const = 0;
    // Up to `limit` rows in `order` that follow the row whose values of
    // placing(order) are `after` (empty: from the first row).
    virtual RecordSet page(const PageOrder& order, const QVariantList& after, int limit) = 0;
    // Every row in `order` after `after` (empty: all), read by one statement
    // and handed over `chunk` rows at a time.
    virtual void readAll(const PageOrder& order, const QVariantList& after, int chunk,
                         const std::function<void(const RecordSet&)>& take) = 0;
    // The count and sums of every row: one aggregate statement with the
    // same conditions.
    virtual PageTotals totals() = 0;
};

// A list that reads its rows a page at a time as the grid scrolls to them
// (canFetchMore / fetchMore), in the order of its source, so a million
// lines neither wait for nor fill memory before the first screen. Its
// count and sums are the source's aggregate, read once the events waiting
// after the first page are done (so the first screen is painted before);
// ordering by a field reads the first page again in that order. The rows
// read so far are the record set the grid shows.
class PagedRecordSetModel : public RecordSetModel {
    Q_OBJECT
public:
    // Rows a page holds: the first page in any order, and the further pages
    // in the source's own order; in an order the user asked for (which the
    // engine sorts, reading every row for each page) the further pages hold
    // more, so that scrolling on sorts less often.
    static constexpr int kPageRows = 500;
    static constexpr int kSortedPageRows = 5000;

    explicit PagedRecordSetModel(QObject* parent = nullptr);

    // A new list: its first page in the source's own order; the totals
    // follow. Throws what the source throws.
    void setSource(std::shared_ptr<PageSource> source);
    PageSource* source() const { return m_source.get(); }

    // The list ordered by these fields (those the source cannot order by are
    // dropped) and read again from its first page; the totals stay. Returns
    // the order taken; a failed read keeps the rows and order as they were
    // (readFailed).
    PageOrder sortBy(const PageOrder& order);
    const PageOrder& order() const { return m_order; }

    bool canFetchMore(const QModelIndex& parent = {}) const override;
    // The next page (a failed read: readFailed, and no more are read).
    void fetchMore(const QModelIndex& parent = {}) override;
    // Every row not read yet, by one statement. Throws what the source throws.
    void fetchAll();
    bool allRead() const { return m_atEnd; }

    // The count and sums of every row; none until read.
    const std::optional<PageTotals>& totals() const { return m_totals; }
    // Reads them now when they are still to come. Throws what the source throws.
    const PageTotals& readTotals();

    // Every row in the current order read afresh from the source, `chunk`
    // rows at a time (an export writes them as they come). Throws.
    void readEveryRow(int chunk, const std::function<void(const RecordSet&)>& take) const;

    // The failure behind readFailed, thrown again (for the message box).
    void rethrowFailure() const;

signals:
    void totalsRead();
    // A read the grid asked for (the next page, the totals, a new order)
    // failed; rethrowFailure() gives its error.
    void readFailed();

private:
    QVariantList lastKey() const;
    void fail(std::exception_ptr error);
    void readTotalsLater();

    std::shared_ptr<PageSource> m_source;
    PageOrder m_order;
    bool m_atEnd = true;
    std::optional<PageTotals> m_totals;
    QTimer m_totalsTimer;
    std::exception_ptr m_failure;
};
