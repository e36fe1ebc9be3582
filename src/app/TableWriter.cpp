/*
 * Builds parameterised INSERT and UPDATE SQL from a table name and a column list, with one "?" per
 * value, and runs it through Database::exec with the values bound in column order. The update path
 * puts the key value last so that it binds to the trailing WHERE placeholder.
 */
#include "TableWriter.h"

#include "Database.h"

namespace TableWriter {
QString insertStatement(const QString& table, const QStringList& columns) {
    // For table "stock" and columns {"code", "qty"} this gives "INSERT INTO stock (code, qty)
    // VALUES (?, ?)".
    return "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" +
           QStringList(columns.size(), "?").join(", ") + ")";
}

QString insertRowsStatement(const QString& table, const QStringList& columns, int rows) {
    const QString row = "(" + QStringList(columns.size(), "?").join(", ") + ")";
    // For 2 rows of 2 columns the tail is "VALUES (?, ?), (?, ?)", so the bound list must hold
    // rows × columns values, one row after another.
    return "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES " + QStringList(rows, row).join(", ");
}

QString updateStatement(const QString& table, const QStringList& columns, const QString& keyColumn) {
    QStringList parts;
    for (const QString& c : columns) parts << c + " = ?";
    QString sql = "UPDATE " + table + " SET " + parts.join(", ");
    // The WHERE placeholder comes after every SET placeholder, so its value must be the last one
    // bound.
    if (!keyColumn.isEmpty()) sql += " WHERE " + keyColumn + " = ?";
    return sql;
}

void insert(Database& db, const QString& table, const QStringList& columns, const QVariantList& values) {
    db.exec(insertStatement(table, columns), values);
}

void update(Database& db, const QString& table, const QStringList& columns, QVariantList values,
            const QString& keyColumn, const QVariant& key) {
    // The list is taken by value, so appending the key here leaves the caller's list untouched.
    if (!keyColumn.isEmpty()) values << key;
    db.exec(updateStatement(table, columns, keyColumn), values);
}
}  // namespace TableWriter
