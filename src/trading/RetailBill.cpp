/*
 * Adds the checkout and the receipt to the retail bill's posting. beforePost runs first: it may
 * open TfrmRetailBalance, record the chosen account in the head and compose the receipt into
 * m_receipt. It also reads m_settings at that moment. stored runs after the bill is written and
 * prints that receipt once, through the channel in m_settings.
 */
#include "RetailBill.h"

#include "GoodsLinesPanel.h"
#include "RetailCheckout.h"
#include "TradingKinds.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/ReceiptPrinter.h"
#include "engine/AccountMoves.h"
#include "engine/ShopOptionsStore.h"

TfrmRetailBill::TfrmRetailBill(TfrmData& data, QWidget* parent) : BillEditor(data, retailBillKind(), parent) {}

bool TfrmRetailBill::beforePost(BillHead& head) {
    // The receipt is cleared first so that a receipt from an earlier post is never printed for
    // this one.
    m_receipt.reset();
    if (mode() == Mode::Browse) return true;  // a draft posted from the list: no checkout
    m_settings = ReceiptSettings::read(data().conn());
    // Paid at the checkout, the sale is settled there when the shop says so
    // (and has an account for the takings); closed unpaid, it waits for the
    // retail settlement.
    const ShopOptions options = ShopOptionsStore(data().conn()).load();
    const QStringList accounts = options.checkoutSettles ? AccountMoves::accountNames(data().conn()) : QStringList();
    // With printing off and no account to settle into, no checkout is shown.
    if (!m_settings.printing && accounts.isEmpty()) return true;
    TfrmRetailBalance checkout(goodsLines()->total(), this);
    if (!accounts.isEmpty()) checkout.offerAccounts(accounts, options.checkoutAccount);
    // Closing the checkout without OK still lets the bill post, with no account and no receipt.
    if (Windows::runModal(&checkout) != QDialog::Accepted) return true;
    if (!checkout.account().isEmpty()) head.extra["checkoutAccount"] = checkout.account();
    if (!m_settings.printing) return true;

    ReceiptSale sale;
    sale.shopTitle = m_settings.title;
    sale.date = head.date;
    sale.operatorName = data().session().operatorName;
    sale.code = head.code;
    const RecordSetModel& lines = goodsLines()->workingLines().model();
    for (int r = 0; r < lines.rowCount(); ++r) {
        // A line with no discount prints at full price, as discount 1.
        const QVariant discount = lines.value(r, "discount");
        sale.items << ReceiptSale::Item{
            lines.value(r, "goodsCode").toString(),      lines.value(r, "goodsName").toString(),
            lines.value(r, "number").toDouble(),         lines.value(r, "price").toDouble(),
            discount.isNull() ? 1 : discount.toDouble(), lines.value(r, "ml").toDouble()};
    }
    sale.moneyDecimals = data().session().moneyDecimals;
    sale.payable = checkout.payableText();
    sale.charged = checkout.chargedText();
    sale.tendered = checkout.tenderedText();
    sale.change = checkout.changeText();
    sale.handler = head.handler;
    sale.address = m_settings.address;
    sale.phone = m_settings.phone;
    sale.memo = m_settings.memo;
    m_receipt = composeReceipt(sale, m_settings.columns(), m_settings.bold);
    return true;
}

void TfrmRetailBill::stored(const QString&, bool draft) {
    // Drafts print nothing. The receipt is taken out before printing, so a second call prints
    // nothing.
    if (draft || !m_receipt) return;
    const ReceiptText receipt = *m_receipt;
    m_receipt.reset();
    const QString tip = QStringLiteral("提示");
    IniFile& config = data().config();
    const QString refusal = ReceiptPrinter::refusal(config, m_settings.channel);
    if (!refusal.isEmpty()) {
        MessageService::information(this, refusal, tip);
        return;
    }
    try {
        // The driver channel prints with the stored paper height. The port channel opens the
        // drawer only when that setting is on and the session holds right 23.
        if (m_settings.channel == ReceiptSettings::Driver)
            ReceiptPrinter::toDefaultPrinter(receipt, m_settings.paperHeight);
        else
            ReceiptPrinter::toPort(config, receipt, m_settings.drawer && data().session().hasRight(23));
    } catch (const ReceiptError& e) {
        MessageService::information(this, QStringLiteral("小票打印失败，单据已保存！\n") + e.reason(), tip);
    }
}
