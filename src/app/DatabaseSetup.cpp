#include "DatabaseSetup.h"

#include <QFile>
#include <QFileInfo>

#include "Database.h"
#include "PasswordHash.h"
#include "Transaction.h"
#include "schema/NewDatabaseRows.h"
#include "schema/SchemaSql.h"

namespace {

QList<int> sizePositions(Database& db) {
    QList<int> positions;
    const RecordSet rows = db.query(SchemaSql::sizePositionsQuery());
    for (int i = 0; i < rows.rowCount(); ++i) positions << rows.value(i, 0).toInt();
    return positions;
}

}  // namespace

namespace DatabaseSetup {

void populate(Database& db) {
    Transaction tx(db);
    for (const QString& sql : SchemaSql::tableStatements()) db.exec(sql);
    for (const QString& sql : SchemaSql::indexStatements()) db.exec(sql);
    for (const QString& sql : SchemaSql::viewStatements({})) db.exec(sql);
    for (const BoundStatement& st : NewDatabaseRows::statements(PasswordHash::hash(QString())))
        db.exec(st.sql, st.params);
    tx.commit();
}

void createDatabase(const QString& path, const QString& key) {
    if (QFileInfo::exists(path)) throw DbError(QString("文件已存在：%1").arg(path));
    const QString partial = path + ".creating";
    QFile::remove(partial);
    try {
        Database db;
        db.create(partial, key);
        populate(db);
        db.close();
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw DbError(QString("无法写入：%1").arg(path));
    }
}

void upgrade(Database& db) {
    const int version = db.scalar("SELECT DBVersion FROM tSoftMessage LIMIT 1").toInt();
    if (version > NewDatabaseRows::kSchemaVersion)
        throw DbError(QStringLiteral("数据库版本高于本程序，请使用新版程序打开。"));
    if (version == NewDatabaseRows::kSchemaVersion) return;
    Transaction tx(db);
    // Steps from each older version to the next go here, in order.
    db.exec("UPDATE tSoftMessage SET DBVersion = ?", {QString::number(NewDatabaseRows::kSchemaVersion)});
    tx.commit();
}

void rebuildSizeViews(Database& db) {
    for (const QString& sql : SchemaSql::sizeDepotViewStatements(sizePositions(db))) db.exec(sql);
}

}  // namespace DatabaseSetup
