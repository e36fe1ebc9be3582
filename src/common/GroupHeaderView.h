#pragma once

#include <QHeaderView>
#include <QMap>

// A horizontal header whose captions may have several levels separated by
// "|". Equal upper levels of adjacent columns are drawn once across them;
// a caption with fewer levels lets its last level fill the rows below.
class GroupHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit GroupHeaderView(QWidget* parent = nullptr);

    int levelCount() const;
    // Sort markers shown on the bottom level, by logical column.
    void setSortMarkers(const QMap<int, Qt::SortOrder>& markers);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    QStringList levels(int logicalIndex) const;
    // True when both columns show the same caption at this level and the
    // level is an upper one for both.
    bool sharesLevel(int logicalA, int logicalB, int level) const;
    int rowHeight() const;

    QMap<int, Qt::SortOrder> m_markers;
};
