#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "SizeAcrossKinds.h"
#include "app/RecordSet.h"

class Database;

// A stored bill as the size-across view shows it.
struct SizeAcrossBill {
    bool found = false;              // the code has lines
    QMap<HeadValue, QString> head;   // texts; amounts in the money format
    QString handler, maker;          // for the print's footer
    // One row per goods code, goods name, colour name, partner and price in
    // the order the lines come, then a column per size column position the
    // bill uses ("1", "2", ...) and "--" for sizes no longer in the size grid.
    RecordSet grid;
    QList<int> columnPositions;  // used, ascending
    QList<int> rowPositions;     // used, ascending
    bool unplaced = false;       // some line's size is not in the size grid
    double totalNumber = 0;      // over the kind's stored lines
    double totalMoney = 0;
};

// Reads the bills of every kind for the size-across view, from the tables
// that keep the kind (bill, retail, or profit-and-loss tables).
class SizeAcrossStore {
public:
    explicit SizeAcrossStore(Database& db) : m_db(db) {}

    SizeAcrossBill read(const SizeAcrossKind& kind, const QString& billCode, int moneyDecimals);
    // The row positions a bill's sizes use, ascending; the bill code is its
    // one parameter (for the size columns' captions).
    static QString rowPositionsStatement(const SizeAcrossKind& kind);
    // The company name as saved now (the print heads the page with it).
    QString companyName();

private:
    Database& m_db;
};
