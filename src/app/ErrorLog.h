#pragma once

#include <QString>

// Errors and engine messages, kept in a small text file beside the database
// (tarlo.log) so that what a box said is still there when nobody saw the
// terminal. Never holds a key or a password: callers pass what a box shows
// and the engine's own words.
namespace ErrorLog {

// The log beside this database file (until then nothing is written).
void placeBeside(const QString& databasePath);
// Where the log is; empty before placeBeside.
QString path();
// Appends one entry with the time; past its cap (256 KB) the log is moved
// to tarlo.log.1 (replacing the older one) and begun again. A log that
// cannot be written is left alone: it never stops the program.
void append(const QString& text);

}  // namespace ErrorLog
