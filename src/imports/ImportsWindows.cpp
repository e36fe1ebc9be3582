/*
 * Registers the import window as a document window, built from the shared data on each request.
 */
#include "ImportsWindows.h"

#include "DataImport.h"
#include "app/WindowRegistry.h"

void registerImportsWindows() {
    WindowRegistry::add("TfrmDataImport", WindowRegistry::Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmDataImport(data); });
}
