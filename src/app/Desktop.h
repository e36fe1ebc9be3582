#pragma once

#include <QStringList>
#include <QUrl>
#include <functional>

// Opening files, web pages and mail with the desktop's default programs.
namespace Desktop {

// Opens the address; false when no program of the desktop could (the
// caller says so, with where the file is).
bool open(const QUrl& url);
// Tests replace the opener to see what would be opened.
using Opener = std::function<void(const QUrl&)>;
Opener setOpener(Opener opener);

// Starts a program as a process of its own; false when it could not start.
bool start(const QString& program, const QStringList& arguments);
// Tests replace the starter to see what would be started.
using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
Starter setStarter(Starter starter);

}  // namespace Desktop
