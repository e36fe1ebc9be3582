#pragma once

#include <QString>

class Database;

// Stock on hand of one goods variant in one depot: the sum of quantity ×
// sign over its counted lines (transfers counting in both depots), 0 when
// it has none. Reads sCount with the filter, which the engine narrows to
// the variant's lines through their index (the aggregate stock views would
// sum every line first).
double stockOf(Database& db, const QString& goodsCode, const QString& colorCode, const QString& sizeCode,
               const QString& depotName);
