#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "app/RecordSet.h"
#include "engine/Money.h"

class Database;

// The reads of the purchase and sales settlements beyond their own rows:
// the partner's open bills and surplus, and the statistics. What posting
// one does is the engine's (SettlementPosting).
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
    // The partner's surplus (SettlementPosting::surplus).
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

private:
    // The settlements the statistics read, as a subquery, and its values.
    QString statSettlements(bool purchase, const QDate& from, const QDate& to, const QString& partner,
                            QVariantList& params);
    static QString statPartners(bool purchase);

    Database& m_db;
};
