#pragma once

#include <vector>

#include "LedgerRows.h"

namespace ledger {

// Applies logged changes to the stored scopes, each changed variant on its
// own: where the stored rows tell the outcome, to them alone; otherwise the
// variant's lines are read again.
void applyChanges(Database& db, const std::vector<LineRow>& rows);

}  // namespace ledger
