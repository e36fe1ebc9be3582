#include "MoveSummary.h"

#include <QHash>
#include <cmath>

#include "Database.h"
#include "schema/SummarySql.h"

namespace {

// Ten-thousandths, rounded half away from zero as the engine's ROUND does.
qint64 tenThousandths(double value) {
    return qint64(std::llround(value * 10000));
}

struct Key {
    QByteArray day, kind, depot, partner, goods, colour, size;
    bool retail = false;
    int side = 0;
    bool priced = true;
    double price = 0;

    QByteArray hashText() const {
        // null parts apart from every text
        auto part = [](const QByteArray& v) { return v.isNull() ? QByteArray("\x1e") : v; };
        return part(day) + '\x1f' + part(kind) + '\x1f' + part(depot) + '\x1f' + part(partner) + '\x1f' +
               part(goods) + '\x1f' + part(colour) + '\x1f' + part(size) + '\x1f' + (retail ? '1' : '0') +
               char('0' + side) + '\x1f' + (priced ? QByteArray::number(price, 'g', 17) : QByteArray("\x1e"));
    }
};

struct Sums {
    Key key;
    qint64 lines = 0, money = 0, retCost = 0;
    double qty = 0, retQty = 0;
};

// The totals per kind and goods item (the bill's own side) of these sums,
// for the kinds that keep them.
void applyTotals(Database& db, const std::vector<Sums>& sums) {
    struct Total {
        QByteArray kind, goods;
        qint64 lines = 0, money = 0;
        double qty = 0;
    };
    static const QStringList kinds = SummarySql::totalledKinds();
    QHash<QByteArray, int> index;
    std::vector<Total> totals;
    for (const Sums& s : sums) {
        if (s.key.side != 0 || !kinds.contains(QString::fromUtf8(s.key.kind), Qt::CaseInsensitive)) continue;
        auto part = [](const QByteArray& v) { return v.isNull() ? QByteArray("\x1e") : v; };
        const QByteArray text = part(s.key.kind) + '\x1f' + part(s.key.goods);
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
    Statement find = db.prepare(SummarySql::findTotalsSql());
    Statement update = db.prepare(SummarySql::addTotalsSql());
    Statement insert = db.prepare(SummarySql::insertTotalsSql());
    Statement remove = db.prepare(SummarySql::deleteTotalsSql());
    for (const Total& t : totals) {
        if (t.lines == 0 && t.qty == 0 && t.money == 0) continue;
        find.reset();
        find.bindText(1, t.kind, t.kind.isNull()).bindText(2, t.goods, t.goods.isNull());
        if (find.next()) {
            const qint64 rowid = find.integerAt(0), lines = find.integerAt(1);
            if (lines + t.lines == 0) {
                remove.reset();
                remove.bindInteger(1, rowid).run();
            } else {
                update.reset();
                update.bindInteger(1, t.lines).bindReal(2, t.qty).bindInteger(3, t.money).bindInteger(4, rowid).run();
            }
            continue;
        }
        insert.reset();
        insert.bindText(1, t.kind, t.kind.isNull()).bindText(2, t.goods, t.goods.isNull());
        insert.bindInteger(3, t.lines).bindReal(4, t.qty).bindInteger(5, t.money).run();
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
            add(key, c.dir, -c.qty, tenThousandths(-c.money), -retQty, c.costed ? tenThousandths(-c.qty * c.costPrice) : 0);
        }
    }

    applyTotals(db, sums);

    Statement find = db.prepare(SummarySql::findSql());
    Statement update = db.prepare(SummarySql::addSql());
    Statement insert = db.prepare(SummarySql::insertSql());
    Statement remove = db.prepare(SummarySql::deleteSql());
    for (const Sums& s : sums) {
        if (s.lines == 0 && s.qty == 0 && s.money == 0 && s.retQty == 0 && s.retCost == 0) continue;
        const Key& k = s.key;
        auto bindKey = [&](Statement& st) {
            st.reset();
            auto text = [&st](int position, const QByteArray& v) { st.bindText(position, v, v.isNull()); };
            text(1, k.day);
            text(2, k.goods);
            text(3, k.colour);
            text(4, k.size);
            text(5, k.kind);
            st.bindInteger(6, k.retail ? 1 : 0).bindInteger(7, k.side);
            text(8, k.depot);
            text(9, k.partner);
            if (k.priced)
                st.bindReal(10, k.price);
            else
                st.bindText(10, {}, true);
        };
        bindKey(find);
        if (find.next()) {
            const qint64 rowid = find.integerAt(0), lines = find.integerAt(1);
            if (lines + s.lines == 0) {
                remove.reset();
                remove.bindInteger(1, rowid).run();
            } else {
                update.reset();
                update.bindInteger(1, s.lines).bindReal(2, s.qty).bindInteger(3, s.money).bindReal(4, s.retQty);
                update.bindInteger(5, s.retCost).bindInteger(6, rowid).run();
            }
            continue;
        }
        bindKey(insert);
        insert.bindInteger(11, s.lines).bindReal(12, s.qty).bindInteger(13, s.money).bindReal(14, s.retQty);
        insert.bindInteger(15, s.retCost).run();
    }
}

void rebuild(Database& db) {
    for (const QString& sql : SummarySql::dropStatements()) db.exec(sql);
    for (const QString& sql : SummarySql::statements())
        if (sql.startsWith("CREATE TABLE")) db.exec(sql);
    // the rows first, the indexes after (one sort instead of a search per row)
    db.exec(SummarySql::rebuildSql());
    db.exec(SummarySql::rebuildTotalsSql());
    for (const QString& sql : SummarySql::statements())
        if (sql.contains(" INDEX ")) db.exec(sql);
}

}  // namespace MoveSummary
