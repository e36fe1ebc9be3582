#include "CashStore.h"

#include <QHash>
#include <QMap>
#include <stdexcept>

#include "MoneySums.h"
#include "app/Database.h"
#include "engine/AccountMoves.h"
#include "schema/BillKinds.h"

QStringList CashStore::accountNames() {
    return AccountMoves::accountNames(m_db);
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
    const QString first = from.toString(Qt::ISODate);
    const RecordSet moves = m_db.query(
        "SELECT *, NULL AS endMoney, 0 AS rowKind FROM vWasteBook"
        " WHERE (makeDate >= ? AND makeDate < ? AND (? = '' OR bankName = ?)) OR makeDate = ''"
        " ORDER BY bankCode, makeDate, id",
        {first, to.addDays(1).toString(Qt::ISODate), accountName, accountName});
    const int code = moves.columnIndex("bankCode"), name = moves.columnIndex("bankName"),
              date = moves.columnIndex("makeDate"), bill = moves.columnIndex("billcode"),
              amount = moves.columnIndex("moveMoney"), balance = moves.columnIndex("endMoney"),
              kind = moves.columnIndex("rowKind");

    // The accounts listed: those moved in the period (or without a date),
    // those holding money at its start, and the one chosen; in the order of
    // their codes, compared without regard to case as the engine does.
    struct Account {
        QVariant code, name;
        Money opening;
        QList<int> rows;  // its movements, in order
    };
    QMap<QString, Account> accounts;
    auto accountOf = [&](const QVariant& bankCode, const QVariant& bankName) -> Account& {
        Account& a = accounts[bankCode.toString().toLower()];
        if (a.code.isNull()) a.code = bankCode, a.name = bankName;
        return a;
    };
    for (int r = 0; r < moves.rowCount(); ++r)
        accountOf(moves.value(r, code), moves.value(r, name)).rows << r;
    const RecordSet before = m_db.query("SELECT bankCode, MAX(bankName), " + MoneySums::units("moveMoney") +
                                            " FROM vWasteBook WHERE makeDate < ? AND makeDate <> ''"
                                            " GROUP BY bankCode",
                                        {first});
    for (int r = 0; r < before.rowCount(); ++r) {
        const Money opening = MoneySums::fromUnits(before.value(r, 2));
        const bool listed = accounts.contains(before.value(r, 0).toString().toLower());
        const bool asked = accountName.isEmpty() || before.value(r, 1).toString() == accountName;
        if (listed || (asked && !opening.isZero()))
            accountOf(before.value(r, 0), before.value(r, 1)).opening = opening;
    }
    if (!accountName.isEmpty()) {
        const QStringList chosen = accountByName(accountName);
        if (chosen.value(1) == accountName) accountOf(chosen.value(0), chosen.value(1));
    }

    // Per account: its opening row, its movements each with the balance
    // after it, and (when several accounts are listed) its own footer.
    RecordSet out(moves.columns());
    out.reserve(moves.rowCount() + 2 * int(accounts.size()));
    const bool footers = accounts.size() > 1;
    auto summary = [&](const Account& a, JournalRow rowKind, const QDate& day, const QString& caption,
                       const QVariant& moved, Money money) {
        RecordSet::Row row(out.columnCount());
        row[code] = a.code;
        row[name] = a.name;
        row[date] = day.toString(Qt::ISODate);
        row[bill] = caption;
        row[amount] = moved;
        row[balance] = money.toDouble();
        row[kind] = int(rowKind);
        out.appendRow(std::move(row));
    };
    for (const Account& a : std::as_const(accounts)) {
        summary(a, OpeningRow, from, QStringLiteral("期初余额"), {}, a.opening);
        Money running = a.opening, moved;
        for (int r : a.rows) {
            const Money money = MoneySums::of(moves.value(r, amount));
            running += money;
            moved += money;
            RecordSet::Row row = moves.row(r);
            row[balance] = running.toDouble();
            out.appendRow(std::move(row));
        }
        if (footers) summary(a, AccountFooterRow, to, QStringLiteral("本期合计"), moved.toDouble(), running);
    }
    return out;
}
