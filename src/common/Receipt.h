#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "engine/Money.h"

// What a counter receipt tells: the sale, the money, the shop.
struct ReceiptSale {
    struct Item {
        QString goodsCode;
        QString goodsName;
        double number = 0;
        double price = 0;
        double discount = 1;
        double roundingOff = 0;  // 抹零 taken off the line's amount
    };
    QString shopTitle;
    QDate date;
    QString operatorName;
    QString code;
    QList<Item> items;
    // The four amounts as the checkout shows them.
    QString payable, charged, tendered, change;
    QString handler;
    QString address, phone, memo;
    // The shop's money decimals: the line amounts are as exact as the lines.
    int moneyDecimals = 2;
};

// An amount as the receipt and the checkout write it: at least one decimal
// ("180.0"), more only where they are not zero, up to `decimals` ("179.55").
QString receiptMoney(Money amount, int decimals);

// A receipt as lines of text; a title held apart goes out first, bold.
struct ReceiptText {
    QString heldTitle;
    QStringList lines;
};

// The receipt in 32 or 40 columns (widths in Chinese code-page bytes). In
// 32 columns `titleApart` holds the title apart from the lines; 40 columns
// always start with it. A line's amount is number × price × discount before
// its rounding-off; with any rounding-off the receipt prints its total
// ("抹零金额") before the amount payable, so the lines less it make that
// amount.
ReceiptText composeReceipt(const ReceiptSale& sale, int columns, bool titleApart);
