#pragma once

#include <QUrl>
#include <functional>

// Opening files, web pages and mail with the desktop's default programs.
namespace Desktop {

// Opens the address; failures are not reported.
void open(const QUrl& url);
// Tests replace the opener to see what would be opened.
using Opener = std::function<void(const QUrl&)>;
Opener setOpener(Opener opener);

}  // namespace Desktop
