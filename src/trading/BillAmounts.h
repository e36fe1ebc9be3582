#pragma once

#include <QFrame>
#include <QMap>
#include <QVariant>

#include "BillKindDescription.h"

class QLineEdit;
class RecordSet;
class TfrmData;

// The amounts under a bill's lines, as the kind lists them: the goods
// total, the rebate, the payable amount (goods total less rebate) and the
// amount paid. Editable ones are refused when they are no number.
class BillAmounts : public QFrame {
    Q_OBJECT
public:
    BillAmounts(TfrmData& data, const BillKindDescription& kind, QWidget* parent);

    QLineEdit* field(AmountDef::Role role) const { return m_fields.value(role); }
    void setEditing(bool editing);
    // Zeros.
    void clear();
    // A stored head's amounts: goods total = total + rebate.
    void showStored(const RecordSet& head);
    // While editing: the goods total of the lines, the payable amount after
    // the rebate typed.
    void follow(double linesTotal);
    // The editable amounts as numbers (blank: null); false after the
    // refusal of one that is no number.
    bool readEditable(QVariant& rebate, QVariant& paid);
    // The payable amount to store; the lines' total where the kind shows none.
    QVariant payable(double linesTotal);

private:
    QString money(double value) const;

    TfrmData& m_data;
    const BillKindDescription& m_kind;
    QMap<AmountDef::Role, QLineEdit*> m_fields;
    bool m_editing = false;
    double m_linesTotal = 0;
};
