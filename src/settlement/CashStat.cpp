/*
 * Defines the cash-bank status query: one account filter whose choices come from CashStore. Each
 * query shows the position of the chosen account, or of every account when none is chosen.
 */
#include "CashStat.h"

#include "CashStore.h"
#include "app/Data.h"

namespace {
QueryWindowDefinition cashStatDefinition(TfrmData& data) {
    QueryWindowDefinition d;
    d.className = "TfrmCashStat";
    d.caption = QStringLiteral("现金银行状况表");
    FilterPart account{FilterPart::Kind::Choice, QStringLiteral("银行帐户："), "cmbBank", {}, 140};
    TfrmData* shop = &data;
    // The accounts are read each time the list is filled, through the shop pointer.
    account.items = [shop] { return CashStore(shop->conn()).accountNames(); };
    d.filters = {account};
    d.gridNames = {"gridCash"};
    d.buttons = QueryWindowDefinition::standardButtons();
    return d;
}
}  // namespace

TfrmCashStat::TfrmCashStat(TfrmData& data, QWidget* parent) : QueryWindow(data, cashStatDefinition(data), parent) {
    // The query runs once at opening, so rows show without user action.
    query();
}

void TfrmCashStat::runQuery(const QueryFilter& filter) {
    showRows(0, CashStore(data().conn()).position(filter.text("cmbBank")), "cashStat");
}
