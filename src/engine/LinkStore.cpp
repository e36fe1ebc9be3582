/*
 * Reads and updates the follow links between bills in tBill, where a follower names its document
 * in GLbillcode. followable gates the queries. forEachOpenLine sets the quantities delivered by
 * followers against the document's lines, and outstanding and updateReceived are built on it.
 * returnable nets posted returns against a bill's quantities, and candidates, orderState and
 * cancel read or mark order heads directly.
 */
#include "LinkStore.h"

#include <QHash>

#include "app/Database.h"

namespace {
// The 0x1f separator keeps ("A", "B C", "") apart from ("A B", "C", ""). A null value reads as an
// empty string, so a null colour and an empty one share a key.
QString lineKey(const QVariant& goods, const QVariant& colour, const QVariant& size) {
    return goods.toString() + QChar(0x1f) + colour.toString() + QChar(0x1f) + size.toString();
}
}  // namespace

bool LinkStore::followable(const QString& code, const QString& linkedKind) {
    // A blank code or kind never counts, and a NULL cancel flag counts as not cancelled.
    if (code.trimmed().isEmpty() || linkedKind.isEmpty()) return false;
    return m_db
        .scalar("SELECT 1 FROM tBill WHERE billCode = ? AND billType = ? AND COALESCE(isCancel, 0) = 0",
                {code.trimmed(), linkedKind})
        .isValid();
}

RecordSet LinkStore::outstanding(const QString& code, const QString& linkedKind, const QString& deliveringKind) {
    RecordSet out({"goodsCode", "goodsName", "colorCode", "colorName", "sizeCode", "sizeName", "price", "discount",
                   "number1", "money"});
    if (!followable(code, linkedKind)) return out;
    // withNames is true, so the name columns are filled from vOtherDetail.
    forEachOpenLine(code.trimmed(), deliveringKind, true, [&](Statement& line, double open) {
        const double price = line.realAt(6);
        // A NULL discount means factor 1. For example, price 20, discount 0.9 and 3 open gives
        // money 54.
        const double discount = line.isNull(7) ? 1 : line.realAt(7);
        out.appendRow({line.value(0), line.value(1), line.value(2), line.value(3), line.value(4), line.value(5),
                       price, discount, open, price * discount * open});
        return true;
    });
    return out;
}

QString LinkStore::variantKey(const QString& goodsCode, const QString& colorName, const QString& sizeName) {
    return goodsCode + QChar(0x1f) + colorName + QChar(0x1f) + sizeName;
}

QHash<QString, double> LinkStore::returnable(const QString& code, const QString& linkedKind,
                                             const QString& returnKind, const QString& exceptCode) {
    QHash<QString, double> left;
    // Keys use colour and size names, not the codes lineKey uses, so the two key sets never mix.
    if (!followable(code, linkedKind)) return left;
    Statement bought = m_db.prepare(
        "SELECT goodsCode, colorName, sizeName, SUM(number) FROM vOtherDetail WHERE billCode = ?"
        " GROUP BY goodsCode, colorName, sizeName");
    bought.bind({code.trimmed()});
    while (bought.next())
        left[variantKey(bought.value(0).toString(), bought.value(1).toString(), bought.value(2).toString())] +=
            bought.realAt(3);
    // Only non-draft returns count, and exceptCode is skipped so a return being edited does not
    // subtract itself. For example, bought 10 with another posted return of 4 leaves 6. A variant
    // found only in returns gets a negative entry.
    Statement returned = m_db.prepare(
        "SELECT d.goodsCode, d.colorName, d.sizeName, SUM(d.number) FROM tBill h"
        " JOIN vOtherDetail d ON d.billCode = h.billCode WHERE h.GLbillcode = ? AND h.billType = ?"
        " AND COALESCE(h.isDraft, 0) = 0 AND h.billCode <> ? GROUP BY d.goodsCode, d.colorName, d.sizeName");
    returned.bind({code.trimmed(), returnKind, exceptCode});
    while (returned.next())
        left[variantKey(returned.value(0).toString(), returned.value(1).toString(), returned.value(2).toString())] -=
            returned.realAt(3);
    return left;
}

