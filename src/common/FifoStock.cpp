#include "FifoStock.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

#include "app/Database.h"
#include "app/Transaction.h"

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
    QByteArray joined;  // goods + colour + size codes without separator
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

    // One read of every receipt and issue that passes the filter.
    std::vector<Variant> variants;
    QHash<QByteArray, int> variantOf;
    std::vector<Spelling> spellings;
    QHash<QByteArray, int> spellingOf;
    std::vector<Receipt> receipts;
    QHash<QByteArray, int> dateIndex;
    QList<QByteArray> dates;
    {
        Statement lines = db.prepare(
            "SELECT goodsCode, colorCode, sizeCode, colorName, sizeName, makerDate, billDetailId, number, "
            "price,"
            " sign FROM sCount WHERE (sign = 1 OR sign = -1)" +
            conditions);
        lines.bind(params);
        while (lines.next()) {
            // A line with a missing code has a null variant key, which matches
            // nothing: it neither remains nor uses up stock.
            if (lines.isNull(0) || lines.isNull(1) || lines.isNull(2)) continue;
            const QByteArray g = lines.utf8At(0), c = lines.utf8At(1), s = lines.utf8At(2);
            QByteArray exact = g + '\x1f' + c + '\x1f' + s;
            auto v = variantOf.find(folded(exact));
            if (v == variantOf.end()) {
                variants.push_back({});
                v = variantOf.insert(folded(exact), int(variants.size()) - 1);
            }
            const double number = lines.realAt(7);
            if (lines.integerAt(9) == -1) {
                variants[*v].issued += number;
                continue;
            }
            auto sp = spellingOf.find(exact);
            if (sp == spellingOf.end()) {
                spellings.push_back({g, lines.value(3), lines.value(4), g + c + s, 0});
                sp = spellingOf.insert(exact, int(spellings.size()) - 1);
            }
            int dateRank = -1;
            if (!lines.isNull(5)) {
                const QByteArray d = lines.utf8At(5);
                auto di = dateIndex.find(d);
                if (di == dateIndex.end()) {
                    dates << d;
                    di = dateIndex.insert(d, dates.size() - 1);
                }
                dateRank = *di;
            }
            receipts.push_back({*v, *sp, dateRank, lines.integerAt(6), number, lines.realAt(8)});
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
