#include "LotLedger.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ByteKeys.h"
#include "Database.h"
#include "FifoStock.h"
#include "LedgerRows.h"
#include "LineFeed.h"
#include "LotCoder.h"
#include "MoveSummary.h"
#include "ScopeBuilder.h"
#include "ScopeChanges.h"
#include "StockWorkTable.h"
#include "Transaction.h"
#include "schema/LedgerSql.h"

namespace {

using namespace ledger;

// Logged changes beyond which one pass over every line is quicker than
// applying them one by one (data initialisation, a goods code renamed).
constexpr size_t kRebuildAbove = 50000;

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
        sql += " AND s.goodsCode IN (SELECT goodsCode FROM tGoods WHERE 1 = 1" + filter.kindSql(db, params) +
               ")";
    return sql;
}

bool perLine(const StockFilter& filter) {
    return !filter.numberOp.isEmpty() || !filter.moneyOp.isEmpty();
}

// A scope's lots with what it received and issued.
struct ScopeLots {
    double received = 0, issued = 0;
    std::vector<Lot> lots;
};

// A lot in the order the one-pass routine walks the receipts, with what is
// left of its scope's receipts up to it once the issues are taken.
struct WalkedLot {
    const Lot* lot;
    double left;
};

std::vector<WalkedLot> inWalkOrder(const std::vector<ScopeLots>& scopes) {
    struct Key {
        QByteArray joined;
        const Lot* lot;
        int scope;
    };
    std::vector<Key> keys;
    for (size_t s = 0; s < scopes.size(); ++s)
        for (const Lot& l : scopes[s].lots) keys.push_back({l.goods + l.colour + l.size, &l, int(s)});
    std::sort(keys.begin(), keys.end(),
              [](const Key& a, const Key& b) { return lotBeforeJoined(a.joined, *a.lot, b.joined, *b.lot); });
    // A scope's last lot stands at everything received; walking back, each
    // lot's quantity comes off.
    std::vector<double> running(scopes.size());
    for (size_t s = 0; s < scopes.size(); ++s) running[s] = scopes[s].received;
    std::vector<WalkedLot> out(keys.size());
    for (size_t i = keys.size(); i-- > 0;) {
        double& r = running[size_t(keys[i].scope)];
        out[i] = {keys[i].lot, r - scopes[size_t(keys[i].scope)].issued};
        r -= keys[i].lot->number;
    }
    return out;
}

// The scopes (received, issued, lots, the codes its row keeps) a statement reads.
std::vector<ScopeLots> readScopes(Statement& read) {
    std::vector<ScopeLots> scopes;
    while (read.next()) {
        const QByteArray goods = text(read, 3), colour = text(read, 4), size = text(read, 5);
        scopes.push_back(
            {read.realAt(0), read.realAt(1), LotCoder::decode(read.blobView(2), {goods, colour, size})});
    }
    return scopes;
}

// The lots of scopes whose rows share a goods code, colour name and size
// name with another scope's (two colour codes of one name): there only the
// first row of all keeps what is left of its lot, so their totals are
// summed lot by lot as the work table has them.
void addLotByLot(Database& db, const QList<qint64>& scopeIds, const StockNames& names, FifoSummary& summary) {
    std::vector<ScopeLots> scopes;
    Statement scope = db.prepare(
        "SELECT received, issued, lots, goodsCode, colorCode, sizeCode FROM tLotScope WHERE scopeId = ?");
    for (qint64 id : scopeIds) {
        scope.reset().bindInteger(1, id);
        std::vector<ScopeLots> one = readScopes(scope);
        for (ScopeLots& s : one) scopes.push_back(std::move(s));
    }
    QSet<QByteArray> started;
    for (const WalkedLot& w : inWalkOrder(scopes)) {
        const Lot& lot = *w.lot;
        const QVariant colour = names.colour(lot.colour), size = names.size(lot.size);
        const QByteArray group = nameGroupKey(lot.goods, colour, size);
        const bool first = !started.contains(group);
        started.insert(group);
        summary.add(summary.groupOf(lot.goods, colour, size), first ? w.left : lot.number, lot.price);
    }
}

