#include "RetailSettlementStore.h"

#include "app/Database.h"
#include "schema/BillKinds.h"

RecordSet RetailSettlementStore::openBills(const QDate& from, const QDate& to, const QString& customer) {
    QString sql =
        "SELECT c.customCode AS customCode, COALESCE(c.customName, r.custName) AS customName,"
        " r.billCode AS billCode, r.makerDate AS makerDate,"
        " CASE WHEN r.billType = ? THEN -COALESCE(r.totalMoney, 0) ELSE COALESCE(r.totalMoney, 0) END AS payMoney,"
        " CASE WHEN r.billType = ? THEN -COALESCE(r.totalMoney, 0) ELSE COALESCE(r.totalMoney, 0) END"
        " AS receiveMoney,"
        // A customer without a rate pays in full: the row says 1, as the window does.
        " 0 AS leftMoney, CASE WHEN COALESCE(c.rebatePercent, 0) > 0 THEN c.rebatePercent ELSE 1 END AS rebatePercent"
        " FROM tRetail r LEFT JOIN tCustom c ON c.customName = r.custName";
    const QString returns = billKind(BillKindId::RetailReturn).kindText;
    QVariantList params{returns, returns};
    if (!from.isValid()) return m_db.query(sql + " WHERE r.billCode IS NULL", params);
    // Drafts are no sale yet; dates may carry a time, so the last day counts whole.
    sql += " WHERE r.makerDate >= ? AND r.makerDate < ? AND COALESCE(r.isBalance, 0) = 0"
           " AND COALESCE(r.isDraft, 0) = 0";
    params << from.toString(Qt::ISODate) << to.addDays(1).toString(Qt::ISODate);
    if (!customer.trimmed().isEmpty()) {
        sql += " AND c.customName = ?";
        params << customer.trimmed();
    }
    return m_db.query(sql + " ORDER BY r.makerDate, r.billCode", params);
}
