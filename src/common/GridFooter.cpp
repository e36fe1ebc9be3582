/*
 * Paints the footer strip under a DataGrid: a button-coloured band with a line along its top and,
 * for each visible column with footer text, that text in bold, right-aligned within the column's
 * span.
 */
#include "GridFooter.h"

#include <QHeaderView>
#include <QPainter>

#include "DataGrid.h"

GridFooter::GridFooter(DataGrid* grid) : QWidget(grid), m_grid(grid) {
    setObjectName("gridFooter");
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    QHeaderView* header = m_grid->view()->horizontalHeader();
    // Maps the view's viewport origin into footer coordinates; section positions already include
    // the scroll, so adding them keeps each cell under its column.
    const int offset = m_grid->view()->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
    painter.setPen(palette().color(QPalette::ButtonText));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const QString text = m_grid->footerText(column);
        if (text.isEmpty()) continue;
        const QRect cell(offset + header->sectionViewportPosition(column), 0, header->sectionSize(column),
                         height());
        painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}
