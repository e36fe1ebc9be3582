/*
 * Fills the window registry at start-up. registerAllWindows calls each folder's registration in
 * turn, ending with this folder's own. registerFrameWindows adds three windows by class name, each
 * with a kind and a factory. The frame enables a menu entry for a document or modal window only
 * when its class name is registered here or in a folder's registration.
 */
#include "FrameWindows.h"

#include "Password.h"
#include "User.h"
#include "Web.h"
#include "app/WindowRegistry.h"
#include "imports/ImportsWindows.h"
#include "labels/LabelWindows.h"
#include "maintenance/MaintenanceWindows.h"
#include "masters/MastersWindows.h"
#include "reports/ReportsWindows.h"
#include "queries/QueryWindows.h"
#include "settlement/SettlementWindows.h"
#include "sizeacross/SizeAcrossWindows.h"
#include "statistics/StatisticsKinds.h"
#include "stock/StockWindows.h"
#include "trading/TradingWindows.h"

void registerFrameWindows() {
    using Kind = WindowRegistry::Kind;
    // The navigator opens as a document window, and the operator list and the password change open
    // as modal dialogs; none of the three factories reads the request it is given.
    WindowRegistry::add("TfrmWeb", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmWeb(data); });
    WindowRegistry::add("TfrmUser", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmUser(data); });
    WindowRegistry::add("TfrmPassword", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmPassword(data); });
}

void registerAllWindows() {
    // Each folder adds its registration here as its windows arrive.
    registerMastersWindows();
    registerImportsWindows();
    registerTradingWindows();
    registerSettlementWindows();
    registerStockWindows();
    registerQueryWindows();
    registerReportsWindows();
    registerStatisticsWindows();
    registerSizeAcrossWindows();
    registerLabelWindows();
    registerMaintenanceWindows();
    registerFrameWindows();
}
