#pragma once

#include <QString>
#include <QVariant>

#include "engine/Money.h"

// Sums of stored amounts, exact: the engine takes each REAL to whole
// ten-thousandths (as Money(double) does, half away from zero) and adds
// integers, so a balance over many movements carries no binary remainder.
namespace MoneySums {
// "COALESCE(SUM(...), 0)" of the expression, in ten-thousandths.
inline QString units(const QString& expression) {
    return QStringLiteral("COALESCE(SUM(CAST(ROUND((%1) * %2) AS INTEGER)), 0)")
        .arg(expression)
        .arg(Money::kScale);
}
// The same sum as a value in yuan, for rows a grid shows directly.
inline QString amount(const QString& expression) {
    return "(" + units(expression) + QStringLiteral(" / %1.0)").arg(Money::kScale);
}
inline Money fromUnits(const QVariant& sum) {
    return Money::fromUnits(sum.toLongLong());
}
// A stored amount; null counts 0.
inline Money of(const QVariant& value) {
    return Money::fromVariant(value).value_or(Money());
}
}  // namespace MoneySums
