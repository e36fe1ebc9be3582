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

QString BillQueryStore::linesStatement(const LineFilter& f, QVariantList& params) {
    // The columns the line list shows: a million lines must fit in memory.
    QString sql =
        "SELECT BillDetailID, billCode, billType, makerDate, custName, goodsCode, goodsName, typeName, colorName,"
        " sizeName, number, price, discount, money, seasonName, brandName, remark FROM vBillDetail";
    QStringList where;
    params.clear();
    if (f.dated) {
        where << "makerDate >= ? AND makerDate < ?";
        params << iso(f.from) << iso(f.to.addDays(1));
    }
    const std::pair<const char*, const QString*> equal[] = {
        {"typeName", &f.kindName}, {"goodsCode", &f.goodsCode}, {"billType", &f.billType},
        {"billCode", &f.billCode}, {"custName", &f.partner},    {"seasonName", &f.season},
        {"brandName", &f.brand},   {"colorName", &f.colour},    {"sizeName", &f.size}};
    for (const auto& [column, value] : equal)
        if (!value->isEmpty()) {
            where << QString(column) + " = ?";
            params << *value;
        }
    if (!where.isEmpty()) sql += " WHERE " + where.join(" AND ");
    return sql + " ORDER BY makerDate DESC, billCode DESC, BillDetailID";
}

RecordSet BillQueryStore::detailLines(const LineFilter& filter) {
    QVariantList params;
    const QString sql = linesStatement(filter, params);
    return m_db.query(sql, params);
}

QStringList BillQueryStore::seasonNames() {
    return m_db.query("SELECT seasonName FROM Dict_season ORDER BY seasonName").texts(0);
}

QStringList BillQueryStore::brandNames() {
    return m_db.query("SELECT brandName FROM Dict_brand ORDER BY brandName").texts(0);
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
