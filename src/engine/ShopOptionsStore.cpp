#include "ShopOptionsStore.h"

#include "app/Database.h"

ShopOptions ShopOptionsStore::load() {
    ShopOptions o;
    const RecordSet row =
        m_db.query("SELECT AskNegativeStock, CheckoutSettles, CheckoutAccount FROM tSoftMessage LIMIT 1");
    if (row.isEmpty()) return o;
    o.asksNegativeStock = row.value(0, "AskNegativeStock").toInt() != 0;
    o.checkoutSettles = row.value(0, "CheckoutSettles").toInt() != 0;
    o.checkoutAccount = row.value(0, "CheckoutAccount").toString();
    return o;
}

void ShopOptionsStore::save(const ShopOptions& o) {
    m_db.exec("UPDATE tSoftMessage SET AskNegativeStock = ?, CheckoutSettles = ?, CheckoutAccount = ?",
              {o.asksNegativeStock ? 1 : 0, o.checkoutSettles ? 1 : 0, o.checkoutAccount});
}
