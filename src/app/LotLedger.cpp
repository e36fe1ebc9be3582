#include "LotLedger.h"

#include <QHash>
#include <QtEndian>
#include <QSet>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Database.h"
#include "FifoStock.h"
#include "StockWorkTable.h"
#include "Transaction.h"
#include "schema/LedgerSql.h"

namespace {

// Logged changes beyond which one pass over every line is quicker than
// applying them one by one (data initialisation, a goods code renamed).
constexpr size_t kRebuildAbove = 50000;

// Key parts: a missing code or depot apart from every text; the scope over
// every depot apart from every depot name.
const QByteArray kNullPart("\x1e");
const QByteArray kAllDepots("\x1d");

QByteArray text(const Statement& st, int column) {
    const QByteArrayView v = st.textView(column);
    return v.data() ? QByteArray(v.data(), v.size()) : QByteArray();
}

QByteArray keyPart(const QByteArray& v) {
    return v.isNull() ? kNullPart : foldCase(v);
}

QByteArray variantKey(const QByteArray& goods, const QByteArray& colour, const QByteArray& size) {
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

// A scope's lots, oldest first, as the bytes of its `lots` column: per lot
// the codes and date (length first; 0xFFFF: no date), line id, line table,
// quantity and price, little-endian.
class LotCoder {
public:
    static void append(QByteArray& out, QByteArrayView goods, QByteArrayView colour, QByteArrayView size,
                       QByteArrayView date, bool noDate, qint64 lineId, int source, double number, double price) {
        text(out, goods);
        text(out, colour);
        text(out, size);
        if (noDate)
            value(out, quint16(0xFFFF));
        else
            text(out, date);
        value(out, lineId);
        out.append(char(source));
        value(out, number);
        value(out, price);
    }
    static void append(QByteArray& out, const Lot& l) {
        append(out, l.goods, l.colour, l.size, l.date, l.date.isNull(), l.lineId, l.source, l.number, l.price);
    }
    static QByteArray encode(const std::vector<Lot>& lots) {
        QByteArray out;
        for (const Lot& l : lots) append(out, l);
        return out;
    }
    static std::vector<Lot> decode(QByteArrayView bytes) {
        std::vector<Lot> lots;
        qsizetype at = 0;
        while (at < bytes.size()) {
            Lot l;
            l.goods = readText(bytes, at);
            l.colour = readText(bytes, at);
            l.size = readText(bytes, at);
            l.date = readText(bytes, at);
            l.lineId = read<qint64>(bytes, at);
            l.source = int(quint8(bytes[at++]));
            l.number = read<double>(bytes, at);
            l.price = read<double>(bytes, at);
            lots.push_back(std::move(l));
        }
        return lots;
    }

private:
    template <typename T>
    static void value(QByteArray& out, T v) {
        char raw[sizeof(T)];
        qToLittleEndian(v, raw);
        out.append(raw, sizeof(T));
    }
    static void text(QByteArray& out, QByteArrayView v) {
        value(out, quint16(v.size()));
        out.append(v.data(), v.size());
    }
    template <typename T>
    static T read(QByteArrayView bytes, qsizetype& at) {
        if (at + qsizetype(sizeof(T)) > bytes.size()) throw DbError(QStringLiteral("库存批次数据已损坏"));
        const T v = qFromLittleEndian<T>(bytes.data() + at);
        at += sizeof(T);
        return v;
    }
    static QByteArray readText(QByteArrayView bytes, qsizetype& at) {
        const quint16 length = read<quint16>(bytes, at);
        if (length == 0xFFFF) return {};
        if (at + length > bytes.size()) throw DbError(QStringLiteral("库存批次数据已损坏"));
        QByteArray v(bytes.data() + at, length);  // never null: an empty code stays a code
        if (v.isNull()) v = QByteArray("");
        at += length;
        return v;
    }
};

// Receipts are used up in the order of their joined codes as written, date
// (none first), line id and line table.
bool lotBefore(const Lot& a, const Lot& b) {
    const QByteArray ja = a.goods + a.colour + a.size, jb = b.goods + b.colour + b.size;
    if (ja != jb) return ja < jb;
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
        return db.prepare("INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES " + values.join(", "));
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

// ---- building scopes from lines ------------------------------------------

// Scopes and their lots from a set of counted lines: every line of the
// variants it is given (the whole ledger, or the variants read again).
class ScopeBuilder {
public:
    // What a line takes from its head, interned.
    struct Head {
        int date = -1;  // -1: none
        int depot = 0;
        int toDepot = -1;  // the entering depot of a transfer, else -1
    };
    Head head(QByteArrayView date, QByteArrayView depot, bool transfer, QByteArrayView toDepot) {
        return {dateOf(date), depotOf(depot), transfer ? depotOf(toDepot) : -1};
    }

    // One line (LedgerSql's movement columns in `st`, head included).
    void add(const Statement& st) {
        addLine(st, 2, head(st.textView(8), st.textView(9), st.integerAt(10) != 0, st.textView(11)),
                st.integerAt(1), int(st.integerAt(0)), st.realAt(5), st.realAt(6), int(st.integerAt(7)));
    }

    // One line whose codes are the columns from `codes` on of `st`.
    void addLine(const Statement& st, int codes, const Head& head, qint64 lineId, int source, double number,
                 double price, int sign) {
        // Spelling: the codes as written (one lookup per line).
        m_exact.clear();
        for (int c = codes; c < codes + 3; ++c) {
            const QByteArrayView v = st.textView(c);
            if (v.data())
                m_exact.append(v.data(), size_t(v.size()));
            else
                m_exact.push_back('\x1e');
            m_exact.push_back('\x1f');
        }
        auto sp = m_spellingOf.find(m_exact);
        if (sp == m_spellingOf.end()) {
            Spelling fresh;
            fresh.goods = text(st, codes);
            fresh.colour = text(st, codes + 1);
            fresh.size = text(st, codes + 2);
            fresh.hasCodes = !fresh.goods.isNull() && !fresh.colour.isNull() && !fresh.size.isNull();
            fresh.joined = fresh.goods + fresh.colour + fresh.size;
            const QByteArray key = variantKey(fresh.goods, fresh.colour, fresh.size);
            fresh.variant = m_variantOf.emplace(key.toStdString(), int(m_variantKeys.size())).first->second;
            if (fresh.variant == int(m_variantKeys.size())) m_variantKeys.push_back(key);
            m_spellings.push_back(std::move(fresh));
            sp = m_spellingOf.emplace(m_exact, int(m_spellings.size()) - 1).first;
        }
        const int spelling = sp->second;
        move(spelling, head.depot, sign, head.date, lineId, source, number, price);
        if (head.toDepot >= 0) move(spelling, head.toDepot, -sign, head.date, lineId, source, number, price);
    }

    // Inserts the scopes and their lots; scope ids follow the largest stored.
    void write(Database& db) {
        rankSpellingsAndDates();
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
        const qint64 base = db.scalar("SELECT COALESCE(MAX(scopeId), 0) FROM tLotScope").toLongLong() + 1;
        writeScopes(db, base);
    }

private:
    struct Spelling {
        QByteArray goods, colour, size, joined;
        int variant = 0;
        int rank = 0;
        bool hasCodes = false;
    };
    struct Depot {
        QByteArray name;  // as first written
        bool null = false;
        int key = 0;  // the folded name's number
    };
    struct Scope {
        int spelling;  // the codes as first written
        int depot;     // -1: every depot
        double received = 0, issued = 0;
        qint64 lines = 0;
        // what its lots in stock come to
        qint64 lotCount = 0;
        double stockQty = 0, stockValue = 0;
        int firstSpelling = -1;
    };
    struct Receipt {
        int scope, spelling, date;
        qint64 lineId;
        int source;
        double number, price;
    };

    int dateOf(QByteArrayView d) {
        if (!d.data()) return -1;
        const std::string key(d.data(), size_t(d.size()));
        auto it = m_dateOf.find(key);
        if (it != m_dateOf.end()) return it->second;
        m_dates.push_back(key);
        return m_dateOf.emplace(key, int(m_dates.size()) - 1).first->second;
    }

    int depotOf(QByteArrayView d) {
        const std::string exact = d.data() ? std::string(d.data(), size_t(d.size())) : std::string("\x1e");
        auto it = m_depotOf.find(exact);
        if (it != m_depotOf.end()) return it->second;
        Depot depot;
        depot.null = !d.data();
        depot.name = d.data() ? QByteArray(d.data(), d.size()) : QByteArray();
        const QByteArray key = depot.null ? kNullPart : foldCase(depot.name);
        depot.key = m_depotKeyOf.emplace(key.toStdString(), int(m_depotKeys.size())).first->second;
        if (depot.key == int(m_depotKeys.size())) m_depotKeys.push_back(key);
        m_depots.push_back(depot);
        return m_depotOf.emplace(exact, int(m_depots.size()) - 1).first->second;
    }

    // A variant's scopes: a few per variant, found by a short search.
    int scopeOf(int spelling, int depot) {
        const int variant = m_spellings[size_t(spelling)].variant;
        if (size_t(variant) >= m_scopesOf.size()) m_scopesOf.resize(size_t(variant) + 1);
        const int depotKey = depot < 0 ? -1 : m_depots[size_t(depot)].key;
        std::vector<std::pair<int, int>>& scopes = m_scopesOf[size_t(variant)];
        for (const auto& [key, scope] : scopes)
            if (key == depotKey) return scope;
        m_scopes.push_back({spelling, depot});
        scopes.push_back({depotKey, int(m_scopes.size()) - 1});
        return int(m_scopes.size()) - 1;
    }

    void move(int spelling, int depot, int sign, int date, qint64 lineId, int source, double number,
              double price) {
        for (const int scope : {scopeOf(spelling, depot), scopeOf(spelling, -1)}) {
            Scope& s = m_scopes[size_t(scope)];
            ++s.lines;
            if (sign == -1) s.issued += number;
            if (sign != 1) continue;
            s.received += number;
            if (m_spellings[size_t(spelling)].hasCodes)
                m_receipts.push_back({scope, spelling, date, lineId, source, number, price});
        }
    }

    void rankSpellingsAndDates() {
        std::vector<int> order(m_spellings.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return m_spellings[size_t(a)].joined < m_spellings[size_t(b)].joined; });
        for (size_t i = 0, rank = 0; i < order.size(); ++i) {
            if (i > 0 && m_spellings[size_t(order[i])].joined != m_spellings[size_t(order[i - 1])].joined) ++rank;
            m_spellings[size_t(order[i])].rank = int(rank);
        }
        std::vector<int> dates(m_dates.size());
        for (size_t i = 0; i < dates.size(); ++i) dates[i] = int(i);
        std::sort(dates.begin(), dates.end(), [&](int a, int b) { return m_dates[size_t(a)] < m_dates[size_t(b)]; });
        m_dateRank.assign(m_dates.size(), 0);
        for (size_t i = 0; i < dates.size(); ++i) m_dateRank[size_t(dates[i])] = int(i);
    }

    void writeScopes(Database& db, qint64 base) {
        static const QStringList columns = {"scopeId",   "variantKey", "depotKey",  "goodsCode",  "colorCode",
                                            "sizeCode",  "depotName",  "allDepots", "received",   "issued",
                                            "lines",     "lotCount",   "stockQty",  "stockValue", "firstGoods",
                                            "lots"};
        insertRows(db, "tLotScope", columns, m_scopes.size(), [&](Statement& st, int at, size_t scope) {
            const Scope& s = m_scopes[scope];
            const Spelling& sp = m_spellings[size_t(s.spelling)];
            const Depot* depot = s.depot < 0 ? nullptr : &m_depots[size_t(s.depot)];
            st.bindInteger(at, base + qint64(scope))
                .bindText(at + 1, m_variantKeys[size_t(sp.variant)])
                .bindText(at + 2, depot ? m_depotKeys[size_t(depot->key)] : kAllDepots)
                .bindText(at + 3, sp.goods, sp.goods.isNull())
                .bindText(at + 4, sp.colour, sp.colour.isNull())
                .bindText(at + 5, sp.size, sp.size.isNull())
                .bindText(at + 6, depot ? depot->name : QByteArray(), !depot || depot->null)
                .bindInteger(at + 7, depot ? 0 : 1)
                .bindReal(at + 8, s.received)
                .bindReal(at + 9, s.issued)
                .bindInteger(at + 10, s.lines)
                .bindInteger(at + 11, s.lotCount)
                .bindReal(at + 12, s.stockQty)
                .bindReal(at + 13, s.stockValue);
            if (s.firstSpelling < 0)
                st.bindText(at + 14, {}, true);
            else
                st.bindText(at + 14, m_spellings[size_t(s.firstSpelling)].goods);
            st.bindBlob(at + 15, m_lots[scope]);
        });
    }

    // Walks each scope's receipts oldest first: a receipt stays once the
    // running total reaches what the scope issued; the first to stay counts
    // what is left of it.
    void walk() {
        m_lots.assign(m_scopes.size(), QByteArray());
        int scope = -1;
        double running = 0;
        for (const Receipt& r : m_receipts) {
            if (r.scope != scope) {
                scope = r.scope;
                running = 0;
            }
            running += r.number;
            Scope& s = m_scopes[size_t(scope)];
            if (running < s.issued) continue;
            const double counted = s.lotCount == 0 ? running - s.issued : r.number;
            if (s.lotCount == 0) s.firstSpelling = r.spelling;
            ++s.lotCount;
            s.stockQty += counted;
            s.stockValue += counted * r.price;
            const Spelling& sp = m_spellings[size_t(r.spelling)];
            const QByteArray date = r.date < 0 ? QByteArray() : QByteArray::fromStdString(m_dates[size_t(r.date)]);
            LotCoder::append(m_lots[size_t(scope)], sp.goods, sp.colour, sp.size, date, r.date < 0, r.lineId,
                             r.source, r.number, r.price);
        }
    }

    std::string m_exact;
    std::vector<Spelling> m_spellings;
    std::unordered_map<std::string, int> m_spellingOf, m_variantOf, m_dateOf, m_depotOf, m_depotKeyOf;
    std::vector<QByteArray> m_variantKeys, m_depotKeys;
    std::vector<std::string> m_dates;
    std::vector<int> m_dateRank;
    std::vector<Depot> m_depots;
    std::vector<Scope> m_scopes;
    std::vector<std::vector<std::pair<int, int>>> m_scopesOf;  // per variant: depot key, scope
    std::vector<Receipt> m_receipts;
    std::vector<QByteArray> m_lots;  // per scope, its lots in stock encoded
};

// ---- applying logged changes ---------------------------------------------

// One scope of a variant as stored, with the changes made to it in memory.
struct ScopeState {
    qint64 scopeId = 0;  // 0: not stored yet
    QByteArray depotKey;
    QByteArray goods, colour, size, depotName;
    bool all = false;
    double received = 0, issued = 0;
    qint64 lines = 0;
    std::vector<Lot> lots;  // oldest first
    bool changed = false;

    // What the lots in stock come to: the oldest counts what is left of it.
    struct Totals {
        double quantity = 0, value = 0;
    };
    Totals totals() const {
        Totals t;
        if (lots.empty()) return t;
        double later = 0;
        for (size_t i = 1; i < lots.size(); ++i) {
            later += lots[i].number;
            t.value += lots[i].number * lots[i].price;
        }
        const double left = received - later - issued;
        t.quantity = left + later;
        t.value += left * lots[0].price;
        return t;
    }

    double lotsTotal() const {
        double total = 0;
        for (const Lot& l : lots) total += l.number;
        return total;
    }

    // Drops the oldest lots that the issues use up: a lot stays when what
    // was received up to it reaches what was issued.
    void trim() {
        size_t keepFrom = lots.size();
        double running = received;
        for (size_t i = lots.size(); i-- > 0;) {
            if (running < issued) break;
            keepFrom = i;
            running -= lots[i].number;
        }
        lots.erase(lots.begin(), lots.begin() + qsizetype(keepFrom));
    }

    // A movement added (dir 1) or taken away (dir -1). False when the
    // stored rows cannot tell the outcome: receipts used up before would
    // come back into stock, or a receipt goes before the oldest lot.
    bool apply(const LineRow& row, int sign, int dir) {
        changed = true;
        lines += dir;
        const bool counted = row.hasCodes();
        if (sign == 1) {
            if (dir > 0) {
                const double usedUp = received - lotsTotal();
                received += row.number;
                if (counted) {
                    Lot lot{row.goods, row.colour, row.size, row.date, row.lineId, row.source, row.number, row.price};
                    const bool afterOldest = !lots.empty() && lotBefore(lots.front(), lot);
                    if (!afterOldest && usedUp != 0) return false;
                    lots.insert(std::upper_bound(lots.begin(), lots.end(), lot, lotBefore), lot);
                }
            } else {
                received -= row.number;
                for (auto it = lots.begin(); it != lots.end(); ++it)
                    if (it->lineId == row.lineId && it->source == row.source) {
                        lots.erase(it);
                        break;
                    }
            }
        } else if (sign == -1) {
            if (dir < 0 && counted && received - lotsTotal() != 0) return false;
            issued += dir * row.number;
        }
        if (counted) trim();
        return true;
    }
};

class VariantChanges {
public:
    explicit VariantChanges(const LineRow& first) : m_codes(first) {}
    void add(const LineRow* row) { m_rows.push_back(row); }
    const LineRow& codes() const { return m_codes; }

    // The stored scopes and lots of the variant (loadAll reads them for many
    // variants at once).
    void addStored(ScopeState scope) { m_scopes.push_back(std::move(scope)); }
    std::vector<ScopeState>& scopes() { return m_scopes; }

    // Applies the rows to the stored scopes; false (nothing written) when a
    // scope needs the variant's lines.
    bool applyIncrementally(Database& db, const QByteArray& key) {
        for (ScopeState& s : m_scopes) std::sort(s.lots.begin(), s.lots.end(), lotBefore);
        for (const LineRow* row : m_rows) {
            if (!scope(row->depot).apply(*row, row->sign, row->dir)) return false;
            if (!scope(kAllDepots, true).apply(*row, row->sign, row->dir)) return false;
            if (row->transfer) {
                if (!scope(row->toDepot).apply(*row, -row->sign, row->dir)) return false;
                if (!scope(kAllDepots, true).apply(*row, -row->sign, row->dir)) return false;
            }
        }
        store(db, key);
        return true;
    }

private:
    ScopeState& scope(const QByteArray& depot, bool all = false) {
        const QByteArray key = all ? kAllDepots : keyPart(depot);
        for (ScopeState& s : m_scopes)
            if (s.depotKey == key) return s;
        ScopeState s;
        s.depotKey = key;
        s.all = all;
        s.goods = m_codes.goods;
        s.colour = m_codes.colour;
        s.size = m_codes.size;
        if (!all) s.depotName = depot;
        m_scopes.push_back(std::move(s));
        return m_scopes.back();
    }

    void store(Database& db, const QByteArray& key) {
        for (ScopeState& s : m_scopes) {
            if (!s.changed) continue;
            if (s.lines <= 0) {
                if (s.scopeId) db.exec("DELETE FROM tLotScope WHERE scopeId = ?", {s.scopeId});
                continue;
            }
            const ScopeState::Totals totals = s.totals();
            const QByteArray firstGoods = s.lots.empty() ? QByteArray() : s.lots.front().goods;
            const QByteArray lots = LotCoder::encode(s.lots);
            if (s.scopeId) {
                db.prepare(
                      "UPDATE tLotScope SET received = ?, issued = ?, lines = ?, lotCount = ?, stockQty = ?,"
                      " stockValue = ?, firstGoods = ?, lots = ? WHERE scopeId = ?")
                    .reset()
                    .bindReal(1, s.received)
                    .bindReal(2, s.issued)
                    .bindInteger(3, s.lines)
                    .bindInteger(4, qint64(s.lots.size()))
                    .bindReal(5, totals.quantity)
                    .bindReal(6, totals.value)
                    .bindText(7, firstGoods, s.lots.empty())
                    .bindBlob(8, lots)
                    .bindInteger(9, s.scopeId)
                    .run();
            } else {
                db.prepare(
                      "INSERT INTO tLotScope (variantKey, depotKey, goodsCode, colorCode, sizeCode, depotName,"
                      " allDepots, received, issued, lines, lotCount, stockQty, stockValue, firstGoods, lots)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .reset()
                    .bindText(1, key)
                    .bindText(2, s.depotKey)
                    .bindText(3, s.goods, s.goods.isNull())
                    .bindText(4, s.colour, s.colour.isNull())
                    .bindText(5, s.size, s.size.isNull())
                    .bindText(6, s.depotName, s.all || s.depotName.isNull())
                    .bindInteger(7, s.all ? 1 : 0)
                    .bindReal(8, s.received)
                    .bindReal(9, s.issued)
                    .bindInteger(10, s.lines)
                    .bindInteger(11, qint64(s.lots.size()))
                    .bindReal(12, totals.quantity)
                    .bindReal(13, totals.value)
                    .bindText(14, firstGoods, s.lots.empty())
                    .bindBlob(15, lots)
                    .run();
            }
        }
    }

    LineRow m_codes;
    std::vector<const LineRow*> m_rows;
    std::vector<ScopeState> m_scopes;
};

// The stored scopes and lots of every changed variant, a few statements for
// hundreds of variants.
void loadAll(Database& db, const std::vector<QByteArray>& keys, std::vector<VariantChanges>& variants) {
    constexpr int kChunk = 400;
    QHash<QByteArray, int> variantOf;
    for (size_t i = 0; i < keys.size(); ++i) variantOf.insert(keys[i], int(i));
    for (size_t first = 0; first < keys.size(); first += kChunk) {
        const int count = int(std::min(keys.size() - first, size_t(kChunk)));
        QStringList marks;
        for (int i = 0; i < count; ++i) marks << "?";
        Statement scopes = db.prepare(
            "SELECT scopeId, depotKey, goodsCode, colorCode, sizeCode, depotName, allDepots, received, issued,"
            " lines, variantKey, lots FROM tLotScope WHERE variantKey IN (" +
            marks.join(", ") + ")");
        for (int i = 0; i < count; ++i) scopes.bindText(i + 1, keys[first + size_t(i)]);
        while (scopes.next()) {
            const int v = variantOf.value(text(scopes, 10), -1);
            if (v < 0) continue;
            ScopeState s;
            s.scopeId = scopes.integerAt(0);
            s.depotKey = text(scopes, 1);
            s.goods = text(scopes, 2);
            s.colour = text(scopes, 3);
            s.size = text(scopes, 4);
            s.depotName = text(scopes, 5);
            s.all = scopes.integerAt(6) != 0;
            s.received = scopes.realAt(7);
            s.issued = scopes.realAt(8);
            s.lines = scopes.integerAt(9);
            s.lots = LotCoder::decode(scopes.blobView(11));
            variants[size_t(v)].addStored(std::move(s));
        }
    }
}

// Reads a variant's every counted line again and stores its scopes afresh.
void recompute(Database& db, const QByteArray& key, const LineRow& codes) {
    db.exec("DELETE FROM tLotScope WHERE variantKey = ?", {QString::fromUtf8(key)});
    Statement lines =
        db.prepare(LedgerSql::movementsSql(" AND d.goodsCode = ? AND d.colorCode = ? AND d.sizeCode = ?"));
    for (int arm = 0; arm < 2; ++arm)
        lines.bindText(arm * 3 + 1, codes.goods).bindText(arm * 3 + 2, codes.colour).bindText(arm * 3 + 3, codes.size);
    ScopeBuilder builder;
    while (lines.next()) builder.add(lines);
    builder.write(db);
}

// The scopes (alias s) a filter without per-line conditions asks for: its
// depot's, or every depot's; of one goods code, or of goods of a kind.
QString scopeConditions(Database& db, const StockFilter& filter, QVariantList& params) {
    QString sql = "s.depotKey = ?";
    const QString depot = filter.depot.trimmed();
    params << QString::fromUtf8(depot.isEmpty() ? kAllDepots : foldCase(depot.toUtf8()));
    if (!filter.goodsCode.trimmed().isEmpty()) {
        sql += " AND s.goodsCode = ?";
        params << filter.goodsCode.trimmed();
    }
    if (!filter.kindName.isEmpty())
        sql += " AND s.goodsCode IN (SELECT goodsCode FROM tGoods WHERE 1 = 1" + filter.kindSql(db, params) + ")";
    return sql;
}

bool perLine(const StockFilter& filter) {
    return !filter.numberOp.isEmpty() || !filter.moneyOp.isEmpty();
}

// The lots of scopes whose rows share a goods code, colour name and size
// name with another scope's (two colour codes of one name): there only the
// first row of all keeps what is left of its lot, so their totals are
// summed lot by lot as the work table has them.
void addLotByLot(Database& db, const QList<qint64>& scopeIds, const StockNames& names, FifoSummary& summary) {
    struct Row {
        Lot lot;
        int scope;
        double left = 0;
    };
    std::vector<Row> rows;
    std::vector<std::pair<double, double>> running;  // per scope: received so far, issued
    Statement scope = db.prepare("SELECT received, issued, lots FROM tLotScope WHERE scopeId = ?");
    for (qint64 id : scopeIds) {
        scope.reset().bindInteger(1, id);
        if (!scope.next()) continue;
        running.push_back({scope.realAt(0), scope.realAt(1)});
        for (Lot& lot : LotCoder::decode(scope.blobView(2))) rows.push_back({std::move(lot), int(running.size()) - 1});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return lotBefore(a.lot, b.lot); });
    for (size_t i = rows.size(); i-- > 0;) {
        auto& [received, issued] = running[size_t(rows[i].scope)];
        rows[i].left = received - issued;
        received -= rows[i].lot.number;
    }
    QSet<QByteArray> started;
    for (const Row& r : rows) {
        const QVariant colour = names.colour(r.lot.colour), size = names.size(r.lot.size);
        const QByteArray group = foldCase(r.lot.goods) + '\x1f' + nameKey(colour) + '\x1f' + nameKey(size);
        const bool first = !started.contains(group);
        started.insert(group);
        summary.add(summary.groupOf(r.lot.goods, colour, size), first ? r.left : r.lot.number, r.lot.price);
    }
}

bool hasPending(Database& db) {
    return !db.scalar("SELECT 1 FROM tLotChange LIMIT 1").isNull();
}

}  // namespace

namespace LotLedger {

void applyPending(Database& db) {
    if (!hasPending(db)) return;
    Transaction tx(db);
    std::vector<LineRow> rows;
    bool tooMany = false;
    {
        Statement changes = db.prepare(LedgerSql::changesSql());
        while (changes.next()) {
            if (rows.size() >= kRebuildAbove) {
                tooMany = true;
                break;
            }
            LineRow row = LineRow::read(changes, 1);
            row.dir = int(changes.integerAt(0));
            rows.push_back(std::move(row));
        }
    }
    if (tooMany) {
        rebuild(db);
        tx.commit();
        return;
    }
    // Each variant on its own, in the order it was first changed.
    std::vector<QByteArray> order;
    QHash<QByteArray, int> index;
    std::vector<VariantChanges> variants;
    for (const LineRow& row : rows) {
        const QByteArray key = variantKey(row.goods, row.colour, row.size);
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            it = index.insert(key, int(variants.size()));
            order.push_back(key);
            variants.emplace_back(row);
        }
        variants[size_t(*it)].add(&row);
    }
    loadAll(db, order, variants);
    for (size_t i = 0; i < variants.size(); ++i) {
        // A failed incremental pass has written nothing of its variant.
        if (!variants[i].applyIncrementally(db, order[i])) recompute(db, order[i], variants[i].codes());
    }
    db.exec("DELETE FROM tLotChange");
    tx.commit();
}

void rebuild(Database& db) {
    Transaction tx(db);
    for (const QString& sql : LedgerSql::dropIndexStatements()) db.exec(sql);
    db.exec("DELETE FROM tLotScope");
    db.exec("DELETE FROM tLotChange");
    ScopeBuilder builder;
    // Every head once, then every counted line in table order: a bill's
    // lines lie together, so its head is looked up once per bill.
    for (const LedgerSql::Source& source : LedgerSql::sources()) {
        std::unordered_map<std::string, ScopeBuilder::Head> heads;
        {
            Statement rows = db.prepare(LedgerSql::headsSql(source));
            while (rows.next()) {
                const QByteArrayView code = rows.textView(0);
                if (!code.data()) continue;
                heads.emplace(foldCase(code.toByteArray()).toStdString(),
                              builder.head(rows.textView(1), rows.textView(2), rows.integerAt(3) != 0,
                                           rows.textView(4)));
            }
        }
        Statement lines = db.prepare(LedgerSql::linesSql(source));
        std::string billCode;
        const ScopeBuilder::Head* head = nullptr;
        bool first = true;
        while (lines.next()) {
            const QByteArrayView code = lines.textView(1);
            if (first || !code.data() || std::string_view(billCode) != std::string_view(code.data(), size_t(code.size()))) {
                first = false;
                billCode.assign(code.data() ? code.data() : "", size_t(code.size()));
                std::string folded = billCode;
                for (char& c : folded)
                    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
                const auto found = code.data() ? heads.find(folded) : heads.end();
                head = found == heads.end() ? nullptr : &found->second;
            }
            if (!head) continue;  // a line without its head is not counted
            builder.addLine(lines, 2, *head, lines.integerAt(0), source.id, lines.realAt(5), lines.realAt(6),
                            int(lines.integerAt(7)));
        }
    }
    builder.write(db);
    for (const QString& sql : LedgerSql::indexStatements()) db.exec(sql);
    tx.commit();
}

void attach(Database& db) {
    db.setCommitStep([](Database& conn) { applyPending(conn); });
}

void fillStock(Database& db, const StockFilter& filter, FifoSummary* summary) {
    if (perLine(filter)) {
        buildFifoStock(db, filter, summary);
        return;
    }
    Transaction tx(db);
    applyPending(db);
    QVariantList params;
    const QString sql = "SELECT s.received, s.issued, s.lots FROM tLotScope s WHERE s.lotCount > 0 AND " +
                        scopeConditions(db, filter, params);

    // Every lot with its scope's totals, then all in the order the one-pass
    // routine walks them.
    struct Row {
        int scope;
        int spelling;  // joined codes' rank once sorted
        int date;      // rank, -1: none
        qint64 lineId;
        int source;
        double number, price, left;
    };
    struct ScopeTotals {
        double received, issued, running;
    };
    std::vector<Row> rows;
    std::vector<ScopeTotals> scopes;
    std::vector<std::array<QByteArray, 3>> spellings;
    std::unordered_map<std::string, int> spellingOf, dateOf;
    std::vector<std::string> dates;
    {
        Statement read = db.prepare(sql);
        read.bind(params);
        std::string exact;
        while (read.next()) {
            const int scope = int(scopes.size());
            scopes.push_back({read.realAt(0), read.realAt(1), read.realAt(0)});
            for (const Lot& lot : LotCoder::decode(read.blobView(2))) {
                exact.clear();
                for (const QByteArray* code : {&lot.goods, &lot.colour, &lot.size})
                    exact.append(code->constData(), size_t(code->size())).push_back('\x1f');
                auto sp = spellingOf.find(exact);
                if (sp == spellingOf.end()) {
                    spellings.push_back({lot.goods, lot.colour, lot.size});
                    sp = spellingOf.emplace(exact, int(spellings.size()) - 1).first;
                }
                int date = -1;
                if (!lot.date.isNull()) {
                    const std::string key = lot.date.toStdString();
                    auto it = dateOf.find(key);
                    if (it == dateOf.end()) {
                        dates.push_back(key);
                        it = dateOf.emplace(key, int(dates.size()) - 1).first;
                    }
                    date = it->second;
                }
                rows.push_back({scope, sp->second, date, lot.lineId, lot.source, lot.number, lot.price, 0});
            }
        }
    }
    // Ranks of the joined codes and of the dates.
    std::vector<int> spellingRank(spellings.size()), dateRank(dates.size());
    {
        std::vector<QByteArray> joined(spellings.size());
        for (size_t i = 0; i < spellings.size(); ++i) joined[i] = spellings[i][0] + spellings[i][1] + spellings[i][2];
        std::vector<int> order(spellings.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return joined[size_t(a)] < joined[size_t(b)]; });
        for (size_t i = 0, rank = 0; i < order.size(); ++i) {
            if (i > 0 && joined[size_t(order[i])] != joined[size_t(order[i - 1])]) ++rank;
            spellingRank[size_t(order[i])] = int(rank);
        }
        std::vector<int> byDate(dates.size());
        for (size_t i = 0; i < byDate.size(); ++i) byDate[i] = int(i);
        std::sort(byDate.begin(), byDate.end(), [&](int a, int b) { return dates[size_t(a)] < dates[size_t(b)]; });
        for (size_t i = 0; i < byDate.size(); ++i) dateRank[size_t(byDate[i])] = int(i);
    }
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int sa = spellingRank[size_t(a.spelling)], sb = spellingRank[size_t(b.spelling)];
        if (sa != sb) return sa < sb;
        const int da = a.date < 0 ? -1 : dateRank[size_t(a.date)], db_ = b.date < 0 ? -1 : dateRank[size_t(b.date)];
        if (da != db_) return da < db_;
        if (a.lineId != b.lineId) return a.lineId < b.lineId;
        return a.source < b.source;
    });
    // What is left up to each lot: a scope's last lot stands at everything
    // received; walking back, each lot's quantity comes off.
    for (size_t i = rows.size(); i-- > 0;) {
        ScopeTotals& s = scopes[size_t(rows[i].scope)];
        rows[i].left = s.running - s.issued;
        s.running -= rows[i].number;
    }
    StockWorkTable workTable(db, summary);
    std::vector<int> written(spellings.size(), -1);
    for (const Row& r : rows) {
        int& id = written[size_t(r.spelling)];
        if (id < 0) {
            const auto& codes = spellings[size_t(r.spelling)];
            id = workTable.spelling(codes[0], codes[1], codes[2]);
        }
        workTable.add(id, r.number, r.left, r.price);
    }
    workTable.finish();
    tx.commit();
}

