#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class Database;

// Inserts and updates of a row from column names and their values. Table
// and column names are program identifiers, never user text; the values
// are bound.
namespace TableWriter {
QString insertStatement(const QString& table, const QStringList& columns);
// The same for `rows` rows in one statement, their values one row after another.
QString insertRowsStatement(const QString& table, const QStringList& columns, int rows);
// An empty key column updates every row (one-row settings tables).
QString updateStatement(const QString& table, const QStringList& columns, const QString& keyColumn);
void insert(Database& db, const QString& table, const QStringList& columns, const QVariantList& values);
void update(Database& db, const QString& table, const QStringList& columns, QVariantList values,
            const QString& keyColumn = {}, const QVariant& key = {});
}  // namespace TableWriter
