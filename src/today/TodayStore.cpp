/*
 * Reads the start page's figures one group at a time from a Database, using the statistics store,
 * lot ledger, settlement store and cash store. fill() picks the readers for a group and marks that
 * group in f.groups. TodayFigures::take() later copies just that group into the panel's figures.
 * The runs-out rule and the 30-day window are shared by runningOut(), lastDays() and TodayLinks.
 */
#include "TodayStore.h"

#include <QHash>

#include "app/Database.h"
#include "app/LotLedger.h"
#include "schema/BillKinds.h"
#include "settlement/CashStore.h"
#include "engine/MoneySums.h"
#include "settlement/SettlementStore.h"
#include "statistics/StatisticsStore.h"

namespace {

QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

QString kindText(int id) {
    return billKind(id).kindText;
}

StatFilter period(const QDate& from, const QDate& to) {
    StatFilter f;
    f.from = from;
    f.to = to;
    return f;
}

}  // namespace

// The store keeps a reference to db, so the Database must outlive it. That is why the panel and
// the worker build one per read.
TodayStore::TodayStore(Database& db, StatSource source) : m_db(db), m_source(source) {}

// Example with coverDays 7 and sold 60: stock 10 gives 300 < 420, so it runs out. Stock 14 gives
// 420 < 420, which is false, so exactly seven days of cover is enough.
bool TodayStore::runsOut(double stock, double sold, int coverDays) {
    return sold > 0 && stock * kSalesDays < double(coverDays) * sold;
}

SalesFigures TodayStore::sales(const QDate& from, const QDate& to) {
    SalesFigures s;
    StatisticsStore stats(m_db, m_source);
    const StatFilter f = period(from, to);
    // Pieces and money are totals of the daily rows over the range. Profit comes from a second
    // statistic over the same filter.
    const RecordSet days = stats.dailySales(f).rows;
    for (int r = 0; r < days.rowCount(); ++r) {
        s.pieces += days.value(r, "sellNumber").toDouble();
        s.money += MoneySums::of(days.value(r, "sellMoney"));
    }
    const RecordSet profit = stats.sellProfit(f).rows;
    for (int r = 0; r < profit.rowCount(); ++r) s.profit += MoneySums::of(profit.value(r, "profit"));
    s.bills = billCount(from, to);
    return s;
}

int TodayStore::billCount(const QDate& from, const QDate& to) {
    // posted bills only: a draft has sold nothing yet
    const QVariantList range{iso(from), iso(to.addDays(1))};
    // The order follows the placeholders: two wholesale kinds, range, two retail kinds, range.
    const QVariantList params = QVariantList{kindText(BillKindId::Wholesale), kindText(BillKindId::WholesaleReturn)} +
                                range +
                                QVariantList{kindText(BillKindId::Retail), kindText(BillKindId::RetailReturn)} + range;
    return m_db
        .scalar("SELECT (SELECT count(*) FROM tBill WHERE billType IN (?, ?) AND makerDate >= ? AND makerDate < ?"
                " AND COALESCE(isDraft, 0) = 0) + (SELECT count(*) FROM tRetail WHERE billType IN (?, ?)"
                " AND makerDate >= ? AND makerDate < ? AND COALESCE(isDraft, 0) = 0)",
                params)
        .toInt();
}

// Days without sales get zero rows, so the chart always has kSalesDays consecutive bars ending on
// day.
RecordSet TodayStore::lastDays(const QDate& day) {
    const QDate first = day.addDays(1 - kSalesDays);
    const RecordSet sold = StatisticsStore(m_db, m_source).dailySales(period(first, day)).rows;
    QHash<QString, int> rowOf;
    // A lookup from date text to row. It matches only if dailySales gives makerDate in the same
    // ISO form that iso() produces.
    for (int r = 0; r < sold.rowCount(); ++r) rowOf.insert(sold.value(r, "makerDate").toString(), r);
    RecordSet out({"makerDate", "batchMoney", "retailMoney"});
    for (QDate d = first; d <= day; d = d.addDays(1)) {
        const int r = rowOf.value(iso(d), -1);
        out.appendRow({iso(d), r < 0 ? 0.0 : sold.value(r, "batchMoney").toDouble(),
                       r < 0 ? 0.0 : sold.value(r, "retailMoney").toDouble()});
    }
    return out;
}

int TodayStore::runningOut(const QDate& day, int coverDays) {
    const QHash<QByteArray, double> stock = LotLedger::variantStock(m_db);
    const StatStatement st = StatStatements::variantSales(period(day.addDays(1 - kSalesDays), day), m_source);
    // The sales per variant as the engine groups them (codes without regard
    // to case), summed again here under the ledger's keys.
    QHash<QByteArray, double> sold;
    Statement rows = m_db.prepare(st.sql);
    rows.bind(st.params);
    QByteArray key;
    while (rows.next()) {
        key.clear();
        // The three text columns are joined with a separator byte and then lowercased. Rows that
        // differ only by case in their codes add into one entry.
        key.append(rows.textView(0)).append('\x1f').append(rows.textView(1)).append('\x1f').append(rows.textView(2));
        sold[key.toLower()] += rows.realAt(3);
    }
    int count = 0;
    // Only variants sold in the window are tested. A variant missing from the ledger counts as
    // stock 0, so any sale of it runs out.
    for (auto it = sold.cbegin(); it != sold.cend(); ++it)
        if (runsOut(stock.value(it.key()), it.value(), coverDays)) ++count;
    return count;
}

