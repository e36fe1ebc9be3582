#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "common/StatFilter.h"

// Where a statement reads counted movements: the movement summary the
// engine keeps per day (the program's answers), or the bill lines with
// their heads (the reference the summary must equal, and every answer the
// summary does not cover: a kind's lines with its drafts).
enum class StatSource { Summary, Lines };

// A statement and the values it binds, in the order of its "?" marks.
struct StatStatement {
    QString sql;
    QVariantList params;
};

// The statements of the statistics: plain functions from a filter to a
// statement. Lines are reached through their heads' kind-and-date indexes
// and summed by codes before names are joined to the sums; partners and
// depots are summed by name (the store adds the name's code). Net quantity
// and money of a sale are -number × sign and -money × sign. The statements
// of the profit statistics add returnNumber and returnCost: the part of the
// net quantity that came back from customers at a cost of its own (the
// line's costPrice, the cost the lot ledger takes it in at) and that cost,
// both net (a return counts negative); the rest is costed at the price the
// user chooses.
namespace StatStatements {

// 批发单, 批发退货单, 零售单, 零售退货单 / the first two / the last two.
const QStringList& salesKinds();
const QStringList& wholesaleKinds();
const QStringList& retailKinds();

// The lines of one kind, drafts included, summed without sign per variant:
// innum, inmoney.
StatStatement kindSummary(const StatFilter& f);
// The lines of one kind themselves, newest first.
StatStatement kindDetail(const StatFilter& f);
// Per variant: net movement num (a transfer's two sides cancel), purchases
// buynumber / buymey and retail salenumber / salemey, each × sign.
StatStatement goodsFlow(const StatFilter& f, StatSource source = StatSource::Summary);
// Wholesale per day and goods item: sellNumber, sellMoney, buyPrice.
StatStatement wholesaleByDayAndGoods(const StatFilter& f, StatSource source = StatSource::Summary);
// Wholesale per day, customer (with its smallest code customCode), goods
// item and price, by day and customer code.
StatStatement wholesaleByCustomer(const StatFilter& f, StatSource source = StatSource::Summary);
// Sales per depot and goods item.
StatStatement salesByDepotAndGoods(const StatFilter& f, StatSource source = StatSource::Summary);
// Retail per variant, highest quantity first, with the catalogue's
// purchase price buyPrice; the column gain is left to the store (exact
// money over that price).
StatStatement retailRanking(const StatFilter& f, StatSource source = StatSource::Summary);
// Wholesale per depot (with its smallest code depotCode, ordered by it) and
// goods item (colour, size): batchNum, batchMoney, batchAVGPrice and the last
// sale's date lastDate.
StatStatement wholesaleSellers(const StatFilter& f, StatSource source = StatSource::Summary);
// Sales per day (goods item, depot): wholesale, retail and both (the
// column sellMoney left to the store, which adds the two exactly).
StatStatement dailySales(const StatFilter& f, StatSource source = StatSource::Summary);
// Counted lines per goods item (colour, size) and depot: tNum and the
// sales' tSaleNum (null without sales), for the depot comparison.
StatStatement depotComparison(const StatFilter& f, StatSource source = StatSource::Summary);
// Sales quantity per customer or depot (with its smallest code, customCode
// or depotCode, ordered by it), goods item (colour, size) and month
// ("yyyy-MM"), for the monthly cross-tab.
StatStatement monthlySales(const StatFilter& f, StatSource source = StatSource::Summary);
// Net sales quantity per variant (goodsCode, colorCode, sizeCode, sold),
// wholesale and retail, returns taken off.
StatStatement variantSales(const StatFilter& f, StatSource source = StatSource::Summary);
// Σ money × sign and Σ number × sign over the purchases and purchase
// returns of a goods item (all when the code is empty), any date.
StatStatement purchaseSums(const QString& goodsCode, StatSource source = StatSource::Summary);
// The same lines one by one (money × sign, number × sign), for summing in
// code (from the lines only: the summary sums them by goods item).
StatStatement purchaseLines();
// Depots in the order they were entered, one per name with its smallest
// code.
StatStatement depots();

}  // namespace StatStatements
