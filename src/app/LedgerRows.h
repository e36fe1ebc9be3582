#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Database.h"
#include "StockWorkTable.h"

// The lot ledger's rows as its code handles them: keys, a counted line,
// a lot in stock and how a scope's lots are kept in its row.
namespace ledger {

// Key parts: a missing code or depot apart from every text; the scope over
// every depot apart from every depot name.
inline const QByteArray kNullPart("\x1e");
inline const QByteArray kAllDepots("\x1d");

inline QByteArray text(const Statement& st, int column) {
    const QByteArrayView v = st.textView(column);
    return v.data() ? QByteArray(v.data(), v.size()) : QByteArray();
}

inline QByteArray keyPart(const QByteArray& v) {
    return v.isNull() ? kNullPart : foldCase(v);
}

inline QByteArray variantKey(const QByteArray& goods, const QByteArray& colour, const QByteArray& size) {
    return keyPart(goods) + '\x1f' + keyPart(colour) + '\x1f' + keyPart(size);
}

// One counted line as the line tables or the log give it (LedgerSql's
// movement columns from `first` on).
struct LineRow {
    int dir = 1;
    int source = 0;
    qint64 lineId = 0;
    QByteArray goods, colour, size, date, depot, toDepot;
    double number = 0, price = 0;
    int sign = 0;
    bool transfer = false;

    static LineRow read(const Statement& st, int first) {
        LineRow r;
        r.source = int(st.integerAt(first));
        r.lineId = st.integerAt(first + 1);
        r.goods = text(st, first + 2);
        r.colour = text(st, first + 3);
        r.size = text(st, first + 4);
        r.number = st.realAt(first + 5);
        r.price = st.realAt(first + 6);
        r.sign = int(st.integerAt(first + 7));
        r.date = text(st, first + 8);
        r.depot = text(st, first + 9);
        r.transfer = st.integerAt(first + 10) != 0;
        r.toDepot = text(st, first + 11);
        return r;
    }
    bool hasCodes() const { return !goods.isNull() && !colour.isNull() && !size.isNull(); }
};

// A receipt still in stock, as a scope's lots keep it.
struct Lot {
    QByteArray goods, colour, size, date;  // codes as written; date null: none
    qint64 lineId = 0;
    int source = 0;
    double number = 0, price = 0;
};

// A scope's lots, oldest first, as the bytes of its `lots` column. Per lot
// a flags byte, then: the codes as written when they differ from the
// scope's own (each a varint length and the bytes); the date (a varint
// yyyymmdd when written as yyyy-mm-dd, else length and bytes; nothing when
// there is none); the line id (zigzag varint); quantity and price (a zigzag
// varint when a whole number, else a little-endian double); the line
// table when neither 1 nor 2.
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
                       double number, double price) {
        const bool ownCodes = goods != QByteArrayView(scope.goods) ||
                              colour != QByteArrayView(scope.colour) || size != QByteArrayView(scope.size);
        const bool packedDate = !noDate && isPlainDate(date);
        const bool wholeNumber = isWhole(number), wholePrice = isWhole(price);
        quint8 flags = 0;
        if (ownCodes) flags |= kOwnCodes;
        if (noDate) flags |= kNoDate;
        if (packedDate) flags |= kPackedDate;
        if (wholeNumber) flags |= kWholeNumber;
        if (wholePrice) flags |= kWholePrice;
        if (source == 2)
            flags |= kRetail;
        else if (source != 1)
            flags |= kOtherSource;
        out.append(char(flags));
        if (ownCodes) {
            text(out, goods);
            text(out, colour);
            text(out, size);
        }
        if (packedDate) {
            const auto digits = [&](int from, int count) {
                quint64 v = 0;
                for (int i = from; i < from + count; ++i) v = v * 10 + quint64(date[i] - '0');
                return v;
            };
            varint(out, digits(0, 4) * 10000 + digits(5, 2) * 100 + digits(8, 2));
        } else if (!noDate) {
            text(out, date);
        }
        varint(out, zigzag(lineId));
        real(out, number, wholeNumber);
        real(out, price, wholePrice);
        if (flags & kOtherSource) varint(out, zigzag(source));
    }
    static void append(QByteArray& out, const Codes& scope, const Lot& l) {
        append(out, scope, l.goods, l.colour, l.size, l.date, l.date.isNull(), l.lineId, l.source, l.number,
               l.price);
    }
    static QByteArray encode(const std::vector<Lot>& lots, const Codes& scope) {
        QByteArray out;
        for (const Lot& l : lots) append(out, scope, l);
        return out;
    }
    static std::vector<Lot> decode(QByteArrayView bytes, const Codes& scope) {
        std::vector<Lot> lots;
        qsizetype at = 0;
        while (at < bytes.size()) {
            Lot l;
            const quint8 flags = quint8(bytes[at++]);
            if (flags & kOwnCodes) {
                l.goods = readText(bytes, at);
                l.colour = readText(bytes, at);
                l.size = readText(bytes, at);
            } else {
                l.goods = scope.goods;
                l.colour = scope.colour;
                l.size = scope.size;
            }
            if (flags & kPackedDate) {
                quint64 v = readVarint(bytes, at);
                if (v > 99991231) damaged();
                char d[10] = {'0', '0', '0', '0', '-', '0', '0', '-', '0', '0'};
                for (int i : {9, 8, 6, 5, 3, 2, 1, 0}) {
                    d[i] = char('0' + v % 10);
                    v /= 10;
                }
                l.date = QByteArray(d, 10);
            } else if (!(flags & kNoDate)) {
                l.date = readText(bytes, at);
            }
            l.lineId = unzigzag(readVarint(bytes, at));
            l.number = readReal(bytes, at, flags & kWholeNumber);
            l.price = readReal(bytes, at, flags & kWholePrice);
            l.source = (flags & kOtherSource) ? int(unzigzag(readVarint(bytes, at)))
                       : (flags & kRetail)    ? 2
                                              : 1;
            lots.push_back(std::move(l));
        }
        return lots;
    }

