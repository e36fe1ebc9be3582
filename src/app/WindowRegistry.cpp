/*
 * Keeps one process-wide map from a class name to a kind and a factory function. Calling add again
 * with the same name replaces the earlier entry, and clear empties the map. create looks the
 * factory up, calls it, and stamps the widget it gets back with two dynamic properties. classOf
 * and modeOf later read the class and mode text back from those properties.
 */
#include "WindowRegistry.h"

#include <QHash>
#include <QWidget>

namespace {
struct Entry {
    WindowRegistry::Kind kind;
    WindowRegistry::Factory factory;
};
// The properties a made window carries its class and mode text in.
constexpr const char* kClassProperty = "registeredClass";
constexpr const char* kModeProperty = "registeredMode";

// Because the map is a function-local static, it is built on first use, whichever registration
// code runs first.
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
    // An unregistered name reports Modal, so check contains when the difference matters.
    return entries().value(className, {Kind::Modal, {}}).kind;
}

QWidget* WindowRegistry::create(const QString& className, TfrmData& data, const WindowRequest& request) {
    const auto it = entries().constFind(className);
    // An unknown name yields nullptr without calling any factory.
    if (it == entries().constEnd()) return nullptr;
    QWidget* window = it->factory(data, request);
    // A factory may itself return nullptr; in that case no properties are set and nullptr is
    // passed on.
    if (window) {
        window->setProperty(kClassProperty, className);
        window->setProperty(kModeProperty, request.modeText);
    }
    return window;
}

QString WindowRegistry::classOf(const QWidget* window) {
    return window ? window->property(kClassProperty).toString() : QString();
}

QString WindowRegistry::modeOf(const QWidget* window) {
    return window ? window->property(kModeProperty).toString() : QString();
}

void WindowRegistry::clear() {
    entries().clear();
}
