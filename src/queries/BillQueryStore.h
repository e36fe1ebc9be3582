#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

#include "app/PagedRecordSetModel.h"
#include "app/RecordSet.h"

class Database;

// What the line list asks of the bill lines: every filled field must
// match exactly (the goods kind itself, not the kinds below it); the dates
// count when `dated`.
struct LineFilter {
    bool dated = true;
    QDate from, to;
    QString kindName, goodsCode, billType, billCode, partner, season, brand, colour, size;
};

// The reads of the bill and bill-line lists, and the deletion of any
// stored bill from the bill list.
class BillQueryStore {
public:
    explicit BillQueryStore(Database& db) : m_db(db) {}

    // The columns of a bill head table (one of the program's head tables).
    QStringList headColumns(const QString& headTable);
    // The kinds the bills of tBill have, in order.
    QStringList billTypes();
    // tBill heads dated from..to (both days included), of one kind when
    // given, newest first.
    RecordSet heads(const QDate& from, const QDate& to, const QString& billType);
    // A bill's lines with their goods (vBillDetail), in their order.
    RecordSet lines(const QString& billCode);

    // The line list (TfrmBillDetail), read in pages: the lines of both line
    // tables with their heads and goods that match every filter given, in
    // `order` (PageOrder fields of the list's columns) and then the list's
    // own: bills newest first, a bill's lines in their order. Heads are read
    // newest first through their date index, so in the own order a page
    // reads no more lines than it shows.
    // Whether the list can be ordered by this field (one of its columns).
    static bool ordersLinesBy(const QString& field);
    // The fields that place a line in `order` (PageSource::placing).
    static PageOrder linePlacing(const PageOrder& order);
    // Up to `limit` lines after the line placed at `after` (empty: the first).
    RecordSet linePage(const QList<LineFilter>& filters, const PageOrder& order, const QVariantList& after,
                       int limit);
    // Every line after `after`, by one statement, `chunk` at a time.
    void readLines(const QList<LineFilter>& filters, const PageOrder& order, const QVariantList& after, int chunk,
                   const std::function<void(const RecordSet&)>& take);
    // The count of the lines and the sums of their quantity (number) and
    // amount (money), exact: one aggregate with the same conditions.
    PageTotals lineTotals(const QList<LineFilter>& filters);
    // A partner's lines of the kinds given, dated from..to, summed per bill,
    // goods, price and discount, with the partner's code, name and discount
    // from the supplier (`supplier`) or customer table.
    RecordSet history(const QString& partner, const QStringList& billTypes, bool supplier, const QDate& from,
                      const QDate& to);
    // The bills an expense may refer to: bills of the four trading kinds
    // (side 0 the purchase kinds, 1 the wholesale kinds, else all four)
    // whose code, kind or partner begins with `prefix`, each bill once.
    RecordSet tradingBillsToRefer(int side, const QString& prefix);
    // The posted settlements an account move may refer to (side 0 the
    // purchase settlements, 1 the sales settlements, else both) whose
    // partner begins with `prefix`.
    RecordSet settlementsToRefer(int side, const QString& prefix);
    QStringList seasonNames();
    QStringList brandNames();

    // The kind text a bill of the list keeps (empty: none such).
    QString kindTextOf(const QString& billCode);

private:
    Database& m_db;
};

// The line list as a paged model reads it: the store's statements with
// these filters.
class LinePages : public PageSource {
public:
    LinePages(Database& db, QList<LineFilter> filters) : m_db(db), m_filters(std::move(filters)) {}
    bool orders(const QString& field) const override { return BillQueryStore::ordersLinesBy(field); }
    PageOrder placing(const PageOrder& order) const override { return BillQueryStore::linePlacing(order); }
    RecordSet page(const PageOrder& order, const QVariantList& after, int limit) override {
        return BillQueryStore(m_db).linePage(m_filters, order, after, limit);
    }
    void readAll(const PageOrder& order, const QVariantList& after, int chunk,
                 const std::function<void(const RecordSet&)>& take) override {
        BillQueryStore(m_db).readLines(m_filters, order, after, chunk, take);
    }
    PageTotals totals() override { return BillQueryStore(m_db).lineTotals(m_filters); }

private:
    Database& m_db;
    QList<LineFilter> m_filters;
};
