/*
 * Implements the shared list window for master tables. A SearchList panel holds the grid, and six
 * buttons in its top row dispatch to add, edit, delete, find, export and close. Add and edit rely
 * on the subclass's openEditor, and a true result re-runs the search so the grid shows the saved
 * row. Delete builds its statements and its usage check from virtual hooks.
 */
#include "DocumentList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/MessageService.h"
#include "MasterTableStore.h"
#include "RecordDelete.h"
#include "app/Transaction.h"
#include "common/DataGrid.h"
#include "common/ExcelExport.h"

namespace {
const QString kTip = QStringLiteral("提示");
}

DocumentListWindow::DocumentListWindow(TfrmData& data, Config config, QWidget* parent)
    : DocumentWindow(data, parent), m_config(std::move(config)) {
    setWindowTitle(m_config.caption);
    m_search = new SearchList(data, m_config.search, this);
    const std::pair<const char*, const char*> buttons[] = {
        {"添加&A", "btnAdd"},  {"修改&B", "btnEdit"},       {"删除&D", "btnDelete"},
        {"查找&F", "btnFind"}, {"导出Excel&E", "btnExcel"}, {"关闭&C", "btnClose"}};
    for (const auto& [caption, name] : buttons) {
        const QString n = name;
        // Only the close button's caption comes from the config; the other buttons use their fixed
        // captions.
        auto* b = new QPushButton(n == "btnClose" ? m_config.closeCaption : QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        m_search->topRow()->addWidget(b);
        // The lambda captures the object name, so each button dispatches by that name.
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == "btnAdd")
                addRecord();
            else if (n == "btnEdit")
                editRecord();
            else if (n == "btnDelete")
                deleteRecord();
            else if (n == "btnFind")
                find();
            else if (n == "btnExcel")
                exportList();
            else if (n == "btnClose")
                close();
        });
    }
    m_search->topRow()->addStretch();
    connect(grid()->view(), &QAbstractItemView::doubleClicked, this, [this] { editRecord(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
}

void DocumentListWindow::addRecord() {
    if (openEditor(true)) find();
}

void DocumentListWindow::editRecord() {
    if (model().rowCount() == 0 || grid()->currentSourceRow() < 0) return;
    if (openEditor(false)) find();
}

void DocumentListWindow::deleteRecord() {
    const int row = grid()->currentSourceRow();
    if (model().rowCount() == 0 || row < 0) return;
    const QString code = model().value(row, m_config.codeColumn).toString();
    // A row without a code gets a tip instead of a delete question.
    if (code.isEmpty()) {
        MessageService::information(this, QStringLiteral("请选择要删除的行"), kTip);
        return;
    }
    // The question joins the prefix with the delete column's value for the row. The list is
    // searched again only when ::deleteRecord returns true.
    if (::deleteRecord(this, data().conn(), m_config.deletePrefix + model().value(row, m_config.deleteColumn).toString(),
                     deleteStatements(code), inUse(row)))
        find();
}

QList<BoundStatement> DocumentListWindow::deleteStatements(const QString& code) const {
    // By default the record is deleted from the search table, matched on the configured code
    // column.
    return MasterTableStore::deleteByCode(m_config.search.table, m_config.codeColumn, code);
}

void DocumentListWindow::exportList() {
    exportGridToExcel(*grid(), m_config.caption, this);
}
