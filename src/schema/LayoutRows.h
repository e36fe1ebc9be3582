#pragma once

#include <QList>
#include <QString>

// A grid column as a new database ships it in tFieldShow.
struct LayoutRow {
    // A DotSize beyond the three number formats: the column holds yes/no
    // values and shows a tick for yes.
    static constexpr int kYesNo = 9;
    QString tableName;  // layout key
    QString field;
    QString name;  // caption, "|" between header levels
    bool show = true;
    double showId = 0;
    int width = 80;
    int sumField = 0;
    int showButton = 0;
    int dotSize = 0;  // 1 price, 2 quantity, 3 money decimals; kYesNo a tick
    bool readOnly = false;
    QString color;
    bool showMoney = false;
};

namespace LayoutRows {

// Parses the layout data file format (see layouts.txt). Throws
// std::runtime_error naming the line on malformed input.
QList<LayoutRow> parse(const QString& text);

// The layouts shipped with the program (layouts.txt, built in).
const QList<LayoutRow>& shipped();

}  // namespace LayoutRows
