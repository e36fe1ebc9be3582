#pragma once

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

#include "app/RecordSet.h"
#include "engine/Money.h"

// Sales of a period, wholesale and retail with returns taken off.
struct SalesFigures {
    double pieces = 0;
    Money money;
    Money profit;  // over the catalogue's purchase price, as 销货毛利统计 totals it
    int bills = 0;  // posted sales and return bills
};

struct AccountFigure {
    QString name;
    Money balance;
};

// What the start page shows of the shop's day. The figures come in groups,
// each read at once; `groups` says which are filled in.
struct TodayFigures {
    enum Group {
        TodayGroup = 1,      // today's sales
        MoneyGroup = 2,      // what is owed, the accounts
        StockGroup = 4,      // stock on hand
        MonthGroup = 8,      // this month's sales and the last 30 days
        AttentionGroup = 16, // running out, drafts, open orders
        AllGroups = 31
    };
    int groups = 0;
    QDate day;
    int coverDays = 7;

    SalesFigures today, month;
    // The last 30 days up to `day`, one row each (days without sales too):
    // makerDate, batchMoney, retailMoney.
    RecordSet days;

    double stockPieces = 0;
    double stockValue = 0;
    int shortVariants = 0;  // variants below zero over every depot

    Money customersOwe;  // on the wholesale bills not settled
    Money suppliersOwed; // on the purchase bills not settled
    QList<AccountFigure> accounts;

    int runningOut = 0;  // variants whose stock covers fewer than coverDays days of sales
    int drafts = 0;
    QDate oldestDraft;
    int purchaseOrders = 0;   // open: neither fully received nor cancelled
    int wholesaleOrders = 0;

    bool has(Group g) const { return (groups & g) != 0; }
    // Takes the figures of group `g` from `other`.
    void take(const TodayFigures& other, Group g);
};

Q_DECLARE_METATYPE(TodayFigures)
