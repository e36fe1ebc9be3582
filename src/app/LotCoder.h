#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

#include "LedgerRows.h"

namespace ledger {

// A scope's lots, oldest first, as the bytes of its `lots` column. Per lot
// a flags byte, then: the codes as written when they differ from the
// scope's own (each a varint length and the bytes); the date (a varint
// yyyymmdd when written as yyyy-mm-dd, else length and bytes; nothing when
// there is none); the line id (zigzag varint); quantity and price (a zigzag
// varint when a whole number, else a little-endian double); the line
// table when neither 1 nor 2. A damaged column throws DbError.
class LotCoder {
public:
    // The codes of the scope the lots belong to, as its row keeps them.
    struct Codes {
        const QByteArray& goods;
        const QByteArray& colour;
        const QByteArray& size;
    };

    static void append(QByteArray& out, const Codes& scope, QByteArrayView goods, QByteArrayView colour,
                       QByteArrayView size, QByteArrayView date, bool noDate, qint64 lineId, int source,
                       double number, double price);
    static void append(QByteArray& out, const Codes& scope, const Lot& l);
    static QByteArray encode(const std::vector<Lot>& lots, const Codes& scope);
    static std::vector<Lot> decode(QByteArrayView bytes, const Codes& scope);
};

}  // namespace ledger
