#include "LotLedger.h"

#include <QHash>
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
#include "LedgerRows.h"
#include "ScopeBuilder.h"
#include "ScopeChanges.h"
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
    ledger::applyChanges(db, rows);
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
