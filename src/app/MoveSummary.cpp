#include "MoveSummary.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

#include "CaseFold.h"
#include "Database.h"
#include "RowUpdates.h"
#include "schema/SummarySql.h"

namespace {

// Ten-thousandths, rounded half away from zero as the engine's ROUND does.
qint64 tenThousandths(double value) {
    return qint64(std::llround(value * 10000));
}

// A key's text as the table's columns compare it: Latin letters without
// regard to case, null apart from every text.
QByteArray keyPart(const QByteArray& v) {
    return v.isNull() ? QByteArray("\x1e") : foldCase(v);
}

struct Key {
    QByteArray day, kind, depot, partner, goods, colour, size;
    bool retail = false;
    int side = 0;
    bool priced = true;
    double price = 0;

    // The key as the table's columns compare it (keyPart).
    QByteArray hashText() const {
        return keyPart(day) + '\x1f' + keyPart(kind) + '\x1f' + keyPart(depot) + '\x1f' + keyPart(partner) +
               '\x1f' + keyPart(goods) + '\x1f' + keyPart(colour) + '\x1f' + keyPart(size) + '\x1f' +
               (retail ? '1' : '0') + char('0' + side) + '\x1f' +
               (priced ? QByteArray::number(price, 'g', 17) : QByteArray("\x1e"));
    }

    // The key of a stored row (SummarySql::dayRowsSql's columns from 2 on).
    static Key read(const Statement& st) {
        auto text = [&st](int c) {
            const QByteArrayView v = st.textView(c);
            return v.data() ? QByteArray(v.data(), v.size()) : QByteArray();
        };
        Key k{text(2),
              text(6),
              text(9),
              text(10),
              text(3),
              text(4),
              text(5),
              st.integerAt(7) != 0,
              int(st.integerAt(8)),
              !st.isNull(11),
              st.realAt(11)};
        return k;
    }
};

// Binds a key as findSql and insertSql take it, from position `at` + 1.
void bindKey(Statement& st, int at, const Key& k) {
    auto text = [&st, at](int position, const QByteArray& v) { st.bindText(at + position, v, v.isNull()); };
    text(1, k.day);
    text(2, k.goods);
    text(3, k.colour);
    text(4, k.size);
    text(5, k.kind);
    st.bindInteger(at + 6, k.retail ? 1 : 0).bindInteger(at + 7, k.side);
    text(8, k.depot);
    text(9, k.partner);
    if (k.priced)
        st.bindReal(at + 10, k.price);
    else
        st.bindText(at + 10, {}, true);
}

// A write touches the rows of a few days: the rows of its goods on those
// days are read at once instead of looked up key by key.
constexpr int kDaysReadWhole = 3;
// Goods items of a day read by one statement.
constexpr int kGoodsPerRead = 50;
// New rows are written this many to a statement.
constexpr int kRowsPerInsert = 40;

struct Sums {
    Key key;
    qint64 lines = 0, money = 0, retCost = 0;
    double qty = 0, retQty = 0;
};

// The totals per kind and goods item (the bill's own side) of these sums,
// for the kinds that keep them. The rows of a kind's goods are read a few
// statements at a time; what they gain is written in batches.
void applyTotals(Database& db, const std::vector<Sums>& sums) {
    struct Total {
        QByteArray kind, goods;
        qint64 lines = 0, money = 0;
        double qty = 0;
    };
    static const QStringList kinds = SummarySql::totalledKinds();
    // As the table compares them: ASCII letters without regard to case.
    auto keyOf = [](const QByteArray& kind, const QByteArray& goods) {
        return keyPart(kind) + '\x1f' + keyPart(goods);
    };
    QHash<QByteArray, int> index;
    std::vector<Total> totals;
    for (const Sums& s : sums) {
        if (s.key.side != 0 || !kinds.contains(QString::fromUtf8(s.key.kind), Qt::CaseInsensitive)) continue;
        const QByteArray text = keyOf(s.key.kind, s.key.goods);
        auto found = index.constFind(text);
        if (found == index.cend()) {
            found = index.insert(text, int(totals.size()));
            totals.push_back({s.key.kind, s.key.goods});
        }
        Total& t = totals[size_t(*found)];
        t.lines += s.lines;
        t.money += s.money;
        t.qty += s.qty;
    }
    // The stored rows of the named goods, by key: rowid, lines.
    QHash<QByteArray, QList<QByteArray>> goodsOfKind;
    for (const Total& t : totals)
        if (!t.goods.isNull()) goodsOfKind[t.kind].append(t.goods);
    QHash<QByteArray, std::pair<qint64, qint64>> stored;
    for (auto kind = goodsOfKind.cbegin(); kind != goodsOfKind.cend(); ++kind) {
        const QList<QByteArray>& goods = kind.value();
        for (qsizetype from = 0; from < goods.size(); from += kGoodsPerRead) {
            const int count = int(std::min<qsizetype>(kGoodsPerRead, goods.size() - from));
            Statement rows = db.prepare(SummarySql::kindTotalsSql(count));
            rows.bindText(1, kind.key());
            for (int i = 0; i < count; ++i) rows.bindText(2 + i, goods[from + i]);
            while (rows.next()) {
                const QByteArrayView g = rows.textView(2);
                stored.insert(keyOf(kind.key(), QByteArray(g.data(), g.size())),
                              {rows.integerAt(0), rows.integerAt(1)});
            }
        }
    }
    Statement find = db.prepare(SummarySql::findTotalsSql());
    RowUpdates update(db, "tMoveTotals", "rowid INTEGER", {"lines INTEGER", "qty REAL", "money INTEGER"},
                      true);
    Statement remove = db.prepare(SummarySql::deleteTotalsSql());
    std::vector<const Total*> added;
    for (const Total& t : totals) {
        if (t.lines == 0 && t.qty == 0 && t.money == 0) continue;
        std::optional<std::pair<qint64, qint64>> row;
        if (!t.goods.isNull()) {
            const auto found = stored.constFind(keyOf(t.kind, t.goods));
            if (found != stored.cend()) row = *found;
        } else {
            find.reset();
            find.bindText(1, t.kind, t.kind.isNull()).bindText(2, t.goods, true);
            if (find.next()) row = std::make_pair(find.integerAt(0), find.integerAt(1));
        }
        if (!row) {
            added.push_back(&t);
        } else if (row->second + t.lines == 0) {
            remove.reset();
            remove.bindInteger(1, row->first).run();
        } else {
            update.add({qlonglong(t.lines), t.qty, qlonglong(t.money), row->first});
        }
    }
    update.flush();
    for (size_t from = 0; from < added.size(); from += kRowsPerInsert) {
        const int count = int(std::min<size_t>(kRowsPerInsert, added.size() - from));
        Statement insert = db.prepare(SummarySql::insertTotalsSql(count));
        for (int i = 0; i < count; ++i) {
            const Total& t = *added[from + size_t(i)];
            const int at = i * 5;
            insert.bindText(at + 1, t.kind, t.kind.isNull()).bindText(at + 2, t.goods, t.goods.isNull());
            insert.bindInteger(at + 3, t.lines).bindReal(at + 4, t.qty).bindInteger(at + 5, t.money);
        }
        insert.run();
    }
}

}  // namespace

