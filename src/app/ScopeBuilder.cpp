/*
 * Gathers stock-ledger lines into scopes and writes one tLotScope row per scope. Each variant has
 * one scope over all depots and one per depot, and each scope tallies received, issued and line
 * counts. Codes, depots, variant keys and dates are numbered on first sight, so each line costs a
 * few lookups. After every line is added, write sorts the receipts and walks them to find the lots
 * still in stock. It then inserts the scopes with ids after the table's highest.
 */
#include "ScopeBuilder.h"

#include <QStringList>
#include <algorithm>

#include "LotCoder.h"

namespace ledger {
ScopeBuilder::Head ScopeBuilder::head(QByteArrayView date, QByteArrayView depot, bool transfer,
                                      QByteArrayView toDepot) {
    // A toDepot of -1 means the line is no transfer and moves nothing at a second depot.
    return {dateOf(date), depotOf(depot), transfer ? depotOf(toDepot) : -1};
}

// The statement's columns are: 0 source, 1 line id, 2-4 codes, 5 number, 6 price, 7 sign, 8 date,
// 9 depot, 10 transfer flag, 11 destination depot.
void ScopeBuilder::add(const Statement& st) {
    addLine(st.textView(2), st.textView(3), st.textView(4),
            head(st.textView(8), st.textView(9), st.integerAt(10) != 0, st.textView(11)), st.integerAt(1),
            int(st.integerAt(0)), st.realAt(5), st.realAt(6), int(st.integerAt(7)));
}

void ScopeBuilder::addLine(QByteArrayView goods, QByteArrayView colour, QByteArrayView size, const Head& head,
                           qint64 lineId, int source, double number, double price, int sign) {
    // Spelling: the codes as written (one lookup per line).
    m_exact.clear();
    // Each code is followed by 0x1f, and a null code is written as 0x1e, so a null code and an
    // empty code give different keys.
    for (const QByteArrayView v : {goods, colour, size}) {
        if (v.data())
            m_exact.append(v.data(), size_t(v.size()));
        else
            m_exact.push_back('\x1e');
        m_exact.push_back('\x1f');
    }
    bool added = false;
    // The returned number is later used as a position in m_spellings, so a new spelling is pushed
    // only when added is set.
    const int spelling =
        m_spellingKeys.add(QByteArrayView(m_exact.data(), qsizetype(m_exact.size())), &added);
    if (added) {
        auto owned = [](QByteArrayView v) {
            return v.data() ? QByteArray(v.data(), v.size()) : QByteArray();
        };
        Spelling fresh;
        fresh.goods = owned(goods);
        fresh.colour = owned(colour);
        fresh.size = owned(size);
        // A spelling with any null code still counts toward lines, received and issued, but never
        // becomes a receipt.
        fresh.hasCodes = !fresh.goods.isNull() && !fresh.colour.isNull() && !fresh.size.isNull();
        fresh.joined = fresh.goods + fresh.colour + fresh.size;
        const QByteArray key = variantKey(fresh.goods, fresh.colour, fresh.size);
        bool newVariant = false;
        // Spellings that give the same variantKey share one variant number. A new variant gets -1
        // entries, meaning no scope yet, in both per-variant tables.
        fresh.variant = m_variantNumbers.add(key, &newVariant);
        if (newVariant) {
            m_allScopeOf.push_back(-1);
            m_firstDepotScopeOf.push_back(-1);
        }
        m_spellings.push_back(std::move(fresh));
    }
    move(spelling, head.depot, sign, head.date, lineId, source, number, price);
    // A transfer is recorded again at the destination with the sign reversed, e.g. an issue (-1)
    // at the depot becomes a receipt (+1) at toDepot.
    if (head.toDepot >= 0) move(spelling, head.toDepot, -sign, head.date, lineId, source, number, price);
}

void ScopeBuilder::write(Database& db) {
    rankSpellingsAndDates();
    // The order walk uses up receipts in: scope, then the text rank of the joined codes, then date
    // rank with undated receipts first, then line id, then source.
    std::sort(m_receipts.begin(), m_receipts.end(), [&](const Receipt& a, const Receipt& b) {
        if (a.scope != b.scope) return a.scope < b.scope;
        const int ka = m_spellings[size_t(a.spelling)].rank, kb = m_spellings[size_t(b.spelling)].rank;
        if (ka != kb) return ka < kb;
        const int da = a.date < 0 ? -1 : m_dateRank[size_t(a.date)];
        const int db_ = b.date < 0 ? -1 : m_dateRank[size_t(b.date)];
        if (da != db_) return da < db_;
        if (a.lineId != b.lineId) return a.lineId < b.lineId;
        return a.source < b.source;
    });
    walk();
    // Ids continue after the highest stored scopeId, e.g. a maximum of 120 makes the first new id
    // 121, and an empty table starts at 1.
    const qint64 base = db.scalar("SELECT COALESCE(MAX(scopeId), 0) FROM tLotScope").toLongLong() + 1;
    writeScopes(db, base);
}

int ScopeBuilder::dateOf(QByteArrayView d) {
    return d.data() ? m_dates.add(d) : -1;
}

int ScopeBuilder::depotOf(QByteArrayView d) {
    bool added = false;
    // A null depot is numbered under kNullPart. Depot names that fold to the same key share one
    // depot key, and scopes are matched by that key.
    const int number = m_depotSpellings.add(d.data() ? d : QByteArrayView(kNullPart), &added);
    if (!added) return number;
    Depot depot;
    depot.null = !d.data();
    depot.name = d.data() ? QByteArray(d.data(), d.size()) : QByteArray();
    const QByteArray key = depot.null ? kNullPart : foldCase(depot.name);
    depot.key = m_depotKeyNumbers.add(key);
    m_depots.push_back(depot);
    return number;
}

int ScopeBuilder::scopeOf(int spelling, int depot) {
    const size_t variant = size_t(m_spellings[size_t(spelling)].variant);
    if (depot < 0) {
        // The all-depots scope is made on first use and keeps the spelling that reached it first.
        if (m_allScopeOf[variant] < 0) {
            m_allScopeOf[variant] = int(m_scopes.size());
            m_scopes.push_back({spelling, -1, -1});
        }
        return m_allScopeOf[variant];
    }
    const int depotKey = m_depots[size_t(depot)].key;
    // A variant's depot scopes form a chain through Scope::next, starting at m_firstDepotScopeOf.
    // The chain is searched by depot key, and a missing key is appended at its end.
    int* link = &m_firstDepotScopeOf[variant];
    for (; *link >= 0; link = &m_scopes[size_t(*link)].next)
        if (m_depots[size_t(m_scopes[size_t(*link)].depot)].key == depotKey) return *link;
    const int scope = int(m_scopes.size());
    *link = scope;  // before the push: the link may lie in m_scopes
    m_scopes.push_back({spelling, depot, -1});
    return scope;
}

void ScopeBuilder::move(int spelling, int depot, int sign, int date, qint64 lineId, int source, double number,
                        double price) {
    // Every movement counts twice: in its depot's scope and in the variant's all-depots scope.
    for (const int scope : {scopeOf(spelling, depot), scopeOf(spelling, -1)}) {
        Scope& s = m_scopes[size_t(scope)];
        ++s.lines;
        if (sign == -1) s.issued += number;
        // Lines with a sign other than +1 or -1 count only toward lines.
        if (sign != 1) continue;
        s.received += number;
        if (m_spellings[size_t(spelling)].hasCodes)
            m_receipts.push_back({scope, spelling, date, lineId, source, number, price});
    }
}

void ScopeBuilder::rankSpellingsAndDates() {
    std::vector<int> order(m_spellings.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return m_spellings[size_t(a)].joined < m_spellings[size_t(b)].joined; });
    // Equal joined codes share a rank, which rises by one at each change, e.g. A, A, B give 0, 0,
    // 1.
    for (size_t i = 0, rank = 0; i < order.size(); ++i) {
        if (i > 0 && m_spellings[size_t(order[i])].joined != m_spellings[size_t(order[i - 1])].joined) ++rank;
        m_spellings[size_t(order[i])].rank = int(rank);
    }
    m_dateRank = m_dates.places();
}

