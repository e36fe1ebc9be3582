#pragma once

#include <QDate>
#include <QFrame>
#include <QList>
#include <QMap>

#include "BillKindDescription.h"
#include "engine/BillRecord.h"

class QAction;
class QDateEdit;
class QLabel;
class RecordSet;
class TfrmData;

// The header of a bill window: the date and code box, the kind's title,
// and the kind's fields in reading order (three a row, the remark across).
class BillHeader : public QFrame {
    Q_OBJECT
public:
    BillHeader(TfrmData& data, const BillKindDescription& kind, const QString& title, QWidget* parent);

    // The widget of a field (nullptr when the kind has none).
    QWidget* field(HeadField field) const { return m_fields.value(field); }
    // A kind's own field by the head column it fills.
    QWidget* extraField(const QString& column) const { return m_extraFields.value(column); }
    QString text(HeadField field) const;
    void setText(HeadField field, const QString& text);
    QString code() const;
    void setCode(const QString& code);
    QDate date() const;
    // The head as typed (amounts are the amounts row's).
    BillHead head() const;
    // A stored head row: date, code and every field of the kind.
    void showStored(const RecordSet& head, const QString& code);
    // Today, no fields, the operator as maker; the code is kept when asked.
    void clear(const QString& maker, bool keepCode);
    // Fields, date and pick buttons follow the mode; a pick button whose
    // window is not registered stays off.
    void setEditing(bool editing);

signals:
    // Enter in the link field, or leaving it, confirms a code typed there
    // (each code once).
    void linkEntered(const QString& code);
    // The partner was picked, or a name typed and the field left.
    void partnerChosen(const QString& name);

private:
    QWidget* makeField(const HeaderFieldDef& def);

    TfrmData& m_data;
    const BillKindDescription& m_kind;
    QDateEdit* m_date = nullptr;
    QLabel* m_code = nullptr;
    QMap<HeadField, QWidget*> m_fields;
    QMap<QString, QWidget*> m_extraFields;  // a kind's own fields by head column
    QList<QAction*> m_pickButtons;
    QString m_confirmedLink;
    QString m_confirmedPartner;
};
