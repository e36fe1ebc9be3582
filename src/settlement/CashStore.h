#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "app/RecordSet.h"
#include "engine/Money.h"

class Database;

// Money accounts (Dict_bank) and their movements (tCashMove /
// tCashMoveDetail): the one account balance every window shows, and the
// movement a settlement or an expense writes.
class CashStore {
public:
    explicit CashStore(Database& db) : m_db(db) {}

    QStringList accountNames();
    // An account by its code, or by its name or alias: {code, name}; empty when none.
    QStringList accountByCode(const QString& code);
    QStringList accountByName(const QString& nameOrAlias);
    // Σ moveMoney of the posted movements of the account (by name), exact; 0 when none.
    Money balance(const QString& accountName);
    // Writes a posted movement of `amount` (rounded to the shop's money
    // decimals) on the account (by name) for the bill `aboutBill`; returns
    // its code. The account must exist.
    QString writeMovement(const QString& moveType, const QString& accountName, Money amount,
                          const QDate& date, const QString& aboutBill, const QDate& today);
    // The shop's money decimals (tSoftMessage.DotMon): what every amount the
    // settlements write is rounded to.
    int moneyDecimals();

    // The cash position: each account with posted movements and its balance
    // (bankCode, bankName, account, money); one account when named.
    RecordSet position(const QString& accountName);
    // What a journal row is (its rowKind column).
    enum JournalRow { MovementRow = 0, OpeningRow = 1, AccountFooterRow = 2 };
    // The journal of the posted movements dated from..to (of one account
    // when named; movements without a date always), per account in the
    // order of its code: an opening row (dated `from`, 期初余额, endMoney
    // the balance before the period), its movements in date and entry order
    // each with endMoney the account's balance after that movement, and,
    // when more than one account is listed, the account's footer (dated `to`,
    // 本期合计, moveMoney its movements' sum, endMoney its closing balance).
    // An account is listed when it moved in the period, held money at its
    // start, or is the one named. Sums are exact.
    RecordSet journal(const QDate& from, const QDate& to, const QString& accountName);

private:
    Database& m_db;
};
