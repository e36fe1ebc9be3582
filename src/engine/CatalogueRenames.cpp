/*
 * Carries a renamed catalogue code or depot into stored bills. rename rewrites one code column in
 * every goods line table, and renameDepot rewrites the depot name in tBill heads. Each then
 * applies pending lot ledger work and commits, all in one transaction.
 */
#include "CatalogueRenames.h"

#include <stdexcept>

#include "BillKindSpec.h"
#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/Transaction.h"

namespace CatalogueRenames {
const QStringList& lineTables() {
    // Built once on first call from the registry in kind id order, listing each shared line table
    // only once, so no table is updated twice per rename.
    static const QStringList tables = [] {
        QStringList out;
        for (int id : KindRegistry::kindIds()) {
            const BillKindSpec& k = KindRegistry::spec(id);
            if (k.hasGoodsLines() && !out.contains(k.storage.lineTable)) out << k.storage.lineTable;
        }
        return out;
    }();
    return tables;
}

void rename(Database& db, const QString& column, const QString& oldCode, const QString& newCode) {
    // The column name is pasted into the SQL text, so only these three names get that far.
    if (column != "goodsCode" && column != "colorCode" && column != "sizeCode")
        throw std::invalid_argument("not a code column of bill lines");
    if (oldCode == newCode) return;
    Transaction tx(db);
    for (const QString& table : lineTables())
        db.exec("UPDATE " + table + " SET " + column + " = ? WHERE " + column + " = ?", {newCode, oldCode});
    // Runs before commit so the lot ledger and the renamed lines are stored together or not at
    // all.
    LotLedger::applyPending(db);
    tx.commit();
}

void renameDepot(Database& db, const QString& oldName, const QString& newName) {
    if (oldName == newName) return;
    Transaction tx(db);
    db.exec("UPDATE tBill SET depotName = ? WHERE depotName = ?", {newName, oldName});
    LotLedger::applyPending(db);
    tx.commit();
}
}  // namespace CatalogueRenames
