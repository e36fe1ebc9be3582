/*
 * Writes bills of the goods tables and reads what an order still awaits. save clears or checks the
 * code, inserts the lines with colour and size names turned into codes, inserts the head, then
 * marks a fully delivered order received. post and remove act on the kind's own head and line
 * tables. Each writing method commits as its last step, so an exception before that point leaves
 * its work uncommitted.
 */
#include "BillStore.h"

#include <QHash>

#include "app/Database.h"
#include "app/Transaction.h"
#include "common/BillNumbering.h"

namespace {
// Names to codes, looked up once per save.
class CodeCache {
public:
    CodeCache(Database& db, const char* table, const char* code, const char* name)
        : m_db(db), m_table(table), m_code(code), m_name(name) {}
    // Looks a name up on first use and serves repeats from the hash, so ten lines of one colour
    // query the dictionary once.
    QString operator()(const QString& name) {
        auto it = m_codes.find(name);
        if (it == m_codes.end()) it = m_codes.insert(name, lookupValue(m_db, m_table, m_code, m_name, name));
        return *it;
    }

private:
    Database& m_db;
    QString m_table, m_code, m_name;
    QHash<QString, QString> m_codes;
};

// Null or whitespace-only values become null, so a blank money field is stored as NULL; "12"
// passes unchanged.
QVariant blankIsNull(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}
}  // namespace

void BillStore::save(const BillHead& head, const QList<BillLine>& lines, bool draft, bool replacing,
                     const QDate& today) {
    Transaction tx(m_db);
    // Replacing deletes the stored lines and head under the same code before reinserting. A new
    // bill must not find its code stored, or CodeTaken is thrown before anything is written.
    if (replacing) {
        m_db.exec("DELETE FROM tBillDetail WHERE billCode = ?", {head.code});
        m_db.exec("DELETE FROM tBill WHERE billCode = ?", {head.code});
    } else if (isBillCodeStored(m_db, head.code)) {
        throw CodeTaken();
    }
    CodeCache colour(m_db, "Dict_color", "colorCode", "colorName");
    CodeCache size(m_db, "Dict_size", "sizeCode", "sizeName");
    const int sign = draft ? 0 : m_kind.postedSign;
    Statement insert = m_db.prepare(
        "INSERT INTO tBillDetail (billCode, goodsCode, colorCode, sizeCode, number, discount, price, money, "
        "sign)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const BillLine& l : lines)
        insert
            .bind({head.code, l.goodsCode, colour(l.colorName), size(l.sizeName), l.number, l.discount,
                   l.price, l.money, sign})
            .run();
    m_db.exec(
        "INSERT INTO tBill (billCode, custName, oldBill, billType, isDraft, inOrOut, GLbillcode, f_user, "
        "maker,"
        " depotName, DBdepotName, makerDate, saveDate, remark, totalMoney, payMoney, rebateMoney)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {head.code, head.partner, head.oldBill, m_kind.kindText, draft, m_kind.inOrOut,
         head.orderCode.trimmed(), head.handler, head.maker, head.depot,
         head.toDepot.isEmpty() ? QVariant() : head.toDepot, head.date, draft ? QVariant() : QVariant(today),
         head.remark, blankIsNull(head.totalMoney), blankIsNull(head.payMoney),
         blankIsNull(head.rebateMoney)});
    const QString order = head.orderCode.trimmed();
    // Runs after the inserts, so this bill's own lines count as delivered. For example, an order
    // line of 10 with 6 delivered earlier and 4 now leaves nothing outstanding, and the order is
    // marked received today.
    if (!order.isEmpty() && outstandingLines(m_db, order, m_kind.kindText).isEmpty())
        m_db.exec("UPDATE tBill SET isReceive = 1, receiveDate = ? WHERE billCode = ?", {today, order});
    tx.commit();
}

void BillStore::post(const QString& code, const QList<qint64>& droppedLines) {
    Transaction tx(m_db);
    for (qint64 id : droppedLines)
        m_db.exec("DELETE FROM " + m_kind.lineTable + " WHERE BillDetailID = ? AND billCode = ?", {id, code});
    m_db.exec("UPDATE " + m_kind.headTable + " SET isDraft = 0 WHERE billCode = ?", {code});
    // A kind whose posted sign is 0 leaves the line signs as they are.
    if (m_kind.postedSign != 0)
        m_db.exec("UPDATE " + m_kind.lineTable + " SET sign = ? WHERE billCode = ?",
                  {m_kind.postedSign, code});
    tx.commit();
}

void BillStore::remove(const QString& code) {
    Transaction tx(m_db);
    m_db.exec("DELETE FROM " + m_kind.headTable + " WHERE billCode = ?", {code});
    m_db.exec("DELETE FROM " + m_kind.lineTable + " WHERE billCode = ?", {code});
    tx.commit();
}

// Subtracts the summed quantities of delivering bills from each order line, matched on goods,
// colour and size. COALESCE keeps undelivered lines at their full number, and rows at zero or
// below are dropped.
RecordSet BillStore::outstandingLines(Database& db, const QString& orderCode, const QString& deliveringKind) {
    return db.query(
        "SELECT o.goodsCode AS goodsCode, o.colorCode AS colorCode, o.sizeCode AS sizeCode,"
        " o.number - COALESCE(d.delivered, 0) AS number, o.price AS price, o.discount AS discount"
        " FROM tBillDetail o LEFT JOIN ("
        "   SELECT l.goodsCode, l.colorCode, l.sizeCode, SUM(l.number) AS delivered FROM tBillDetail l"
        "   JOIN tBill h ON h.billCode = l.billCode WHERE h.GLbillcode = ? AND h.billType = ?"
        "   GROUP BY l.goodsCode, l.colorCode, l.sizeCode) d"
        " ON d.goodsCode = o.goodsCode AND d.colorCode = o.colorCode AND d.sizeCode = o.sizeCode"
        " WHERE o.billCode = ? AND o.number - COALESCE(d.delivered, 0) > 0 ORDER BY o.BillDetailID",
        {orderCode, deliveringKind, orderCode});
}
