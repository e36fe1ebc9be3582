#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include "MasterField.h"

class Database;

// Whether a kind or dictionary field's list holds a name. `remember`: each
// answer is kept, for a long run of records (an import) that asks the same
// few names again and again.
class MasterNameLists {
public:
    explicit MasterNameLists(Database& db, bool remember = false) : m_db(db), m_remember(remember) {}
    bool holds(const MasterField& f, const QString& name);

private:
    bool look(const MasterField& f, const QString& name);
    Database& m_db;
    bool m_remember;
    QHash<QString, bool> m_known;
};

// The one rule of each master field, for the editors and the imports.
namespace MasterFieldRules {

// A typed day: 2024-05-12, 2024/5/12, 2024.5.12 or 20240512; invalid when none.
QDate typedDay(const QString& text);

// Why `text` (trimmed) cannot be stored in the field; empty when it can.
// `stored`: the value the edited record holds (a code of an older rule that
// is kept unchanged is taken); null for a new record.
QString refusal(const MasterField& f, const QString& text, MasterNameLists& lists, const QVariant& stored = {});

// The value to store for the text: trimmed text, whole number, 1/0, a
// number, an ISO day or NULL.
QVariant storedValue(const MasterField& f, const QString& text);

}  // namespace MasterFieldRules
