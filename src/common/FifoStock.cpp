#include "FifoStock.h"

#include <QHash>
#include <QSet>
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

void buildFifoStock(Database& db, const StockFilter& filter) {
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
        Statement lines = db.prepare(
            "SELECT goodsCode, colorCode, sizeCode, makerDate, billDetailId, number, price, sign FROM (" +
            SchemaSql::countedLinesSql(columns, joins) + ") WHERE (sign = 1 OR sign = -1)" + conditions);
        lines.bind(params);
        std::string exact, key, date;  // reused: no allocation per line
        while (lines.next()) {
            // A line with a missing code has a null variant key, which matches
            // nothing: it neither remains nor uses up stock.
            if (lines.isNull(0) || lines.isNull(1) || lines.isNull(2)) continue;
            const QByteArrayView g = lines.textView(0), c = lines.textView(1), s = lines.textView(2);
            exact.assign(g.data(), size_t(g.size()));
            exact.push_back('\x1f');
            exact.append(c.data(), size_t(c.size()));
            exact.push_back('\x1f');
            exact.append(s.data(), size_t(s.size()));
            key = exact;
            for (char& ch : key)
                if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
            auto v = variantOf.find(key);
            if (v == variantOf.end()) {
                variants.push_back({});
                v = variantOf.emplace(key, int(variants.size()) - 1).first;
            }
            const double number = lines.realAt(5);
            if (lines.integerAt(7) == -1) {
                variants[v->second].issued += number;
                continue;
            }
            auto sp = spellingOf.find(exact);
            if (sp == spellingOf.end()) {
                spellings.push_back({g.toByteArray(),
                                     colourNames.value(folded(c.toByteArray())),
                                     sizeNames.value(folded(s.toByteArray())),
                                     {},
                                     {},
                                     g.toByteArray() + c.toByteArray() + s.toByteArray(),
                                     0});
                spellings.back().colourText = spellings.back().colourName.toString().toUtf8();
                spellings.back().sizeText = spellings.back().sizeName.toString().toUtf8();
                sp = spellingOf.emplace(exact, int(spellings.size()) - 1).first;
            }
            int dateRank = -1;
            if (!lines.isNull(3)) {
                const QByteArrayView d = lines.textView(3);
                date.assign(d.data(), size_t(d.size()));
                auto di = dateIndex.find(date);
                if (di == dateIndex.end()) {
                    dates.push_back(date);
                    di = dateIndex.emplace(date, int(dates.size()) - 1).first;
                }
                dateRank = di->second;
            }
            receipts.push_back(
                {v->second, sp->second, dateRank, lines.integerAt(4), number, lines.realAt(6)});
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
    Statement insert = db.prepare(
        "INSERT INTO tTempDepotCount (goodscode, number, depotnumber, price, ColorName, SizeName)"
        " VALUES (?, ?, ?, ?, ?, ?)");
    QSet<QByteArray> started;
    for (const Receipt& r : receipts) {
        Variant& v = variants[r.variant];
        v.received += r.number;
        if (v.received < v.issued) continue;
        const Spelling& sp = spellings[r.spelling];
        const double left = v.received - v.issued;
        const QByteArray names =
            folded(sp.goods) + '\x1f' + nameKey(sp.colourName) + '\x1f' + nameKey(sp.sizeName);
        const bool first = !started.contains(names);
        if (first) started.insert(names);
        insert
            .bind({QString::fromUtf8(sp.goods), first ? left : r.number, left, r.price, sp.colourName,
                   sp.sizeName})
            .run();
    }
    tx.commit();
}
