#include "FifoStock.h"

#include <QHash>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Database.h"
#include "app/Transaction.h"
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

// Codes and names compare as the tables' columns do: without regard to the
// case of Latin letters.
QByteArray folded(QByteArray text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// One variant (goods, colour and size code): what was issued of it and,
// while the receipts are walked, what has been received so far.
struct Variant {
    double issued = 0;
    double received = 0;
};

// One spelling of a variant's codes as the lines hold them, with the names
// the lines show and the sort rank of the joined codes.
struct Spelling {
    QByteArray goods;
    QVariant colourName, sizeName;
    QByteArray colourText, sizeText;  // the names as UTF-8 for the work table
    QByteArray joined;                // goods + colour + size codes without separator
    int rank = 0;
    int variant = 0;
};

struct Receipt {
    int variant;
    int spelling;
    int dateRank;  // -1: no date (sorts first, as the engine sorts nulls)
    qint64 lineId;
    double number;
    double price;
};

QByteArray nameKey(const QVariant& v) {
    return v.isNull() ? QByteArray("\x1e") : folded(v.toString().toUtf8());
}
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
    if (!kindName.isEmpty()) {
        const QString code = db.scalar("SELECT code FROM tKind WHERE name = ?", {kindName}).toString();
        out +=
            " AND typeName IN (SELECT name FROM tKind WHERE TableName = 'goodsKind'"
            " AND substr(code, 1, length(?)) = ?)";
        params << code << code;
    }
    return out;
}

void buildFifoStock(Database& db, const StockFilter& filter, FifoSummary* summary) {
    QVariantList params;
    const QString conditions = filter.sql(db, params);
    Transaction tx(db);
    for (const char* table : {"tTempCountIn", "tTempIn", "tTempOut", "tTempDepotCount"})
        db.exec(QString("DELETE FROM ") + table);

    // Colour and size names as the stock views show them (codes compare
    // without regard to case; an unknown code has no name).
    QHash<QByteArray, QVariant> colourNames, sizeNames;
    {
        Statement names = db.prepare("SELECT colorCode, colorName FROM Dict_color");
        while (names.next()) colourNames.insert(folded(names.utf8At(0)), names.value(1));
        Statement sizes = db.prepare("SELECT sizeCode, sizeName FROM Dict_size");
        while (sizes.next()) sizeNames.insert(folded(sizes.utf8At(0)), sizes.value(1));
    }

    // One read of every receipt and issue that passes the filter: the counted
    // lines with just the columns the filter and the walk need.
    QString columns =
        "d.goodsCode AS goodsCode, d.colorCode AS colorCode, d.sizeCode AS sizeCode, h.makerDate AS "
        "makerDate,"
        " d.BillDetailID AS billDetailId, d.number AS number, d.price AS price, d.money AS money,"
        " %SIGN% AS sign, %DEPOT% AS depotName";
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
            " number, price, sign FROM (" +
            SchemaSql::countedLinesSql(columns, joins) + ") WHERE (sign = 1 OR sign = -1)" + conditions);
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
                fresh.colourName = colourNames.value(folded(parts.value(1)));
                fresh.sizeName = sizeNames.value(folded(parts.value(2)));
                fresh.colourText = fresh.colourName.toString().toUtf8();
                fresh.sizeText = fresh.sizeName.toString().toUtf8();
                fresh.joined = parts.value(0) + parts.value(1) + parts.value(2);
                fresh.variant = v->second;
                spellings.push_back(std::move(fresh));
                sp = spellingOf.emplace(exact, int(spellings.size()) - 1).first;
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
            receipts.push_back({variant, sp->second, dateRank, lines.integerAt(2), number, lines.realAt(4)});
        }
    }

    // Receipts in the order of their joined codes (byte order, as the engine
    // orders an expression), then date, then line id.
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
        return a.lineId < b.lineId;
    });

    // Walk the receipts oldest first: a receipt remains once the running
    // total reaches what was issued; the first remaining receipt of each
    // goods code, colour name and size name keeps only what is left of it.
    // Rows go in by a hundred per statement; the tail one by one.
    const QString insertHead =
        "INSERT INTO tTempDepotCount (goodscode, number, depotnumber, price, ColorName, SizeName) VALUES ";
    constexpr int kBatch = 100;
    QStringList placeholders;
    for (int i = 0; i < kBatch; ++i) placeholders << "(?, ?, ?, ?, ?, ?)";
    Statement batch = db.prepare(insertHead + placeholders.join(", "));
    Statement single = db.prepare(insertHead + placeholders.first());
    struct Row {
        int spelling;
        double number, left, price;
    };
    std::vector<Row> pending;
    pending.reserve(kBatch);
    auto flush = [&](Statement& statement, size_t first, size_t count) {
        statement.reset();
        for (size_t i = 0; i < count; ++i) {
            const Row& row = pending[first + i];
            const Spelling& sp = spellings[size_t(row.spelling)];
            const int at = int(i) * 6;
            statement.bindText(at + 1, sp.goods)
                .bindReal(at + 2, row.number)
                .bindReal(at + 3, row.left)
                .bindReal(at + 4, row.price)
                .bindText(at + 5, sp.colourText, sp.colourName.isNull())
                .bindText(at + 6, sp.sizeText, sp.sizeName.isNull());
        }
        statement.run();
    };

    // Which spellings share a goods code, colour name and size name (the
    // first remaining receipt of each such group keeps only what is left).
    std::vector<int> nameGroup(spellings.size(), -1), summaryGroup(spellings.size(), -1);
    std::unordered_map<std::string, int> nameGroups;
    std::vector<char> started;
    for (const Receipt& r : receipts) {
        Variant& v = variants[size_t(r.variant)];
        v.received += r.number;
        if (v.received < v.issued) continue;
        const Spelling& sp = spellings[size_t(r.spelling)];
        int& group = nameGroup[size_t(r.spelling)];
        if (group < 0) {
            const QByteArray names =
                folded(sp.goods) + '\x1f' + nameKey(sp.colourName) + '\x1f' + nameKey(sp.sizeName);
            group = nameGroups.emplace(names.toStdString(), int(nameGroups.size())).first->second;
            if (size_t(group) >= started.size()) started.resize(size_t(group) + 1, 0);
        }
        const double left = v.received - v.issued;
        const bool first = !started[size_t(group)];
        started[size_t(group)] = 1;
        const double number = first ? left : r.number;
        pending.push_back({r.spelling, number, left, r.price});
        if (pending.size() == kBatch) {
            flush(batch, 0, kBatch);
            pending.clear();
        }
        if (summary) {
            int& s = summaryGroup[size_t(r.spelling)];
            if (s < 0) s = summary->groupOf(sp.goods, sp.colourName, sp.sizeName);
            summary->add(s, number, r.price);
        }
    }
    for (size_t i = 0; i < pending.size(); ++i) flush(single, i, 1);
    tx.commit();
}

