#pragma once

#include <QDialog>
#include <QList>
#include <QMap>

#include "FindKeys.h"
#include "engine/BillParts.h"

class BillEditor;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class TfrmData;

// The bill search "查找" of a bill window: the key's fields, each text a
// "contains" condition, each date bound only with its "有效" box. "确 定"
// hands the conditions (never condition text) to the window's list.
class TfrmFindBill : public QDialog {
    Q_OBJECT
public:
    TfrmFindBill(TfrmData& data, const QString& key, BillEditor* editor, QWidget* parent = nullptr);

    const FindKeys::Key& key() const { return *m_key; }
    // The field's text box (nullptr for a range or a field the key hides).
    QLineEdit* text(FindKeys::Field field) const { return m_texts.value(field); }
    // A range's date boxes and their "有效" ticks.
    QDateEdit* from(FindKeys::Field field) const { return m_from.value(field); }
    QDateEdit* to(FindKeys::Field field) const { return m_to.value(field); }
    QCheckBox* fromOn(FindKeys::Field field) const { return m_fromOn.value(field); }
    QCheckBox* toOn(FindKeys::Field field) const { return m_toOn.value(field); }

    // What the filled fields ask for.
    QList<BillCondition> conditions() const;
    // "确 定": the window lists its bills under these conditions.
    void confirm();

private:
    const FindKeys::Key* m_key;
    BillEditor* m_editor;
    QMap<FindKeys::Field, QLineEdit*> m_texts;
    QMap<FindKeys::Field, QDateEdit*> m_from, m_to;
    QMap<FindKeys::Field, QCheckBox*> m_fromOn, m_toOn;
};
