#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

// One column of a data grid, as a layout describes it.
struct GridColumn {
    QString field;    // data column shown
    QString caption;  // "|" separates header levels
    int width = 80;
    int sumField = 0;   // 0 none, 1 footer sum, 2 footer count
    int decimals = -1;  // number format; -1 shows the plain value
    bool readOnly = false;
    bool showButton = false;  // ellipsis button in every cell
    bool yesNo = false;       // a yes/no value: shown as a tick or nothing
    QColor color;             // cell background, invalid for none
    QStringList pickList;     // choices offered when editing
};

// How one row of a grid stands out from the others: a text colour, bold
// text, and whether the footer's sums and count take it in (a row that
// sums up others, such as an opening balance, does not).
struct GridRowLook {
    QColor text;  // invalid: the grid's own
    bool bold = false;
    bool inFooter = true;
};
// A row's look by its data row.
using GridRowLooks = std::function<GridRowLook(int sourceRow)>;
