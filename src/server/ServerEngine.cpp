/*
 * Installs a factory giving the data layer a freshly opened ServerConnection for given settings
 * and password.
 */
#include "ServerEngine.h"

#include "ServerConnection.h"

void installServerEngine() {
    ServerEngine::install([](const ServerSettings& settings, const QString& password) -> std::unique_ptr<ServerLink> {
        auto link = std::make_unique<ServerConnection>();
        link->open(settings, password);
        return link;
    });
}
