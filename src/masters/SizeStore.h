#pragma once

#include <QList>
#include <QString>

#include "app/RecordSet.h"
#include "schema/NewDatabaseRows.h"

class Database;

// Writing the size grid (Dict_size) and what follows from it.
namespace SizeStore {

// Adds a size. The first size of a new column position first gets that
// position's size-column slot in the layouts that show sizes across.
void addSize(Database& db, const QString& code, const QString& name, int rowPosition, int colPosition);

// Changes a size; a new code follows everywhere the size is kept
// (RenameStore: bill lines of every kind, group members, goods sizes,
// barcodes, opening stock); a code or name another size has is refused
// (DbError).
void updateSize(Database& db, const QString& oldCode, const QString& code, const QString& name, int rowPosition,
                int colPosition);

// The size list (of one goods item when `goodsFilter`: then the goods code
// is the statement's one parameter), and what deleting a size removes.
QString listStatement(bool goodsFilter);
QList<BoundStatement> deleteStatements(const QString& code);
// The size rows in use, as the size-column builder reads them.
QString rowPositionsStatement();
// The row and column positions in use, and every size with its place.
QList<int> rowPositions(Database& db);
QList<int> columnPositions(Database& db);
RecordSet placements(Database& db);

// After sizes were added or changed: the stock-by-size view gets a column per
// position and the stock list's size columns their captions ("尺码" over the
// size names of each size row).
void sizesChanged(Database& db);

}  // namespace SizeStore
