#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "ImportPlan.h"

class Database;
struct Session;

// What became of one depot's opening stock: the bill written, or why not.
struct OpeningStockOutcome {
    QString depot;
    QString billCode;  // empty: nothing written
    QString refusal;
    QList<int> rows;   // the file's data rows of the depot
};

namespace OpeningStockImport {

// One opening-stock bill per depot, dated on the shop's opening day, its
// lines the rows' variants with their quantities at their cost, each
// written through the bill service. The caller's transaction holds them
// all: a refusal is returned and the caller gives the whole import up.
QList<OpeningStockOutcome> write(Database& db, const Session& session,
                                 const QMap<QString, QList<OpeningStockRow>>& byDepot);

}  // namespace OpeningStockImport
