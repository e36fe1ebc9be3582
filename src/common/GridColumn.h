#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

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