private:
    enum : quint8 {
        kOwnCodes = 1,
        kNoDate = 2,
        kPackedDate = 4,
        kWholeNumber = 8,
        kWholePrice = 16,
        kRetail = 32,
        kOtherSource = 64,
    };
    static bool isPlainDate(QByteArrayView d) {
        if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (d[i] < '0' || d[i] > '9') return false;
        return true;
    }
    static bool isWhole(double v) {
        return std::fabs(v) < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v));
    }
    static quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
    static qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }
    static void varint(QByteArray& out, quint64 v) {
        while (v >= 0x80) {
            out.append(char(quint8(v) | 0x80));
            v >>= 7;
        }
        out.append(char(v));
    }
    static void real(QByteArray& out, double v, bool whole) {
        if (whole) {
            varint(out, zigzag(qint64(v)));
            return;
        }
        char raw[sizeof(double)];
        qToLittleEndian(v, raw);
        out.append(raw, sizeof(double));
    }
    static void text(QByteArray& out, QByteArrayView v) {
        varint(out, quint64(v.size()));
        out.append(v.data(), v.size());
    }
    [[noreturn]] static void damaged() { throw DbError(QStringLiteral("库存批次数据已损坏")); }
    static quint64 readVarint(QByteArrayView bytes, qsizetype& at) {
        quint64 v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= bytes.size()) damaged();
            const quint8 b = quint8(bytes[at++]);
            v |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        damaged();
    }
    static double readReal(QByteArrayView bytes, qsizetype& at, bool whole) {
        if (whole) return double(unzigzag(readVarint(bytes, at)));
        if (at + qsizetype(sizeof(double)) > bytes.size()) damaged();
        const double v = qFromLittleEndian<double>(bytes.data() + at);
        at += sizeof(double);
        return v;
    }
    static QByteArray readText(QByteArrayView bytes, qsizetype& at) {
        const quint64 length = readVarint(bytes, at);
        if (length > quint64(bytes.size() - at)) damaged();
        QByteArray v(bytes.data() + at, qsizetype(length));  // never null: an empty code stays a code
        if (v.isNull()) v = QByteArray("");
        at += qsizetype(length);
        return v;
    }
};

// Receipts are used up in the order of their joined codes as written, date
// (none first), line id and line table; `ja`/`jb` are the joined codes.
inline bool lotBeforeJoined(const QByteArray& ja, const Lot& a, const QByteArray& jb, const Lot& b) {
    if (ja != jb) return ja < jb;
    if (a.date.isNull() != b.date.isNull()) return a.date.isNull();
    if (a.date != b.date) return a.date < b.date;
    if (a.lineId != b.lineId) return a.lineId < b.lineId;
    return a.source < b.source;
}
// The order of a.goods + a.colour + a.size against b's, without joining.
inline int compareJoined(const Lot& a, const Lot& b) {
    if (a.goods == b.goods && a.colour == b.colour && a.size == b.size) return 0;
    const QByteArrayView pa[] = {a.goods, a.colour, a.size}, pb[] = {b.goods, b.colour, b.size};
    int ia = 0, ib = 0;
    qsizetype oa = 0, ob = 0;
    for (;;) {
        while (ia < 3 && oa == pa[ia].size()) ++ia, oa = 0;
        while (ib < 3 && ob == pb[ib].size()) ++ib, ob = 0;
        if (ia == 3 || ib == 3) return ia == 3 ? (ib == 3 ? 0 : -1) : 1;
        const uchar ca = uchar(pa[ia][oa++]), cb = uchar(pb[ib][ob++]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}
inline bool lotBefore(const Lot& a, const Lot& b) {
    if (const int joined = compareJoined(a, b)) return joined < 0;
    if (a.date.isNull() != b.date.isNull()) return a.date.isNull();
    if (a.date != b.date) return a.date < b.date;
    if (a.lineId != b.lineId) return a.lineId < b.lineId;
    return a.source < b.source;
}

// Inserts `count` rows into `table`, many rows' values per statement:
// bind(statement, first parameter, row) binds one row's values in the
// order of `columns`.
template <typename Bind>
void insertRows(Database& db, const QString& table, const QStringList& columns, size_t count, Bind bind) {
    const int width = int(columns.size());
    const int perStatement = std::max(1, 900 / width);  // the engine takes up to 999 values
    auto statement = [&](int rows) {
        QStringList marks, values;
        for (int c = 0; c < width; ++c) marks << "?";
        for (int r = 0; r < rows; ++r) values << "(" + marks.join(", ") + ")";
        return db.prepare("INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES " +
                          values.join(", "));
    };
    Statement many = statement(perStatement), one = statement(1);
    size_t i = 0;
    for (; i + size_t(perStatement) <= count; i += size_t(perStatement)) {
        many.reset();
        for (int r = 0; r < perStatement; ++r) bind(many, r * width + 1, i + size_t(r));
        many.run();
    }
    for (; i < count; ++i) {
        one.reset();
        bind(one, 1, i);
        one.run();
    }
}

}  // namespace ledger
