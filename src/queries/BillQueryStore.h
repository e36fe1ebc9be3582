#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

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

    // The line list's statement and its values (for plans and benchmarks);
    // a line must match every filter given.
    static QString linesStatement(const LineFilter& filter, QVariantList& params);
    static QString linesStatement(const QList<LineFilter>& filters, QVariantList& params);
    // The lines of every bill (vBillDetail) that match, newest first.
    RecordSet detailLines(const LineFilter& filter);
    RecordSet detailLines(const QList<LineFilter>& filters);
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
