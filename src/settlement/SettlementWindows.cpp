/*
 * Registers the settlement windows with WindowRegistry by class name, each as Modal or Document.
 * Each entry has a factory that builds the window from the shop data and the request.
 */
#include "SettlementWindows.h"

#include "BalanceWindow.h"
#include "CashRemove.h"
#include "CashStat.h"
#include "ExpenseBill.h"
#include "OpeningBalanceWindow.h"
#include "SettlementStats.h"
#include "WasteBook.h"
#include "RetailSettlement.h"
#include "app/WindowRegistry.h"
#include "common/DatePicker.h"
#include "common/QueryDialog.h"
#include <QDateEdit>
#include "trading/SettlementRequest.h"

void registerSettlementWindows() {
    // TfrmCashRemove, TfrmFYBill and the two document windows ignore the request.
    WindowRegistry::add("TfrmCashRemove", WindowRegistry::Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmCashRemove(data); });
    // The date picker: the caller hands its date field.
    WindowRegistry::add("TfrmTime", WindowRegistry::Kind::Modal, [](TfrmData&, const WindowRequest& r) {
        // The target arrives as a QObject* in values; if it is not a QDateEdit, qobject_cast hands
        // TfrmTime a null pointer.
        return new TfrmTime(r.modeText, qobject_cast<QDateEdit*>(r.values.value("target").value<QObject*>()));
    });
    WindowRegistry::add("TfrmFYBill", WindowRegistry::Kind::Modal,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmFYBill(data); });
    // Registers one factory per flag, for the summary and the detail statistics. Each wraps its
    // window in a QueryDialog and passes the request's modeText as the kind text.
    for (const bool detail : {false, true})
        WindowRegistry::add(detail ? "TfrmBalanceDetail" : "TfrmBalanceCount", WindowRegistry::Kind::Modal,
                            [detail](TfrmData& data, const WindowRequest& r) {
                                return new QueryDialog(new TfrmBalanceStat(data, r.modeText, detail));
                            });
    WindowRegistry::add("TfrmCashStat", WindowRegistry::Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmCashStat(data); });
    WindowRegistry::add("TfrmWasteBook", WindowRegistry::Kind::Document,
                        [](TfrmData& data, const WindowRequest&) { return new TfrmWasteBook(data); });
    // Opened from bills ("bill"), a settlement starts with the bills' lines.
    for (const bool purchase : {true, false})
        WindowRegistry::add(purchase ? "TfrmStockBalance" : "TfrmSaleBalance", WindowRegistry::Kind::Modal,
                            [purchase](TfrmData& data, const WindowRequest& r) {
                                auto* window = new TfrmBalance(data, purchase);
                                // With any other modeText, the window opens without openForBills
                                // being called.
                                if (r.modeText == QStringLiteral("bill"))
                                    window->openForBills(SettlementRequest::from(r));
                                return window;
                            });
    // "1" customers, "2" suppliers, "3" accounts.
    WindowRegistry::add("TfrmOpeningBalances", WindowRegistry::Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        using Of = OpeningBalances::Of;
        // Any text other than "2" or "3", including an empty one, opens the customers.
        const Of of = r.modeText == "2" ? Of::Suppliers : r.modeText == "3" ? Of::Accounts : Of::Customers;
        return new TfrmOpeningBalances(data, of);
    });
    WindowRegistry::add("TfrmLSBalance", WindowRegistry::Kind::Modal, [](TfrmData& data, const WindowRequest&) {
        // The retail settlement is shown inside a QueryDialog, like the statistics windows.
        return new QueryDialog(new TfrmLSBalance(data));
    });
}
