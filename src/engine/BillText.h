#pragma once

#include <QString>

class Database;
struct BillKindDef;

// A stored bill as readable text, head then lines, with the captions a
// shop owner knows (colours and sizes by name): what the audit trail keeps
// of a bill before and after a change. Empty when the bill is not stored.
namespace BillText {

struct Described {
    bool stored = false;
    bool posted = false;
    QString text;     // every head value and line
    QString summary;  // one line: partner, depot, amount, lines
};
Described of(Database& db, const BillKindDef& kind, const QString& code);

}  // namespace BillText
