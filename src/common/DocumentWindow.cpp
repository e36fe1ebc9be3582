/*
 * Closing the window saves each grid's layout through saveLayout, and Esc closes either the window
 * or the modal dialog that hosts it.
 */
#include "DocumentWindow.h"

#include <QDialog>
#include <QKeyEvent>

#include <QCloseEvent>

#include "DataGrid.h"
#include "Layouts.h"

DocumentWindow::DocumentWindow(TfrmData& data, QWidget* parent) : QWidget(parent), m_data(data) {}

void DocumentWindow::saveLayouts() {
    // A grid is saved only while saving on close is on and the grid has both a layout key and a
    // data module.
    for (DataGrid* grid : findChildren<DataGrid*>())
        if (m_savesLayouts && !grid->layoutKey().isEmpty() && grid->dataModule())
            saveLayout(*grid, *grid->dataModule(), grid->layoutKey(), 0);
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    saveLayouts();
    event->accept();
}

void DocumentWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Shown in a dialog of its own (opened modally), the dialog goes.
        if (auto* host = qobject_cast<QDialog*>(window()); host && window() != this)
            host->reject();
        else
            close();
        // Esc is consumed here and never reaches the base handler.
        return;
    }
    QWidget::keyPressEvent(event);
}
