#pragma once

#include <QString>

class Database;

// Writing the size grid (Dict_size) and what follows from it.
namespace SizeStore {

// Adds a size. The first size of a new column position first gets that
// position's size-column slot in the layouts that show sizes across.
void addSize(Database& db, const QString& code, const QString& name, int rowPosition, int colPosition);

// After sizes were added or changed: the stock-by-size view gets a column per
// position and the stock list's size columns their captions ("尺码" over the
// size names of each size row).
void sizesChanged(Database& db);

}  // namespace SizeStore
