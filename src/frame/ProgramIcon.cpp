/*
 * Builds the window icon in code. It paints one square pixmap for each size from 16 to 64 pixels
 * and adds each to a single QIcon, which offers the size that fits.
 */
#include "ProgramIcon.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x5f, 0xa8));
        // The corner radius is a sixth of the side, so a 48 px square gets 8 px corners.
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont font({"WenQuanYi Micro Hei", "Noto Sans CJK SC"});
        // The glyph is 72% of the side, truncated: 48 px gives int(34.56) = 34 px.
        font.setPixelSize(int(size * 0.72));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("澜"));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
