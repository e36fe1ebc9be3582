#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

#include "ByteKeys.h"

class Database;

// The colour or size codes of a dictionary (Dict_color, Dict_size) with
// their names, looked up by code as NOCASE compares codes, without an
// allocation per lookup: what a pass over many ledger rows needs.
class CodeNames {
public:
    struct Name {
        QVariant name;       // null: the code has no name (or is not listed)
        QByteArray key;      // the name folded as the work table groups it
        bool alone = false;  // no other code has this name
    };

    CodeNames(Database& db, const QString& table, const QString& codeColumn, const QString& nameColumn);

    // The code's name; an unlisted code gives a null name, never alone.
    const Name& of(QByteArrayView code) const;

private:
    ByteKeys m_codes;  // folded codes
    std::vector<Name> m_names;
    Name m_unlisted;
    mutable std::string m_folded;
};
