#include "CashStore.h"

#include <QHash>
#include <stdexcept>

#include "MoneySums.h"
#include "app/Database.h"
#include "engine/AccountMoves.h"
#include "schema/BillKinds.h"

QStringList CashStore::accountNames() {
    return m_db.query("SELECT bankName FROM Dict_bank ORDER BY id").texts(0);
}

QStringList CashStore::accountByCode(const QString& code) {
    const RecordSet row = m_db.query("SELECT bankCode, bankName FROM Dict_bank WHERE bankCode = ?", {code});
    return row.isEmpty() ? QStringList() : QStringList{row.value(0, 0).toString(), row.value(0, 1).toString()};
}

QStringList CashStore::accountByName(const QString& nameOrAlias) {
    const RecordSet row = m_db.query(
        "SELECT bankCode, bankName FROM Dict_bank WHERE bankName = ? OR otherName = ? ORDER BY bankName <> ? LIMIT 1",
        {nameOrAlias, nameOrAlias, nameOrAlias});
    return row.isEmpty() ? QStringList() : QStringList{row.value(0, 0).toString(), row.value(0, 1).toString()};
}

Money CashStore::balance(const QString& accountName) {
    return MoneySums::fromUnits(
        m_db.scalar("SELECT " + MoneySums::units("d.moveMoney") +
                        " FROM tCashMoveDetail d JOIN tCashMove m ON m.billcode = d.moveCode"
                        " WHERE COALESCE(m.isDraft, 0) = 0 AND d.moveObjectCode ="
                        " (SELECT bankCode FROM Dict_bank WHERE bankName = ?)",
                    {accountName}));
}

int CashStore::moneyDecimals() {
    const QVariant decimals = m_db.scalar("SELECT DotMon FROM tSoftMessage LIMIT 1");
    return decimals.isNull() ? 2 : qBound(0, decimals.toInt(), Money::kDecimals);
}

QString CashStore::writeMovement(const QString& moveType, const QString& accountName, Money amount,
                                 const QDate& date, const QString& aboutBill, const QDate& today) {
    return AccountMoves::book(m_db, moveType, accountName, amount, date, aboutBill, today);
}

RecordSet CashStore::position(const QString& accountName) {
    QString sql =
        "SELECT b.bankCode AS bankCode, b.bankName AS bankName, b.account AS account,"
        " " +
        MoneySums::amount("v.moveMoney") +
        " AS money FROM Dict_bank b"
        " JOIN vCashMoveDetail v ON v.moveObjectCode = b.bankCode AND COALESCE(v.isDraft, 0) = 0";
    QVariantList params;
    if (!accountName.isEmpty()) {
        sql += " WHERE b.bankName = ?";
        params << accountName;
    }
    return m_db.query(sql + " GROUP BY b.bankCode, b.bankName, b.account ORDER BY b.id", params);
}

RecordSet CashStore::journal(const QDate& from, const QDate& to, const QString& accountName) {
    RecordSet rows = m_db.query(
        "SELECT *, 0 AS endMoney FROM vWasteBook WHERE (makeDate >= ? AND makeDate < ? AND (? = '' OR bankName = ?))"
        " OR makeDate = '' ORDER BY bankCode, makeDate, id",
        {from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate), accountName, accountName});
    // Each account's balance before the period, then day by day: every
    // movement of a day shows the balance after the whole day.
    QHash<QString, Money> opening;
    const RecordSet sums = m_db.query("SELECT bankCode, " + MoneySums::units("moveMoney") +
                                          " FROM vWasteBook WHERE makeDate < ? AND makeDate <> ''"
                                          " AND (? = '' OR bankName = ?) GROUP BY bankCode",
                                      {from.toString(Qt::ISODate), accountName, accountName});
    for (int r = 0; r < sums.rowCount(); ++r)
        opening.insert(sums.value(r, 0).toString(), MoneySums::fromUnits(sums.value(r, 1)));

    const int bank = rows.columnIndex("bankCode"), day = rows.columnIndex("makeDate"),
              amount = rows.columnIndex("moveMoney"), balanceColumn = rows.columnIndex("endMoney");
    for (int r = 0; r < rows.rowCount();) {
        const QVariant& code = rows.value(r, bank);
        const QVariant& date = rows.value(r, day);
        int end = r;
        Money dayTotal;
        while (end < rows.rowCount() && rows.value(end, bank) == code && rows.value(end, day) == date)
            dayTotal += MoneySums::of(rows.value(end++, amount));
        Money& balance = opening[code.toString()];
        balance += dayTotal;
        for (; r < end; ++r) rows.setValue(r, balanceColumn, balance.toDouble());
    }
    return rows;
}
