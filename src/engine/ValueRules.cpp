/*
 * Turns typed text into numbers and builds refusal messages for quantities, prices, discounts,
 * rounding-off and money amounts; an empty message means the value is accepted. Each text overload
 * parses first and then calls the value overload, so typed and computed values meet the same
 * rules. Quantities and discounts are parsed as double through parseNumber; prices and money go
 * through Money::parse.
 */
#include "ValueRules.h"

#include <cmath>

namespace ValueRules {

std::optional<double> parseNumber(const QString& text) {
    const QString t = text.trimmed();
    int digits = 0, points = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if ((c == '-' || c == '+') && i == 0) continue;
        if (c == '.') {
            if (++points > 1) return std::nullopt;
            continue;
        }
        if (c.unicode() < '0' || c.unicode() > '9') return std::nullopt;
        ++digits;
    }
    // "", "-" and "." have no digits and are refused.
    if (digits == 0) return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    // isfinite guards against an infinite result from a very long digit string.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

QString notANumber(const QString& caption) {
    return QStringLiteral("“%1”不是有效的数字，请重新输入！").arg(caption);
}

QString quantityRefusal(const QString& typed, int quantityDecimals, bool negativeAllowed) {
    const std::optional<double> number = parseNumber(typed);
    if (!number) return notANumber(QStringLiteral("数量"));
    return quantityRefusal(*number, quantityDecimals, negativeAllowed);
}

QString quantityRefusal(double number, int quantityDecimals, bool negativeAllowed) {
    if (!std::isfinite(number)) return notANumber(QStringLiteral("数量"));
    if (number < 0 && !negativeAllowed) return QStringLiteral("数量不能为负数，请重新输入！");
    // Decimals are clamped to 0..4, so the scale is 1 to 10000.
    const double scale = std::pow(10.0, qBound(0, quantityDecimals, 4));
    const double scaled = number * scale;
    // The tolerance absorbs binary error. With 1 decimal, 0.3 scales to 2.9999999999999996, within
    // 1e-6 of 3, so it passes. With 1 decimal, 0.25 scales to 2.5, off by 0.5, so it is refused.
    if (std::fabs(scaled - std::round(scaled)) > 1e-6) {
        return quantityDecimals == 0 ? QStringLiteral("数量必须是整数，请重新输入！")
                                     : QStringLiteral("数量最多保留%1位小数，请重新输入！").arg(quantityDecimals);
    }
    return {};
}

QString priceRefusal(const QString& typed) {
    const std::optional<Money> price = Money::parse(typed);
    if (!price) return notANumber(QStringLiteral("单价"));
    return priceRefusal(*price);
}

QString priceRefusal(Money price) {
    if (price.isNegative()) return QStringLiteral("单价不能为负数，请重新输入！");
    return {};
}

QString discountRefusal(const QString& typed) {
    // Empty text is accepted.
    if (typed.trimmed().isEmpty()) return {};
    const std::optional<double> discount = parseNumber(typed);
    if (!discount) return notANumber(QStringLiteral("折扣"));
    return discountRefusal(*discount);
}

QString discountRefusal(double discount) {
    return factorRefusal(discount, QStringLiteral("折扣"));
}

QString factorRefusal(double factor, const QString& caption) {
    // Written as a negation so that NaN is refused too.
    if (!(factor >= 0 && factor <= 1)) return caption + QStringLiteral("必须在0到1之间，请重新输入！");
    return {};
}

QString roundingOffRefusal(Money off, Money before) {
    if (off.isNegative()) return QStringLiteral("抹零金额不能为负数，请重新输入！");
    // An amount equal to before is allowed and brings the total to zero.
    if (off > before) return QStringLiteral("抹零金额不能大于折后金额，请重新输入！");
    return {};
}

QString moneyRefusal(const QString& typed, const QString& caption) {
    return Money::parse(typed) ? QString() : notANumber(caption);
}

}  // namespace ValueRules