void TodayStore::fillAttention(TodayFigures& f) {
    f.runningOut = runningOut(f.day, f.coverDays);
    // Drafts of every kind of bill, wherever they are kept.
    const RecordSet drafts = m_db.query(
        "SELECT SUM(n), MIN(d) FROM (SELECT count(*) AS n, MIN(makerDate) AS d FROM tBill WHERE isDraft = 1"
        " UNION ALL SELECT count(*), MIN(makerDate) FROM tRetail WHERE isDraft = 1"
        " UNION ALL SELECT count(*), MIN(makeDate) FROM tBalance WHERE isDraft = 1"
        " UNION ALL SELECT count(*), MIN(makeDate) FROM tFeiYong WHERE isDraft = 1"
        " UNION ALL SELECT count(*), MIN(makeDate) FROM tCashMove WHERE isDraft = 1"
        " UNION ALL SELECT count(*), MIN(makeDate) FROM tYingKui WHERE isDraft = 1)");
    // Sums the six per-table counts. MIN is NULL when no table has drafts, which leaves
    // oldestDraft invalid.
    f.drafts = drafts.value(0, 0).toInt();
    // Keeps the first ten characters, so a date-time value parses as its date.
    f.oldestDraft = QDate::fromString(drafts.value(0, 1).toString().left(10), Qt::ISODate);
    // Orders still to be received or delivered: posted, not fully served, not cancelled.
    const QString purchase = kindText(BillKindId::PurchaseOrder), wholesale = kindText(BillKindId::WholesaleOrder);
    const RecordSet orders = m_db.query(
        "SELECT billType, count(*) FROM tBill WHERE billType IN (?, ?) AND COALESCE(isDraft, 0) = 0"
        " AND COALESCE(isReceive, 0) = 0 AND COALESCE(isCancel, 0) = 0 GROUP BY billType",
        {purchase, wholesale});
    // A kind with no open orders produces no row, so both counts start at zero.
    f.purchaseOrders = f.wholesaleOrders = 0;
    for (int r = 0; r < orders.rowCount(); ++r)
        (orders.value(r, 0).toString() == purchase ? f.purchaseOrders : f.wholesaleOrders) += orders.value(r, 1).toInt();
}

void TodayStore::fill(TodayFigures& f, TodayFigures::Group g) {
    switch (g) {
        // Today is a one-day range: from and to are both f.day.
        case TodayFigures::TodayGroup: f.today = sales(f.day, f.day); break;
        case TodayFigures::MonthGroup:
            // The month runs from the first of day's month through day. The same group carries the
            // 30-day rows for the chart.
            f.month = sales(QDate(f.day.year(), f.day.month(), 1), f.day);
            f.days = lastDays(f.day);
            break;
        case TodayFigures::StockGroup: {
            const LotLedger::StockTotals t = LotLedger::stockTotals(m_db);
            f.stockPieces = t.quantity;
            f.stockValue = t.value;
            f.shortVariants = t.shortVariants;
            break;
        }
        case TodayFigures::MoneyGroup: {
            SettlementStore settlements(m_db);
            f.customersOwe = settlements.owedByAll(SettlementStore::settledKinds(false));
            f.suppliersOwed = settlements.owedByAll(SettlementStore::settledKinds(true));
            // Cleared first so that a reused TodayFigures does not append to earlier accounts.
            f.accounts.clear();
            const RecordSet accounts = CashStore(m_db).position(QString());
            for (int r = 0; r < accounts.rowCount(); ++r)
                f.accounts << AccountFigure{accounts.value(r, "bankName").toString(),
                                            MoneySums::of(accounts.value(r, "money"))};
            break;
        }
        case TodayFigures::AttentionGroup: fillAttention(f); break;
        case TodayFigures::AllGroups: break;
    }
    // The group is marked even when its readers return nothing. An exception skips this line, so a
    // failed group stays unmarked.
    f.groups |= g;
}

void TodayFigures::take(const TodayFigures& o, Group g) {
    switch (g) {
        case TodayGroup: today = o.today; break;
        case MonthGroup:
            month = o.month;
            days = o.days;
            break;
        case StockGroup:
            stockPieces = o.stockPieces;
            stockValue = o.stockValue;
            shortVariants = o.shortVariants;
            break;
        case MoneyGroup:
            customersOwe = o.customersOwe;
            suppliersOwed = o.suppliersOwed;
            accounts = o.accounts;
            break;
        case AttentionGroup:
            runningOut = o.runningOut;
            drafts = o.drafts;
            oldestDraft = o.oldestDraft;
            purchaseOrders = o.purchaseOrders;
            wholesaleOrders = o.wholesaleOrders;
            break;
        // This copies everything, groups included, and returns before the OR so the copied mask
        // stands as it is.
        case AllGroups: *this = o; return;
    }
    groups |= g;
}
