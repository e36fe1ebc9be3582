#pragma once

#include <QString>
#include <QStringList>

class Database;

// A goods, colour or size code or a depot renamed in the catalogue follows
// into every bill that names it, with the lot ledger brought up to date in
// the caller's transaction. The one writer of bill tables besides the bill
// store.
namespace CatalogueRenames {
// The line tables of every kind whose lines are goods.
const QStringList& lineTables();
// `column`: goodsCode, colorCode or sizeCode; any other is refused
// (std::invalid_argument).
void rename(Database& db, const QString& column, const QString& oldCode, const QString& newCode);
// The depot's name in the heads of goods bills (tBill.depotName).
void renameDepot(Database& db, const QString& oldName, const QString& newName);
}  // namespace CatalogueRenames
