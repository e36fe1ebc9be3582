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
        // Stepped to the right of its caller where the screen has room; on a
        // small screen moved left to stay whole (never narrowed, so every
        // column shows and no part of the caller shows beside it).
        const QRect place = stackedGeometry(window->screen()->availableGeometry(), window->size(),
                                            window->minimumSizeHint().width(), request.values.value("left").toInt());
        window->resize(place.size());
        window->move(place.topLeft());
    }
    return window;
}
}  // namespace

QRect stackedGeometry(const QRect& screen, const QSize& size, int least, int left) {
    const int width = qMax(least, qMin(size.width(), screen.width()));
    const int height = screen.height();  // the caller (as tall as the screen) shows nowhere below it
    left = qMax(0, qMin(left, screen.width() - width));
    return QRect(screen.left() + left, screen.top(), width, height);
}

void registerStockWindows() {
    using Kind = WindowRegistry::Kind;
    for (const BillKindDescription* k :
         {&transferKind(), &adjustmentKind(), &stocktakingKind(), &profitLossKind(), &openingStockKind()})
        k->registerPickerModes();
    for (const BillKindDescription* k : {&transferKind(), &adjustmentKind(), &openingStockKind()})
        WindowRegistry::add(k->windowClass, Kind::Modal, [k](TfrmData& data, const WindowRequest& r) {
            return opened(new BillEditor(data, *k), r);
        });
    WindowRegistry::add("TfrmPandian", Kind::Modal,
                        [](TfrmData& data, const WindowRequest& r) { return opened(new TfrmPandian(data), r); });
    WindowRegistry::add("TfrmYingkui", Kind::Modal,
                        [](TfrmData& data, const WindowRequest& r) { return opened(new TfrmYingkui(data), r); });
}
