/*
 * Encodes a barcode text with libzint and paints it into a given rectangle. Thirteen digits with a
 * correct check digit become EAN-13, and anything else becomes Code 128. The constructor checks
 * the text, encodes it and asks zint for vector output, recording a problem message instead when
 * any step fails. paint then scales zint's bars and text strings into the rectangle, or draws the
 * problem text when the symbol is not valid. The zint symbol is owned here and deleted with the
 * object.
 */
#include "BarcodeSymbol.h"

#include <QFont>
#include <QPainter>
#include <zint.h>

#include <algorithm>

bool BarcodeSymbol::isEan13(const QString& text) {
    if (text.size() != 13) return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        // A non-digit gives a value outside 0–9 and fails here.
        const int digit = text[i].unicode() - u'0';
        if (digit < 0 || digit > 9) return false;
        // From the left, characters at even positions weigh 1 and those at odd positions weigh 3.
        // A sum of 89 needs check digit (10 − 9) % 10 = 1, and a sum of 90 needs 0.
        if (i < 12) sum += digit * (i % 2 ? 3 : 1);
    }
    return (10 - sum % 10) % 10 == text[12].unicode() - u'0';
}

BarcodeSymbol::Type BarcodeSymbol::typeFor(const QString& text) {
    return isEan13(text) ? Type::Ean13 : Type::Code128;
}

BarcodeSymbol::BarcodeSymbol(const QString& text) : m_text(text), m_type(typeFor(text)) {
    if (text.isEmpty()) {
        m_problem = QStringLiteral("没有条码");
        return;
    }
    // Code 128 carries the printable ASCII characters; anything else would
    // scan as something other than the barcode stored.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            m_problem = QStringLiteral("条码含有无法打印的字符");
            return;
        }
    m_symbol = ZBarcode_Create();
    if (!m_symbol) {
        m_problem = QStringLiteral("条码无法生成");
        return;
    }
    m_symbol->symbology = m_type == Type::Ean13 ? BARCODE_EANX : BARCODE_CODE128;
    // DATA_MODE passes the bytes as they are, with no character-set conversion by zint.
    m_symbol->input_mode = DATA_MODE;
    m_symbol->output_options |= BARCODE_QUIET_ZONES;
    m_symbol->show_hrt = 1;
    const QByteArray bytes = text.toLatin1();
    const int status =
        ZBarcode_Encode(m_symbol, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    // paint draws from the vector output, so the symbol is valid only when encoding and vector
    // buffering both succeed and the vector exists.
    if (status >= ZINT_ERROR || ZBarcode_Buffer_Vector(m_symbol, 0) >= ZINT_ERROR || !m_symbol->vector) {
        m_problem = QStringLiteral("条码无法生成：%1").arg(QString::fromLatin1(m_symbol->errtxt));
        return;
    }
    m_valid = true;
}

BarcodeSymbol::~BarcodeSymbol() {
    if (m_symbol) ZBarcode_Delete(m_symbol);
}

void BarcodeSymbol::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    if (!m_valid) {
        QFont font = painter.font();
        // The problem text is sized to a quarter of the rectangle's height, at least 1 pixel, and
        // wraps within it.
        font.setPixelSize(std::max(1, int(rect.height() / 4)));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, m_problem);
        painter.restore();
        return;
    }
    const zint_vector* v = m_symbol->vector;
    // Bars across the whole width; their height and the text stretched to
    // the height given, the text's size kept in proportion.
    const qreal sx = rect.width() / v->width, sy = rect.height() / v->height;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
        painter.fillRect(QRectF(rect.left() + r->x * sx, rect.top() + r->y * sy, r->width * sx, r->height * sy),
                         r->colour == 8 ? Qt::white : Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    painter.setPen(Qt::black);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const zint_vector_string* s = v->strings; s; s = s->next) {
        // Taller bars leave the text more room below them: it grows with
        // them, up to half again its width's share, and stays within the
        // width zint gives it.
        const QString label = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        // The font grows with the vertical scale but at most 1.5 times the horizontal scale. With
        // sx = 2 and sy = 4, a font size of 7 becomes 7 × 3 = 21 pixels.
        qreal pixels = s->fsize * std::min(sy, 1.5 * sx);
        font.setPixelSize(std::max(1, int(pixels)));
        painter.setFont(font);
        qreal width = painter.fontMetrics().horizontalAdvance(label);
        if (s->width > 0 && width > s->width * sx) {
            // Shrinks the font in proportion when the text would overrun the width zint gives it,
            // then measures again for the alignment below.
            pixels *= s->width * sx / width;
            font.setPixelSize(std::max(1, int(pixels)));
            painter.setFont(font);
            width = painter.fontMetrics().horizontalAdvance(label);
        }
        const qreal x = rect.left() + s->x * sx, baseline = rect.top() + s->y * sy;
        // With halign 1 the x position is the text's left edge, with 2 it is the right edge, and
        // otherwise the text is centred on it.
        const qreal left = s->halign == 1 ? x : s->halign == 2 ? x - width : x - width / 2;
        painter.drawText(QPointF(left, baseline), label);
    }
    painter.restore();
}
