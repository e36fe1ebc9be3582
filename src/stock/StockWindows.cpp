#include "StockWindows.h"

#include "ProfitLossBill.h"
#include "StockKinds.h"
#include "StocktakingBill.h"
#include "app/WindowRegistry.h"

namespace {
// A window opened by another bill's save shows the bill just written, at
// the place the caller asks for.
QWidget* opened(BillEditor* window, const WindowRequest& request) {
    const QString code = request.values.value("billCode").toString();
    if (!code.isEmpty()) window->showCode(code);
    if (request.values.contains("left")) window->move(request.values.value("left").toInt(), window->y());
    return window;
}
}  // namespace

void registerStockWindows() {
    using Kind = WindowRegistry::Kind;
    for (const BillKindDescription* k : {&transferKind(), &adjustmentKind(), &stocktakingKind(), &profitLossKind()})
        k->registerPickerModes();
    for (const BillKindDescription* k : {&transferKind(), &adjustmentKind()})
        WindowRegistry::add(k->windowClass, Kind::Modal, [k](TfrmData& data, const WindowRequest& r) {
            return opened(new BillEditor(data, *k), r);
        });
    WindowRegistry::add("TfrmPandian", Kind::Modal,
                        [](TfrmData& data, const WindowRequest& r) { return opened(new TfrmPandian(data), r); });
    WindowRegistry::add("TfrmYingkui", Kind::Modal,
                        [](TfrmData& data, const WindowRequest& r) { return opened(new TfrmYingkui(data), r); });
}
