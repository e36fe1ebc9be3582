#include "ServerShop.h"

#include <memory>

#include "ServerConnection.h"
#include "app/Database.h"
#include "app/DatabaseSetup.h"

namespace ServerShop {

void open(Database& db, const ServerSettings& settings, const QString& password) {
    auto link = std::make_unique<ServerConnection>();
    link->open(settings, password);
    db.openServer(std::move(link));
}

void create(Database& db) {
    if (!db.query(SqlDialect::tableNames(db.engine())).isEmpty())
        throw DbError(QStringLiteral("服务器上的数据库已有数据表，不能在其中新建店铺：请用一个新建的空数据库"));
    // Names are Chinese: a database of another encoding would keep them as
    // loose bytes (SQL_ASCII) or refuse them part way through a copy.
    const QString encoding = db.scalar("SHOW server_encoding").toString();
    if (encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("服务器上的数据库编码为 %1，不能在其中新建店铺：请新建一个 UTF8 编码的数据库"
                                     "（createdb --encoding UTF8 --template template0 …）")
                          .arg(encoding));
    // Text compares without regard to case, LIKE included (a trusted
    // extension: the database's owner may add it).
    db.exec("CREATE EXTENSION IF NOT EXISTS citext");
    // The file's own definitions and first rows, each worded for the server as it runs.
    DatabaseSetup::populate(db);
}

}  // namespace ServerShop
