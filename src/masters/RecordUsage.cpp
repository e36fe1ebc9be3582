/*
 * Builds the refusal text for deleting master records that bills, bill lines, opening stock,
 * barcodes or cash moves still refer to. Each check counts references with parameterised queries,
 * and the first kind of use with a nonzero count gives the message. Goods, colours and sizes share
 * lineUse; colours and sizes then also count goods that carry them. The other records count bill
 * headers by name, or cash-move lines by account code.
 */
#include "RecordUsage.h"

#include "app/Database.h"

namespace {
// Example: "颜色", 276 and "条单据明细" give "该颜色已被 276 条单据明细使用，不能删除！".
QString refusal(const QString& what, int n, const QString& by) {
    return QStringLiteral("该") + what + QStringLiteral("已被 ") + QString::number(n) + " " + by +
           QStringLiteral("使用，不能删除！");
}
}  // namespace

int RecordUsage::count(const QString& sql, const QString& value) {
    // A null scalar converts to 0, which counts as unused.
    return m_db.scalar(sql, {value}).toInt();
}

QString RecordUsage::lineUse(const QString& column, const QString& value, const QString& what) {
    // `column` is one of the program's own (goodsCode, colorCode, sizeCode).
    int lines = 0;
    // Lines from all three detail tables are summed. Example: 2 bill lines and 1 retail line give
    // a count of 3.
    for (const char* table : {"tBillDetail", "tRetailDetail", "tYingKuiDetail"})
        lines += count(QString("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, column), value);
    // Checks run in order and return at the first use found, so later kinds are not counted and
    // the message names only that first kind.
    if (lines > 0) return refusal(what, lines, QStringLiteral("条单据明细"));
    const int opening = count(QString("SELECT count(*) FROM tStart WHERE %1 = ?").arg(column), value);
    if (opening > 0) return refusal(what, opening, QStringLiteral("条期初库存"));
    const int barcodes = count(QString("SELECT count(*) FROM tGoodsEntry WHERE %1 = ?").arg(column), value);
    if (barcodes > 0) return refusal(what, barcodes, QStringLiteral("个条码"));
    return {};
}

QString RecordUsage::goods(const QString& goodsCode) {
    return lineUse("goodsCode", goodsCode, QStringLiteral("货品"));
}

QString RecordUsage::colour(const QString& colorCode) {
    const QString lines = lineUse("colorCode", colorCode, QStringLiteral("颜色"));
    if (!lines.isEmpty()) return lines;
    const int goods = count("SELECT count(*) FROM tGoodsColor WHERE colorCode = ?", colorCode);
    return goods > 0 ? refusal(QStringLiteral("颜色"), goods, QStringLiteral("个货品")) : QString();
}

QString RecordUsage::size(const QString& sizeCode) {
    const QString lines = lineUse("sizeCode", sizeCode, QStringLiteral("尺码"));
    if (!lines.isEmpty()) return lines;
    const int goods = count("SELECT count(*) FROM tGoodsSize WHERE sizeCode = ?", sizeCode);
    return goods > 0 ? refusal(QStringLiteral("尺码"), goods, QStringLiteral("个货品")) : QString();
}

// Only a depot with no bills or opening stock is free to delete.
QString RecordUsage::depot(const QString& depotName) {
    // The numbered parameter ?1 lets one bound value stand in every subquery. A bill counts once
    // even when its depot appears as both depotName and DBdepotName.
    const int bills = count(
        "SELECT (SELECT count(*) FROM tBill WHERE depotName = ?1 OR DBdepotName = ?1)"
        " + (SELECT count(*) FROM tRetail WHERE depotName = ?1) + (SELECT count(*) FROM tYingKui WHERE depotName = ?1)",
        depotName);
    if (bills > 0) return refusal(QStringLiteral("仓库"), bills, QStringLiteral("张单据"));
    const int opening = count("SELECT count(*) FROM tStart WHERE depotName = ?", depotName);
    return opening > 0 ? refusal(QStringLiteral("仓库"), opening, QStringLiteral("条期初库存")) : QString();
}

QString RecordUsage::supplier(const QString& providerName) {
    // Counts supplier bills by name in tBill and balance entries by connectUnit. Retail bills are
    // not counted for suppliers.
    const int bills = count(
        "SELECT (SELECT count(*) FROM tBill WHERE custName = ?1) + (SELECT count(*) FROM tBalance WHERE connectUnit = ?1)",
        providerName);
    return bills > 0 ? refusal(QStringLiteral("供货商"), bills, QStringLiteral("张单据")) : QString();
}

QString RecordUsage::customer(const QString& customName) {
    // Customers are counted in tBill, tRetail and tBalance.
    const int bills = count(
        "SELECT (SELECT count(*) FROM tBill WHERE custName = ?1) + (SELECT count(*) FROM tRetail WHERE custName = ?1)"
        " + (SELECT count(*) FROM tBalance WHERE connectUnit = ?1)",
        customName);
    return bills > 0 ? refusal(QStringLiteral("客户"), bills, QStringLiteral("张单据")) : QString();
}

QString RecordUsage::employee(const QString& empName) {
    // Staff are matched by name in the bills' f_user column, not by employee code.
    const int bills = count(
        "SELECT (SELECT count(*) FROM tBill WHERE f_user = ?1) + (SELECT count(*) FROM tRetail WHERE f_user = ?1)"
        " + (SELECT count(*) FROM tYingKui WHERE f_user = ?1)",
        empName);
    return bills > 0 ? refusal(QStringLiteral("员工"), bills, QStringLiteral("张单据")) : QString();
}

QString RecordUsage::account(const QString& bankCode) {
    const int moves = count("SELECT count(*) FROM tCashMoveDetail WHERE moveObjectCode = ?", bankCode);
    return moves > 0 ? refusal(QStringLiteral("账户"), moves, QStringLiteral("条现金银行调账明细")) : QString();
}