namespace MoveSummary {

void apply(Database& db, const std::vector<Change>& changes) {
    if (changes.empty()) return;
    // One row per key however many lines of the write share it.
    QHash<QByteArray, int> index;
    std::vector<Sums> sums;
    auto add = [&](const Key& key, int dir, double qty, qint64 money, double retQty, qint64 retCost) {
        const QByteArray text = key.hashText();
        auto found = index.constFind(text);
        if (found == index.cend()) {
            found = index.insert(text, int(sums.size()));
            sums.push_back({key});
        }
        Sums& s = sums[size_t(*found)];
        s.lines += dir;
        s.qty += dir * qty;
        s.money += dir * money;
        s.retQty += dir * retQty;
        s.retCost += dir * retCost;
    };
    for (const Change& c : changes) {
        Key key{c.day, c.kind, c.depot, c.partner, c.goods, c.colour, c.size, c.retail, 0, c.priced, c.price};
        const qint64 money = tenThousandths(c.money);
        const double retQty = c.costed ? c.qty : 0;
        const qint64 retCost = c.costed ? tenThousandths(c.qty * c.costPrice) : 0;
        add(key, c.dir, c.qty, money, retQty, retCost);
        if (c.transfer) {
            key.side = 1;
            key.depot = c.toDepot;
            add(key, c.dir, -c.qty, tenThousandths(-c.money), -retQty,
                c.costed ? tenThousandths(-c.qty * c.costPrice) : 0);
        }
    }

    applyTotals(db, sums);

    // The stored rows of the goods written on the days written, when the
    // days are few and known: a day's other goods are not read.
    QHash<QByteArray, QSet<QByteArray>> goodsOfDay;
    bool namedGoods = true;
    for (const Sums& s : sums) {
        goodsOfDay[s.key.day].insert(foldCase(s.key.goods));
        namedGoods = namedGoods && !s.key.goods.isNull();
    }
    const bool wholeDays =
        goodsOfDay.size() <= kDaysReadWhole && !goodsOfDay.contains(QByteArray()) && namedGoods;
    QHash<QByteArray, std::pair<qint64, qint64>> stored;  // key -> rowid, lines
    if (wholeDays) {
        for (auto day = goodsOfDay.cbegin(); day != goodsOfDay.cend(); ++day) {
            const QList<QByteArray> goods = day.value().values();
            for (qsizetype from = 0; from < goods.size(); from += kGoodsPerRead) {
                const int count = int(std::min<qsizetype>(kGoodsPerRead, goods.size() - from));
                Statement rows = db.prepare(SummarySql::dayRowsSql(count));
                rows.bindText(1, day.key());
                for (int i = 0; i < count; ++i) rows.bindText(2 + i, goods[from + i]);
                while (rows.next())
                    stored.insert(Key::read(rows).hashText(), {rows.integerAt(0), rows.integerAt(1)});
            }
        }
    }

    Statement find = db.prepare(SummarySql::findSql());
    // What each kept row gains, gathered: a few statements on a server.
    RowUpdates update(db, "tMoveSummary", "rowid INTEGER",
                      {"lines INTEGER", "qty REAL", "money INTEGER", "retQty REAL", "retCost INTEGER"}, true);
    Statement insert = db.prepare(SummarySql::insertSql());
    Statement remove = db.prepare(SummarySql::deleteSql());
    std::vector<const Sums*> added;  // new keys of the days read whole
    for (const Sums& s : sums) {
        if (s.lines == 0 && s.qty == 0 && s.money == 0 && s.retQty == 0 && s.retCost == 0) continue;
        const Key& k = s.key;
        if (wholeDays) {
            const auto found = stored.constFind(k.hashText());
            if (found == stored.cend()) {
                added.push_back(&s);
            } else if (found->second + s.lines == 0) {
                remove.reset();
                remove.bindInteger(1, found->first).run();
            } else {
                update.add({qlonglong(s.lines), s.qty, qlonglong(s.money), s.retQty, qlonglong(s.retCost),
                            found->first});
            }
            continue;
        }
        find.reset();
        bindKey(find, 0, k);
        if (find.next()) {
            const qint64 rowid = find.integerAt(0), lines = find.integerAt(1);
            if (lines + s.lines == 0) {
                remove.reset();
                remove.bindInteger(1, rowid).run();
            } else {
                update.add(
                    {qlonglong(s.lines), s.qty, qlonglong(s.money), s.retQty, qlonglong(s.retCost), rowid});
            }
            continue;
        }
        insert.reset();
        bindKey(insert, 0, k);
        insert.bindInteger(11, s.lines).bindReal(12, s.qty).bindInteger(13, s.money).bindReal(14, s.retQty);
        insert.bindInteger(15, s.retCost).run();
    }
    update.flush();
    // The new keys, many rows to a statement.
    for (size_t from = 0; from < added.size(); from += kRowsPerInsert) {
        const int count = int(std::min<size_t>(kRowsPerInsert, added.size() - from));
        Statement many = db.prepare(SummarySql::insertManySql(count));
        many.reset();
        for (int i = 0; i < count; ++i) {
            const Sums& s = *added[from + size_t(i)];
            const int at = i * 15;
            bindKey(many, at, s.key);
            many.bindInteger(at + 11, s.lines).bindReal(at + 12, s.qty).bindInteger(at + 13, s.money);
            many.bindReal(at + 14, s.retQty).bindInteger(at + 15, s.retCost);
        }
        many.run();
    }
}

void rebuild(Database& db) {
    for (const QString& sql : SummarySql::dropStatements()) db.exec(sql);
    for (const QString& sql : SummarySql::statements())
        if (sql.startsWith("CREATE TABLE")) db.exec(sql);
    // the rows first, the indexes after (one sort instead of a search per row)
    db.exec(SummarySql::rebuildSql(), {SummarySql::transferKind()});
    const QStringList kinds = SummarySql::totalledKinds();
    db.exec(SummarySql::rebuildTotalsSql(), QVariantList(kinds.cbegin(), kinds.cend()));
    for (const QString& sql : SummarySql::statements())
        if (sql.contains(" INDEX ")) db.exec(sql);
}

}  // namespace MoveSummary
