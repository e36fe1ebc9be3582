#include "CashStore.h"

#include <stdexcept>

#include "app/Database.h"
#include "common/BillNumbering.h"
#include "schema/BillKinds.h"

QStringList CashStore::accountNames() {
    return m_db.query("SELECT bankName FROM Dict_bank ORDER BY id").texts(0);
}

double CashStore::balance(const QString& accountName) {
    return m_db
        .scalar(
            "SELECT COALESCE(SUM(d.moveMoney), 0) FROM tCashMoveDetail d JOIN tCashMove m ON m.billcode = d.moveCode"
            " WHERE COALESCE(m.isDraft, 0) = 0 AND d.moveObjectCode ="
            " (SELECT bankCode FROM Dict_bank WHERE bankName = ?)",
            {accountName})
        .toDouble();
}

QString CashStore::writeMovement(const QString& moveType, const QString& accountName, double amount,
                                 const QDate& date, const QString& aboutBill, const QDate& today) {
    const QVariant bankCode = m_db.scalar("SELECT bankCode FROM Dict_bank WHERE bankName = ?", {accountName});
    if (bankCode.isNull()) throw std::runtime_error("unknown account");
    const BillKind& kind = billKind(BillKindId::CashMove);
    const QString code = newBillCode(m_db, billPrefix(m_db, kind.id), kind.headTable, today);
    m_db.exec(
        "INSERT INTO tCashMove (billcode, makeDate, saveDate, moveType, aboutBillCode, isDraft)"
        " VALUES (?, ?, ?, ?, ?, 0)",
        {code, date, today, moveType, aboutBill.trimmed()});
    m_db.exec(
        "INSERT INTO tCashMoveDetail (moveCode, moveObjectCode, moveObjectName, moveMoney) VALUES (?, ?, ?, ?)",
        {code, bankCode, accountName, amount});
    return code;
}
