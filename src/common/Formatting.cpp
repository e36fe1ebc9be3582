/*
 * Turns numbers into display text under "0.00"-style formats and lays text out in fixed printer
 * columns. formatDecimals reads back the decimals of a format made by numberFormat or
 * gridNumberFormat, and formatNumber uses that count to choose plain, Money or fixed-point text.
 * Every column width comes from gbWidth, which counts a character's GB18030 bytes through
 * toGb18030; the padding helpers build 32- and 40-column receipt lines on it. The rest writes
 * amounts in Chinese capitals, finds a kind code's level from its length and maps comparison-list
 * positions to SQL operators.
 */
#include "Formatting.h"

#include <iconv.h>

#include <QStringList>
#include <cerrno>
#include <cmath>
#include <stdexcept>

#include "engine/Money.h"

QString numberFormat(int kind, int decimals) {
    // An out-of-range kind or decimals gives the empty format, which formatDecimals reads as -1
    // and formatNumber shows as the plain number.
    if (kind < 1 || kind > 3 || decimals < 0 || decimals > 4) return {};
    return decimals == 0 ? QStringLiteral("0") : "0." + QString(decimals, '0');
}

QString gridNumberFormat(int decimals) {
    if (decimals < 0 || decimals > 10) return {};
    return decimals == 0 ? QStringLiteral("0") : "0." + QString(decimals, '0');
}

int formatDecimals(const QString& format) {
    if (format.isEmpty()) return -1;
    const int point = format.indexOf('.');
    // Counts the characters after the point: "0.000" gives 3, "0" gives 0.
    return point < 0 ? 0 : format.size() - point - 1;
}

bool showsAsMoney(double value, int decimals) {
    // Far below the 9.2e14 yuan whole ten-thousandths reach in 64 bits.
    return decimals >= 0 && decimals <= Money::kDecimals && std::isfinite(value) && std::fabs(value) < 1e14;
}

QString formatNumber(double value, const QString& format) {
    const int decimals = formatDecimals(format);
    // 15 significant digits, so 0.1 prints as "0.1" and not its binary tail.
    if (decimals < 0) return QString::number(value, 'g', 15);
    if (showsAsMoney(value, decimals)) return Money(value).toString(decimals);
    // Reached only for 5 to 10 decimals or values outside showsAsMoney's range, rounded by
    // QString::number rather than by Money.
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith('-') && text.toDouble() == 0) text.remove(0, 1);  // no "-0.00"
    return text;
}

QByteArray toGb18030(const QString& text) {
    // Opened once and shared by every call; a failed open stays cached, so each later call throws.
    static iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no GB18030");
    QByteArray in = text.toUtf8();
    // A first guess of two output bytes per UTF-8 byte plus slack; E2BIG below grows it.
    QByteArray out(in.size() * 2 + 8, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // Resets the shared descriptor's shift state before each conversion.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                const auto used = outPtr - out.data();
                // Resizing may move the buffer, so the write position is rebuilt from its offset.
                out.resize(out.size() * 2);
                outPtr = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            // A sequence that cannot be converted: take a "?" and go on.
            *outPtr++ = '?';
            --outLeft;
            // Steps past one input byte at a time, so conversion resumes after the rejected byte.
            ++inPtr;
            --inLeft;
        }
    }
    // Trims the unused tail, so the byte count is the printed width.
    out.resize(outPtr - out.data());
    return out;
}

int gbWidth(const QString& text) {
    int width = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // ASCII takes one column; any other single character takes its GB18030 byte count (2 for
        // most Chinese characters), found by converting it alone.
        if (u < 0x80)
            ++width;
        else if (c.isSurrogate())
            width += 2;  // a pair counts 4 bytes in GB18030
        else
            width += toGb18030(QString(c)).size();
    }
    return width;
}

QString spaces(int n) {
    return n > 0 ? QString(n, ' ') : QString();
}

namespace {
QString padLine(const QString& left, const QString& right, int width) {
    // A negative gap gives no blanks, so an overlong pair is joined directly: left "合计" (4
    // columns) and right "12.50" (5) in 32 columns get 23 blanks.
    return left + spaces(width - gbWidth(left) - gbWidth(right)) + right;
}

// text followed by blanks up to the given number of columns
QString fillTo(const QString& text, int columns) {
    return text + spaces(columns - gbWidth(text));
}
}  // namespace

QString padLine32(const QString& left, const QString& right) {
    return padLine(left, right, 32);
}

