#pragma once

#include <QString>
#include <optional>

#include "Money.h"

// The one rule for each kind of value a bill holds, with the message that
// refuses it. Every entry path (grid cell, barcode panel, colour × size
// panel, picker, amounts, checkout, import) and the bill service ask here,
// so a value is refused alike wherever it was typed. An empty message means
// the value is taken.
namespace ValueRules {

// The shop's decimals (tSoftMessage DotPrice, DotNum, DotMon).
struct Decimals {
    int price = 2;
    int quantity = 0;
    int money = 2;
};

// Plain decimal text ("12", "-1.5", " 0.25 "); nullopt for anything else,
// exponents and letters included.
std::optional<double> parseNumber(const QString& text);

// A quantity: a number, not negative unless the kind allows it (profit and
// loss), and whole while the shop keeps no quantity decimals.
QString quantityRefusal(const QString& typed, int quantityDecimals, bool negativeAllowed = false);
QString quantityRefusal(double number, int quantityDecimals, bool negativeAllowed = false);

// A price: a number, not negative.
QString priceRefusal(const QString& typed);
QString priceRefusal(Money price);

// A discount: a number from 0 to 1 (empty counts as 1, no discount).
QString discountRefusal(const QString& typed);
QString discountRefusal(double discount);

// A factor (a partner's discount, a settlement's rate) named `caption`:
// from 0 to 1.
QString factorRefusal(double factor, const QString& caption);

// An amount typed into a field named `caption`: a number (its sign is the
// field's own business).
QString moneyRefusal(const QString& typed, const QString& caption);

// The rounding-off of a retail line (抹零): not negative, not beyond the
// line's amount before it.
QString roundingOffRefusal(Money off, Money before);

// The refusal of text that is no number in a field named `caption`.
QString notANumber(const QString& caption);

}  // namespace ValueRules
