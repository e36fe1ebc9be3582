#include "Desktop.h"

#include <QDesktopServices>

namespace {
Desktop::Opener& opener() {
    static Desktop::Opener current;
    return current;
}
}  // namespace

namespace Desktop {

void open(const QUrl& url) {
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

Opener setOpener(Opener next) {
    Opener previous = std::move(opener());
    opener() = std::move(next);
    return previous;
}

}  // namespace Desktop
