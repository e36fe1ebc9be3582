#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "Money.h"

class Database;

// The account movements other bills cause (a settlement's payment, an
// expense, takings at the checkout): account-move bills written through
// the bill service, named after the bill that causes them.
namespace AccountMoves {
// The cash and bank accounts (Dict_bank) by name, in the order entered.
QStringList accountNames(Database& db);
// Writes a posted movement of `amount` (rounded to the shop's money
// decimals) on the account (by name) for the bill `aboutBill`; returns its
// code, empty when the amount rounds to nothing (no movement of 0.00).
// Throws when the account does not exist.
QString book(Database& db, const QString& moveType, const QString& accountName, Money amount, const QDate& date,
             const QString& aboutBill, const QDate& today);
// Deletes the movements `book` wrote for `aboutBill` of `moveType`.
void undo(Database& db, const QString& moveType, const QString& aboutBill, const QDate& today);
}  // namespace AccountMoves
