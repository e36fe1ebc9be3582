/*
 * Wraps a QueryWindow in a modal dialog and marks itself as the window's host, so the window's
 * close button rejects the dialog.
 */
#include "QueryDialog.h"

#include <QVBoxLayout>

#include "QueryWindow.h"

QueryDialog::QueryDialog(QueryWindow* content, QWidget* parent) : QDialog(parent), m_content(content) {
    setObjectName(content->definition().className);
    setWindowTitle(content->definition().caption);
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowContextHelpButtonHint);
    content->setObjectName("pnlQuery");
    content->m_host = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    resize(1000, 640);
}

void QueryDialog::done(int result) {
    // Layouts are stored whatever the result, before the dialog closes.
    m_content->saveLayouts();
    QDialog::done(result);
}
