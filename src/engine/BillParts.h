#pragma once

#include <QString>
#include <QVariant>

// The small vocabulary bill kinds are described in.

// A value of a bill head, whatever column a kind keeps it in.
enum class HeadField {
    Code,
    KindText,  // the kind's text ("进货单")
    InOrOut,
    Draft,
    Partner,
    OldBill,  // hand-written number
    Depot,
    ToDepot,  // transfers: the depot the goods enter
    Handler,
    Maker,
    Date,
    SaveDate,  // the day it was posted
    Remark,
    Link,  // order or linked bill
    Total,
    Paid,
    Rebate,
    Title,  // not stored: the window's caption (print fields)
    Extra,  // a kind's own head column, taken from BillHead::extra by its name
};

// A value of a goods line.
enum class LineField {
    BillCode,
    Goods,
    Colour,  // stored as its code, held by name
    Size,
    Number,
    Discount,
    Price,
    Money,
    Sign,
    Cost,   // what goods back from a customer cost (the store works it out)
    Extra,  // a kind's own column, taken from BillLine::extra by its name
};

// A master record whose code or name the bills (and other records) keep:
// depots, customers, suppliers and staff by name, goods, colours and sizes
// by code.
enum class MasterRecord { Depot, Goods, Colour, Size, Customer, Supplier, Employee };

struct HeadColumn {
    HeadField field;
    QString column;
};

struct LineColumn {
    LineField field;
    QString column;
};

// The tool bar's buttons by what they do. Extra stands for a kind's own
// button (到货, 作废, 批准, ...), handled by the kind's window.
enum class BillAction {
    New,
    Edit,
    Delete,
    Draft,
    Post,
    Cancel,
    Settle,
    Find,
    Prior,
    Next,
    Print,
    SizeAcross,
    Close,
    Extra,
};

// When a kind's extra button is enabled.
enum class ActionWhen {
    Standard,      // the role's own rule (an extra button: Browse)
    Always,
    Browse,        // browsing, bill shown or not
    Editing,       // new or edit
    ShownBill,     // browsing a stored bill
    ShownDraft,    // browsing a draft
    ShownPosted,   // browsing a posted bill
    NoDraftShown,  // browsing, no bill or a posted one shown
};

// Whose names the bill list joins to the partner column.
enum class PartnerJoin { None, Provider, Custom };

// A further condition on the bill list, as the bill search or a radio
// button hands it over: a head column, a comparison and a value. Columns
// are checked against the head table; the value is always bound.
struct BillCondition {
    enum class Op { Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual, Contains, IsSet, IsUnset };
    QString column;  // a head column, e.g. "makerDate"
    Op op = Op::Equal;
    QVariant value;  // not used by IsSet / IsUnset (a yes/no column, empty counting as no)
};
