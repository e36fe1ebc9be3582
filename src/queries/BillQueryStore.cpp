#include "BillQueryStore.h"

#include "app/Database.h"
#include "app/Transaction.h"
#include "stock/StockKinds.h"
#include "trading/BillStore.h"
#include "trading/TradingKinds.h"

namespace {
QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// The storage of a tBill kind, by the kind text its bills keep.
const BillStorage* storageOf(const QString& billType) {
    for (const BillKindDescription* k :
         {&purchaseBillKind(), &purchaseReturnKind(), &wholesaleBillKind(), &wholesaleReturnKind(),
          &purchaseOrderKind(), &wholesaleOrderKind(), &transferKind(), &adjustmentKind(), &stocktakingKind()})
        if (k->storage.kindText == billType) return &k->storage;
    return nullptr;
}
}  // namespace

QStringList BillQueryStore::billTypes() {
    const RecordSet rows = m_db.query("SELECT DISTINCT billType FROM tBill WHERE billType IS NOT NULL ORDER BY billType");
    return rows.texts(0);
}

RecordSet BillQueryStore::heads(const QDate& from, const QDate& to, const QString& billType) {
    QString sql =
        "SELECT b.*, b.custName AS providerName FROM tBill b WHERE b.makerDate >= ? AND b.makerDate < ?";
    QVariantList params{iso(from), iso(to.addDays(1))};
    if (!billType.isEmpty()) {
        sql += " AND b.billType = ?";
        params << billType;
    }
    return m_db.query(sql + " ORDER BY b.makerDate DESC, b.billCode DESC", params);
}

RecordSet BillQueryStore::lines(const QString& billCode) {
    return m_db.query("SELECT * FROM vBillDetail WHERE billCode = ? ORDER BY BillDetailID", {billCode});
}

BillQueryStore::Deletion BillQueryStore::deleteBill(const QString& billCode) {
    Transaction tx(m_db);
    if (!m_db.scalar("SELECT 1 FROM tBalanceDetail WHERE balanceDetailCode = ? LIMIT 1", {billCode}).isNull())
        return Deletion::Settled;
    const QString billType = m_db.scalar("SELECT billType FROM tBill WHERE billCode = ?", {billCode}).toString();
    if (const BillStorage* storage = storageOf(billType)) {
        BillStore(m_db, *storage).remove(billCode);
    } else {
        m_db.exec("DELETE FROM tBill WHERE billCode = ?", {billCode});
        m_db.exec("DELETE FROM tBillDetail WHERE billCode = ?", {billCode});
    }
    tx.commit();
    return Deletion::Deleted;
}
