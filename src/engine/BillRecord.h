#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "Money.h"

// A bill head as the bill windows hold it, whatever table stores it.
struct BillHead {
    QString code;
    QString partner;  // custName
    QString oldBill;  // hand-written number
    QString depot;
    QString toDepot;  // transfers: the depot the goods enter
    QString handler;  // f_user
    QString maker;
    QDate date;  // makerDate
    QString remark;
    QString orderCode;    // GLbillcode
    QVariant totalMoney;  // null: the field was blank
    QVariant payMoney;
    QVariant rebateMoney;
    QVariantMap extra;  // a kind's own head columns by name (settlements: balanceMoney, ...)
};

// A working line: goods by code, colour and size by name.
struct BillLine {
    QString goodsCode;
    QString colorName;
    QString sizeName;
    double number = 0;
    double discount = 1;
    Money price;  // exact; rounded to the shop's decimals when written
    Money money;
    QVariantMap extra;  // a kind's own line columns by name (retail: mlqje, ml)
};
