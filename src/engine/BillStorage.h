#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "BillParts.h"

class BillWriteHook;

// How a kind's bills are stored: which tables, which column holds which
// value. The bill store reads nothing else, so a kind with other tables is
// another value of this, not another store.
struct BillStorage {
    int kindId = 0;    // tDictBill id: the prefix of new codes
    QString kindText;  // the head's kind column value ("进货单"); empty: the table has none
    QString headTable;
    QString lineTable;
    QString lineView;        // the lines as the window shows them (names joined)
    QString numberingTable;  // the head table whose codes the numbering counts
    QString lineIdColumn;    // the lines' own key ("BillDetailID", "id")
    QString inOrOut;         // stored in the head's inOrOut column where it has one
    int postedSign = 0;      // the lines' sign once posted; drafts write 0
    // Posted lines that bring goods in (postedSign × number > 0) come back
    // from a customer: the store gives them their cost (LotLedger::returnCost)
    // in the line's cost column, and they enter stock at it.
    bool receiptsAtCost = false;
    QList<HeadColumn> head;  // every head value the table keeps
    QList<LineColumn> lines;
    // The kind of document the link names (an order a bill delivers, the
    // bill a return sends back); empty: the kind follows none.
    QString linkedKind;
    // Kinds that deliver an order keep its received mark: set once nothing
    // of it is outstanding, cleared again when a deleted draft reopens it.
    bool marksOrderReceived = false;
    // What a write causes elsewhere, run inside the write's transaction.
    QList<std::shared_ptr<const BillWriteHook>> hooks;
    // New codes are numbered on this prefix, not on the kind's tDictBill
    // row (transfers are always "DC").
    QString fixedPrefix;
    // The link is not entered by hand but written by another bill: a
    // re-saved bill keeps the one stored.
    bool linkKept = false;

    // The column of a head value; empty when the table has none.
    QString headColumn(HeadField field) const;
    QString lineColumn(LineField field) const;
};