bool LinkStore::forEachOpenLine(const QString& code, const QString& deliveringKind, bool withNames,
                                const std::function<bool(Statement&, double)>& take) {
    QHash<QString, double> delivered;
    Statement sums = m_db.prepare(
        "SELECT l.goodsCode, l.colorCode, l.sizeCode, SUM(l.number) FROM tBill h"
        " JOIN tBillDetail l ON l.billCode = h.billCode WHERE h.GLbillcode = ? AND h.billType = ?"
        " GROUP BY l.goodsCode, l.colorCode, l.sizeCode");
    sums.bind({code, deliveringKind});
    while (sums.next()) delivered[lineKey(sums.value(0), sums.value(1), sums.value(2))] += sums.realAt(3);

    // Columns: goods, name, colour, name, size, name, price, discount, number.
    Statement lines = m_db.prepare(
        withNames ? "SELECT goodsCode, goodsName, colorCode, colorName, sizeCode, sizeName, price, discount, number"
                    " FROM vOtherDetail WHERE billCode = ? ORDER BY BillDetailID"
                  : "SELECT goodsCode, NULL, colorCode, NULL, sizeCode, NULL, price, discount, number"
                    " FROM tBillDetail WHERE billCode = ? ORDER BY BillDetailID");
    lines.bind({code});
    while (lines.next()) {
        const double number = lines.realAt(8);
        // operator[] inserts 0 for a variant no follower delivered, so all its lines stay fully
        // open.
        double& left = delivered[lineKey(lines.value(0), lines.value(2), lines.value(4))];
        // Deliveries are used up in BillDetailID order. For example, lines of 5 and 3 for one
        // variant with 6 delivered serve 5 and then 1, leaving 0 and 2 open. A negative pool or a
        // negative line serves nothing.
        const double served = qBound(0.0, left, qMax(0.0, number));
        left -= served;
        const double open = number - served;
        if (open > 0 && !take(lines, open)) return true;
    }
    // False means every line was visited without being stopped.
    return false;
}

void LinkStore::updateReceived(const QString& orderCode, const QString& orderKind, const QString& deliveringKind,
                               const QDate& today) {
    const QString code = orderCode.trimmed();
    if (code.isEmpty() || orderKind.isEmpty()) return;
    const RecordSet order = m_db.query(
        "SELECT COALESCE(isReceive, 0) AS received FROM tBill"
        " WHERE billCode = ? AND billType = ? AND COALESCE(isCancel, 0) = 0",
        {code, orderKind});
    // An unknown or cancelled order is left untouched.
    if (order.isEmpty()) return;
    const bool received = order.value(0, 0).toInt() != 0;
    // The callback stops at the first open line, so open is true exactly when something is
    // outstanding.
    const bool open = forEachOpenLine(code, deliveringKind, false, [](Statement&, double) { return false; });
    // Writes only on a change of state, so an order already received keeps its first receiveDate.
    if (!open && !received)
        m_db.exec("UPDATE tBill SET isReceive = 1, receiveDate = ? WHERE billCode = ? AND billType = ?",
                  {today, code, orderKind});
    else if (open && received)
        m_db.exec("UPDATE tBill SET isReceive = 0, receiveDate = NULL WHERE billCode = ? AND billType = ?",
                  {code, orderKind});
}

RecordSet LinkStore::candidates(const QString& linkedKind, const QDate& from, const QDate& to,
                                const QString& handler, const QString& maker) {
    QString sql =
        "SELECT billCode, makerDate, custName, depotName, f_user, maker, oldBill, totalMoney, remark, billType"
        " FROM tBill WHERE billType = ? AND COALESCE(isReceive, 0) = 0 AND COALESCE(isCancel, 0) = 0"
        " AND makerDate >= ? AND makerDate < ?";
    // Dates may carry a time: the last day counts whole.
    QVariantList params{linkedKind, from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)};
    if (!handler.trimmed().isEmpty()) {
        sql += " AND f_user = ?";
        params << handler.trimmed();
    }
    if (!maker.trimmed().isEmpty()) {
        sql += " AND maker = ?";
        params << maker.trimmed();
    }
    // Newest first, with billCode breaking ties on the same makerDate.
    return m_db.query(sql + " ORDER BY makerDate DESC, billCode DESC", params);
}

// Looks up by code alone, of any kind and cancelled or not; every field keeps its default when no
// row exists.
LinkStore::OrderState LinkStore::orderState(const QString& code) {
    OrderState state;
    const RecordSet row = m_db.query(
        "SELECT COALESCE(isDraft, 0), COALESCE(isReceive, 0), COALESCE(isCancel, 0), custName, depotName, billType"
        " FROM tBill WHERE billCode = ?",
        {code});
    if (row.isEmpty()) return state;
    state.exists = true;
    state.draft = row.value(0, 0).toInt() != 0;
    state.received = row.value(0, 1).toInt() != 0;
    state.cancelled = row.value(0, 2).toInt() != 0;
    state.partner = row.value(0, 3).toString();
    state.depot = row.value(0, 4).toString();
    state.kind = row.value(0, 5).toString();
    return state;
}

void LinkStore::cancel(const QString& code, const QDate& today) {
    // Kind and current state are not checked; an unknown code updates no row.
    m_db.exec("UPDATE tBill SET isCancel = 1, cancelDate = ? WHERE billCode = ?", {today, code});
}
