#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "BillEditorKind.h"

// A further condition on the bill list, as the bill search hands it over:
// a head column, a comparison and a value. Columns and comparisons come
// from fixed lists; the value is always bound.
struct BillCondition {
    enum class Op { Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual, Contains };
    QString column;  // a tBill column, e.g. "makerDate"
    Op op = Op::Equal;
    QVariant value;
};

// The list of a kind's bills on the bill editor's left.
struct BillListFilter {
    enum class Period { All, ThisMonth };
    enum class Settlement { All, Open, Settled };
    Period period = Period::All;
    Settlement settlement = Settlement::All;
    QList<BillCondition> extra;
    // The order-arrival list: no partner join, no radio conditions.
    bool plain = false;
};

class BillListQuery {
public:
    // Thrown for a column or comparison the list does not know.
    class BadCondition : public std::invalid_argument {
    public:
        using std::invalid_argument::invalid_argument;
    };

    // The statement and its values: the kind's heads, newest first.
    static QString sql(const BillEditorKind& kind, const BillListFilter& filter, const QDate& today,
                       QVariantList& params);
    // The tBill columns a condition may name.
    static const QStringList& headColumns();
};
