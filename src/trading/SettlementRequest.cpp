/*
 * Converts a settlement request to and from the flat variant map that a window request carries, so
 * the window that opens a settlement and the settlement itself agree on one shape.
 * toWindowRequest() turns each bill line into a map keyed by its field names, and from() reads the
 * same keys back. A key that is missing reads back as an empty string, 0 or false.
 */
#include "SettlementRequest.h"

WindowRequest SettlementRequest::toWindowRequest() const {
    QVariantList rows;
    for (const Line& l : lines)
        rows << QVariantMap{{"balanceKind", l.balanceKind}, {"billCode", l.billCode},   {"date", l.date},
                            {"totalMoney", l.totalMoney},   {"costMoney", l.costMoney}, {"payMoney", l.payMoney},
                            {"oweMoney", l.oweMoney}};
    return WindowRequest{"bill", {{"partner", partner}, {"maker", maker}, {"received", received}, {"lines", rows},
                                {"useSurplus", useSurplus}}};
}

SettlementRequest SettlementRequest::from(const WindowRequest& request) {
    SettlementRequest r;
    r.partner = request.values.value("partner").toString();
    r.maker = request.values.value("maker").toString();
    // received stays a QVariant so that a null value survives the round trip and still means the
    // settlement uses its own total.
    r.received = request.values.value("received");
    r.useSurplus = request.values.value("useSurplus").toBool();
    for (const QVariant& v : request.values.value("lines").toList()) {
        const QVariantMap m = v.toMap();
        r.lines << Line{m.value("balanceKind").toString(), m.value("billCode").toString(), m.value("date").toString(),
                        m.value("totalMoney").toDouble(),  m.value("costMoney").toDouble(),
                        m.value("payMoney").toDouble(),    m.value("oweMoney").toDouble()};
    }
    return r;
}
