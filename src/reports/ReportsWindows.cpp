/*
 * Registers the stock query as a document window built from the shared data alone.
 */
#include "ReportsWindows.h"

#include "GoodsDepot.h"
#include "app/WindowRegistry.h"

void registerReportsWindows() {
    WindowRegistry::add("TfrmGoodsDepot", WindowRegistry::Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmGoodsDepot(data); });
}
