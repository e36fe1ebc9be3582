#pragma once

#include <QChar>
#include <QString>
#include <QValidator>
#include <QVariant>

class QLineEdit;
class QWidget;

// Numeric entry fields: type 1 accepts anything, type 2 whole numbers (with
// a sign), type 3 decimals with at most `decimals` places.
enum class NumericField { Any = 1, Whole = 2, Decimal = 3 };

// Whether a typed key is accepted in a field holding `text` with the caret
// at `caret` and `selection` characters selected. Escape and backspace are
// always accepted.
bool numericKeyFilter(const QString& text, int caret, int selection, int decimals, NumericField type,
                      QChar key);

// The field's trimmed text as a number: an empty field gives a null value;
// text that is no number is refused with "“caption”不是有效的数字，请重新输入！",
// the field selected, and false returned.
bool readNumberField(QWidget* parent, QLineEdit* field, const QString& caption, QVariant& value);

// Why a typed quantity cannot be taken (empty: it can): not a number,
// negative, or a fraction while quantities have no decimals.
QString quantityRefusal(const QString& typed, int quantityDecimals);
QString quantityRefusal(double number, int quantityDecimals);

// The same rules for any QLineEdit: lineEdit->setValidator(new NumericValidator(...)).
class NumericValidator : public QValidator {
    Q_OBJECT
public:
    NumericValidator(NumericField type, int decimals, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    NumericField m_type;
    int m_decimals;
};
