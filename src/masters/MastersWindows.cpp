/*
 * Registers every window in this folder with WindowRegistry under its class name. Each entry holds
 * a registry kind (Modal or Document) and a factory lambda that builds the window from the shared
 * TfrmData. Only the batch entry window reads arguments from the WindowRequest; the other
 * factories ignore it. Dictionary lists are not listed one by one. Each DictionaryDef gets its own
 * entry, keyed by its listClass, and the dictionary window is built from that definition.
 */
#include "MastersWindows.h"

#include "Basic.h"
#include "ColorSizes.h"
#include "ColorSizesAdd.h"
#include "Bank.h"
#include "BankAdd.h"
#include "Company.h"
#include "Depot.h"
#include "DepotAdd.h"
#include "Dictionary.h"
#include "DictionaryAdd.h"
#include "Entry.h"
#include "EntryAdd.h"
#include "EntryBatch.h"
#include "EntryCreate.h"
#include "FindEntry.h"
#include "Goods.h"
#include "GoodsAdd.h"
#include "Custom.h"
#include "CustomAdd.h"
#include "Employee.h"
#include "EmployeeAdd.h"
#include "Provider.h"
#include "ProviderAdd.h"
#include "ShowCMHP.h"
#include "SizeAdd.h"
#include "Sizes.h"
#include "app/WindowRegistry.h"

void registerMastersWindows() {
    using Kind = WindowRegistry::Kind;
    WindowRegistry::add("TfrmSizes", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmSizes(data); });
    WindowRegistry::add("TfrmEntry", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmEntry(data); });
    WindowRegistry::add("TfrmEntryBatch", Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        // The request passes the goods codes as a string list under "goodsCodes" and the kind code
        // under "kindCode". The key names must match what the requester puts in.
        return new TfrmEntryBatch(data, r.values.value("goodsCodes").toStringList(),
                                  r.values.value("kindCode").toString());
    });
    WindowRegistry::add("TfrmGoods", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmGoods(data); });
    WindowRegistry::add("TfrmCustom", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmCustom(data); });
    WindowRegistry::add("TfrmProvider", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmProvider(data); });
    WindowRegistry::add("TfrmEmployee", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmEmployee(data); });
    WindowRegistry::add("TfrmDepot", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmDepot(data); });
    WindowRegistry::add("TfrmBank", Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmBank(data); });
    WindowRegistry::add("TfrmCompany", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmCompany(data); });
    WindowRegistry::add("TfrmBasic", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmBasic(data); });
    WindowRegistry::add("TfrmColorSizes", Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmColorSizes(data); });
    // Each lambda captures the DictionaryDef pointer, so that definition must stay valid for as
    // long as the registry can call the factory.
    for (const DictionaryDef* def : DictionaryDef::all())
        WindowRegistry::add(def->listClass, Kind::Modal, [def](TfrmData& data, const WindowRequest&) {
            return new TfrmDictionary(data, *def);
        });
}
