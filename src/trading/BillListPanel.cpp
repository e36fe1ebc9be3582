/*
 * Builds the left side of a bill window from a kind description: one framed row of radio buttons
 * for each radio row, then a read-only grid over the panel's own record model. A click on a radio
 * button emits filterChanged, and filter() then merges the period flag and conditions of every
 * checked button into one filter. Clicks on the grid are reported as source rows.
 */
#include "BillListPanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/DataGrid.h"

BillListPanel::BillListPanel(const BillKindDescription& kind, QWidget* parent) : QWidget(parent) {
    setObjectName("pnlList");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QList<RadioDef>& defs : kind.radioRows) {
        auto* row = new QFrame(this);
        row->setFrameShape(QFrame::StyledPanel);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 0, 4, 0);
        for (const RadioDef& def : defs) {
            auto* radio = new QRadioButton(def.caption, row);
            radio->setObjectName(def.objectName);
            // Compares addresses, not captions: the row's first definition starts checked and is
            // remembered so chooseAll can return to it.
            if (&def == &defs.first()) {
                radio->setChecked(true);
                m_firsts << radio;
            }
            h->addWidget(radio);
            m_radios.append({radio, def});
            // Qt does not emit clicked for a programmatic setChecked, so chooseAll resets the
            // buttons without emitting filterChanged.
            connect(radio, &QRadioButton::clicked, this, &BillListPanel::filterChanged);
        }
        h->addStretch();
        layout->addWidget(row);
    }

    m_grid = new DataGrid(this);
    m_grid->setFitsWidth(true);  // a bill reads without scrolling sideways
    m_grid->setObjectName("gridList");
    m_grid->setSourceModel(&m_model);
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_grid, 1);
    connect(m_grid->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // The view row goes through the grid's layout model, so the emitted number indexes m_model
        // rather than the view.
        emit rowClicked(m_grid->layoutModel()->sourceRow(index.row()));
    });
}

BillListFilter BillListPanel::filter() const {
    BillListFilter f;
    for (const auto& [radio, def] : m_radios) {
        if (!radio->isChecked()) continue;
        // ORed: one checked month button in any row makes the whole filter this month's, and the
        // conditions of every checked button are appended.
        f.thisMonth = f.thisMonth || def.thisMonth;
        f.conditions << def.conditions;
    }
    return f;
}

void BillListPanel::chooseAll() {
    for (QRadioButton* radio : std::as_const(m_firsts)) radio->setChecked(true);
}
