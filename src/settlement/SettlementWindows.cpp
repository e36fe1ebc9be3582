#include "SettlementWindows.h"

#include "RetailSettlement.h"
#include "app/WindowRegistry.h"
#include "common/QueryDialog.h"

void registerSettlementWindows() {
    WindowRegistry::add("TfrmLSBalance", WindowRegistry::Kind::Modal, [](TfrmData& data, const WindowRequest&) {
        return new QueryDialog(new TfrmLSBalance(data));
    });
}
