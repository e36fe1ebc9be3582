#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

#include "BillKindDescription.h"
#include "engine/BillStore.h"
#include "app/RecordSetModel.h"

class DataGrid;
class QRadioButton;

// The left of a bill window: the kind's radio rows above the list of its
// bills. The radio buttons say which conditions the list takes.
class BillListPanel : public QWidget {
    Q_OBJECT
public:
    BillListPanel(const BillKindDescription& kind, QWidget* parent);

    DataGrid* grid() const { return m_grid; }
    RecordSetModel& model() { return m_model; }
    // The chosen radio buttons' period and conditions.
    BillListFilter filter() const;
    // Every row's first button: the whole list.
    void chooseAll();

signals:
    void filterChanged();
    void rowClicked(int sourceRow);

private:
    RecordSetModel m_model;
    DataGrid* m_grid = nullptr;
    QList<QPair<QRadioButton*, RadioDef>> m_radios;
    QList<QRadioButton*> m_firsts;
};
