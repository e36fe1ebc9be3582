#include "StockChainStore.h"

#include <QtMath>

#include "app/Database.h"
#include "common/BillNumbering.h"
#include "schema/BillKinds.h"

namespace {
QString iso(const QDate& date) {
    return date.toString(Qt::ISODate);
}
}  // namespace

QHash<QString, double> StockChainStore::bookStock(const QString& billCode, const QString& depot, const QDate& date) {
    // Stored dates may carry a time: "up to the date" is "before the next day".
    const QString before = iso(date.addDays(1));
    const QString variants =
        "(SELECT DISTINCT goodsCode, colorCode, sizeCode FROM tBillDetail WHERE billCode = ?1) v";
    const QString joinVariant =
        " ON d.goodsCode = v.goodsCode AND d.colorCode = v.colorCode AND d.sizeCode = v.sizeCode";
    const QString sql =
        "SELECT d.goodsCode, d.colorCode, d.sizeCode,"
        " SUM(CASE WHEN h.depotName = ?2 THEN d.number * d.sign ELSE 0 END"
        " - CASE WHEN h.billType = ?4 AND h.DBdepotName = ?2 THEN d.number * d.sign ELSE 0 END)"
        " FROM " + variants + " JOIN tBillDetail d" + joinVariant +
        " JOIN tBill h ON h.billCode = d.billCode"
        " WHERE d.sign <> 0 AND d.billCode <> ?1 AND h.makerDate < ?3"
        " AND (h.depotName = ?2 OR h.DBdepotName = ?2)"
        " GROUP BY d.goodsCode, d.colorCode, d.sizeCode"
        " UNION ALL "
        "SELECT d.goodsCode, d.colorCode, d.sizeCode, SUM(d.number * d.sign)"
        " FROM " + variants + " JOIN tRetailDetail d" + joinVariant +
        " JOIN tRetail h ON h.billCode = d.billCode"
        " WHERE d.sign <> 0 AND h.depotName = ?2 AND h.makerDate < ?3"
        " GROUP BY d.goodsCode, d.colorCode, d.sizeCode";
    Statement st = m_db.prepare(sql);
    st.bind({billCode, depot, before, billKind(BillKindId::Transfer).kindText});
    QHash<QString, double> book;
    while (st.next()) {
        const Variant v{st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
        book[v.key()] += st.realAt(3);
    }
    for (double& n : book) n = qRound64(n);
    return book;
}

QList<StockChainStore::Count> StockChainStore::counts(const QString& billCode) {
    Statement st = m_db.prepare(
        "SELECT goodsCode, colorCode, sizeCode, number, price FROM tBillDetail WHERE billCode = ?"
        " ORDER BY BillDetailID");
    st.bind({billCode});
    QList<Count> out;
    QHash<QString, int> at;
    while (st.next()) {
        const Variant v{st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
        const double counted = qRound64(st.realAt(3));
        const auto found = at.constFind(v.key());
        if (found != at.constEnd()) {
            out[*found].counted += counted;
            continue;
        }
        at.insert(v.key(), out.size());
        out << Count{v, counted, st.realAt(4)};
    }
    return out;
}

QString StockChainStore::writeProfitLoss(const QString& countCode, const QDate& today) {
    const RecordSet head =
        m_db.query("SELECT depotName, makerDate, f_user, maker FROM tBill WHERE billCode = ?", {countCode});
    if (head.isEmpty()) return {};
    const QString depot = head.value(0, "depotName").toString();
    const QDate date = QDate::fromString(head.value(0, "makerDate").toString().left(10), Qt::ISODate);
    const QList<Count> lines = counts(countCode);
    const QHash<QString, double> book = bookStock(countCode, depot, date);

    const QString code = newBillCode(m_db, billPrefix(m_db, BillKindId::ProfitLoss), "tYingKui", today);
    m_db.exec(
        "INSERT INTO tYingKui (billCode, OldBill, f_user, maker, depotName, glBillCode, makeDate, isDraft)"
        " VALUES (?, '', ?, ?, ?, ?, ?, 1)",
        {code, head.value(0, "f_user"), head.value(0, "maker"), depot, countCode, iso(date)});
    Statement insert = m_db.prepare(
        "INSERT INTO tYingKuiDetail (billCode, goodsCode, colorCode, sizeCode, number1, number2, number, price,"
        " money) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Count& c : lines) {
        const double onBook = book.value(c.variant.key(), 0);
        const double difference = c.counted - onBook;
        insert
            .bind({code, c.variant.goodsCode, c.variant.colorCode, c.variant.sizeCode, c.counted, onBook,
                   difference, c.price, difference * c.price})
            .run();
    }
    return code;
}

QString StockChainStore::writeAdjustment(const QString& profitLossCode, const QDate& today) {
    const RecordSet head = m_db.query(
        "SELECT depotName, makeDate, f_user, maker FROM tYingKui WHERE billCode = ?", {profitLossCode});
    if (head.isEmpty()) return {};
    const BillKind& kind = billKind(BillKindId::Adjustment);
    const QString code = newBillCode(m_db, billPrefix(m_db, kind.id), kind.headTable, today);
    m_db.exec(
        "INSERT INTO tBill (billCode, oldBill, billType, isDraft, inOrOut, f_user, maker, depotName, GLbillcode,"
        " makerDate, saveDate, remark) VALUES (?, '', ?, 0, '', ?, ?, ?, ?, ?, ?, '')",
        {code, kind.kindText, head.value(0, "f_user"), head.value(0, "maker"), head.value(0, "depotName"),
         profitLossCode.trimmed(), head.value(0, "makeDate").toString().left(10), iso(today)});
    // The stored difference is applied, whatever moved since the count.
    m_db.exec(
        "INSERT INTO tBillDetail (billCode, goodsCode, colorCode, sizeCode, number, number1, number2, price,"
        " money, sign)"
        " SELECT ?, goodsCode, colorCode, sizeCode, ROUND(number1) - ROUND(number2), ROUND(number2),"
        " ROUND(number1), price, (ROUND(number1) - ROUND(number2)) * price, 1"
        " FROM tYingKuiDetail WHERE billCode = ? AND ROUND(number1) <> ROUND(number2) ORDER BY id",
        {code, profitLossCode});
    return code;
}

void StockChainStore::compareWithBook(const QString& adjustmentCode, const QString& depot, const QDate& date,
                                      bool draft) {
    const QList<Count> lines = counts(adjustmentCode);
    const QHash<QString, double> book = bookStock(adjustmentCode, depot, date);
    m_db.exec("DELETE FROM tBillDetail WHERE billCode = ?", {adjustmentCode});
    Statement insert = m_db.prepare(
        "INSERT INTO tBillDetail (billCode, goodsCode, colorCode, sizeCode, number, number1, number2, price,"
        " money, sign) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int sign = draft ? 0 : billKind(BillKindId::Adjustment).postedSign;
    for (const Count& c : lines) {
        const double onBook = book.value(c.variant.key(), 0);
        const double difference = c.counted - onBook;
        insert
            .bind({adjustmentCode, c.variant.goodsCode, c.variant.colorCode, c.variant.sizeCode, difference, onBook,
                   c.counted, c.price, difference * c.price, sign})
            .run();
    }
}

QString StockChainStore::profitLossOf(const QString& countCode) {
    return m_db.scalar("SELECT billCode FROM tYingKui WHERE glBillCode = ? ORDER BY id DESC LIMIT 1", {countCode})
        .toString();
}

QString StockChainStore::adjustmentOf(const QString& profitLossCode) {
    return m_db
        .scalar("SELECT billCode FROM tBill WHERE billType = ? AND GLbillcode = ? ORDER BY id DESC LIMIT 1",
                {billKind(BillKindId::Adjustment).kindText, profitLossCode})
        .toString();
}

void StockChainStore::removeDraftProfitLoss(const QString& countCode) {
    m_db.exec(
        "DELETE FROM tYingKuiDetail WHERE billCode IN"
        " (SELECT billCode FROM tYingKui WHERE glBillCode = ? AND isDraft <> 0)",
        {countCode});
    m_db.exec("DELETE FROM tYingKui WHERE glBillCode = ? AND isDraft <> 0", {countCode});
}

void StockChainStore::reopenProfitLoss(const QString& adjustmentCode) {
    m_db.exec(
        "UPDATE tYingKui SET isDraft = 1, saveDate = NULL WHERE billCode ="
        " (SELECT GLbillcode FROM tBill WHERE billCode = ? AND COALESCE(GLbillcode, '') <> '')",
        {adjustmentCode});
}
