#include "ServerLink.h"

#include <QUrl>
#include <QUrlQuery>

#include "DbError.h"

QString ServerSettings::description() const {
    // A host starting with '/' is a Unix socket folder; that and an empty host are both shown with
    // the local label instead of a name.
    const QString where = host.startsWith('/') || host.isEmpty() ? QStringLiteral("本机") : host;
    return QStringLiteral("服务器 %1%2/%3").arg(where, port.isEmpty() ? QString() : ':' + port, database);
}

std::optional<ServerSettings> ServerSettings::fromUri(const QString& text) {
    if (!text.startsWith("postgresql://") && !text.startsWith("postgres://")) return std::nullopt;
    const QUrl url(text);
    if (!url.isValid()) return std::nullopt;
    ServerSettings s;
    s.host = url.host();
    if (url.port() > 0) s.port = QString::number(url.port());
    // mid(1) drops the leading slash, e.g. "/shop" gives "shop".
    s.database = url.path().mid(1);
    s.user = url.userName();
    const QUrlQuery query(url);
    // Query items win over the authority part, so "?host=/run/sock" replaces any host given before
    // it.
    if (query.hasQueryItem("host")) s.host = query.queryItemValue("host", QUrl::FullyDecoded);
    if (query.hasQueryItem("port")) s.port = query.queryItemValue("port");
    if (query.hasQueryItem("sslmode")) s.sslMode = query.queryItemValue("sslmode");
    if (s.database.isEmpty()) return std::nullopt;
    return s;
}

namespace ServerEngine {
namespace {
// A function-local static, so it exists before any install and stays empty until one.
Connector& installed() {
    static Connector connector;
    return connector;
}
}  // namespace

void install(Connector connector) {
    installed() = std::move(connector);
}

std::unique_ptr<ServerLink> connect(const ServerSettings& settings, const QString& password) {
    // An empty std::function means no engine was installed; calling it would throw, so DbError is
    // thrown first.
    if (!installed()) throw DbError(QStringLiteral("本程序没有包含数据库服务器的支持"));
    return installed()(settings, password);
}
}  // namespace ServerEngine