// What a logged movement means for the movement summary: the movement's
// own columns and the summary's columns from `first` on.
MoveSummary::Change summaryChange(const LineRow& row, const Statement& st, int first) {
    MoveSummary::Change c;
    c.dir = row.dir;
    c.day = row.date.isNull() ? QByteArray() : row.date.left(10);
    c.kind = text(st, first);
    c.partner = text(st, first + 1);
    c.money = st.realAt(first + 2);
    c.priced = !st.isNull(first + 3);
    c.price = st.realAt(first + 3);
    c.costed = !st.isNull(first + 4);
    c.costPrice = st.realAt(first + 4);
    c.depot = row.depot;
    c.goods = row.goods;
    c.colour = row.colour;
    c.size = row.size;
    c.retail = row.source == 2;
    c.qty = row.number * row.sign;
    c.transfer = row.transfer;
    c.toDepot = row.toDepot;
    return c;
}

// The changes without the pairs that only the summary cares about: a head
// update of its partner logs each line taken away and added again as it
// was, which would make the ledger read those variants again. The ledger
// follows the set of lines, so a line taken away and added back unchanged
// is nothing to it wherever the pair lies in the log.
std::vector<LineRow> withoutSummaryOnly(const std::vector<LineRow>& rows) {
    auto same = [](const LineRow& a, const LineRow& b) {
        auto eq = [](const QByteArray& x, const QByteArray& y) { return x.isNull() == y.isNull() && x == y; };
        return eq(a.goods, b.goods) && eq(a.colour, b.colour) && eq(a.size, b.size) && a.number == b.number &&
               a.price == b.price && a.sign == b.sign && eq(a.date, b.date) && eq(a.depot, b.depot) &&
               a.transfer == b.transfer && eq(a.toDepot, b.toDepot);
    };
    std::vector<bool> dropped(rows.size(), false);
    QHash<QPair<int, qint64>, QList<size_t>> takenAway;  // line -> its unmatched removals
    for (size_t i = 0; i < rows.size(); ++i) {
        const QPair<int, qint64> line{rows[i].source, rows[i].lineId};
        if (rows[i].dir < 0) {
            takenAway[line] << i;
            continue;
        }
        auto found = takenAway.find(line);
        if (found == takenAway.end()) continue;
        for (qsizetype k = 0; k < found->size(); ++k)
            if (same(rows[found->at(k)], rows[i])) {
                dropped[found->at(k)] = dropped[i] = true;
                found->removeAt(k);
                break;
            }
    }
    std::vector<LineRow> out;
    out.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (!dropped[i]) out.push_back(rows[i]);
    return out;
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
    std::vector<MoveSummary::Change> summary;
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
            summary.push_back(summaryChange(row, changes, 13));
            rows.push_back(std::move(row));
        }
    }
    if (tooMany) {
        rebuild(db);
        tx.commit();
        return;
    }
    ledger::applyChanges(db, withoutSummaryOnly(rows));
    MoveSummary::apply(db, summary);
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
        // Heads by their code as NOCASE compares it (ASCII folded).
        ByteKeys codes;
        std::vector<ScopeBuilder::Head> heads;
        std::string folded;
        {
            Statement rows = db.prepare(LedgerSql::headsSql(source));
            while (rows.next()) {
                const QByteArrayView code = rows.textView(0);
                if (!code.data()) continue;
                bool added = false;
                codes.add(foldInto(folded, code), &added);
                if (added)
                    heads.push_back(builder.head(rows.textView(1), rows.textView(2), rows.integerAt(3) != 0,
                                                 rows.textView(4)));
            }
        }
        Statement lines = db.prepare(LedgerSql::linesSql(source));
        LineFeed feed(builder);  // the scopes are built while the lines are read
        std::string billCode;
        const ScopeBuilder::Head* head = nullptr;
        bool first = true;
        while (lines.next()) {
            const QByteArrayView code = lines.textView(1);
            if (first || !code.data() ||
                std::string_view(billCode) != std::string_view(code.data(), size_t(code.size()))) {
                first = false;
                billCode.assign(code.data() ? code.data() : "", size_t(code.size()));
                const int found = code.data() ? codes.find(foldInto(folded, code)) : -1;
                head = found < 0 ? nullptr : &heads[size_t(found)];
            }
            if (!head) continue;  // a line without its head is not counted
            feed.add(lines.textView(2), lines.textView(3), lines.textView(4), *head, lines.integerAt(0),
                     source.id, lines.realAt(5), lines.realAt(6), int(lines.integerAt(7)));
        }
        feed.finish();
    }
    builder.write(db);
    for (const QString& sql : LedgerSql::indexStatements()) db.exec(sql);
    MoveSummary::rebuild(db);
    tx.commit();
}

