#pragma once

#include <QByteArray>
#include <QString>

// Number formats and fixed-width text. Widths are printer columns: bytes of
// the text in the Chinese code page (GB18030), so a Chinese character takes
// two columns, a Latin letter, digit or blank one.

// Display format of a price (kind 1), quantity (2) or amount (3) in bill
// fields: "0", "0.0" ... "0.0000" for 0 to 4 decimals; empty otherwise.
QString numberFormat(int kind, int decimals);
// Display format of a grid column: "0" for 0, "0." and n zeros for 1 to 10;
// empty (the plain number) otherwise.
QString gridNumberFormat(int decimals);
// Decimals of a format made by the two functions above; -1 for an empty one.
int formatDecimals(const QString& format);
// The number written in a format ("0.00" -> "12.50"); the plain number for
// an empty format. With 0 to 4 decimals the number is taken as Money (its
// decimal digits, rounded half away from zero: 33.335 shows "33.34"), so
// what a grid shows is what its footer adds up.
QString formatNumber(double value, const QString& format);
// Whether a number with that many decimals is shown (and summed) as Money:
// 0 to 4 decimals and within Money's range.
bool showsAsMoney(double value, int decimals);

QByteArray toGb18030(const QString& text);
int gbWidth(const QString& text);

QString spaces(int n);
// left, blanks to make 32 (40) columns, right; joined directly when too wide.
QString padLine32(const QString& left, const QString& right);
QString padLine40(const QString& left, const QString& right);
// Receipt line of quantity a, price b, discount c and subtotal d.
QString receiptItemLine(const QString& a, const QString& b, const QString& c, const QString& d);
QString receiptItemLine40(const QString& a, const QString& b, const QString& c, const QString& d);
// text followed by blanks up to width columns (at most 42 blanks added).
QString padRight(const QString& text, int width);

// 0 for an empty text, else the number; throws std::invalid_argument for a
// text that is not a number.
double toNumberOrZero(const QString& text);

// The amount in Chinese capital numerals: 1234.5 -> "人民币壹仟贰佰叁拾肆元伍角".
QString amountInCapitals(double amount);

// 1-based level of a kind code under a code scheme ("2222..."), -1 when the
// code's length is not a level of the scheme or either text is empty.
int kindLevel(const QString& scheme, const QString& code);
// The code scheme of every kind tree: two characters a level, 24 levels.
QString kindCodeScheme();

// SQL operator of a comparison list position: 0 none, then ">", ">=", "<",
// "<=", "=", "<>"; empty for any other position.
QString comparisonOperator(int position);
// The entries of a comparison list, in order.
QStringList comparisonOperatorCaptions();
