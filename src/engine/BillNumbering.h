#pragma once

#include <QDate>
#include <QString>
#include <stdexcept>

class Database;

// Bill codes: two prefix letters, "-", the date as yyyy-MM-dd, "-", and a
// four-digit sequence that starts again at 0001 every day, per kind and
// head table.

// Raised when a kind has used all 9999 codes of a day.
class BillCodesExhausted : public std::runtime_error {
public:
    BillCodesExhausted() : std::runtime_error("bill codes exhausted") {}
    static QString message() { return QStringLiteral("今天此类单据已达 9999 张，无法再生成新的单据编号！"); }
};

// The next free code of the day for this prefix in this head table (tBill,
// tRetail, tBalance, tYingKui, tFeiYong or tCashMove). Nothing is reserved:
// the same code comes back until a bill with it is stored.
QString newBillCode(Database& db, const QString& prefix, const QString& headTable,
                    const QDate& today = QDate::currentDate());

// "7" -> "0007"; texts of four characters or more are returned unchanged.
QString padSequence(const QString& number);

// The result column of the first row whose key column equals value, as
// text; empty when there is no such row. Table and column names are
// program identifiers, never user text.
QString lookupValue(Database& db, const QString& table, const QString& resultColumn, const QString& keyColumn,
                    const QString& value);

// True when any bill head table already stores this code. A new bill's
// save refuses such a code.
bool isBillCodeStored(Database& db, const QString& code);

// The prefix of a kind from tDictBill (empty when the row is missing).
QString billPrefix(Database& db, int kindId);
