/*
 * Maps each start-page figure key to the window that explains it, and derives from that map
 * whether a figure shows and what date range the window opens with. TodayPanel calls visible() to
 * hide figures and open() to launch windows, while periodOf() reads the day and oldest draft of
 * the figures already loaded. A figure shows only when its window is named, the operator may use
 * it, and, for cost figures, the cost right is held.
 */
#include "TodayLinks.h"

#include "TodayStore.h"
#include "app/MenuTable.h"
#include "app/Session.h"

namespace TodayLinks {

const QList<TodayLink>& all() {
    using P = TodayLink::Period;
    // Built once on first call and shared after that. Keys not listed here, such as the pieces and
    // bill counts, get an empty TodayLink from find().
    static const QList<TodayLink> links = {
        {"todaySales", "TfrmXHZRTJ", {}, false, false, P::Today, {}},
        {"monthSales", "TfrmXHZRTJ", {}, false, false, P::Month, {}},
        {"lastDays", "TfrmXHZRTJ", {}, false, false, P::LastDays, {}},
        {"todayProfit", "TfrmXHMLTJ", {}, false, true, P::Today, {}},
        {"monthProfit", "TfrmXHMLTJ", {}, false, true, P::Month, {}},
        {"stockPieces", "TfrmGoodsDepot", {}, false, false, P::None, {}},
        {"stockValue", "TfrmGoodsDepot", {}, false, true, P::None, {}},
        {"shortVariants", "TfrmGoodsDepot", {}, false, false, P::None, {"cbColor", "cbSize"}},
        {"customersOwe", "TfrmSaleBalance", {}, true, false, P::None, {}},
        {"suppliersOwed", "TfrmStockBalance", {}, true, false, P::None, {}},
        {"accounts", "TfrmCashStat", {}, false, false, P::None, {}},
        {"runningOut", "TfrmCXHPTJ", {}, false, false, P::LastDays, {"chkColor", "chkSize"}},
        {"drafts", "TfrmBillStat", {}, false, false, P::Drafts, {}},
        {"purchaseOrders", "TfrmOrder", QStringLiteral("进货订单"), true, false, P::None, {}},
        {"wholesaleOrders", "TfrmOrder", QStringLiteral("批发订单"), true, false, P::None, {}},
    };
    return links;
}

TodayLink find(const QString& key) {
    // A linear search over the fifteen entries. The first match wins.
    for (const TodayLink& l : all())
        if (l.key == key) return l;
    // The default TodayLink has an empty window and Period::None, so visible() rejects it and
    // periodOf() gives invalid dates.
    return {};
}

bool visible(const Session& session, const TodayLink& link) {
    // This rejects unknown keys before any rights check.
    if (link.window.isEmpty()) return false;
    if (link.cost && !session.hasRight(kCostRight)) return false;
    return MenuTable::mayUse(session, link.window, link.modeText);
}

bool visible(const Session& session, const QString& key) {
    return visible(session, find(key));
}

QPair<QDate, QDate> periodOf(const TodayLink& link, const TodayFigures& f) {
    switch (link.period) {
        case TodayLink::Period::None: break;
        case TodayLink::Period::Today: return {f.day, f.day};
        case TodayLink::Period::Month: return {QDate(f.day.year(), f.day.month(), 1), f.day};
        // The range counts day itself. With kSalesDays 30, from is day minus 29, which gives 30
        // days.
        case TodayLink::Period::LastDays: return {f.day.addDays(1 - TodayStore::kSalesDays), f.day};
        case TodayLink::Period::Drafts:
            // The range starts at the oldest draft only when it exists and falls before day.
            // Otherwise the window opens on day alone.
            return {f.oldestDraft.isValid() && f.oldestDraft < f.day ? f.oldestDraft : f.day, f.day};
    }
    return {};
}

}  // namespace TodayLinks
