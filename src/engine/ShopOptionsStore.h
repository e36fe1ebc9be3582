#pragma once

#include <QDate>
#include <QString>
#include <optional>

class Database;

// The shop's choices about how bills are written, kept in the file beside
// its decimals (tSoftMessage) and read when a bill is written, so a change
// holds at once for every window.
struct ShopOptions {
    // Posting a bill that takes a depot's stock of a variant below zero asks first.
    bool asksNegativeStock = true;
    // A retail sale paid at the checkout is settled there, its takings
    // booked to `checkoutAccount` (a cash or bank account's name).
    bool checkoutSettles = false;
    QString checkoutAccount;
    // The customer a new retail bill is made out to (a name; empty: none).
    QString walkInCustomer;
    // The day the shop's opening balances are dated on (invalid: none set).
    // Opening documents are dated on it; every other bill comes after it.
    QDate openingDay;
};

class ShopOptionsStore {
public:
    explicit ShopOptionsStore(Database& db) : m_db(db) {}
    ShopOptions load();
    void save(const ShopOptions& options);
    // Why the opening day may not be `day`: a posted or draft bill other
    // than an opening one is dated on or before it (the earliest named).
    std::optional<QString> openingDayRefusal(const QDate& day);
    // Whether an opening document (stock, partner debt, account) is stored.
    bool hasOpeningDocuments();

private:
    Database& m_db;
};