QString padLine40(const QString& left, const QString& right) {
    return padLine(left, right, 40);
}

QString receiptItemLine(const QString& a, const QString& b, const QString& c, const QString& d) {
    // Quantity starts at column 4 and is padded to column 8, price to column 16, then the discount
    // follows; a quantity "2" becomes four blanks, "2" and three blanks. The subtotal goes to the
    // right edge of 32.
    const QString left = fillTo(fillTo("    " + a, 8) + b, 16) + c;
    return padLine32(left, d);
}

QString receiptItemLine40(const QString& a, const QString& b, const QString& c, const QString& d) {
    // 12 blanks, then quantity and price in 8 columns each, the discount from column 28, and the
    // subtotal right-aligned at 40.
    const QString left = spaces(12) + fillTo(a, 8) + fillTo(b, 8) + c;
    return padLine40(left, d);
}

QString padRight(const QString& text, int width) {
    const int missing = width - gbWidth(text);
    return text + spaces(std::min(missing, 42));
}

double toNumberOrZero(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // The message quotes the text untrimmed.
    if (!ok) throw std::invalid_argument(QString("%1 is not a number").arg(text).toStdString());
    return value;
}

QString amountInCapitals(double amount) {
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QStringList units = {"分", "角", "元", "拾", "佰", "仟", "万",
                                      "拾", "佰", "仟", "亿", "拾", "佰", "仟"};
    const bool negative = amount < 0;
    // Two decimals of the absolute value, with Money's rounding (as formatNumber uses) where the
    // value is in range.
    const QString text = showsAsMoney(amount, 2) ? Money(std::fabs(amount)).toString(2)
                                                 : QString::number(std::fabs(amount), 'f', 2);
    // Drops the point and the two cent digits: 1234.50 gives whole "1234", cents "50" and all
    // "123450".
    const QString whole = text.left(text.size() - 3);
    const QString cents = text.right(2);
    const QString all = whole + cents;  // digits without the point

    QString result;
    QChar previous = digits[0];
    // Walks from the hundredths digit upward, prepending, so each step knows the digit just below
    // it through previous.
    for (int i = all.size() - 1; i >= 0; --i) {
        const int place = (all.size() - 1 - i) - 2;  // -2 hundredths ... 0 ones ... 11
        const QChar digit = digits[all[i].digitValue()];
        // The yuan, ten-thousand and hundred-million places always write their unit, even over a
        // zero digit; resetting previous means a zero digit there writes nothing more.
        const bool unitPlace = place == 0 || place == 4 || place == 8;
        // Places above 11 get no unit.
        const QString unit = place + 2 < units.size() ? units[place + 2] : QString();
        if (unitPlace) {
            result.prepend(unit);
            previous = digits[0];
        }
        // A zero writes one zero character only when the digit just below it was not zero, so runs
        // of zeros collapse and low zeros vanish: 105.00 gives 壹佰零伍元, and 100.00 gives 壹佰元, plus
        // 整.
        if (digit != digits[0])
            result.prepend(unitPlace ? QString(digit) : QString(digit) + unit);
        else if (previous != digits[0])
            result.prepend(digits[0]);
        previous = digit;
    }
    result.prepend(negative ? QStringLiteral("人民币负") : QStringLiteral("人民币"));
    if (cents == "00") result += QStringLiteral("整");
    return result;
}

int kindLevel(const QString& scheme, const QString& code) {
    if (scheme.isEmpty() || code.isEmpty()) return -1;
    int sum = 0;
    // A running total of the scheme's level lengths: scheme "2222" with code "1203" reaches 4 at
    // the second digit, which is level 2.
    for (int i = 0; i < scheme.size(); ++i) {
        sum += scheme[i].digitValue();
        if (sum == code.size()) return i + 1;
    }
    return -1;
}

QString kindCodeScheme() {
    // 24 twos, so codes of 2, 4 ... 48 characters each have a level.
    return QString(24, '2');
}

QStringList comparisonOperatorCaptions() {
    return {QString(), "大于", "大于等于", "小于", "小于等于", "等于", "不等于"};
}

QString comparisonOperator(int position) {
    // Aligned by index with comparisonOperatorCaptions; position 0 is the blank entry.
    static const QStringList ops = {QString(), ">", ">=", "<", "<=", "=", "<>"};
    return position >= 0 && position < ops.size() ? ops[position] : QString();
}
