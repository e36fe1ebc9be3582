/*
 * Reads and writes the shop's options in the tSoftMessage row, and checks a proposed opening day
 * against stored bills. load() and save() translate the walk-in customer between the name the
 * options hold and the code the row keeps. openingDayRefusal() and hasOpeningDocuments() both
 * build IN lists from the registry kinds dated on the opening day. The first query leaves those
 * opening documents out; the second looks for them.
 */
#include "ShopOptionsStore.h"

#include "app/Database.h"
#include "BillKindDef.h"

ShopOptions ShopOptionsStore::load() {
    ShopOptions o;
    // The walk-in customer is kept by code, so a new name follows; a
    // stopped or deleted customer is none.
    const RecordSet row = m_db.query(
        "SELECT s.AskNegativeStock, s.CheckoutSettles, s.CheckoutAccount, s.OpeningDate, c.customName AS walkIn"
        " FROM tSoftMessage s"
        " LEFT JOIN tCustom c ON c.customCode = s.WalkInCustomer AND COALESCE(c.isStop, 0) = 0 LIMIT 1");
    // Without an options row the defaults of ShopOptions stay.
    if (row.isEmpty()) return o;
    o.asksNegativeStock = row.value(0, "AskNegativeStock").toInt() != 0;
    o.checkoutSettles = row.value(0, "CheckoutSettles").toInt() != 0;
    o.checkoutAccount = row.value(0, "CheckoutAccount").toString();
    // The join gives NULL, and so an empty name, when the code names a stopped or missing
    // customer.
    o.walkInCustomer = row.value(0, "walkIn").toString();
    // Only the first ten characters are parsed, so a stored time part is ignored. Text that does
    // not parse gives an invalid date, meaning none set.
    o.openingDay = QDate::fromString(row.value(0, "OpeningDate").toString().left(10), Qt::ISODate);
    return o;
}

void ShopOptionsStore::save(const ShopOptions& o) {
    // An empty name stores an empty code. Otherwise the first customer with that name supplies the
    // code.
    const QVariant walkIn =
        o.walkInCustomer.isEmpty()
            ? QVariant(QString())
            : m_db.scalar("SELECT customCode FROM tCustom WHERE customName = ? LIMIT 1", {o.walkInCustomer});
    // There is no WHERE, so every row of tSoftMessage gets the values. An invalid opening day is
    // stored as NULL.
    m_db.exec(
        "UPDATE tSoftMessage SET AskNegativeStock = ?, CheckoutSettles = ?, CheckoutAccount = ?, WalkInCustomer = ?,"
        " OpeningDate = ?",
        {o.asksNegativeStock ? 1 : 0, o.checkoutSettles ? 1 : 0, o.checkoutAccount, walkIn.toString(),
         o.openingDay.isValid() ? QVariant(o.openingDay.toString(Qt::ISODate)) : QVariant()});
}

namespace {
// The kind texts of the opening documents ("期初库存单", ...), kept in the
// kind column of tBill or, for an account's, in tCashMove.moveType.
QStringList openingKindTexts() {
    QStringList texts;
    for (int id : KindRegistry::kindIds())
        if (KindRegistry::kind(id).datedOnOpeningDay) texts << KindRegistry::kind(id).storage.kindText;
    return texts;
}

// For example, 3 gives "?, ?, ?".
QString placeholders(int n) {
    return QStringList(n, "?").join(", ");
}
}  // namespace

std::optional<QString> ShopOptionsStore::openingDayRefusal(const QDate& day) {
    if (!day.isValid()) return std::nullopt;
    // Every table of dated bills, without the opening documents.
    const QStringList opening = openingKindTexts();
    const QString in = placeholders(opening.size());
    // A bill counts when its date is before the next day. Comparing against the next day's ISO
    // text also catches a bill stamped at any time on `day` itself.
    const QString next = day.addDays(1).toString(Qt::ISODate);
    // The parameters must follow the placeholders in order: tBill's date, then the kind list, then
    // the dates for tRetail, tBalance and tCashMove, then the kind list again, then the dates for
    // tFeiYong and tYingKui.
    QVariantList params{next};
    params += QVariantList(opening.cbegin(), opening.cend());
    params << next << next << next;
    params += QVariantList(opening.cbegin(), opening.cend());
    params << next << next;
    // COALESCE keeps movements with a NULL moveType in the search, since NOT IN on NULL would drop
    // them.
    const RecordSet first = m_db.query(
        "SELECT MIN(d) FROM (SELECT MIN(makerDate) AS d FROM tBill WHERE makerDate < ? AND billType NOT IN (" + in +
            ")"
            " UNION ALL SELECT MIN(makerDate) FROM tRetail WHERE makerDate < ?"
            " UNION ALL SELECT MIN(makeDate) FROM tBalance WHERE makeDate < ?"
            " UNION ALL SELECT MIN(makeDate) FROM tCashMove WHERE makeDate < ? AND COALESCE(moveType, '') NOT IN (" +
            in +
            ")"
            " UNION ALL SELECT MIN(makeDate) FROM tFeiYong WHERE makeDate < ?"
            " UNION ALL SELECT MIN(makeDate) FROM tYingKui WHERE makeDate < ?) AS earliest",
        params);
    // MIN over no rows is NULL, whose text is empty, so there is no refusal. Cutting to ten
    // characters keeps the date part for the message.
    const QString earliest = first.value(0, 0).toString().left(10);
    if (earliest.isEmpty()) return std::nullopt;
    return QStringLiteral("期初日期必须早于最早的单据日期（%1），请重新选择！").arg(earliest);
}

bool ShopOptionsStore::hasOpeningDocuments() {
    const QStringList opening = openingKindTexts();
    const QString in = placeholders(opening.size());
    QVariantList params(opening.cbegin(), opening.cend());
    // The same kind list twice, once for each IN list.
    params += params;
    // A row from either table means an opening document exists; finding no row reads as null.
    return !m_db
                .scalar("SELECT 1 FROM tBill WHERE billType IN (" + in +
                            ") UNION ALL SELECT 1 FROM tCashMove WHERE moveType IN (" + in + ") LIMIT 1",
                        params)
                .isNull();
}
