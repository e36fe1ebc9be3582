/*
 * Writes sizes to Dict_size and supplies the statements and position lists the size screens read.
 * Adding the first size of a column also adds that column's rows to the two per-size layouts.
 * Renames go through RenameStore, and sizesChanged rebuilds the size views and the stock layout's
 * size columns.
 */
#include "SizeStore.h"

#include "RenameStore.h"

#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "common/LayoutStore.h"

namespace {
// The layouts that get one tFieldShow row for each column position in use.
const char* const kSizeLayouts[] = {"goodsDepotDetail", "printBill"};
}

void SizeStore::addSize(Database& db, const QString& code, const QString& name, int rowPosition,
                        int colPosition) {
    // The check runs before the size is inserted, because afterwards the new row would itself make
    // the column look taken and no layout row would be added. Each added row is named by the
    // column number as text and gets a showId built as "38." followed by the column, so column 4
    // gives 38.4.
    if (db.scalar("SELECT 1 FROM Dict_size WHERE colPosition = ? LIMIT 1", {colPosition}).isNull())
        for (const char* layout : kSizeLayouts)
            db.exec(
                "INSERT INTO tFieldShow (TableName, field, name, show, showId, width, SumField, DotSize)"
                " VALUES (?, ?, '', 0, ?, 50, 1, 2)",
                {QString(layout), QString::number(colPosition),
                 QString("38.%1").arg(colPosition).toDouble()});
    db.exec("INSERT INTO Dict_size (sizeCode, sizeName, rowPosition, colPosition) VALUES (?, ?, ?, ?)",
            {code, name, rowPosition, colPosition});
}

void SizeStore::updateSize(Database& db, const QString& oldCode, const QString& code, const QString& name,
                           int rowPosition, int colPosition) {
    // The UPDATE runs inside RenameStore::rename, which receives the old code, the new code and
    // the name.
    RenameStore(db).rename(MasterRecord::Size, oldCode, code, name, [&] {
        db.exec("UPDATE Dict_size SET sizeCode = ?, sizeName = ?, rowPosition = ?, colPosition = ? WHERE sizeCode = ?",
                {code, name, rowPosition, colPosition, oldCode});
    });
}

QString SizeStore::listStatement(bool goodsFilter) {
    QString sql = "SELECT * FROM Dict_size";
    if (goodsFilter) sql += " WHERE sizeCode IN (SELECT sizeCode FROM tGoodsSize WHERE goodsCode = ?)";
    return sql + " ORDER BY rowPosition, colPosition";
}

QList<BoundStatement> SizeStore::deleteStatements(const QString& code) {
    return {{"DELETE FROM Dict_size WHERE sizeCode = ?", {code}}};
}

QString SizeStore::rowPositionsStatement() {
    return "SELECT DISTINCT rowPosition FROM Dict_size ORDER BY rowPosition";
}

namespace {
// Takes the first column of every row as an int, in the statement's order.
QList<int> integers(const RecordSet& rs) {
    QList<int> out;
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.value(i, 0).toInt();
    return out;
}
}  // namespace

QList<int> SizeStore::rowPositions(Database& db) {
    return integers(db.query(rowPositionsStatement()));
}

QList<int> SizeStore::columnPositions(Database& db) {
    return integers(db.query("SELECT DISTINCT colPosition FROM Dict_size ORDER BY colPosition"));
}

RecordSet SizeStore::placements(Database& db) {
    // The column order matters, because ShowCMHP reads the name, row and column at indices 0, 1
    // and 2.
    return db.query("SELECT sizeName, rowPosition, colPosition FROM Dict_size");
}

void SizeStore::sizesChanged(Database& db) {
    DatabaseSetup::rebuildSizeViews(db);
    LayoutStore(db).buildSizeColumns("goodsDepotDetail", rowPositionsStatement());
}