int FifoSummary::groupOf(const QByteArray& goods, const QVariant& colour, const QVariant& size) {
    QByteArray key = folded(goods);
    if (m_byColour) key += '\x1f' + nameKey(colour);
    if (m_bySize) key += '\x1f' + nameKey(size);
    auto it = m_index.constFind(key);
    if (it == m_index.constEnd()) {
        m_groups.append(Group{goods, m_byColour ? colour : QVariant(), m_bySize ? size : QVariant(), 0, 0});
        it = m_index.insert(key, m_groups.size() - 1);
    }
    return *it;
}

void FifoSummary::add(int group, double number, double price) {
    Group& g = m_groups[group];
    g.number += number;
    g.money += number * price;
}

RecordSet FifoSummary::rows(Database& db) const {
    // Ordered as the engine orders the grouped columns: nulls first, then
    // text without regard to case.
    auto compareText = [](const QVariant& a, const QVariant& b) {
        if (a.isNull() || b.isNull()) return int(b.isNull()) - int(a.isNull());
        const QByteArray x = folded(a.toString().toUtf8()), y = folded(b.toString().toUtf8());
        return x < y ? -1 : y < x ? 1 : 0;
    };
    QList<int> order;
    for (int i = 0; i < m_groups.size(); ++i) order << i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Group &x = m_groups[a], &y = m_groups[b];
        const QByteArray gx = folded(x.goods), gy = folded(y.goods);
        if (gx != gy) return gx < gy;
        if (const int c = compareText(x.colour, y.colour)) return c < 0;
        return compareText(x.size, y.size) < 0;
    });
    QStringList columns = {"goodsCode", "goodsName"};
    if (m_byColour) columns << "colorName";
    if (m_bySize) columns << "sizeName";
    columns << "goodsNumber"
            << "totalmoney";
    RecordSet out(columns);
    QHash<QByteArray, QVariant> names;
    {
        Statement goods = db.prepare("SELECT goodsCode, goodsName FROM tGoods");
        while (goods.next()) names.insert(folded(goods.utf8At(0)), goods.value(1));
    }
    for (int i : order) {
        const Group& g = m_groups[i];
        RecordSet::Row row;
        row << QString::fromUtf8(g.goods) << names.value(folded(g.goods));
        if (m_byColour) row << g.colour;
        if (m_bySize) row << g.size;
        row << g.number << g.money;
        out.appendRow(row);
    }
    return out;
}
