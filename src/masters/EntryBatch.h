#pragma once

#include <QDialog>
#include <QStringList>

#include "EntryStore.h"

class QComboBox;
class QRadioButton;
class QTreeWidget;
class TfrmData;

// "批量生成条码": barcodes by the generator's rule for many goods at once
// (the goods chosen in the goods list, a goods kind, or every goods item),
// only for the variants that have none.
class TfrmEntryBatch : public QDialog {
    Q_OBJECT
public:
    // `goodsCodes`: the goods chosen where the window was opened (none: that
    // choice is not offered); `kindCode`: the kind preselected.
    TfrmEntryBatch(TfrmData& data, const QStringList& goodsCodes, const QString& kindCode = {},
                   QWidget* parent = nullptr);

    QRadioButton* chosenGoods() const { return m_chosen; }
    QRadioButton* byKind() const { return m_byKind; }
    QRadioButton* allGoods() const { return m_all; }
    QTreeWidget* kindTree() const { return m_kinds; }
    QComboBox* rule() const { return m_rule; }

    // "生成&G": the scope chosen, checked; writes and says what was made.
    // Returns false when nothing was written for a refusal or a failure.
    bool generate();

private:
    TfrmData& m_data;
    QStringList m_goodsCodes;
    QRadioButton* m_chosen;
    QRadioButton* m_byKind;
    QRadioButton* m_all;
    QTreeWidget* m_kinds;
    QComboBox* m_rule;
};
