#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "engine/BillRecord.h"

class RecordSet;

// What a lines panel learns from the header it sits under.
struct BillLinesContext {
    std::function<QString()> depot;
    std::function<QString()> partner;
};

// The lower half of a bill window: the lines of the shown or edited bill.
// Goods bills use GoodsLinesPanel; bills whose lines are not goods
// (settlements, expenses, account moves) bring their own panel.
class BillLinesPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The stored lines of a bill; an empty code empties the panel.
    virtual void load(const QString& billCode) = 0;
    // Editing on (new bill, edited draft) or off (browsing).
    virtual void setEditing(bool editing) = 0;
    virtual int count() const = 0;
    virtual QList<BillLine> lines() const = 0;
    // The stored key of a line (null for a line not yet stored).
    virtual QVariant storedKey(int row) const = 0;
    virtual void removeRows(const QList<int>& rowsDescending) = 0;
    // Whether there is anything the user entered (closing then asks).
    virtual bool hasWork() const { return count() > 0; }
    // A new bill: the panel ready for the first line.
    virtual void startNew() {}
    // Lines the user opened but left blank are not part of the bill.
    virtual void dropBlankLines() {}
    // The lines' total amount.
    virtual double total() const = 0;
    // The rows the print template's detail band repeats.
    virtual const RecordSet& printRows() const = 0;
    // The panel's grid layout is saved (after a save, on closing).
    virtual void saveLayout() = 0;
    // A refused value: the cursor goes to the line's cell of that working
    // column (a panel without such a column just shows the line).
    virtual void focusCell(int /*row*/, const QString& /*column*/) {}
    // Prints the lines as shown, titled (kinds without a print template).
    virtual void printLines(const QString& /*title*/) {}

signals:
    // The lines or their amounts changed (the header totals follow).
    void changed();
};
