/*
 * Registers five windows by class name with WindowRegistry, each with a factory lambda that builds
 * it from the request. The history and related-bill pickers are wrapped in a QueryDialog. The bill
 * search takes its calling editor from the request's values.
 */
#include "QueryWindows.h"

#include "AboutBill.h"
#include "BillDetail.h"
#include "BillStat.h"
#include "FindBill.h"
#include "HistoryMessage.h"
#include "common/QueryDialog.h"
#include <QLineEdit>

#include "app/WindowRegistry.h"
#include "trading/BillEditor.h"

void registerQueryWindows() {
    using Kind = WindowRegistry::Kind;
    WindowRegistry::add("TfrmFindBill", Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        // qobject_cast gives a null caller when "editor" is missing or is not a BillEditor.
        auto* caller = qobject_cast<BillEditor*>(r.values.value("editor").value<QObject*>());
        return new TfrmFindBill(data, r.modeText, caller);
    });
    WindowRegistry::add("TfrmBillStat", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmBillStat(data); });
    WindowRegistry::add("TfrmHistoryMessage", Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        return new QueryDialog(new TfrmHistoryMessage(data, r.modeText, r.values.value("partner").toString()));
    });
    // The caller hands its related-bill field and the preset side.
    WindowRegistry::add("TfrmAboutBill", Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        // A missing or non-QLineEdit target becomes null. An absent "side" converts to 0.
        auto* target = qobject_cast<QLineEdit*>(r.values.value("target").value<QObject*>());
        return new QueryDialog(new TfrmAboutBill(data, r.modeText, target, r.values.value("side").toInt()));
    });
    WindowRegistry::add("TfrmBillDetail", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmBillDetail(data); });
}