void withoutLog(Database& db, const std::function<void()>& work) {
    Transaction tx(db);
    applyPending(db);
    // Without triggers the engine clears whole tables at once.
    for (const QString& sql : LedgerSql::dropTriggerStatements()) db.exec(sql);
    work();
    for (const QString& sql : LedgerSql::triggerStatements()) db.exec(sql);
    rebuild(db);
    tx.commit();
}

void fillStock(Database& db, const StockFilter& filter, FifoSummary* summary) {
    if (perLine(filter)) {
        buildFifoStock(db, filter, summary);
        return;
    }
    Transaction tx(db);
    applyPending(db);
    QVariantList params;
    Statement read = db.prepare(
        "SELECT s.received, s.issued, s.lots, s.goodsCode, s.colorCode, s.sizeCode FROM tLotScope s WHERE "
        "s.lotCount > 0 AND " +
        scopeConditions(db, filter, params));
    read.bind(params);
    const std::vector<ScopeLots> scopes = readScopes(read);
    StockWorkTable workTable(db, summary);
    for (const WalkedLot& w : inWalkOrder(scopes))
        workTable.add(workTable.spelling(w.lot->goods, w.lot->colour, w.lot->size), w.lot->number, w.left,
                      w.lot->price);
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
    // of its own name: its stored totals go to its group. Others (a name of
    // two codes, a code without a name) may share their name with another
    // scope and are looked at one by one.
    const StockNames names(db);
    const bool byColour = summary.byColour(), bySize = summary.bySize();
    // On hand, a scope issued beyond what it received (it has no lots) adds
    // its shortfall.
    QVariantList params;
    Statement scopes = db.prepare(
        "SELECT s.scopeId, s.firstGoods, s.colorCode, s.sizeCode, s.stockQty, s.stockValue, s.lotCount,"
        " s.goodsCode, s.received - s.issued FROM tLotScope s WHERE " +
        QString(summary.onHand() ? "(s.lotCount > 0 OR s.received < s.issued)" : "s.lotCount > 0") + " AND " +
        scopeConditions(db, filter, params) +
        // in the order the scopes were made, whatever the engine's plan: the
        // totals are sums of fractions, equal to the last digit on either
        " ORDER BY s.scopeId");
    scopes.bind(params);
    struct Scope {
        qint64 id;
        QByteArray goods;
        QVariant colour, size;
        double quantity, value;
    };
    std::vector<Scope> all;
    QHash<QByteArray, int> groupOf;  // goods, colour name, size name -> first scope
    QSet<int> shared;                // scopes whose group holds another
    const QVariant none;
    while (scopes.next()) {
        const CodeNames::Name& colour = names.colourOf(scopes.textView(2));
        const CodeNames::Name& size = names.sizeOf(scopes.textView(3));
        if (scopes.integerAt(6) == 0) {
            summary.addShortfall(scopes.textView(7), byColour ? colour.name : none, colour.key,
                                 bySize ? size.name : none, size.key, scopes.realAt(8));
            continue;
        }
        if (colour.alone && size.alone) {
            summary.addTotals(summary.groupOf(scopes.textView(1), byColour ? colour.name : none, colour.key,
                                              bySize ? size.name : none, size.key),
                              scopes.realAt(4), scopes.realAt(5));
            continue;
        }
        Scope sc{scopes.integerAt(0), text(scopes, 1),  colour.name,
                 size.name,           scopes.realAt(4), scopes.realAt(5)};
        const QByteArray group = nameGroupKey(sc.goods, sc.colour, sc.size);
        const int at = int(all.size());
        auto it = groupOf.constFind(group);
        if (it == groupOf.constEnd()) {
            groupOf.insert(group, at);
        } else {
            shared.insert(*it);
            shared.insert(at);
        }
        all.push_back(std::move(sc));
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

QHash<QByteArray, double> stockOnHand(Database& db, bool byColour, bool bySize) {
    applyPending(db);
    QHash<QByteArray, double> stock;
    Statement rows = db.prepare(
        "SELECT depotName, goodsCode, colorCode, sizeCode, received - issued FROM tLotScope WHERE allDepots = 0");
    QByteArray key;
    while (rows.next()) {
        key.clear();
        key.append(rows.textView(0)).append('\x1f').append(rows.textView(1));
        if (byColour) key.append('\x1f').append(rows.textView(2));
        if (bySize) key.append('\x1f').append(rows.textView(3));
        stock[key.toLower()] += rows.realAt(4);  // codes and names compare without regard to case
    }
    return stock;
}

StockTotals stockTotals(Database& db) {
    applyPending(db);
    StockTotals totals;
    // the scopes over every depot: one per variant
    Statement rows = db.prepare(
        "SELECT SUM(received - issued), SUM(CASE WHEN lotCount > 0 THEN stockValue ELSE 0 END),"
        " SUM(CASE WHEN received < issued THEN 1 ELSE 0 END) FROM tLotScope WHERE depotKey = ?");
    rows.bind({QString::fromUtf8(kAllDepots)});
    if (rows.next()) {
        totals.quantity = rows.realAt(0);
        totals.value = rows.realAt(1);
        totals.shortVariants = int(rows.integerAt(2));
    }
    return totals;
}

QHash<QByteArray, double> variantStock(Database& db) {
    applyPending(db);
    QHash<QByteArray, double> stock;
    Statement rows =
        db.prepare("SELECT goodsCode, colorCode, sizeCode, received - issued FROM tLotScope WHERE depotKey = ?");
    rows.bind({QString::fromUtf8(kAllDepots)});
    QByteArray key;
    while (rows.next()) {
        key.clear();
        key.append(rows.textView(0)).append('\x1f').append(rows.textView(1)).append('\x1f').append(rows.textView(2));
        stock[key.toLower()] += rows.realAt(3);
    }
    return stock;
}

QHash<QString, double> depotStock(Database& db, const QString& depotName, const QString& goodsCode) {
    QHash<QString, double> stock;
    if (depotName.isEmpty()) return stock;
    applyPending(db);
    Statement rows = db.prepare(
        "SELECT c.colorName, z.sizeName, s.received - s.issued FROM tLotScope s"
        " LEFT JOIN Dict_color c ON c.colorCode = s.colorCode LEFT JOIN Dict_size z ON z.sizeCode = s.sizeCode"
        " WHERE s.depotKey = ? AND s.goodsCode = ?");
    rows.bind({QString::fromUtf8(foldCase(depotName.toUtf8())), goodsCode});
    while (rows.next()) stock[rows.value(0).toString() + QChar(0x1f) + rows.value(1).toString()] += rows.realAt(2);
    return stock;
}

}  // namespace LotLedger
