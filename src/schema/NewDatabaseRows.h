#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// One statement with its bound values.
struct BoundStatement {
    QString sql;
    QVariantList params;
};

namespace NewDatabaseRows {

// Version of the database layout written into tSoftMessage.DBVersion.
// Raise it together with an upgrade step whenever the schema changes.
inline constexpr int kSchemaVersion = 13;
// The code of the walk-in customer a new database starts with.
inline constexpr const char* kWalkInCustomerCode = "000";

// The rows every new database holds: settings rows, the Admin operator
// (with the given password hash) and its rights, the bill kinds, the
// initialisation steps and the grid layouts.
QList<BoundStatement> statements(const QString& adminPasswordHash);

// Number of rights the operator editor maintains in its first block.
inline constexpr int kEditorRights = 16;
// Every right the operator editor maintains: 1 to 16, then 23 (opening the
// cash drawer) and 41 (seeing purchase prices and amounts).
inline QList<int> editorRightNumbers() {
    QList<int> rights;
    for (int right = 1; right <= kEditorRights; ++right) rights << right;
    return rights << 23 << 41;
}

}  // namespace NewDatabaseRows
