#pragma once

#include <QStringList>

// The audit trail: one row per change to what the shop has posted, written
// in the transaction of the change and never changed afterwards.
//
// tAuditLog: ID (the order written), logTime (yyyy-MM-dd HH:mm:ss, local),
//   operatorCode, operatorName, action (what was done, AuditTrail's
//   captions), docKind (the bill kind or the record's kind), docCode,
//   summary (one line), before and after (what the document held, as text).
// Two triggers refuse any update or delete of its rows: the program only
// ever adds to it.
namespace AuditSql {

QStringList statements();
// The upgrade that adds it to a file kept so far.
QStringList createIfMissingStatements();

}  // namespace AuditSql
