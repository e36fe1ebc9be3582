#include "FifoStock.h"

#include <QHash>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "Database.h"
#include "StockWorkTable.h"
#include "Transaction.h"
#include "schema/LedgerSql.h"
#include "schema/SchemaSql.h"

namespace {
const QStringList& operators() {
    static const QStringList ops = {">", ">=", "<", "<=", "=", "<>"};
    return ops;
}

QString checkedOperator(const QString& op) {
    const int at = operators().indexOf(op.trimmed());
    if (at < 0) throw StockFilter::BadOperator("unknown comparison: " + op.toStdString());
    return operators().at(at);
}

// One variant (goods, colour and size code): what was issued of it and,
// while the receipts are walked, what has been received so far.
struct Variant {
    double issued = 0;
    double received = 0;
    int spelling = -1;  // the first spelling of its codes met
};

// One spelling of a variant's codes as the lines hold them, with the names
// the lines show and the sort rank of the joined codes.
struct Spelling {
    QByteArray goods, colour, size;
    QByteArray joined;  // goods + colour + size codes without separator
    int rank = 0;
    int variant = 0;
    int written = -1;  // the work table's number for it
};

struct Receipt {
    int variant;
    int spelling;
    int dateRank;  // -1: no date (sorts first, as the engine sorts nulls)
    qint64 lineId;
    int source;  // which line table: orders two lines of one id
    double number;
    double price;
};

}  // namespace

QString StockFilter::sql(Database& db, QVariantList& params) const {
    QString out;
    if (!depot.trimmed().isEmpty()) {
        out += " AND depotName = ?";
        params << depot.trimmed();
    }
    if (!goodsCode.trimmed().isEmpty()) {
        out += " AND goodsCode = ?";
        params << goodsCode.trimmed();
    }
    if (!numberOp.isEmpty()) {
        out += " AND number " + checkedOperator(numberOp) + " ?";
        params << number;
    }
    if (!moneyOp.isEmpty()) {
        out += " AND money " + checkedOperator(moneyOp) + " ?";
        params << money;
    }
    if (!kindName.isEmpty()) out += kindSql(db, params);
    return out;
}

QString StockFilter::kindSql(Database& db, QVariantList& params) const {
    const QString code = db.scalar("SELECT code FROM tKind WHERE name = ?", {kindName}).toString();
    params << code << code;
    return " AND typeName IN (SELECT name FROM tKind WHERE TableName = 'goodsKind'"
           " AND substr(code, 1, length(?)) = ?)";
}

