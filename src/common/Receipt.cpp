/*
 * Turns a sale into the lines of a counter receipt, 32 or 40 columns wide, and writes money in the
 * receipt's short form. composeReceipt builds the lines in a fixed order: the header, two lines
 * per goods item, the totals, the shop's contact lines and the memo. It uses receiptMoney for each
 * line amount and for the rounding-off total. The result is a ReceiptText that the receipt printer
 * code sends to a port or paints on a printer.
 */
#include "Receipt.h"

#include <QtGlobal>
#include <cmath>

#include "Formatting.h"

QString receiptMoney(Money amount, int decimals) {
    // At least one place, so the text always has a decimal point. Rounding may go down to zero
    // places: with decimals 0, 179.55 rounds to 180 and prints "180.0". With decimals 2, "180.00"
    // loses one zero and ends when the digit right after the point is last.
    const int places = qBound(1, decimals, Money::kDecimals);
    QString text = amount.rounded(qBound(0, decimals, Money::kDecimals)).toString(places);
    while (text.endsWith('0') && text.indexOf('.') < text.size() - 2) text.chop(1);
    return text;
}

ReceiptText composeReceipt(const ReceiptSale& sale, int columns, bool titleApart) {
    // Any width other than 32 gets the 40-column layout.
    const bool wide = columns != 32;
    ReceiptText r;
    QStringList& out = r.lines;
    if (!wide && titleApart)
        r.heldTitle = sale.shopTitle;
    else
        out << sale.shopTitle;
    out << spaces(wide ? 16 : 10) + QStringLiteral("收 银 凭 据");
    out << QStringLiteral("时间：") + sale.date.toString("yyyy-MM-dd");
    out << QStringLiteral("操作员：") + sale.operatorName;
    out << QStringLiteral("收据号：") + sale.code;
    out << (wide ? QStringLiteral("商品编号    数量    单价    折扣    小计")
                 : QStringLiteral("商品编号  数量  单价  折扣  小计"));
    const QString rule(columns, '-');
    out << rule;
    qint64 pieces = 0;
    Money roundingOff;
    for (const ReceiptSale::Item& item : sale.items) {
        // Truncates toward zero, so 2.7 counts as 2 in the total and in the amount, while the
        // quantity column prints 2.7 in full.
        const qint64 whole = qint64(item.number);  // the amount counts whole pieces
        pieces += whole;
        // Each line's rounding-off is rounded before it is summed, so the total matches the lines
        // as shown.
        roundingOff += Money(item.roundingOff).rounded(sale.moneyDecimals);
        const QString quantity = QString::number(item.number, 'g', 15);
        const QString price = QString::number(item.price, 'f', 1);
        const QString discount = QString::number(item.discount, 'g', 15);
        // as the line rule reckons it: rounded once, to the shop's decimals
        const QString amount = receiptMoney(
            Money(item.price).times(double(whole), item.discount, sale.moneyDecimals), sale.moneyDecimals);
        // Each item takes two lines: code and name, then quantity, price, discount and amount.
        if (wide) {
            out << padLine40(item.goodsCode, item.goodsName);
            out << receiptItemLine40(quantity, price, discount, amount);
        } else {
            out << padLine32(item.goodsCode, item.goodsName);
            out << receiptItemLine(quantity, price, discount, amount);
        }
    }
    out << rule;
    out << QStringLiteral("共销售数量：") + QString::number(pieces);
    if (!roundingOff.isZero())
        out << QStringLiteral("抹零金额（RMB）：") + receiptMoney(roundingOff, sale.moneyDecimals);
    // These four are strings ready-made by the checkout and are printed as given.
    out << QStringLiteral("售价合计（RMB）：") + sale.payable;
    out << QStringLiteral("实收金额（RMB）：") + sale.charged;
    out << QStringLiteral("收取金额（RMB）：") + sale.tendered;
    out << QStringLiteral("找零金额（RMB）：") + sale.change;
    out << QStringLiteral("经手人：") + sale.handler;
    out << QStringLiteral("联系地址：") + sale.address;
    out << QStringLiteral("联系电话：") + sale.phone;
    out << QStringLiteral("感 谢 惠 顾！ 请保存好小票");
    // Each line of the memo becomes a receipt line of its own.
    if (!sale.memo.isEmpty()) out << sale.memo.split('\n');
    return r;
}
