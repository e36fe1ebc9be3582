#pragma once

#include <QDate>
#include <QString>

// What a statistic is asked: the period (both ends included) and the
// filter bar's values by their meaning. Statements bind every value.
struct StatFilter {
    QDate from, to;
    QString billKind;  // the kind a summary reports on
    QString goodsCode;
    QString goodsName;
    QString partner;
    QString depot;
    bool byColour = false;
    bool bySize = false;
    bool showGoods = false;
    bool showDepot = false;
    bool byDepot = false;
    bool averageCost = false;  // cost at the average purchase price, else the catalogue's
};