void ScopeBuilder::writeScopes(Database& db, qint64 base) {
    static const QStringList columns = {"scopeId",   "variantKey", "depotKey",   "goodsCode",
                                        "colorCode", "sizeCode",   "depotName",  "allDepots",
                                        "received",  "issued",     "lines",      "lotCount",
                                        "stockQty",  "stockValue", "firstGoods", "lots"};
    // Ids in key order: a variant's scopes, and the variants of one goods
    // code, lie together, so a bill rewrites few pages of the ledger.
    const std::vector<int> variantRank = m_variantNumbers.places(), depotRank = m_depotKeyNumbers.places();
    std::vector<int> order(m_scopes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    auto rankOf = [&](const Scope& s) {
        const int depot = s.depot < 0 ? -1 : depotRank[size_t(m_depots[size_t(s.depot)].key)];
        return std::make_pair(variantRank[size_t(m_spellings[size_t(s.spelling)].variant)], depot);
    };
    // Scopes are sorted by variant rank, then depot rank. The all-depots scope uses -1 and so
    // comes before its variant's depot scopes.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return rankOf(m_scopes[size_t(a)]) < rankOf(m_scopes[size_t(b)]); });
    insertRows(db, "tLotScope", columns, m_scopes.size(), [&](Statement& st, int at, size_t position) {
        const size_t scope = size_t(order[position]);
        const Scope& s = m_scopes[scope];
        const Spelling& sp = m_spellings[size_t(s.spelling)];
        const Depot* depot = s.depot < 0 ? nullptr : &m_depots[size_t(s.depot)];
        // The id is base plus the place in sorted order, while every other value is read from the
        // scope at that place.
        st.bindInteger(at, base + qint64(position))
            .bindTextInPlace(at + 1, m_variantNumbers.key(sp.variant))
            .bindTextInPlace(at + 2, depot ? m_depotKeyNumbers.key(depot->key) : QByteArrayView(kAllDepots))
            .bindTextInPlace(at + 3, sp.goods, sp.goods.isNull())
            .bindTextInPlace(at + 4, sp.colour, sp.colour.isNull())
            .bindTextInPlace(at + 5, sp.size, sp.size.isNull())
            .bindTextInPlace(at + 6, depot ? QByteArrayView(depot->name) : QByteArrayView(),
                             !depot || depot->null)
            .bindInteger(at + 7, depot ? 0 : 1)
            .bindReal(at + 8, s.received)
            .bindReal(at + 9, s.issued)
            .bindInteger(at + 10, s.lines)
            .bindInteger(at + 11, s.lotCount)
            .bindReal(at + 12, s.stockQty)
            .bindReal(at + 13, s.stockValue);
        // walk sets firstSpelling to the spelling of the scope's first lot in stock; when it is
        // negative, firstGoods is written as null.
        if (s.firstSpelling < 0)
            st.bindTextInPlace(at + 14, {}, true);
        else
            st.bindTextInPlace(at + 14, m_spellings[size_t(s.firstSpelling)].goods);
        // m_lots is indexed by scope number, not by sorted place.
        st.bindBlobInPlace(at + 15, m_lots[scope]);
    });
}

void ScopeBuilder::walk() {
    // Every scope starts with an empty blob, so scopes without lots in stock still write a lots
    // value.
    m_lots.assign(m_scopes.size(), QByteArray());
    int scope = -1;
    double running = 0;
    for (const Receipt& r : m_receipts) {
        if (r.scope != scope) {
            scope = r.scope;
            // Receipts arrive grouped by scope, so the running total restarts at each new scope.
            running = 0;
        }
        running += r.number;
        Scope& s = m_scopes[size_t(scope)];
        // Receipts are used up first in, first out, until the running total reaches what was
        // issued. E.g. issued 7 and receipts 5, 4, 3: the 5 is skipped, the 4 keeps 2 and the 3
        // keeps 3, giving stockQty 5.
        if (running < s.issued) continue;
        const double counted = s.lotCount == 0 ? running - s.issued : r.number;
        if (s.lotCount == 0) s.firstSpelling = r.spelling;
        ++s.lotCount;
        s.stockQty += counted;
        s.stockValue += counted * r.price;
        const Spelling& sp = m_spellings[size_t(r.spelling)];
        const Spelling& own = m_spellings[size_t(s.spelling)];  // the codes the scope's row keeps
        const QByteArrayView date = r.date < 0 ? QByteArrayView() : m_dates.key(r.date);
        // Each lot records the scope row's codes and the receipt's own spelling, date (or a null
        // flag), line id, source, full received number and price.
        LotCoder::append(m_lots[size_t(scope)], {own.goods, own.colour, own.size}, sp.goods, sp.colour,
                         sp.size, date, r.date < 0, r.lineId, r.source, r.number, r.price);
    }
}

}  // namespace ledger
