#pragma once

#include <QString>

// What one label shows: the shop, the goods item, its colour and size, the
// retail price and the variant's barcode.
struct LabelContent {
    QString shopName;
    QString goodsCode;
    QString goodsName;
    QString colorName;
    QString sizeName;
    QString price;  // the retail price as printed, "128.00"
    QString barcode;
};
