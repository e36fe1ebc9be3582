#pragma once

#include <QByteArray>
#include <QHash>

class Database;

// Stock on hand over all dates per depot and goods item (and colour, size),
// summed in one pass over every counted line: the engine would look each
// line's head up through the index and sort the groups, several times
// slower on a large shop.
class StockOnHandStore {
public:
    explicit StockOnHandStore(Database& db) : m_db(db) {}

    // By "depot\x1fgoods[\x1fcolour][\x1fsize]" in UTF-8 (codes). A
    // transfer counts for both its depots; a line without its head for none.
    QHash<QByteArray, double> everyGoods(bool byColour, bool bySize);

private:
    Database& m_db;
};
