#include "StocktakingBill.h"

#include "StockChainStore.h"
#include "StockKinds.h"
#include "app/Data.h"
#include "app/Windows.h"

TfrmPandian::TfrmPandian(TfrmData& data, QWidget* parent) : BillEditor(data, stocktakingKind(), parent) {}

void TfrmPandian::afterSave(const QString& code, bool draft) {
    // A draft has no profit-and-loss bill yet: the window shows its newest.
    const QString written = draft ? QString() : StockChainStore(data().conn()).profitLossOf(code);
    Windows::openModal(data(), "TfrmYingkui", WindowRequest{{}, {{"billCode", written}, {"left", 134}}}, this);
}
