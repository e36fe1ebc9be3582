#pragma once

#include <QString>
#include <QStringList>

// One field of a master record as its editor shows it and as an import
// reads it: the column it is stored in, the control's name, the caption,
// and the kind of value it takes.
//
// Text and Integer are plain text and a whole number; Kind is the name of a
// kind of `family` in the kind tree; Check is yes/no; Memo multi-line text.
// Dictionary is a name of the dictionary list named by `family`
// ("TfrmBrand"...). Digits is text of digits with a leading sign; Decimal a
// number (empty stores 0); Choice one of `choices`; Date a date. Factor: a
// decimal from 0 to 1 (a discount, a rate). OptionalDate: a date that may
// stay empty (stored as NULL), typed as 年-月-日.
enum class MasterFieldKind {
    Text,
    Integer,
    Kind,
    Check,
    Memo,
    Digits,
    Decimal,
    Factor,
    Choice,
    Date,
    Dictionary,
    OptionalDate
};

struct MasterField {
    QString column;
    QString objectName;
    QString label;
    bool required = false;
    QString emptyMessage;
    MasterFieldKind kind = MasterFieldKind::Text;
    QString family;         // Kind: tKind family; Dictionary: the list's class
    QString familyCaption;  // Kind: the kind tree's caption
    QStringList choices;    // Choice: the items
    QString addDefault;     // shown in add mode

    // The label as a column heading: "备    注：" -> "备注".
    QString caption() const { return QString(label).remove(QStringLiteral("：")).remove(' '); }
};
