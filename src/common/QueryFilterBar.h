#pragma once

#include <QFrame>
#include <QList>

#include "QueryFilter.h"

class QHBoxLayout;
class QVBoxLayout;

// The filter bar of a query window, built from its parts; reads them into
// a QueryFilter. Buttons the window adds go at the end of the last row.
class QueryFilterBar : public QFrame {
    Q_OBJECT
public:
    QueryFilterBar(const QList<FilterPart>& parts, QWidget* parent = nullptr);

    // The parts' values; false after "“caption”不是有效的数字…" when a
    // comparison's number is not a number (nothing is to run then).
    bool read(QueryFilter& filter) const;
    QHBoxLayout* lastRow() const { return m_rows.last(); }
    // Empties the fields (choices unchosen, periods back to this month).
    void reset();

private:
    QList<FilterPart> m_parts;
    QVBoxLayout* m_layout;
    QList<QHBoxLayout*> m_rows;
};
