#pragma once

#include <QByteArray>
#include <vector>

class Database;

// Keeps the movement summary and its totals (SummarySql) in step with the
// counted lines:
// the lot ledger hands it the same logged changes it applies, in the same
// transaction, and rebuilds it when the ledger is rebuilt.
namespace MoveSummary {

// One logged movement added (dir 1) or taken away (dir -1), as the summary
// sees it.
struct Change {
    int dir = 1;
    QByteArray day, kind, depot, partner, goods, colour, size;  // null: NULL
    bool retail = false;
    bool priced = true;  // false: the line's price is NULL
    double price = 0;
    double qty = 0;         // number × sign
    double money = 0;       // money × sign
    bool costed = false;    // the line carries its own cost
    double costPrice = 0;
    bool transfer = false;  // also enters `toDepot`, turned round
    QByteArray toDepot;
};

// Adds the changes to the stored sums and totals; a key whose lines come
// to none goes.
void apply(Database& db, const std::vector<Change>& changes);

// The summary and its totals afresh from every counted line.
void rebuild(Database& db);

}  // namespace MoveSummary
