#pragma once

#include <QString>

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
};

class ShopOptionsStore {
public:
    explicit ShopOptionsStore(Database& db) : m_db(db) {}
    ShopOptions load();
    void save(const ShopOptions& options);

private:
    Database& m_db;
};
