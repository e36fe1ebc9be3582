#include "CashStore.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QByteArrayView>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/MoneySums.h"
#include "app/CaseFold.h"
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
    return m_db.query(sql + " GROUP BY b.id, b.bankCode, b.bankName, b.account ORDER BY b.id", params);
}

namespace {
// A text column read row after row. Its values are shared: a value equal
// to one of the last few (the day, the account, the kind of move) shares
// that one's string rather than making its own.
class TextColumn {
public:
    explicit TextColumn(int remembered) : m_size(remembered) {}
    QVariant read(const Statement& row, int column) {
        if (row.isNull(column)) return {};
        const QByteArrayView text = row.textView(column);
        for (const auto& [bytes, value] : m_seen)
            if (QByteArrayView(bytes) == text) return value;
        QVariant value = QString::fromUtf8(text);
        if (m_seen.size() < size_t(m_size)) {
            m_seen.push_back({text.toByteArray(), value});
        } else if (m_size > 0) {
            m_seen[m_next] = {text.toByteArray(), value};
            m_next = (m_next + 1) % m_size;
        }
        return value;
    }

private:
    int m_size, m_next = 0;
    std::vector<std::pair<QByteArray, QVariant>> m_seen;
};
}  // namespace

RecordSet CashStore::journal(const QDate& from, const QDate& to, const QString& accountName) {
    const QString first = from.toString(Qt::ISODate);
    // The accounts listed: those moved in the period (or without a date),
    // those holding money at its start, and the one chosen; in the order of
    // their codes, compared without regard to case as the engine does.
    struct Account {
        QVariant code, name;
        Money opening, running, moved;
        QList<RecordSet::Row> rows;  // its movements, in order, each with the balance after it
    };
    QMap<QString, Account> accounts;
    auto accountOf = [&](const QVariant& bankCode, const QVariant& bankName) -> Account& {
        Account& a = accounts[bankCode.toString().toLower()];
        if (a.code.isNull()) a.code = bankCode, a.name = bankName;
        return a;
    };

    // Each account's balance at the start: one aggregate over the movements
    // before the period (read through the date index) and the opening
    // balances dated on its first day (the shop's opening day).
    const QString opening = billKind(BillKindId::OpeningAccount).kindText;
    struct Opening {
        QVariant code, name;
        Money money;
    };
    QHash<QString, Opening> openings;
    const RecordSet before = m_db.query(
        "SELECT d.moveObjectCode, MAX(COALESCE(b.bankName, d.moveObjectName)), " + MoneySums::units("d.moveMoney") +
            " FROM tCashMove m CROSS JOIN tCashMoveDetail d ON d.moveCode = m.billcode"
            " LEFT JOIN Dict_bank b ON b.bankCode = d.moveObjectCode"
            " WHERE m.isDraft = 0 AND m.makeDate <> '' AND (m.makeDate < ? OR (m.makeDate = ? AND m.moveType = ?))"
            " GROUP BY d.moveObjectCode",
        {first, first, opening});
    for (int r = 0; r < before.rowCount(); ++r)
        openings.insert(before.value(r, 0).toString().toLower(),
                        {before.value(r, 0), before.value(r, 1), MoneySums::fromUnits(before.value(r, 2))});

    // The accounts' names by code (the engine's own comparison), so that a
    // movement's account is named without a look-up per row.
    QHash<QString, QVariant> bankNames;
    const RecordSet banks = m_db.query("SELECT bankCode, bankName FROM Dict_bank");
    for (int r = 0; r < banks.rowCount(); ++r)
        bankNames.insert(foldCase(banks.value(r, 0).toString()), banks.value(r, 1));

    // The movements in date and entry order (those without a date first),
    // read once: each goes to its account with the balance after it. The
    // engine gives them in date order through the date index; a day's
    // movements are put in entry order here (they mostly are already).
    const QStringList names{"id",            "bankCode", "bankName",  "makeDate", "billcode", "moveType",
                            "aboutBillCode", "remark",   "moveMoney", "endMoney", "rowKind"};
    enum { Id, Code, Name, Date, Bill, MoveType, About, Remark, Amount, Balance, Kind };
    TextColumn codes(16), movedNames(16), dates(1), bills(0), kinds(8), abouts(1), remarks(4);
    // What an account code of the movements stands for: its account's name
    // (null: none such, the movement's own name counts) and, once a
    // movement of it is listed, its account.
    struct CodeSeen {
        QString code;
        QVariant bankName;
        Account* account = nullptr;
    };
    std::vector<CodeSeen> seen;
    auto codeSeen = [&](const QString& code) -> CodeSeen& {
        for (CodeSeen& c : seen)
            if (c.code == code) return c;
        seen.push_back({code, bankNames.value(foldCase(code)), nullptr});
        return seen.back();
    };
    bool ofAccount = false;
    std::vector<RecordSet::Row> day;
    auto takeDay = [&] {
        auto entered = [](const RecordSet::Row& a, const RecordSet::Row& b) {
            return a[Id].toLongLong() < b[Id].toLongLong();
        };
        if (!std::is_sorted(day.begin(), day.end(), entered)) std::stable_sort(day.begin(), day.end(), entered);
        for (RecordSet::Row& row : day) {
            CodeSeen& c = codeSeen(row[Code].toString());
            // COALESCE(the account's name, the name the movement keeps)
            if (!c.bankName.isNull()) row[Name] = c.bankName;
            if (ofAccount && !accountName.isEmpty() && row[Name].toString() != accountName) continue;
            if (!c.account) {
                const QString key = c.code.toLower();
                const bool listed = accounts.contains(key);
                c.account = &accountOf(row[Code], row[Name]);
                if (!listed) c.account->running = c.account->opening = openings.value(key).money;
            }
            Account& a = *c.account;
            const Money money = MoneySums::of(row[Amount]);
            a.running += money;
            a.moved += money;
            row[Balance] = a.running.toDouble();
            a.rows << std::move(row);
        }
        day.clear();
    };
    auto readMovements = [&](const QString& where, const QVariantList& params) {
        Statement moves = m_db.prepare(
            "SELECT d.id, d.moveObjectCode, d.moveObjectName, m.makeDate, m.billcode, m.moveType,"
            " m.aboutBillCode, m.remark, d.moveMoney FROM tCashMove m CROSS JOIN tCashMoveDetail d"
            " ON d.moveCode = m.billcode WHERE m.isDraft = 0 AND " +
            where + " ORDER BY m.makeDate");
        moves.bind(params);
        QVariant current;  // the day read
        while (moves.next()) {
            RecordSet::Row row(names.size());
            row[Date] = dates.read(moves, Date);
            if (!day.empty() && row[Date].toString() != current.toString()) takeDay();
            current = row[Date];
            row[Id] = moves.isNull(Id) ? QVariant() : QVariant(moves.integerAt(Id));
            row[Code] = codes.read(moves, Code);
            row[Name] = movedNames.read(moves, Name);
            row[Bill] = bills.read(moves, Bill);
            row[MoveType] = kinds.read(moves, MoveType);
            row[About] = abouts.read(moves, About);
            row[Remark] = remarks.read(moves, Remark);
            row[Amount] = moves.value(Amount);
            row[Kind] = int(MovementRow);
            day.push_back(std::move(row));
        }
        takeDay();
    };
    readMovements("m.makeDate = ''", {});
    ofAccount = true;
    readMovements("m.makeDate >= ? AND m.makeDate < ? AND NOT (m.makeDate = ? AND m.moveType IS ?)",
                  {first, to.addDays(1).toString(Qt::ISODate), first, opening});

    for (auto it = openings.cbegin(); it != openings.cend(); ++it) {
        const bool listed = accounts.contains(it.key());
        const bool asked = accountName.isEmpty() || it->name.toString() == accountName;
        if (!listed && asked && !it->money.isZero()) {
            Account& a = accountOf(it->code, it->name);
            a.running = a.opening = it->money;
        }
    }
    if (!accountName.isEmpty()) {
        const QStringList chosen = accountByName(accountName);
        if (chosen.value(1) == accountName && !accounts.contains(chosen.value(0).toLower())) {
            Account& a = accountOf(chosen.value(0), chosen.value(1));
            a.running = a.opening = openings.value(chosen.value(0).toLower()).money;
        }
    }

    // Per account: its opening row, its movements, and (when several
    // accounts are listed) its own footer.
    RecordSet out(names);
    const bool footers = accounts.size() > 1;
    auto summary = [&](const Account& a, JournalRow rowKind, const QDate& day, const QString& caption,
                       const QVariant& moved, Money money) {
        RecordSet::Row row(out.columnCount());
        row[Code] = a.code;
        row[Name] = a.name;
        row[Date] = day.toString(Qt::ISODate);
        row[Bill] = caption;
        row[Amount] = moved;
        row[Balance] = money.toDouble();
        row[Kind] = int(rowKind);
        out.appendRow(std::move(row));
    };
    int count = 0;
    for (const Account& a : std::as_const(accounts)) count += a.rows.size() + 2;
    out.reserve(count);
    for (Account& a : accounts) {
        summary(a, OpeningRow, from, QStringLiteral("期初余额"), {}, a.opening);
        for (RecordSet::Row& row : a.rows) out.appendRow(std::move(row));
        if (footers) summary(a, AccountFooterRow, to, QStringLiteral("本期合计"), a.moved.toDouble(), a.running);
    }
    return out;
}
