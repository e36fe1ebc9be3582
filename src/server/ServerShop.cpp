#include "ServerShop.h"

#include <memory>

#include "ServerConnection.h"
#include "app/Database.h"
#include "app/PasswordHash.h"
#include "app/Transaction.h"
#include "schema/AuditSql.h"
#include "schema/LedgerSql.h"
#include "schema/NewDatabaseRows.h"
#include "schema/SummarySql.h"
#include "schema/SchemaSql.h"

namespace ServerShop {

void open(Database& db, const ServerSettings& settings, const QString& password) {
    auto link = std::make_unique<ServerConnection>();
    link->open(settings, password);
    db.openServer(std::move(link));
}

bool hasProgramTables(Database& db) {
    return db.scalar(SqlDialect::tableExists(db.engine()), {QStringLiteral("tSoftMessage")}).toInt() > 0;
}

void create(Database& db) {
    if (hasProgramTables(db)) throw DbError(QStringLiteral("服务器上的数据库已有数据，不能在其中新建店铺"));
    // Text compares without regard to case, LIKE included (a trusted
    // extension: the database's owner may add it).
    db.exec("CREATE EXTENSION IF NOT EXISTS citext");
    Transaction tx(db);
    // The file's definitions, each worded for the server as it runs.
    for (const QString& sql : SchemaSql::tableStatements()) db.exec(sql);
    for (const QString& sql : SchemaSql::indexStatements()) db.exec(sql);
    for (const QString& sql : LedgerSql::statements()) db.exec(sql);
    for (const QString& sql : SummarySql::statements()) db.exec(sql);
    for (const QString& sql : AuditSql::statements()) db.exec(sql);
    for (const QString& sql : SchemaSql::viewStatements({})) db.exec(sql);
    for (const BoundStatement& st : NewDatabaseRows::statements(PasswordHash::hash(QString())))
        db.exec(st.sql, st.params);
    tx.commit();
}

}  // namespace ServerShop
