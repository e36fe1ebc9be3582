/*
 * Registers a factory for each maintenance window under its class name. Backup and restore, data
 * initialisation, options and the about box open as modal dialogs, and the audit trail opens as a
 * document window.
 */
#include "MaintenanceWindows.h"

#include "AboutUs.h"
#include "AuditLog.h"
#include "BackUp.h"
#include "Set.h"
#include "Start.h"
#include "app/WindowRegistry.h"

void registerMaintenanceWindows() {
    using Kind = WindowRegistry::Kind;
    // Mode 1 backs up, mode 2 restores.
    WindowRegistry::add("TfrmBackUp", Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        // The mode text is converted with QString::toInt, so text that is not a number gives mode
        // 0.
        return new TfrmBackUp(data, r.modeText.toInt());
    });
    WindowRegistry::add("TfrmStart", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmStart(data); });
    WindowRegistry::add("TfrmSet", Kind::Modal, [](TfrmData& data, const WindowRequest&) { return new TfrmSet(data); });
    WindowRegistry::add("TfrmAuditLog", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmAuditLog(data); });
    WindowRegistry::add("TfrmAboutUs", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmAboutUs(data); });
}
