#include "WindowRegistry.h"

#include <QHash>

namespace {
struct Entry {
    WindowRegistry::Kind kind;
    WindowRegistry::Factory factory;
};
QHash<QString, Entry>& entries() {
    static QHash<QString, Entry> all;
    return all;
}
}  // namespace

void WindowRegistry::add(const QString& className, Kind kind, Factory factory) {
    entries().insert(className, {kind, std::move(factory)});
}

bool WindowRegistry::contains(const QString& className) {
    return entries().contains(className);
}

WindowRegistry::Kind WindowRegistry::kind(const QString& className) {
    return entries().value(className, {Kind::Modal, {}}).kind;
}

QWidget* WindowRegistry::create(const QString& className, TfrmData& data, const WindowRequest& request) {
    const auto it = entries().constFind(className);
    return it == entries().constEnd() ? nullptr : it->factory(data, request);
}

void WindowRegistry::clear() {
    entries().clear();
}
