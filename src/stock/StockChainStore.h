#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class Database;

// The reads that link the stock documents and the bills they cause: the
// book quantity a count is compared with, the profit-and-loss bill a posted
// stocktaking writes, the adjustment a confirmed profit-and-loss bill
// writes. The bills are drafts handed to the bill service (its chained
// writes), which stores them through the kinds' store; nothing here writes
// a bill table. Every write runs inside the caller's transaction (the bill
// write that causes it).
class StockChainStore {
public:
    // One goods variant, by codes.
    struct Variant {
        QString goodsCode, colorCode, sizeCode;
        QString key() const { return goodsCode + QChar(0x1f) + colorCode + QChar(0x1f) + sizeCode; }
    };
    // A counted variant: the counts of its lines added up, the first line's price.
    struct Count {
        Variant variant;
        QString colorName, sizeName;
        double counted = 0;
        double price = 0;
    };

    explicit StockChainStore(Database& db) : m_db(db) {}

    // Book stock of the variants on a bill's lines (tBillDetail) in `depot`:
    // the posted lines of bills dated up to `date` (transfers counting in
    // both depots, retail included; the bill's own lines left out), by
    // variant key, whole numbers. A variant the depot never held is missing
    // (0). One grouped pass over the lines of those variants.
    QHash<QString, double> bookStock(const QString& billCode, const QString& depot, const QDate& date);
    // A bill's lines (tBillDetail) by variant in the order they first
    // appear, counts rounded to whole numbers and added up.
    QList<Count> counts(const QString& billCode);

    // Writes the draft profit-and-loss bill of a stored stocktaking from its
    // lines; returns its code.
    QString writeProfitLoss(const QString& countCode, const QDate& today);
    // Writes the stock adjustment of a profit-and-loss bill: a line for each
    // of its lines whose counted and book quantities differ, carrying the
    // stored difference. Returns its code.
    QString writeAdjustment(const QString& profitLossCode, const QDate& today);
    // The adjustment lines of a bill become one line per variant: the count,
    // the book quantity at the bill's date and their difference.
    void compareWithBook(const QString& adjustmentCode, const QString& depot, const QDate& date, bool draft);

    // Removes the unconfirmed profit-and-loss bills of a stocktaking.
    void removeDraftProfitLoss(const QString& countCode);
    // The profit-and-loss bill an adjustment was written from is unconfirmed again.
    void reopenProfitLoss(const QString& adjustmentCode);

    // The profit-and-loss bill written from a stocktaking (empty: none).
    QString profitLossOf(const QString& countCode);
    // The adjustment written when a profit-and-loss bill was confirmed.
    QString adjustmentOf(const QString& profitLossCode);

private:
    Database& m_db;
};
