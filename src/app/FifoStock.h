#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>
#include <string>
#include <vector>

#include "ByteKeys.h"
#include "RecordSet.h"

class Database;

// Which counted bill lines enter a stock calculation. Every condition
// applies to single lines, before any summing; empty ones are left out.
struct StockFilter {
    QString depot;  // the movement's depot
    QString goodsCode;
    QString numberOp;   // ">", ">=", "<", "<=", "=", "<>"; empty: none
    double number = 0;  // compared with the line's quantity
    QString moneyOp;
    double money = 0;  // compared with the line's amount
    QString kindName;  // goods of this kind and the kinds below it

    // An operator outside the list above.
    class BadOperator : public std::invalid_argument {
    public:
        using std::invalid_argument::invalid_argument;
    };

    // The conditions as " AND ..." over the columns of sCount and
    // v_BillDetailxjxc, with their values appended to params.
    QString sql(Database& db, QVariantList& params) const;
    // The kind condition alone, over a typeName column.
    QString kindSql(Database& db, QVariantList& params) const;
};

// The stock query's totals of the remaining lots, gathered while they are
// written: per goods code (and colour name, size name when asked), the
// quantity and its value at the lots' prices, grouped and ordered as
// "GROUP BY goodscode[, ColorName][, SizeName]" over tTempDepotCount would
// (codes and names compared without regard to case).
//
// The stock on hand (`onHand`) is that and more: a variant issued beyond
// what it received counts too, with its quantity below zero and no value,
// and a group of which nothing is held or owed is left out; so its
// quantities add up to what was received less what was issued.
class FifoSummary {
public:
    FifoSummary(bool byColour, bool bySize, bool onHand = false)
        : m_byColour(byColour), m_bySize(bySize), m_onHand(onHand) {}
    bool byColour() const { return m_byColour; }
    bool bySize() const { return m_bySize; }
    bool onHand() const { return m_onHand; }
    // The group of a goods code, colour name and size name (made on first
    // use); of the goods code's spellings, the one that sorts first shows.
    int groupOf(const QByteArray& goods, const QVariant& colour, const QVariant& size);
    // The same with the folded forms at hand (nameKey of each name).
    int groupOf(QByteArrayView goods, const QVariant& colour, QByteArrayView colourKey, const QVariant& size,
                QByteArrayView sizeKey);
    void add(int group, double number, double price);
    // Quantity and value already summed (a ledger scope's lots).
    void addTotals(int group, double quantity, double value);
    // A variant issued beyond what it received (on hand only): its quantity,
    // below zero, with no value. Its goods code as spelled here shows only
    // when no lot of the group spells it; the catalogue's spelling does.
    void addShortfall(QByteArrayView goods, const QVariant& colour, QByteArrayView colourKey,
                      const QVariant& size, QByteArrayView sizeKey, double quantity);
    // goodsCode, goodsName (from tGoods), colorName and sizeName when grouped
    // by them, goodsNumber, totalmoney.
    RecordSet rows(Database& db) const;

private:
    struct Group {
        QByteArray goods;
        QByteArray goodsKey, colourKey, sizeKey;  // folded; "\x1e": no name
        QVariant colour, size;
        double number = 0;
        double money = 0;
        bool held = false;      // something of it is in stock or owed
        bool shortOnly = true;  // no lot has spelled its goods code yet
    };
    int findOrAdd(QByteArrayView goods, const QVariant& colour, QByteArrayView colourKey,
                  const QVariant& size, QByteArrayView sizeKey, bool* added);
    bool m_byColour, m_bySize, m_onHand;
    ByteKeys m_index;   // group keys, numbered as m_groups
    std::string m_key;  // reused while looking up
    std::vector<Group> m_groups;
};

// First in, first out: fills tTempDepotCount with one row per receipt that
// is still (partly) in stock, oldest first within each variant: goodscode,
// ColorName, SizeName, number (what is left of that receipt), depotnumber
// (running receipts minus issues) and price (the receipt's price). The
// issues of a variant use up its oldest receipts; a variant issued more
// than it received has no row (an on-hand summary gets its shortfall).
// tTempIn, tTempOut and tTempCountIn are emptied. One ordered pass over
// the lines, written in one transaction.
//
// Receipts and issues are the counted lines with sign 1 and -1 passing the
// filter, as the ledger moves them (LedgerSql::movementNumber: a line that
// carries its cost is a receipt at that cost); receipts of one variant are taken in the order of their variant
// key (goods, colour and size code joined), bill date, line id and line
// table. With a summary given, every lot written is also added to it.
// The stock query reads the lot ledger instead (LotLedger::fillStock);
// this pass over every line is what the ledger must always agree with.
void buildFifoStock(Database& db, const StockFilter& filter = {}, FifoSummary* summary = nullptr);
