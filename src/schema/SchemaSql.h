#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Statements that lay down the database: tables, indexes and views.
// Pure text: running them is the connection layer's work.

struct TableDef {
    QString name;
    QStringList columns;  // "name TYPE" fragments as written in CREATE TABLE
};

namespace SchemaSql {

// The counted bill lines of both line tables with their heads, as one
// movement row per depot (a transfer's line also enters its receiving depot
// with the opposite sign): a UNION ALL whose arms select `columns`, which may
// use d (line), h (head), the aliases of `joins`, and the placeholders
// %DEPOT% and %SIGN% for the movement's depot and sign, %SOURCE% for the line
// table (1 tBillDetail, 2 tRetailDetail). sCount and the stock
// views are built on it.
QString countedLinesSql(const QString& columns, const QString& joins);

const QList<TableDef>& tables();
// The work tables a stock query fills and empties again (each counter its
// own on a server).
const QStringList& workTables();
const TableDef* table(const QString& name);
QStringList tableStatements();
QStringList indexStatements();

// Every view. vSizeDepotDetail has one quantity column per size column
// position; pass the distinct Dict_size.colPosition values in ascending order.
QStringList viewStatements(const QList<int>& sizePositions);
QStringList viewNames();

// Drop and re-create vSizeDepotDetail for a new set of size column positions
// (run when sizes change, inside the same transaction as the change).
QStringList sizeDepotViewStatements(const QList<int>& sizePositions);

// Drop and re-create the stock views read from the lot ledger (vDepotDetail,
// vSizeDepotDetail).
QStringList ledgerViewStatements(const QList<int>& sizePositions);

// The query giving the size column positions the views are built for.
QString sizePositionsQuery();

}  // namespace SchemaSql