void buildFifoStock(Database& db, const StockFilter& filter, FifoSummary* summary) {
    QVariantList params;
    const QString conditions = filter.sql(db, params);
    Transaction tx(db);
    StockWorkTable workTable(db, summary);

    // One read of every receipt and issue that passes the filter: the counted
    // lines with just the columns the filter and the walk need.
    // The filter compares each line's own quantity and amount; the walk
    // takes the movement (a line carrying its cost is a receipt at it).
    QString columns =
        "d.goodsCode AS goodsCode, d.colorCode AS colorCode, d.sizeCode AS sizeCode, h.makerDate AS "
        "makerDate,"
        " d.BillDetailID AS billDetailId, %SOURCE% AS source, d.number AS number, d.money AS money,"
        " %DEPOT% AS depotName, " +
        LedgerSql::movementNumber("d") + " AS movedNumber, " + LedgerSql::movementPrice("d") +
        " AS movedPrice, " + LedgerSql::movementSign("d", "%SIGN%") + " AS movedSign";
    QString joins;
    if (!filter.kindName.isEmpty()) {
        columns += ", g.typeName AS typeName";
        joins = " LEFT JOIN tGoods g ON g.goodsCode = d.goodsCode";
    }
    std::vector<Variant> variants;
    std::unordered_map<std::string, int> variantOf;  // by the codes, case folded
    std::vector<Spelling> spellings;
    std::unordered_map<std::string, int> spellingOf;  // by the codes as written
    std::vector<Receipt> receipts;
    std::unordered_map<std::string, int> dateIndex;
    std::vector<std::string> dates;
    {
        // The three codes come joined by a separator no code holds (null when
        // any code is missing): one column read per line instead of three.
        const QString separator(QChar(0x1f));
        Statement lines = db.prepare(
            "SELECT goodsCode || ? || colorCode || ? || sizeCode, makerDate, billDetailId,"
            " movedNumber, movedPrice, movedSign, source FROM (" +
            SchemaSql::countedLinesSql(columns, joins) + ") WHERE (movedSign = 1 OR movedSign = -1)" + conditions);
        lines.bind(QVariantList{separator, separator} + params);
        std::string exact, key, date;  // reused: no allocation per line
        while (lines.next()) {
            // A line with a missing code has a null variant key, which matches
            // nothing: it neither remains nor uses up stock.
            const QByteArrayView codes = lines.textView(0);
            if (!codes.data()) continue;
            exact.assign(codes.data(), size_t(codes.size()));
            // One lookup per line by the codes as written; a new spelling finds
            // its variant by the case-folded codes.
            auto sp = spellingOf.find(exact);
            if (sp == spellingOf.end()) {
                key = exact;
                for (char& ch : key)
                    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
                auto v = variantOf.find(key);
                if (v == variantOf.end()) {
                    variants.push_back({});
                    v = variantOf.emplace(key, int(variants.size()) - 1).first;
                }
                const QList<QByteArray> parts = codes.toByteArray().split('\x1f');
                Spelling fresh;
                fresh.goods = parts.value(0);
                fresh.colour = parts.value(1);
                fresh.size = parts.value(2);
                fresh.joined = parts.value(0) + parts.value(1) + parts.value(2);
                fresh.variant = v->second;
                spellings.push_back(std::move(fresh));
                sp = spellingOf.emplace(exact, int(spellings.size()) - 1).first;
                if (variants[size_t(v->second)].spelling < 0)
                    variants[size_t(v->second)].spelling = sp->second;
            }
            const int variant = spellings[size_t(sp->second)].variant;
            const double number = lines.realAt(3);
            if (lines.integerAt(5) == -1) {
                variants[size_t(variant)].issued += number;
                continue;
            }
            int dateRank = -1;
            const QByteArrayView d = lines.textView(1);
            if (d.data()) {
                date.assign(d.data(), size_t(d.size()));
                auto di = dateIndex.find(date);
                if (di == dateIndex.end()) {
                    dates.push_back(date);
                    di = dateIndex.emplace(date, int(dates.size()) - 1).first;
                }
                dateRank = di->second;
            }
            receipts.push_back({variant, sp->second, dateRank, lines.integerAt(2), int(lines.integerAt(6)),
                                number, lines.realAt(4)});
        }
    }

    // Receipts in the order of their joined codes (byte order, as the engine
    // orders an expression), then date, then line id (then line table).
    {
        std::vector<int> order(spellings.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return spellings[a].joined < spellings[b].joined; });
        int rank = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && spellings[order[i]].joined != spellings[order[i - 1]].joined) ++rank;
            spellings[order[i]].rank = rank;
        }
        std::vector<int> dateOrder(dates.size());
        for (size_t i = 0; i < dateOrder.size(); ++i) dateOrder[i] = int(i);
        std::sort(dateOrder.begin(), dateOrder.end(), [&](int a, int b) { return dates[a] < dates[b]; });
        std::vector<int> dateRankOf(dates.size());
        for (size_t i = 0; i < dateOrder.size(); ++i) dateRankOf[dateOrder[i]] = int(i);
        for (Receipt& r : receipts)
            if (r.dateRank >= 0) r.dateRank = dateRankOf[r.dateRank];
    }
    std::sort(receipts.begin(), receipts.end(), [&](const Receipt& a, const Receipt& b) {
        const int ka = spellings[a.spelling].rank, kb = spellings[b.spelling].rank;
        if (ka != kb) return ka < kb;
        if (a.dateRank != b.dateRank) return a.dateRank < b.dateRank;
        if (a.lineId != b.lineId) return a.lineId < b.lineId;
        return a.source < b.source;
    });

    // Walk the receipts oldest first: a receipt remains once the running
    // total reaches what was issued.
    for (const Receipt& r : receipts) {
        Variant& v = variants[size_t(r.variant)];
        v.received += r.number;
        if (v.received < v.issued) continue;
        Spelling& sp = spellings[size_t(r.spelling)];
        if (sp.written < 0) sp.written = workTable.spelling(sp.goods, sp.colour, sp.size);
        workTable.add(sp.written, r.number, v.received - v.issued, r.price);
    }
    // On hand, a variant issued beyond what it received adds its shortfall.
    if (summary && summary->onHand())
        for (const Variant& v : variants)
            if (v.received < v.issued) {
                Spelling& sp = spellings[size_t(v.spelling)];
                if (sp.written < 0) sp.written = workTable.spelling(sp.goods, sp.colour, sp.size);
                workTable.addShortfall(sp.written, v.received - v.issued);
            }
    workTable.finish();
    tx.commit();
}

int FifoSummary::groupOf(const QByteArray& goods, const QVariant& colour, const QVariant& size) {
    return groupOf(goods, colour, m_byColour ? nameKey(colour) : QByteArray(), size,
                   m_bySize ? nameKey(size) : QByteArray());
}

int FifoSummary::findOrAdd(QByteArrayView goods, const QVariant& colour, QByteArrayView colourKey,
                           const QVariant& size, QByteArrayView sizeKey, bool* added) {
    m_key.assign(goods.data(), size_t(goods.size()));
    for (char& c : m_key)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    const size_t goodsLength = m_key.size();
    // a missing name is apart from every name, the empty one too
    if (m_byColour) {
        if (colour.isNull()) colourKey = "\x1e";
        m_key.append("\x1f").append(colourKey.data(), size_t(colourKey.size()));
    }
    if (m_bySize) {
        if (size.isNull()) sizeKey = "\x1e";
        m_key.append("\x1f").append(sizeKey.data(), size_t(sizeKey.size()));
    }
    const int id = m_index.add(QByteArrayView(m_key.data(), qsizetype(m_key.size())), added);
    if (!*added) return id;
    Group g;
    g.goods = goods.toByteArray();
    g.goodsKey = QByteArray(m_key.data(), qsizetype(goodsLength));
    if (m_byColour) g.colour = colour, g.colourKey = colourKey.toByteArray();
    if (m_bySize) g.size = size, g.sizeKey = sizeKey.toByteArray();
    m_groups.push_back(std::move(g));  // numbered as m_index numbers the keys
    return id;
}

