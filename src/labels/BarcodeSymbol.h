#pragma once

#include <QRectF>
#include <QString>

class QPainter;
struct zint_symbol;

// A variant's barcode as a printable symbol, encoded by libzint: EAN-13
// when the barcode is 13 digits with a valid check digit, Code 128
// otherwise. Painted from zint's vector output (its bars and its
// human-readable text), scaled into the place it is given.
class BarcodeSymbol {
public:
    enum class Type { Ean13, Code128 };

    // Whether the text is 13 digits whose last is the EAN check digit of the twelve before.
    static bool isEan13(const QString& text);
    static Type typeFor(const QString& text);

    explicit BarcodeSymbol(const QString& text);
    ~BarcodeSymbol();
    BarcodeSymbol(const BarcodeSymbol&) = delete;
    BarcodeSymbol& operator=(const BarcodeSymbol&) = delete;

    const QString& text() const { return m_text; }
    Type type() const { return m_type; }
    bool isValid() const { return m_valid; }
    // Why the barcode cannot be printed, in Chinese; empty when it can.
    const QString& problem() const { return m_problem; }

    // Paints the symbol into the rectangle (device units); an invalid
    // symbol paints its problem instead.
    void paint(QPainter& painter, const QRectF& rect) const;

private:
    QString m_text;
    Type m_type;
    bool m_valid = false;
    QString m_problem;
    zint_symbol* m_symbol = nullptr;
};
