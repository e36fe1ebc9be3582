#include "TradingWindows.h"

#include "StockBill.h"
#include "app/WindowRegistry.h"

void registerTradingWindows() {
    using Kind = WindowRegistry::Kind;
    purchaseBillKind().registerPickerModes();
    WindowRegistry::add("TfrmStockBill", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmStockBill(data); });
}