int FifoSummary::groupOf(QByteArrayView goods, const QVariant& colour, QByteArrayView colourKey,
                         const QVariant& size, QByteArrayView sizeKey) {
    bool added = false;
    const int id = findOrAdd(goods, colour, colourKey, size, sizeKey, &added);
    Group& g = m_groups[size_t(id)];
    // the spelling that sorts first shows
    if (g.shortOnly || goods < QByteArrayView(g.goods)) g.goods = goods.toByteArray();
    g.shortOnly = false;
    return id;
}

void FifoSummary::add(int group, double number, double price) {
    Group& g = m_groups[size_t(group)];
    g.number += number;
    g.money += number * price;
    if (number != 0) g.held = true;
}

void FifoSummary::addTotals(int group, double quantity, double value) {
    Group& g = m_groups[size_t(group)];
    g.number += quantity;
    g.money += value;
    if (quantity != 0) g.held = true;
}

void FifoSummary::addShortfall(QByteArrayView goods, const QVariant& colour, QByteArrayView colourKey,
                               const QVariant& size, QByteArrayView sizeKey, double quantity) {
    if (!m_onHand || quantity == 0) return;
    bool added = false;
    Group& g = m_groups[size_t(findOrAdd(goods, colour, colourKey, size, sizeKey, &added))];
    g.number += quantity;
    g.held = true;
}

RecordSet FifoSummary::rows(Database& db) const {
    // Ordered as the engine orders the grouped columns: nulls first, then
    // text without regard to case. Each key is ranked once; the groups are
    // sorted by their ranks.
    auto ranked = [&](auto keyOf, auto isNull) {
        // few distinct keys (goods codes, colour names, size names): number
        // them, sort those, and rank each group by its key's place
        ByteKeys distinct;
        std::vector<int> rank(m_groups.size());
        for (size_t i = 0; i < m_groups.size(); ++i)
            rank[i] = isNull(m_groups[i]) ? -1 : distinct.add(keyOf(m_groups[i]));
        const std::vector<int> place = distinct.places();
        for (int& r : rank) r = r < 0 ? 0 : place[size_t(r)] + 1;  // 0: no name
        return rank;
    };
    const std::vector<int> goodsRank = ranked([](const Group& g) -> const QByteArray& { return g.goodsKey; },
                                              [](const Group&) { return false; });
    const std::vector<int> colourRank =
        m_byColour ? ranked([](const Group& g) -> const QByteArray& { return g.colourKey; },
                            [](const Group& g) { return g.colour.isNull(); })
                   : std::vector<int>(m_groups.size());
    const std::vector<int> sizeRank =
        m_bySize ? ranked([](const Group& g) -> const QByteArray& { return g.sizeKey; },
                          [](const Group& g) { return g.size.isNull(); })
                 : std::vector<int>(m_groups.size());
    std::vector<int> order(m_groups.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const size_t x = size_t(a), y = size_t(b);
        if (goodsRank[x] != goodsRank[y]) return goodsRank[x] < goodsRank[y];
        if (colourRank[x] != colourRank[y]) return colourRank[x] < colourRank[y];
        return sizeRank[x] < sizeRank[y];
    });
    QStringList columns = {"goodsCode", "goodsName"};
    if (m_byColour) columns << "colorName";
    if (m_bySize) columns << "sizeName";
    columns << "goodsNumber"
            << "totalmoney";
    RecordSet out(columns);
    QHash<QByteArray, QVariant> names;
    QHash<QByteArray, QByteArray> spellings;  // the catalogue's
    {
        Statement goods = db.prepare("SELECT goodsCode, goodsName FROM tGoods");
        while (goods.next()) {
            const QByteArray code = goods.utf8At(0);
            names.insert(foldCase(code), goods.value(1));
            spellings.insert(foldCase(code), code);
        }
    }
    QByteArray lastGoods;
    QVariant goods, goodsName;  // shared by the rows of one goods code
    for (int i : order) {
        const Group& g = m_groups[size_t(i)];
        if (m_onHand && !g.held) continue;
        const QByteArray spelled = g.shortOnly ? spellings.value(g.goodsKey, g.goods) : g.goods;
        if (goods.isNull() || spelled != lastGoods) {
            lastGoods = spelled;
            goods = QString::fromUtf8(spelled);
            goodsName = names.value(g.goodsKey);
        }
        RecordSet::Row row;
        row.reserve(6);
        row << goods << goodsName;
        if (m_byColour) row << g.colour;
        if (m_bySize) row << g.size;
        row << g.number << g.money;
        out.appendRow(row);
    }
    return out;
}
