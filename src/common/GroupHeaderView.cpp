/*
 * Draws a horizontal header whose model captions are split on '|' into levels, stacked in rows of
 * equal height. sizeHint makes the header as tall as the deepest caption. paintSection paints each
 * level of a section as its own header cell. An upper level is widened over adjacent visible
 * sections that match it at that level and every level above, so a group caption reads as one
 * cell. The last level stretches to the bottom, and it alone carries the sort marker that
 * setSortMarkers stored.
 */
#include "GroupHeaderView.h"

#include <QPainter>

// Sections can be clicked and moved. Merged cells are recomputed from the visual order on every
// paint, so moving a column regroups its captions.
GroupHeaderView::GroupHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

// Splits the DisplayRole caption, e.g. "Size|S" gives ["Size", "S"]. A caption without '|' is one
// level; with no model the result is empty.
QStringList GroupHeaderView::levels(int logicalIndex) const {
    if (!model()) return {};
    return model()->headerData(logicalIndex, Qt::Horizontal).toString().split('|');
}

int GroupHeaderView::levelCount() const {
    int n = 1;
    if (!model()) return n;
    // Counts hidden sections too, so a hidden deep caption still sets the height.
    for (int i = 0; i < count(); ++i) n = std::max<int>(n, levels(i).size());
    return n;
}

int GroupHeaderView::rowHeight() const {
    // Eight pixels of padding above the font height, for each level row.
    return fontMetrics().height() + 8;
}

QSize GroupHeaderView::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    // For example, three levels at a font height of 16 give 3 × 24 = 72 pixels.
    s.setHeight(rowHeight() * levelCount());
    return s;
}

void GroupHeaderView::setSortMarkers(const QMap<int, Qt::SortOrder>& markers) {
    m_markers = markers;
    viewport()->update();
}

bool GroupHeaderView::sharesLevel(int logicalA, int logicalB, int level) const {
    const QStringList a = levels(logicalA);
    const QStringList b = levels(logicalB);
    // Both columns need more than level + 1 parts. Equal prefixes are required, so the same middle
    // name under different parents never merges. "A|X|1" and "B|X|2" do not share level 1.
    if (level >= a.size() - 1 || level >= b.size() - 1) return false;
    for (int i = 0; i <= level; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

void GroupHeaderView::paintSection(QPainter* painter, const QRect& rect, int logical) const {
    const QStringList parts = levels(logical);
    const int h = rowHeight();
    const int visual = visualIndex(logical);

    for (int level = 0; level < parts.size(); ++level) {
        const bool last = level == parts.size() - 1;
        // The last level takes all remaining height. With a 3-level header, a 2-part caption's
        // second part covers rows 1 and 2.
        QRect cell(rect.left(), rect.top() + level * h, rect.width(), last ? rect.height() - level * h : h);
        if (!last) {
            // Widen the cell over neighbours showing the same upper caption.
            for (int v = visual - 1; v >= 0; --v) {
                const int other = logicalIndex(v);
                if (isSectionHidden(other)) continue;
                if (!sharesLevel(other, logical, level)) break;
                cell.setLeft(sectionViewportPosition(other));
            }
            for (int v = visual + 1; v < count(); ++v) {
                const int other = logicalIndex(v);
                if (isSectionHidden(other)) continue;
                if (!sharesLevel(other, logical, level)) break;
                cell.setRight(sectionViewportPosition(other) + sectionSize(other) - 1);
            }
        }
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = cell;
        opt.section = logical;
        opt.text = parts[level];
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        opt.sortIndicator = QStyleOptionHeader::None;
        // Only the bottom level gets a sort arrow; upper cells always have none.
        if (last && m_markers.contains(logical))
            opt.sortIndicator = m_markers[logical] == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                         : QStyleOptionHeader::SortDown;
        painter->save();
        // Clipping to the cell within the viewport keeps a widened cell from painting outside the
        // header. save/restore stops the clip from carrying over to the next level.
        painter->setClipRect(cell.intersected(viewport()->rect()));
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    }
}
