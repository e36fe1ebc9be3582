/*
 * Runs the cash and bank journal as a query window, filtered by a period and one account choice.
 * Each query fills its single grid from CashStore's journal under the "wasteBook" name. The
 * constructor styles the rows, then runs the first query at once.
 */
#include "WasteBook.h"

#include "CashStore.h"
#include "app/Data.h"
#include "common/DataGrid.h"

namespace {
QueryWindowDefinition wasteBookDefinition(TfrmData& data) {
    QueryWindowDefinition d;
    d.className = "TfrmWasteBook";
    d.caption = QStringLiteral("现金银行流水账");
    FilterPart account{FilterPart::Kind::Choice, QStringLiteral("银行账户："), "cmbBank", {}, 140};
    TfrmData* shop = &data;
    // The account names are read each time the choice fills its items, through the connection of
    // the captured data.
    account.items = [shop] { return CashStore(shop->conn()).accountNames(); };
    d.filters = {{FilterPart::Kind::Period, QStringLiteral("起止日期"), "dtpBegin", "dtpEnd"}, account};
    d.gridNames = {"gridWasteBook"};
    d.buttons = QueryWindowDefinition::standardButtons();
    return d;
}
}  // namespace

TfrmWasteBook::TfrmWasteBook(TfrmData& data, QWidget* parent) : QueryWindow(data, wasteBookDefinition(data), parent) {
    // An account's opening row and its footer stand out and stay out of the
    // grid's footer, which sums and counts the movements.
    grid(0)->setRowLooks([this](int row) {
        static const QString rowKind = QStringLiteral("rowKind");
        GridRowLook look;
        // Any row whose rowKind is not MovementRow is bolded and left out of the footer sums.
        if (model(0).value(row, rowKind).toInt() != CashStore::MovementRow) {
            look.bold = true;
            look.inFooter = false;
        }
        return look;
    });
    query();
}

void TfrmWasteBook::runQuery(const QueryFilter& filter) {
    showRows(0, CashStore(data().conn()).journal(filter.from, filter.to, filter.text("cmbBank")), "wasteBook");
}
