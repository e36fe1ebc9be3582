#include "MaintenanceWindows.h"

#include "BackUp.h"
#include "app/WindowRegistry.h"

void registerMaintenanceWindows() {
    using Kind = WindowRegistry::Kind;
    // Mode 1 backs up, mode 2 restores.
    WindowRegistry::add("TfrmBackUp", Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        return new TfrmBackUp(data, r.modeText.toInt());
    });
}
