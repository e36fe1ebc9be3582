#pragma once

#include <QList>
#include <QString>

// A value of a bill's header as the size-across view shows and prints it.
enum class HeadValue { Date, Code, Partner, Link, OldBill, Handler, Maker, Depot, ToDepot, Remark, GoodsTotal,
                       Rebate, Payable, Paid };

// One caption and the value beside it.
struct HeadPair {
    QString caption;
    HeadValue value;
};

// What the size-across view of one bill kind shows, by its key ("stockBill").
struct SizeAcrossKind {
    // The header: trading bills with their four amounts, orders (the
    // hand-written number in the link's place, no amount paid), or the short
    // one of retail and stock documents (no amounts, no handler line).
    enum class Form { Trading, Order, Short };

    QString key;
    QString title;  // the kind's name
    int kindId;     // the bill kind (engine's KindRegistry): where its bills are kept
    Form form;
    // The header's lines of caption and value pairs, as the window shows
    // them and the print sets them two to a line.
    QList<QList<HeadPair>> lines;

    static const QList<SizeAcrossKind>& all();
    // nullptr for a key no bill window uses.
    static const SizeAcrossKind* find(const QString& key);
};
