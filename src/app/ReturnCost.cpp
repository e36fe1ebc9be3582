// What goods coming back from a customer cost: LotLedger::returnCost and
// LotLedger::costReturns.
#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "Database.h"
#include "LedgerRows.h"
#include "LotLedger.h"
#include "StockWorkTable.h"
#include "schema/BillKinds.h"
#include "schema/LedgerSql.h"

namespace {

using ledger::LineRow;
using ledger::Lot;

const char* const kVariant = " AND d.goodsCode = ? AND d.colorCode = ? AND d.sizeCode = ?";

// The variant's counted movements (with `extraColumns` after them).
Statement variantMovements(Database& db, const QString& goods, const QString& colour, const QString& size,
                           const QString& extraColumns = {}) {
    Statement lines = db.prepare(LedgerSql::movementsSql(kVariant, extraColumns));
    lines.bind({goods, colour, size, goods, colour, size});
    return lines;
}

// The unit cost of the variant's most recent issue dated on or before `date`
// (its first ten characters; empty: any date), other than a transfer's,
// with a positive quantity. Issues are taken in the order of their date,
// line id and line table and use up the receipts in the order the ledger
// uses them up (lotBefore), first in, first out: an issue costs what the
// receipts it used up cost. Nothing when there is no such issue or it used
// up no receipt (issued beyond what was received).
std::optional<double> lastIssueCost(const std::vector<LineRow>& moves, const QByteArray& date) {
    std::vector<Lot> receipts;
    std::vector<const LineRow*> issues;
    for (const LineRow& m : moves) {
        if (m.transfer || !m.hasCodes()) continue;
        if (m.sign == 1)
            receipts.push_back({m.goods, m.colour, m.size, m.date, m.lineId, m.source, m.number, m.price});
        else if (m.sign == -1)
            issues.push_back(&m);
    }
    std::sort(receipts.begin(), receipts.end(), ledger::lotBefore);
    std::sort(issues.begin(), issues.end(), [](const LineRow* a, const LineRow* b) {
        if (a->date.isNull() != b->date.isNull()) return a->date.isNull();
        if (a->date != b->date) return a->date < b->date;
        if (a->lineId != b->lineId) return a->lineId < b->lineId;
        return a->source < b->source;
    });
    const QByteArray day = date.left(10);
    double issuedBefore = 0, from = 0, quantity = 0;
    for (const LineRow* issue : issues) {
        if (!day.isEmpty() && !issue->date.isNull() && issue->date.left(10) > day) break;
        if (issue->number > 0) {
            from = issuedBefore;
            quantity = issue->number;
        }
        issuedBefore += issue->number;
    }
    if (quantity <= 0) return std::nullopt;
    // The part of the receipts' running total the issue took.
    const double to = from + quantity;
    double position = 0, covered = 0, value = 0;
    for (const Lot& r : receipts) {
        if (r.number > 0) {
            const double overlap = std::min(position + r.number, to) - std::max(position, from);
            if (overlap > 0) {
                covered += overlap;
                value += overlap * r.price;
            }
        }
        position += r.number;
    }
    if (covered <= 0) return std::nullopt;
    // to the ten-thousandth, as money is kept
    return std::round(value / covered * 10000) / 10000;
}

double purchasePrice(Database& db, const QString& goods) {
    return db.scalar("SELECT buyPrice FROM tGoods WHERE goodsCode = ?", {goods}).toDouble();
}

}  // namespace

namespace LotLedger {

double returnCost(Database& db, const QString& goodsCode, const QString& colorCode, const QString& sizeCode,
                  const QString& date) {
    std::vector<LineRow> moves;
    Statement lines = variantMovements(db, goodsCode, colorCode, sizeCode);
    while (lines.next()) moves.push_back(LineRow::read(lines, 0));
    if (const std::optional<double> cost = lastIssueCost(moves, date.toUtf8())) return *cost;
    return purchasePrice(db, goodsCode);
}

void costReturns(Database& db) {
    const QStringList kinds = receiptsAtCostKindTexts();
    // One line to cost, where it is stored.
    struct Pending {
        int source;
        qint64 lineId;
        QByteArray bill, date;
        QString goods, colour, size;
    };
    std::vector<QByteArray> variants;  // in the order first met
    QHash<QByteArray, std::vector<Pending>> pending;
    {
        Statement lines = db.prepare(LedgerSql::uncostedReturnsSql(int(kinds.size())));
        QVariantList params;  // the kinds once per line table
        for (qsizetype arm = 0; arm < LedgerSql::sources().size(); ++arm)
            for (const QString& kind : kinds) params << kind;
        lines.bind(params);
        while (lines.next()) {
            Pending p{int(lines.integerAt(0)), lines.integerAt(1), foldCase(ledger::text(lines, 2)),
                      ledger::text(lines, 3), lines.value(4).toString(), lines.value(5).toString(),
                      lines.value(6).toString()};
            if (p.goods.isNull() || p.colour.isNull() || p.size.isNull()) continue;  // not counted
            const QByteArray key = ledger::variantKey(p.goods.toUtf8(), p.colour.toUtf8(), p.size.toUtf8());
            auto it = pending.find(key);
            if (it == pending.end()) {
                variants.push_back(key);
                it = pending.insert(key, {});
            }
            it->push_back(std::move(p));
        }
    }
    QHash<QString, double> purchasePrices;
    for (const QByteArray& key : variants) {
        std::vector<Pending>& lines = pending[key];
        // Oldest first: an earlier return, once costed, is a receipt at its
        // cost for the ones after it.
        std::sort(lines.begin(), lines.end(), [](const Pending& a, const Pending& b) {
            if (a.date.isNull() != b.date.isNull()) return a.date.isNull();
            if (a.date != b.date) return a.date < b.date;
            if (a.lineId != b.lineId) return a.lineId < b.lineId;
            return a.source < b.source;
        });
        const Pending& first = lines.front();
        std::vector<LineRow> moves;
        std::vector<QByteArray> bills;
        {
            Statement st = variantMovements(db, first.goods, first.colour, first.size, ", d.billCode");
            while (st.next()) {
                moves.push_back(LineRow::read(st, 0));
                bills.push_back(foldCase(ledger::text(st, 12)));
            }
        }
        for (const Pending& p : lines) {
            // As when the bill was written: its own lines did not count yet.
            std::vector<LineRow> before;
            for (size_t i = 0; i < moves.size(); ++i)
                if (moves[i].source != p.source || bills[i] != p.bill) before.push_back(moves[i]);
            double cost;
            if (const std::optional<double> issued = lastIssueCost(before, p.date)) {
                cost = *issued;
            } else {
                auto price = purchasePrices.find(p.goods.toLower());
                if (price == purchasePrices.end())
                    price = purchasePrices.insert(p.goods.toLower(), purchasePrice(db, p.goods));
                cost = *price;
            }
            for (LineRow& m : moves)
                if (m.source == p.source && m.lineId == p.lineId) {
                    if (m.sign == -1) {
                        m.sign = 1;
                        m.number = -m.number;
                    }
                    m.price = cost;
                }
            for (const LedgerSql::Source& s : LedgerSql::sources())
                if (s.id == p.source) db.exec(LedgerSql::setCostSql(s), {cost, p.lineId});
        }
    }
}

}  // namespace LotLedger
