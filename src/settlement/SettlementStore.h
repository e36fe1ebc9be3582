#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "app/RecordSet.h"
#include "engine/Money.h"

class Database;
struct SettlementSide;

// The reads and writes of the purchase and sales settlements beyond their
// own rows: the partner's open bills and surplus, and what posting does.
class SettlementStore {
public:
    explicit SettlementStore(Database& db) : m_db(db) {}

    // The kinds of bills a settlement pays: the purchases (or wholesales)
    // and what the shop owed (or was owed) on its opening day.
    static QStringList settledKinds(bool purchase);
    // The partner's posted, unsettled bills of those kinds as settlement
    // lines (balanceDetailCode, balanceKind, date, totalMoney, costMoney,
    // payMoney, oweMoney), by date, then code.
    RecordSet openBills(const QString& partner, const QStringList& billsKinds);
    // What the partner owes (or is owed) on those bills, exact.
    Money owed(const QString& partner, const QStringList& billsKinds);
    // What every partner owes (or is owed) on those bills together: the sum
    // of owed() over the partners named on them, exact.
    Money owedByAll(const QStringList& billsKinds);
    // The partner's surplus: Σ of the positive payLeaveMoney of its posted
    // settlements of either kind, leaving one settlement out; exact.
    Money surplus(const QString& partner, const QString& except = {});

    // Whether a settlement of that code is stored.
    bool exists(const QString& code);
    // The statistics of one kind (purchase or sales, by the code's prefix),
    // dated from..to, of one partner when named; partners are looked up on
    // their own side. The detail: a row per settlement line (a settlement
    // without lines gives one). The summary: a row per partner with each
    // bill's latest position (largest paid, smallest debt) added up, and the
    // latest settlement's surplus used on its partner's row.
    RecordSet statDetail(bool purchase, const QDate& from, const QDate& to, const QString& partner);
    RecordSet statSummary(bool purchase, const QDate& from, const QDate& to, const QString& partner);

    // Posting a stored settlement: reads its bills' paid amounts and the
    // surplus afresh, pays the bills in line order (each covered one
    // settled, the one where the money runs out in part), stores each
    // line's outcome, uses up the surplus when asked, keeps the new surplus
    // and writes the account movement. Amounts are Money throughout and
    // written rounded to the shop's money decimals. Runs inside the caller's
    // transaction.
    void post(const QString& code, const SettlementSide& side, const QDate& today);

private:
    // The settlements the statistics read, as a subquery, and its values.
    QString statSettlements(bool purchase, const QDate& from, const QDate& to, const QString& partner,
                            QVariantList& params);
    static QString statPartners(bool purchase);

    Database& m_db;
};
