/*
 * Holds the audit log's schema as SQL text and derives an upgrade form of it that skips objects
 * already present.
 */
#include "AuditSql.h"

namespace AuditSql {

QStringList statements() {
    return {
        "CREATE TABLE tAuditLog (ID INTEGER PRIMARY KEY, logTime TEXT NOT NULL, operatorCode TEXT,"
        " operatorName TEXT, action TEXT NOT NULL, docKind TEXT, docCode TEXT, summary TEXT, before TEXT,"
        " after TEXT)",
        "CREATE INDEX ixAuditLogTime ON tAuditLog(logTime)",
        "CREATE TRIGGER trAuditLogKept BEFORE UPDATE ON tAuditLog"
        " BEGIN SELECT RAISE(ABORT, 'audit log rows are kept as written'); END",
        "CREATE TRIGGER trAuditLogNotDeleted BEFORE DELETE ON tAuditLog"
        " BEGIN SELECT RAISE(ABORT, 'audit log rows are kept as written'); END",
    };
}

QStringList createIfMissingStatements() {
    QStringList out;
    // Each statement is copied by value so it can be edited. CREATE TABLE, INDEX or TRIGGER
    // statements gain IF NOT EXISTS, so "CREATE INDEX ixAuditLogTime" becomes "CREATE INDEX IF NOT
    // EXISTS ixAuditLogTime". Any other statement passes through unchanged.
    for (QString sql : statements()) {
        for (const char* what : {"CREATE TABLE ", "CREATE INDEX ", "CREATE TRIGGER "})
            if (sql.startsWith(QLatin1String(what))) {
                // The prefix length includes its trailing space, so the words land right after the
                // keyword.
                sql.insert(int(qstrlen(what)), QLatin1String("IF NOT EXISTS "));
                break;
            }
        out << sql;
    }
    return out;
}

}  // namespace AuditSql
