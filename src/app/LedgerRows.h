#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "Database.h"
#include "StockWorkTable.h"

// The lot ledger's rows as its code handles them: keys, a counted line, a
// lot in stock and the order lots are used up in (LotCoder keeps a
// scope's lots in its row).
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