void stockSummary(Database& db, const StockFilter& filter, FifoSummary& summary) {
    if (perLine(filter)) {
        buildFifoStock(db, filter, &summary);
        return;
    }
    applyPending(db);
    // A scope whose colour and size names belong to one code each has rows
    // of its own name: its stored totals are summed by the engine. Others
    // (a name of two codes, a code without a name) may share their name
    // with another scope and are looked at one by one.
    const QString ownNames =
        "s.colorCode IN (SELECT colorCode FROM Dict_color WHERE colorName IN"
        " (SELECT colorName FROM Dict_color GROUP BY colorName HAVING count(*) = 1))"
        " AND s.sizeCode IN (SELECT sizeCode FROM Dict_size WHERE sizeName IN"
        " (SELECT sizeName FROM Dict_size GROUP BY sizeName HAVING count(*) = 1))";
    {
        QVariantList params;
        const QString conditions = scopeConditions(db, filter, params);
        // Each of these codes has a name of its own: grouping by code is
        // grouping by name, in the index's order.
        QString groups;
        if (summary.byColour()) groups += ", s.colorCode";
        if (summary.bySize()) groups += ", s.sizeCode";
        Statement totals = db.prepare(
            "SELECT MIN(s.firstGoods), SUM(s.stockQty), SUM(s.stockValue), c.colorName, lower(c.colorName),"
            " z.sizeName, lower(z.sizeName) FROM tLotScope s LEFT JOIN Dict_color c ON c.colorCode = s.colorCode"
            " LEFT JOIN Dict_size z ON z.sizeCode = s.sizeCode WHERE s.lotCount > 0 AND " +
            conditions + " AND " + ownNames + " GROUP BY s.goodsCode" + groups);
        totals.bind(params);
        const bool colour = summary.byColour(), size = summary.bySize();
        while (totals.next())
            summary.addTotals(summary.groupOf(totals.textView(0), colour ? totals.value(3) : QVariant(),
                                              totals.textView(4), size ? totals.value(5) : QVariant(),
                                              totals.textView(6)),
                              totals.realAt(1), totals.realAt(2));
    }
    QVariantList params;
    Statement scopes = db.prepare(
        "SELECT s.scopeId, s.firstGoods, s.colorCode, s.sizeCode, s.stockQty, s.stockValue FROM tLotScope s"
        " WHERE s.lotCount > 0 AND " +
        scopeConditions(db, filter, params) + " AND NOT (" + ownNames + ")");
    scopes.bind(params);
    const StockNames names(db);
    struct Scope {
        qint64 id;
        QByteArray goods;
        QVariant colour, size;
        double quantity, value;
    };
    std::vector<Scope> all;
    QHash<QByteArray, int> groupOf;  // goods, colour name, size name -> first scope
    QSet<int> shared;                // scopes whose group holds another
    while (scopes.next()) {
        Scope s{scopes.integerAt(0), text(scopes, 1), names.colour(scopes.textView(2)), names.size(scopes.textView(3)),
                scopes.realAt(4), scopes.realAt(5)};
        const QByteArray group = foldCase(s.goods) + '\x1f' + nameKey(s.colour) + '\x1f' + nameKey(s.size);
        const int at = int(all.size());
        auto it = groupOf.constFind(group);
        if (it == groupOf.constEnd()) {
            groupOf.insert(group, at);
        } else {
            shared.insert(*it);
            shared.insert(at);
        }
        all.push_back(std::move(s));
    }
    QList<qint64> lotByLot;
    for (int i = 0; i < int(all.size()); ++i) {
        const Scope& s = all[size_t(i)];
        if (shared.contains(i))
            lotByLot << s.id;
        else
            summary.addTotals(summary.groupOf(s.goods, s.colour, s.size), s.quantity, s.value);
    }
    if (!lotByLot.isEmpty()) addLotByLot(db, lotByLot, names, summary);
}

double stockOf(Database& db, const QString& goodsCode, const QString& colorCode, const QString& sizeCode,
               const QString& depotName) {
    if (depotName.isNull()) return 0;
    applyPending(db);
    return db
        .scalar("SELECT received - issued FROM tLotScope WHERE variantKey = ? AND depotKey = ?",
                {QString::fromUtf8(variantKey(goodsCode.toUtf8(), colorCode.toUtf8(), sizeCode.toUtf8())),
                 QString::fromUtf8(foldCase(depotName.toUtf8()))})
        .toDouble();
}

}  // namespace LotLedger
