#include "ScopeChanges.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

#include "LotCoder.h"
#include "RowUpdates.h"
#include "ScopeBuilder.h"
#include "schema/LedgerSql.h"

namespace ledger {
namespace {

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
        for (size_t i = 1; i < lots.size(); ++i) later += lots[i].number;
        const double left = received - later - issued;
        // summed oldest first, as a rebuild sums them, so both give the
        // same figure to the last bit
        t.quantity = left;
        t.value = left * lots[0].price;
        for (size_t i = 1; i < lots.size(); ++i) {
            t.quantity += lots[i].number;
            t.value += lots[i].number * lots[i].price;
        }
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
                    Lot lot{row.goods,  row.colour, row.size,   row.date,
                            row.lineId, row.source, row.number, row.price};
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
    bool applyIncrementally(Database& db, const QByteArray& key, RowUpdates& updates) {
        for (ScopeState& s : m_scopes)  // stored oldest first
            if (!std::is_sorted(s.lots.begin(), s.lots.end(), lotBefore))
                std::sort(s.lots.begin(), s.lots.end(), lotBefore);
        for (const LineRow* row : m_rows) {
            if (!scope(row->depot).apply(*row, row->sign, row->dir)) return false;
            if (!scope(kAllDepots, true).apply(*row, row->sign, row->dir)) return false;
            if (row->transfer) {
                if (!scope(row->toDepot).apply(*row, -row->sign, row->dir)) return false;
                if (!scope(kAllDepots, true).apply(*row, -row->sign, row->dir)) return false;
            }
        }
        store(db, key, updates);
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

    // New and emptied scopes are written at once; changed ones go to `updates`.
    void store(Database& db, const QByteArray& key, RowUpdates& updates) {
        for (ScopeState& s : m_scopes) {
            if (!s.changed) continue;
            if (s.lines <= 0) {
                if (s.scopeId) db.exec("DELETE FROM tLotScope WHERE scopeId = ?", {s.scopeId});
                continue;
            }
            const ScopeState::Totals totals = s.totals();
            const QByteArray firstGoods = s.lots.empty() ? QByteArray() : s.lots.front().goods;
            const QByteArray lots = LotCoder::encode(s.lots, {s.goods, s.colour, s.size});
            if (s.scopeId) {
                updates.add({s.received, s.issued, qlonglong(s.lines), qlonglong(s.lots.size()), totals.quantity,
                             totals.value, s.lots.empty() ? QVariant() : QVariant(QString::fromUtf8(firstGoods)),
                             lots, qlonglong(s.scopeId)});
            } else {
                db.prepare(
                      "INSERT INTO tLotScope (variantKey, depotKey, goodsCode, colorCode, sizeCode, "
                      "depotName,"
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
            "SELECT scopeId, depotKey, goodsCode, colorCode, sizeCode, depotName, allDepots, received, "
            "issued,"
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
            s.lots = LotCoder::decode(scopes.blobView(11), {s.goods, s.colour, s.size});
            variants[size_t(v)].addStored(std::move(s));
        }
    }
}

}  // namespace

// Reads the variants' every counted line again and stores their scopes
// afresh, a few variants to a statement.
static void recompute(Database& db, const std::vector<std::pair<QByteArray, const LineRow*>>& variants) {
    constexpr size_t kPerRead = 20;
    const int arms = int(LedgerSql::sources().size());
    for (size_t first = 0; first < variants.size(); first += kPerRead) {
        const int count = int(std::min(variants.size() - first, kPerRead));
        QStringList marks, codes;
        for (int i = 0; i < count; ++i) {
            marks << "?";
            codes << "(d.goodsCode = ? AND d.colorCode = ? AND d.sizeCode = ?)";
        }
        Statement drop = db.prepare("DELETE FROM tLotScope WHERE variantKey IN (" + marks.join(", ") + ")");
        for (int i = 0; i < count; ++i) drop.bindText(i + 1, variants[first + size_t(i)].first);
        drop.run();
        Statement lines = db.prepare(LedgerSql::movementsSql(" AND (" + codes.join(" OR ") + ")"));
        for (int arm = 0; arm < arms; ++arm)
            for (int i = 0; i < count; ++i) {
                const LineRow& c = *variants[first + size_t(i)].second;
                const int at = (arm * count + i) * 3;
                lines.bindText(at + 1, c.goods).bindText(at + 2, c.colour).bindText(at + 3, c.size);
            }
        ScopeBuilder builder;
        while (lines.next()) builder.add(lines);
        builder.write(db);
    }
}

void applyChanges(Database& db, const std::vector<LineRow>& rows) {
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
    // The changed scopes of every variant together: a few statements on a
    // server (no variant reads another's scopes meanwhile).
    RowUpdates updates(db, "tLotScope", "scopeId INTEGER",
                       {"received REAL", "issued REAL", "lines INTEGER", "lotCount INTEGER", "stockQty REAL",
                        "stockValue REAL", "firstGoods TEXT", "lots BLOB"});
    // A failed incremental pass has written nothing of its variant: those
    // are worked out again from their lines.
    std::vector<std::pair<QByteArray, const LineRow*>> again;
    for (size_t i = 0; i < variants.size(); ++i)
        if (!variants[i].applyIncrementally(db, order[i], updates)) again.emplace_back(order[i], &variants[i].codes());
    updates.flush();
    recompute(db, again);
}

}  // namespace ledger
