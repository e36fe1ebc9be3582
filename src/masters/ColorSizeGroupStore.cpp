/*
 * Reads and writes colour-size groups: a head row in tColorSizes keyed by colorSizesCode, plus one
 * tColors row per chosen colour and one tSizes row per chosen size, all keyed by the same group
 * code. The dictionary reads fill the choosers. The group reads give the codes to show as chosen.
 * write() stores the head row and then replaces every child row of the group.
 */
#include "ColorSizeGroupStore.h"

#include "app/Database.h"

// The same code is bound into each of the three statements, so the head row and all its colour and
// size rows are removed together.
QList<BoundStatement> ColorSizeGroupStore::deleteStatements(const QString& code) {
    return {{"DELETE FROM tColorSizes WHERE colorSizesCode = ?", {code}},
            {"DELETE FROM tColors WHERE colorSizesCode = ?", {code}},
            {"DELETE FROM tSizes WHERE colorSizesCode = ?", {code}}};
}

RecordSet ColorSizeGroupStore::allColours() {
    return m_db.query("SELECT * FROM Dict_color ORDER BY [position], colorCode");
}

RecordSet ColorSizeGroupStore::allSizes() {
    return m_db.query("SELECT * FROM Dict_size ORDER BY rowPosition, colPosition");
}

QStringList ColorSizeGroupStore::groupColours(const QString& groupCode) {
    // Ordering by rowid returns the codes in the order write() inserted them, which is the order
    // of the chooser's right list.
    return m_db.query("SELECT colorCode FROM tColors WHERE colorSizesCode = ? ORDER BY rowid", {groupCode}).texts();
}

QStringList ColorSizeGroupStore::groupSizes(const QString& groupCode) {
    return m_db.query("SELECT sizeCode FROM tSizes WHERE colorSizesCode = ? ORDER BY rowid", {groupCode}).texts();
}

QStringList ColorSizeGroupStore::groupNames() {
    return m_db.query("SELECT colorSizesName FROM tColorSizes ORDER BY colorSizesCode").texts();
}

// When several groups share a name, only the first match is returned.
QString ColorSizeGroupStore::groupCode(const QString& groupName) {
    return m_db.scalar("SELECT colorSizesCode FROM tColorSizes WHERE colorSizesName = ? LIMIT 1", {groupName})
        .toString();
}

void ColorSizeGroupStore::write(const QString& oldCode, const QString& code, const QString& name,
                                const QString& remark, const QStringList& colours, const QStringList& sizes) {
    const QVariantList group{code, name, remark};
    // An empty oldCode means a new group, so there are no old child rows to clear.
    if (oldCode.isEmpty()) {
        m_db.exec("INSERT INTO tColorSizes (colorSizesCode, colorSizesName, remark) VALUES (?, ?, ?)", group);
    } else {
        // For a rename, say oldCode "A" to code "B", the head row is rekeyed to B here. A's child
        // rows are deleted next, and the loops below insert the chosen codes under B.
        m_db.exec("UPDATE tColorSizes SET colorSizesCode = ?, colorSizesName = ?, remark = ? WHERE colorSizesCode = ?",
                  group + QVariantList{oldCode});
        m_db.exec("DELETE FROM tColors WHERE colorSizesCode = ?", {oldCode});
        m_db.exec("DELETE FROM tSizes WHERE colorSizesCode = ?", {oldCode});
    }
    // Rows are inserted in list order; the readers above rely on this to return codes in chosen
    // order.
    for (const QString& colour : colours)
        m_db.exec("INSERT INTO tColors (colorSizesCode, colorCode) VALUES (?, ?)", {code, colour});
    for (const QString& size : sizes) m_db.exec("INSERT INTO tSizes (colorSizesCode, sizeCode) VALUES (?, ?)", {code, size});
}
