#include "LabelWindows.h"

#include "LabelPrint.h"
#include "app/WindowRegistry.h"

void registerLabelWindows() {
    // Opened by the barcode list and the goods list (goodsCodes) and by the
    // purchase bill (billCode).
    WindowRegistry::add("TfrmLabelPrint", WindowRegistry::Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        return new TfrmLabelPrint(
            data, {r.values.value("goodsCodes").toStringList(), r.values.value("billCode").toString()});
    });
}
