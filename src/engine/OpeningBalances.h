#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "Money.h"

class Database;
struct Session;

// What the shop's records held on its opening day: what each customer
// owed (期初应收单), what the shop owed each supplier (期初应付单), what
// each account held (an account's 期初余额). Each record's amount is one
// document of the record's opening kind, written through the bill service
// (dated on the opening day, checked and traced as any bill).
namespace OpeningBalances {

enum class Of { Customers, Suppliers, Accounts };

// The bill kind of a record's opening document.
int kindOf(Of of);

// One record as the opening window lists it.
struct Row {
    QString code, name;
    QString billCode;  // its opening document (empty: none)
    Money amount;      // what it held (0: no document)
    Money paid;        // what settlements paid of it so far
    bool settled = false;  // a settlement lists it: it is kept as it is
    QString remark;
};

// Every record of the list that is in use (and every record with an
// opening document), by code.
QList<Row> rows(Database& db, Of of);

// A record's amount as the user left it: 0 removes its document.
struct Change {
    QString code, name;
    Money amount;
    QString remark;
};

struct Outcome {
    int written = 0;       // documents stored or removed
    int failedChange = -1;  // the change refused (index into the changes)
    QString refusal;        // why; empty: everything was written
    bool ok() const { return refusal.isEmpty(); }
};

// Writes the changes together: every document is stored, replaced or
// removed, or, at the first refusal, none.
Outcome apply(Database& db, const Session& session, Of of, const QList<Change>& changes,
              const QDate& today = QDate::currentDate());

}  // namespace OpeningBalances
