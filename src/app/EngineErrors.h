#pragma once

#include <QString>

class DbError;

// The one place where what the database engine says becomes what the user
// reads: a sentence in Chinese saying what happened and what to do, with
// the engine's own text kept on a second line (for whoever helps the shop).
namespace EngineErrors {

// An engine failure by its result code (primary or extended) and text. A
// code of 0 with one of the engine's standard English texts is read by the
// text; a text with no code and no such match is the program's own and is
// returned as it is.
QString describe(int code, const QString& engineText);
// The same for a caught error: the program's own refusals (in Chinese, no
// engine code) stay as they are.
QString describe(const DbError& error);

// Why the database file at `path` did not open, from the error its opening
// raised: missing, not a database of this program, a key that does not
// match, damaged, too new, or an engine failure as describe() says.
QString openRefusal(const DbError& error, const QString& path);

// The refusals openRefusal() names, for the classes of failure that are the
// file's and not the engine's.
namespace Refusal {
QString missing(const QString& path);
QString notThisProgram();
QString wrongKey();
QString damaged();
}  // namespace Refusal

}  // namespace EngineErrors
