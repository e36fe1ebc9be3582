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
    db.exec("DELETE FROM tMoveSummary");
    db.exec("DROP INDEX IF EXISTS ixMoveSummaryDay");
    db.exec(SummarySql::rebuildSql());
    for (const QString& sql : SummarySql::statements())
        if (sql.contains(" INDEX ")) db.exec(sql);
}

}  // namespace MoveSummary
