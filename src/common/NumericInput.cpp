/*
 * Checks numeric entry in three ways. numericKeyFilter judges each key against the text, caret and
 * selection. NumericValidator checks the whole text with a regular expression. readNumberField
 * converts a finished field to a QVariant through ValueRules and reports bad text, and the
 * quantity refusals forward to ValueRules.
 */
#include "NumericInput.h"

#include "engine/ValueRules.h"

#include <cmath>

#include <QLineEdit>
#include <QRegularExpression>

#include "app/MessageService.h"

bool numericKeyFilter(const QString& text, int caret, int selection, int decimals, NumericField type,
                      QChar key) {
    if (key == QChar(0x1b) || key == QChar('\b')) return true;
    if (type == NumericField::Any) return true;

    const bool isSign = key == '+' || key == '-';
    const bool isPoint = key == '.';
    if (!key.isDigit() && !isSign && !(isPoint && type == NumericField::Decimal)) return false;

    // The text as it stands without the selection the key would replace.
    const QString kept = text.left(caret) + text.mid(caret + selection);
    if (isSign) {
        if (caret != 0) return false;
        const bool hasSign = text.startsWith('+') || text.startsWith('-');
        // A sign goes only at the start. When the text already starts with one, a new sign is
        // accepted only if a selection is there to replace it.
        return !(hasSign && selection == 0);
    }
    if (isPoint) {
        if (caret == 0 || decimals <= 0) return false;
        if (kept.contains('.')) return false;
        // For example, with kept "12345", caret 3 and decimals 2, two digits follow the caret, so
        // the point is accepted and gives 123.45; at caret 2 it is refused.
        return kept.size() - caret <= decimals;  // the digits after the caret become decimals
    }
    // A digit: no more decimals than allowed after the point.
    if (type == NumericField::Decimal) {
        const int point = kept.indexOf('.');
        // For example, with "1.25" and decimals 2, a digit typed after the point is refused, while
        // one typed before it is accepted.
        if (point >= 0 && caret > point && kept.size() - point - 1 >= decimals) return false;
    }
    return true;
}

NumericValidator::NumericValidator(NumericField type, int decimals, QObject* parent)
    : QValidator(parent), m_type(type), m_decimals(decimals) {}

QValidator::State NumericValidator::validate(QString& input, int&) const {
    if (m_type == NumericField::Any || input.isEmpty()) return Acceptable;
    // A lone sign is Intermediate so typing can go on.
    if (input == "+" || input == "-") return Intermediate;
    QString pattern = "^[+-]?\\d+";
    if (m_type == NumericField::Decimal && m_decimals > 0)
        pattern += QString("(\\.\\d{0,%1})?").arg(m_decimals);
    return QRegularExpression(pattern + "$").match(input).hasMatch() ? Acceptable : Invalid;
}

bool readNumberField(QWidget* parent, QLineEdit* field, const QString& caption, QVariant& value) {
    const QString text = field->text().trimmed();
    if (text.isEmpty()) {
        value = QVariant();
        return true;
    }
    // Plain decimal text only, as the bill service reads it ("1e3" is no amount).
    const std::optional<double> number = ValueRules::parseNumber(text);
    if (!number) {
        MessageService::information(parent, ValueRules::notANumber(caption), QStringLiteral("提示"));
        field->setFocus();
        field->selectAll();
        return false;
    }
    value = *number;
    return true;
}

QString quantityRefusal(const QString& typed, int quantityDecimals) {
    return ValueRules::quantityRefusal(typed, quantityDecimals);
}

QString quantityRefusal(double number, int quantityDecimals) {
    return ValueRules::quantityRefusal(number, quantityDecimals);
}
