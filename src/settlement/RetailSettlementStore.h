#pragma once

#include <QDate>
#include <QString>

#include "app/RecordSet.h"

class Database;

// The reads of the retail settlement.
class RetailSettlementStore {
public:
    explicit RetailSettlementStore(Database& db) : m_db(db) {}

    // Posted retail bills not yet settled, dated within the two days (both
    // inclusive), of the customer when one is given: customCode,
    // customName, billCode, makerDate, payMoney and receiveMoney (what the
    // bill is worth; a return counts negative), leftMoney (0) and the
    // customer's rebatePercent, oldest first. An empty `from` gives no rows
    // with all the columns.
    RecordSet openBills(const QDate& from, const QDate& to, const QString& customer);

private:
    Database& m_db;
};
