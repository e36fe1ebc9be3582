/*
 * Reads and writes the kind rows of tKind, each row kept under a family (TableName). A child's
 * code is its parent's code plus two digits, so a code prefix covers a kind and every kind below
 * it. proposeCode finds the next free code at one level, and removeWithDescendants deletes a whole
 * subtree by that prefix.
 */
#include "KindStore.h"

#include "app/Database.h"

QString KindStore::proposeCode(const QString& family, const QString& parentCode) const {
    // Children are exactly two characters longer than their parent: under "03" only codes such as
    // "0301" count, not "03" itself and not "030101".
    const int length = parentCode.size() + 2;
    const QString escaped = escapeLike(parentCode);
    const QVariant highest = m_db.scalar(
        "SELECT max(code) FROM tKind WHERE TableName = ? AND length(code) = ? AND code LIKE ? ESCAPE '\\'",
        {family, length, escaped + "%"});
    // Nothing at that level yet: under "03" the first code is "0301", and at the top level (empty
    // parent) it is "01".
    if (highest.isNull()) return parentCode + "01";
    // One more than the highest: only its last two digits change.
    const int next = highest.toString().right(2).toInt() + 1;
    // A highest code of "0399" gives 100, which two digits cannot hold, so the level is refused
    // rather than given a longer code.
    if (next > 99) throw LevelFull();
    // A highest code of "0307" gives next 8, padded to "08", so the result is "0308".
    return parentCode + QString("%1").arg(next, 2, 10, QChar('0'));
}

void KindStore::insert(const QString& family, const QString& code, const QString& name) {
    m_db.exec("INSERT INTO tKind (name, code, TableName) VALUES (?, ?, ?)", {name, code, family});
}

void KindStore::rename(const QString& family, const QString& code, const QString& name) {
    m_db.exec("UPDATE tKind SET name = ? WHERE TableName = ? AND code = ?", {name, family, code});
}

void KindStore::removeWithDescendants(const QString& family, const QString& code) {
    const QString escaped = escapeLike(code);
    // The prefix pattern matches the kind's own code as well as every deeper code that starts with
    // it, so one statement removes the subtree.
    m_db.exec("DELETE FROM tKind WHERE TableName = ? AND code LIKE ? ESCAPE '\\'", {family, escaped + "%"});
}

bool KindStore::nameExists(const QString& family, const QString& name) const {
    return !m_db.scalar("SELECT 1 FROM tKind WHERE TableName = ? AND name = ? LIMIT 1", {family, name}).isNull();
}
