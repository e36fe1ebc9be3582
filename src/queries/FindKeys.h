#pragma once

#include <QList>
#include <QString>

// The bill search's fields, and what each key makes of them: which layout,
// which labels, which head column each field searches (empty: hidden).
namespace FindKeys {

enum class Field {
    Code,
    Date,
    PartnerCode,
    PartnerName,
    OldBill,
    Maker,
    Handler,
    SecondDate,  // header layout: approved / entered / settled
    ThirdDate,   // header layout: arrived / paid / received
    Link,        // short layout: the related bill
    ConfirmDate, // short layout
    Remark,
};

struct FieldDef {
    Field field;
    QString label;
    QString column;  // empty: hidden for this key
    bool range() const { return field == Field::Date || field == Field::SecondDate ||
                                field == Field::ThirdDate || field == Field::ConfirmDate; }
};

struct Key {
    QString key;
    bool header = true;  // the header layout (partner, hand number, three ranges) or the short one
    QString headTable;   // the table whose bills the caller lists
    QList<FieldDef> fields;  // in the dialog's order
};

// The key's fields; nullptr for an unknown key.
const Key* find(const QString& key);
const QList<Key>& all();

}  // namespace FindKeys
