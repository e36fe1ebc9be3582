/*
 * Converts Money's whole ten-thousandths to and from doubles, decimal text and stored variants,
 * and rounds amounts to fewer decimals. Doubles and products go through roundUnits, which rounds
 * half away from zero. Text is read digit by digit into a whole part and a four-digit fraction,
 * with no double in between. rounded() snaps the units to a multiple of a power of ten, and
 * toString() prints from that rounded value so the shown digits match it.
 */
#include "Money.h"

#include <cmath>

namespace {
qint64 roundUnits(long double units) {
    // Rounds half away from zero for both signs: 2.5 gives 3 and -2.5 gives -3, where floor(x +
    // 0.5) alone would give -2.
    return qint64(units < 0 ? -std::floor(-units + 0.5L) : std::floor(units + 0.5L));
}

// kPowers[kDecimals - decimals] is the step in units for a number of decimals: 2 decimals gives
// 100. The qBound calls keep the index within 0..4.
constexpr qint64 kPowers[] = {1, 10, 100, 1000, 10000};
}  // namespace

Money::Money(double value) : m_units(roundUnits((long double)value * kScale)) {}

std::optional<Money> Money::parse(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        ++i;
    }
    qint64 whole = 0, fraction = 0;
    int digits = 0, fractionDigits = 0;
    bool point = false, extra = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // Also refuses digits of other scripts, which isDigit accepts but whose codes lie above
        // '9'.
        if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
        ++digits;
        const int d = c.unicode() - '0';
        if (!point) {
            if (whole > (qint64(1) << 48)) return std::nullopt;  // beyond any shop's money
            whole = whole * 10 + d;
        } else if (fractionDigits < kDecimals) {
            fraction = fraction * 10 + d;
            ++fractionDigits;
        } else if (fractionDigits == kDecimals && !extra) {
            // The fifth decimal decides the rounding of the fourth.
            extra = true;
            // "0.99995" reaches fraction 9999 and then 10000. This still comes out right because
            // the fraction is added to whole * kScale, giving 1.0000. Sixth and later digits must
            // still be digits but are ignored.
            if (d >= 5) fraction += 1;
        }
    }
    // A lone "." or "-" has no digits and is refused; "5." and ".5" are accepted.
    if (digits == 0) return std::nullopt;
    // Pads to four places, so "0.5" (fraction 5 after one digit) becomes 5000 units.
    while (fractionDigits < kDecimals) {
        fraction *= 10;
        ++fractionDigits;
    }
    const qint64 units = whole * kScale + fraction;
    // The sign goes on after the magnitude was rounded, so the fifth-digit rounding is half away
    // from zero.
    return fromUnits(negative ? -units : units);
}

std::optional<Money> Money::fromVariant(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return std::nullopt;
    if (value.userType() == qMetaTypeId<Money>()) return value.value<Money>();
    if (value.typeId() == QMetaType::QString) return parse(value.toString());
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    return Money(d);
}

Money Money::rounded(int decimals) const {
    decimals = qBound(0, decimals, kDecimals);
    const qint64 step = kPowers[kDecimals - decimals];
    if (step == 1) return *this;
    const qint64 half = step / 2;
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    // Rounds the magnitude, then restores the sign. For -12350 at 2 decimals: step 100, half 50,
    // (12350 + 50) / 100 * 100 = 12400, giving -1.24.
    const qint64 r = (magnitude + half) / step * step;
    return fromUnits(m_units < 0 ? -r : r);
}

QString Money::toString(int decimals) const {
    decimals = qBound(0, decimals, kDecimals);
    const Money r = rounded(decimals);
    const qint64 magnitude = r.m_units < 0 ? -r.m_units : r.m_units;
    QString out = QString::number(magnitude / kScale);
    if (decimals > 0) {
        // "1000.456" at 2 decimals is 10004600 units after rounding: the whole part is 1000 and
        // the fraction is 4600 / 100 = 46. rightJustified turns a fraction of 5 into "05".
        const qint64 fraction = (magnitude % kScale) / kPowers[kDecimals - decimals];
        out += '.' + QString::number(fraction).rightJustified(decimals, '0');
    }
    // The sign is taken from the rounded value, so -0.001 at 2 decimals prints "0.00".
    return r.m_units < 0 ? '-' + out : out;
}

Money Money::times(double quantity, double discount, int decimals) const {
    // The product is formed in long double, rounded to whole units, then rounded again to
    // `decimals`.
    const long double exact = (long double)m_units * quantity * discount;
    return fromUnits(roundUnits(exact)).rounded(decimals);
}
