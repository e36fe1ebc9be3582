#include "StockWindows.h"

#include <QScreen>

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
    if (request.values.contains("left")) {
        // Stepped to the right of its caller, and narrowed to stay on a small screen.
        const QRect screen = window->screen()->availableGeometry();
        int left = request.values.value("left").toInt();
        const int width = qMax(window->minimumSizeHint().width(), qMin(window->width(), screen.width() - left));
        window->resize(width, window->height());
        left = qMax(0, qMin(left, screen.width() - width));
        window->move(screen.left() + left, window->y());
    }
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
