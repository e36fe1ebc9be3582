#include "QueryWindows.h"

#include "BillDetail.h"
#include "BillStat.h"
#include "FindBill.h"
#include "app/WindowRegistry.h"
#include "trading/BillEditor.h"

void registerQueryWindows() {
    using Kind = WindowRegistry::Kind;
    WindowRegistry::add("TfrmFindBill", Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        auto* caller = qobject_cast<BillEditor*>(r.values.value("editor").value<QObject*>());
        return new TfrmFindBill(data, r.modeText, caller);
    });
    WindowRegistry::add("TfrmBillStat", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmBillStat(data); });
    WindowRegistry::add("TfrmBillDetail", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmBillDetail(data); });
}
