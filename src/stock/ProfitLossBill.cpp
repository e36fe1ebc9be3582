/*
 * Edits bills of the profit-and-loss kind and, after each save, opens the adjustment window
 * modally over this one, 194 pixels from the screen's left.
 */
#include "ProfitLossBill.h"

#include "StockChainStore.h"
#include "StockKinds.h"
#include "app/Data.h"
#include "app/Windows.h"

TfrmYingkui::TfrmYingkui(TfrmData& data, QWidget* parent) : BillEditor(data, profitLossKind(), parent) {}

void TfrmYingkui::afterSave(const QString& code, bool draft) {
    // A draft save wrote no adjustment, so the window opens on an empty code and shows no
    // particular bill.
    const QString written = draft ? QString() : StockChainStore(data().conn()).adjustmentOf(code);
    Windows::openModal(data(), "TfrmCheckBill", WindowRequest{{}, {{"billCode", written}, {"left", 194}}}, this);
}
