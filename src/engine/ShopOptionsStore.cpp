#include "ShopOptionsStore.h"

#include "app/Database.h"

ShopOptions ShopOptionsStore::load() {
    ShopOptions o;
    // The walk-in customer is kept by code, so a new name follows; a
    // stopped or deleted customer is none.
    const RecordSet row = m_db.query(
        "SELECT s.AskNegativeStock, s.CheckoutSettles, s.CheckoutAccount, c.customName AS walkIn FROM tSoftMessage s"
        " LEFT JOIN tCustom c ON c.customCode = s.WalkInCustomer AND COALESCE(c.isStop, 0) = 0 LIMIT 1");
    if (row.isEmpty()) return o;
    o.asksNegativeStock = row.value(0, "AskNegativeStock").toInt() != 0;
    o.checkoutSettles = row.value(0, "CheckoutSettles").toInt() != 0;
    o.checkoutAccount = row.value(0, "CheckoutAccount").toString();
    o.walkInCustomer = row.value(0, "walkIn").toString();
    return o;
}

void ShopOptionsStore::save(const ShopOptions& o) {
    const QVariant walkIn =
        o.walkInCustomer.isEmpty()
            ? QVariant(QString())
            : m_db.scalar("SELECT customCode FROM tCustom WHERE customName = ? LIMIT 1", {o.walkInCustomer});
    m_db.exec("UPDATE tSoftMessage SET AskNegativeStock = ?, CheckoutSettles = ?, CheckoutAccount = ?, WalkInCustomer = ?",
              {o.asksNegativeStock ? 1 : 0, o.checkoutSettles ? 1 : 0, o.checkoutAccount, walkIn.toString()});
}
