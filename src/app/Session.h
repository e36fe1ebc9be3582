#pragma once

#include <QString>
#include <array>

// Settings that hold for the whole run, read once when the main window is
// first shown, and the operator chosen at login.
struct Session {
    static constexpr int kMaxRight = 44;

    int priceDecimals = 2;
    int quantityDecimals = 0;
    int moneyDecimals = 2;
    QString softName;
    QString companyName;

    QString operatorName;                      // display name: status bar, maker of new bills
    QString operatorCode;                      // login identity (tUser.Code)
    std::array<bool, kMaxRight + 1> rights{};  // rights[n] for right n, 1..44

    bool hasRight(int n) const { return n >= 1 && n <= kMaxRight && rights[n]; }
};
