#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "TodayFigures.h"

struct Session;

// What each figure of the start page opens to explain itself, and so who
// sees it: a figure shows when its operator may use that window (the
// openers' rights table), and a figure of cost (cost, profit, stock value)
// only with the cost price right as well.
struct TodayLink {
    QString key;         // the figure's link
    QString window;      // window class
    QString modeText;    // a modal window's mode
    bool modal = false;
    bool cost = false;   // needs the cost price right
    // The window's filter: its period fields set to from..to (when given)
    // and these check boxes ticked, then its query run.
    enum class Period { None, Today, Month, LastDays, Drafts };
    Period period = Period::None;
    QStringList ticks;
};

namespace TodayLinks {

// The cost price right: 进价, cost and profit are shown only with it.
constexpr int kCostRight = 41;

const QList<TodayLink>& all();
// The link of that key (an empty window when none).
TodayLink find(const QString& key);
bool visible(const Session& session, const TodayLink& link);
bool visible(const Session& session, const QString& key);
// The period a link sets, for the figures of `f`: {from, to}; invalid when none.
QPair<QDate, QDate> periodOf(const TodayLink& link, const TodayFigures& f);

}  // namespace TodayLinks
