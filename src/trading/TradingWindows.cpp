/*
 * Registers the goods picker modes of all eight trading kinds, then one modal factory for each
 * window class name. The purchase bill, the retail sale, the orders, print settings and the bill
 * chooser have their own classes; the other four kinds open a plain BillEditor.
 */
#include "TradingWindows.h"

#include "ChooseBill.h"
#include "OrderWindow.h"
#include "PrintSet.h"
#include "RetailBill.h"
#include "StockBill.h"
#include "app/WindowRegistry.h"
#include "common/QueryDialog.h"

void registerTradingWindows() {
    using Kind = WindowRegistry::Kind;
    // Picker modes are registered for every kind, including those that share a plain BillEditor
    // factory.
    for (const BillKindDescription* k : {&purchaseBillKind(), &purchaseReturnKind(), &wholesaleBillKind(),
                                         &wholesaleReturnKind(), &purchaseOrderKind(), &wholesaleOrderKind(),
                                         &retailBillKind(), &retailReturnKind()})
        k->registerPickerModes();
    WindowRegistry::add("TfrmStockBill", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmStockBill(data); });
    // Windows that are their kind and nothing more.
    const QList<const BillKindDescription*> plain = {&purchaseReturnKind(), &wholesaleBillKind(),
                                                     &wholesaleReturnKind(), &retailReturnKind()};
    // Each factory keeps the kind pointer, which stays valid because every kind is a
    // function-local static.
    for (const BillKindDescription* k : plain)
        WindowRegistry::add(k->windowClass, Kind::Modal,
                            [k](TfrmData& data, const WindowRequest&) { return new BillEditor(data, *k); });
    WindowRegistry::add("TfrmRetailBill", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmRetailBill(data); });
    WindowRegistry::add("TfrmPrintSet", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmPrintSet(data); });
    // The mode text selects the order kind. Any other text returns nullptr, so no window is
    // created.
    WindowRegistry::add("TfrmOrder", Kind::Modal, [](TfrmData& data, const WindowRequest& r) -> QWidget* {
        const BillKindDescription* k = orderKindByName(r.modeText);
        return k ? new TfrmOrder(data, *k) : nullptr;
    });
    WindowRegistry::add("TfrmChooseBill", Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        // The calling editor arrives as a QObject* under "editor"; qobject_cast gives null if that
        // value is absent or is not a BillEditor.
        auto* caller = qobject_cast<BillEditor*>(r.values.value("editor").value<QObject*>());
        return new QueryDialog(new TfrmChooseBill(data, r.modeText, caller));
    });
}
