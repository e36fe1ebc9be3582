#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What a part's value means to a statistic's statement (see StatFilter).
enum class FilterRole {
    None,
    GoodsCode,    // Picked: a goods code
    GoodsName,    // Picked: a goods name
    Partner,      // Picked or Choice: a partner name
    Depot,        // Choice: a depot name
    ByColour,     // Check: colour joins the grouping
    BySize,       // Check: size joins the grouping
    ShowGoods,    // Check: goods join the grouping
    ShowDepot,    // Check: the depot joins the grouping
    ByDepot,      // Radios: the second choice groups by depot instead of partner
    AverageCost,  // Choice: the second entry values at the average purchase price
};

// One part of a query window's filter bar, as a window describes it.
struct FilterPart {
    enum class Kind {
        Period,      // two dates: the first of the month and today (objectName, objectName2)
        Choice,      // a drop-down of items, an empty entry first (bill kind, depot)
        Picked,      // a text field with a pick button (partner, goods code)
        Check,       // a tick box
        Comparison,  // a comparison list (objectName) and a number (objectName2)
        Radios,      // a group: names[i] with choices[i], the first chosen
        NewRow,      // the next parts start a second row
    };
    Kind kind;
    QString caption;
    QString objectName;
    QString objectName2;
    int width = 0;  // fixed width of the field, 0: as laid out
    QStringList choices;
    QStringList names;
    // Choice: the items; Picked: the picker (returns the picked text or empty).
    std::function<QStringList()> items;
    std::function<QString(QWidget* parent)> pick;
    FilterRole role = FilterRole::None;
    // Choice: the entry chosen at start, -1 the empty one; with fixedItems
    // the list has no empty entry.
    int defaultIndex = -1;
    bool fixedItems = false;
    // Period: the first date at start (unset: the first of this month) and
    // the text between the two dates.
    std::function<QDate()> firstDate;
    QString between = QStringLiteral("至");
};

// A comparison the user chose: an SQL operator from the fixed list and its number.
struct FilterComparison {
    QString op;  // empty: no comparison
    double value = 0;
};

// What the filter bar says, by the parts' object names. Every value is a
// value: statements bind them, never paste them.
struct QueryFilter {
    QDate from, to;
    QString kindName;  // the goods kind chosen in the tree, empty: all
    QMap<QString, QString> texts;  // Choice and Picked parts, trimmed
    QMap<QString, bool> checks;
    QMap<QString, FilterComparison> comparisons;
    QMap<QString, int> radios;  // by the group's first name: the chosen position

    QString text(const QString& name) const { return texts.value(name); }
    bool checked(const QString& name) const { return checks.value(name); }
    FilterComparison comparison(const QString& name) const { return comparisons.value(name); }
};
