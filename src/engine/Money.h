#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

// An amount of money held exactly, as whole ten-thousandths of a yuan (the
// finest the shop's price and money decimals go). Sums and differences are
// exact; a product of money and a quantity or a discount is rounded once.
// A double converts by rounding to the nearest ten-thousandth, so values read
// from the file (stored as REAL) and literals come in without surprise; there
// is no way back to double but toDouble(), at the edge (binding, showing).
class Money {
public:
    static constexpr int kDecimals = 4;
    static constexpr qint64 kScale = 10000;

    constexpr Money() = default;
    Money(double value);  // NOLINT: implicit on purpose, see above
    Money(int value) : m_units(qint64(value) * kScale) {}
    static constexpr Money fromUnits(qint64 units) { return Money(units, 0); }
    // Decimal text ("1000.456", "-0.5", " 12 ") read digit by digit, no
    // double in between; nullopt for anything else (letters, "1e3", "").
    static std::optional<Money> parse(const QString& text);
    // A stored value: null and empty are nullopt, numbers convert.
    static std::optional<Money> fromVariant(const QVariant& value);

    qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / kScale; }
    QVariant toVariant() const { return toDouble(); }
    // Fixed decimals, half away from zero ("1000.46").
    QString toString(int decimals) const;

    // Half away from zero at `decimals` (0..4) places.
    Money rounded(int decimals) const;
    // Whether it has no digits beyond `decimals` places.
    bool hasAtMost(int decimals) const { return rounded(decimals) == *this; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    Money abs() const { return m_units < 0 ? -*this : *this; }

    // quantity × this × discount, rounded once to `decimals`.
    Money times(double quantity, double discount = 1, int decimals = kDecimals) const;

    Money operator-() const { return fromUnits(-m_units); }
    Money& operator+=(Money o) { m_units += o.m_units; return *this; }
    Money& operator-=(Money o) { m_units -= o.m_units; return *this; }
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend bool operator==(Money a, Money b) { return a.m_units == b.m_units; }
    friend bool operator!=(Money a, Money b) { return a.m_units != b.m_units; }
    friend bool operator<(Money a, Money b) { return a.m_units < b.m_units; }
    friend bool operator<=(Money a, Money b) { return a.m_units <= b.m_units; }
    friend bool operator>(Money a, Money b) { return a.m_units > b.m_units; }
    friend bool operator>=(Money a, Money b) { return a.m_units >= b.m_units; }

private:
    constexpr Money(qint64 units, int) : m_units(units) {}
    qint64 m_units = 0;
};

Q_DECLARE_METATYPE(Money)
