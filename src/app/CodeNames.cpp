/*
 * Reads the code and name columns once: each folded code gets a number in ByteKeys, and its Name
 * record is pushed in the same order, so the number indexes the name. of() folds the looked-up
 * code the same way before finding it.
 */
#include "CodeNames.h"

#include <QHash>

#include "Database.h"
#include "StockWorkTable.h"

CodeNames::CodeNames(Database& db, const QString& table, const QString& codeColumn,
                     const QString& nameColumn) {
    m_unlisted.key = nameKey(QVariant());
    QHash<QByteArray, int> codesOfName;
    Statement rows = db.prepare("SELECT " + codeColumn + ", " + nameColumn + " FROM " + table);
    while (rows.next()) {
        const QByteArrayView code = rows.textView(0);
        // A NULL code gives a view with no data pointer and is skipped.
        if (!code.data()) continue;
        bool added = false;
        m_codes.add(foldCase(code.toByteArray()), &added);
        if (!added) continue;  // the first of two spellings, as the engine's lookup
        Name n;
        n.name = rows.value(1);
        n.key = nameKey(n.name);
        if (!n.name.isNull()) ++codesOfName[n.key];
        m_names.push_back(std::move(n));
    }
    // Counted only after every row is read, so two codes that share a name both get alone = false.
    for (Name& n : m_names) n.alone = !n.name.isNull() && codesOfName.value(n.key) == 1;
}

const CodeNames::Name& CodeNames::of(QByteArrayView code) const {
    if (!code.data()) return m_unlisted;
    const int at = m_codes.find(foldInto(m_folded, code));
    return at < 0 ? m_unlisted : m_names[size_t(at)];
}
