#pragma once

#include <QString>

// Where the two database engines differ in the words of a statement. The
// stores write each statement once, in the embedded engine's words with "?"
// for every value; what a server engine words otherwise is turned here, in
// one small place, never in a store or a window.
namespace SqlDialect {

enum class Engine { File, Server };

// The "?" placeholders numbered as the server binds them ("$1", "$2", ...).
// A "?" inside a quoted literal ('...'), a quoted name ("...") or a comment
// stays as it is; a doubled quote inside a literal does not end it.
QString numberedPlaceholders(const QString& sql);

}  // namespace SqlDialect
