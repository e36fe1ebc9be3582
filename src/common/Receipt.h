#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What a counter receipt tells: the sale, the money, the shop.
struct ReceiptSale {
    struct Item {
        QString goodsCode;
        QString goodsName;
        double number = 0;
        double price = 0;
        double discount = 1;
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
};

// A receipt as lines of text; a title held apart goes out first, bold.
struct ReceiptText {
    QString heldTitle;
    QStringList lines;
};

// The receipt in 32 or 40 columns (widths in Chinese code-page bytes). In
// 32 columns `titleApart` holds the title apart from the lines; 40 columns
// always start with it.
ReceiptText composeReceipt(const ReceiptSale& sale, int columns, bool titleApart);
