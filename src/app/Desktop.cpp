/*
 * Sends opening addresses and starting programs through replaceable function objects kept in
 * function-local statics, falling back to QDesktopServices and QProcess::startDetached when none
 * is set; each setter returns the one it replaced, so a caller can put it back.
 */
#include "Desktop.h"

#include <QDesktopServices>
#include <QProcess>

namespace {
Desktop::Opener& opener() {
    static Desktop::Opener current;
    return current;
}
Desktop::Starter& starter() {
    static Desktop::Starter current;
    return current;
}
}  // namespace

namespace Desktop {

bool start(const QString& program, const QStringList& arguments) {
    if (starter()) return starter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

Starter setStarter(Starter next) {
    Starter previous = std::move(starter());
    starter() = std::move(next);
    return previous;
}

bool open(const QUrl& url) {
    if (!opener()) return QDesktopServices::openUrl(url);
    // An Opener returns nothing, so with one installed open always reports success.
    opener()(url);
    return true;
}

Opener setOpener(Opener next) {
    Opener previous = std::move(opener());
    opener() = std::move(next);
    return previous;
}

}  // namespace Desktop
