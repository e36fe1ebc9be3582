#include "MastersWindows.h"

#include "Dictionaries.h"
#include "Sizes.h"
#include "app/WindowRegistry.h"

void registerMastersWindows() {
    using Kind = WindowRegistry::Kind;
    WindowRegistry::add("TfrmSizes", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmSizes(data); });
    for (const DictionaryDef* def : DictionaryDef::all())
        WindowRegistry::add(def->listClass, Kind::Modal, [def](TfrmData& data, const WindowRequest&) {
            return new TfrmDictionary(data, *def);
        });
}
