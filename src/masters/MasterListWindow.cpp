/*
 * Implements the shared master list dialog. The constructor builds a tool bar, a grid over
 * m_model, and a bottom picker panel that starts hidden. Subclasses supply the query, the editor
 * and the delete statements through the virtual hooks. reload refills the model through
 * MasterTableStore and re-applies the saved layout. Add and edit open the editor and then reload.
 * Delete asks through the free ::deleteRecord and reloads only when that returns true. In picker
 * mode a pick stores the row in m_chosen and accepts. done() saves the grid layout on every way
 * out.
 */
#include "MasterListWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "FieldPickers.h"
#include "MasterTableStore.h"
#include "RecordDelete.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Transaction.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/ExcelExport.h"
#include "common/Layouts.h"
#include "common/NumericInput.h"
#include "common/WidgetHelpers.h"

namespace {
// This is the caption of the information box shown when the selected row has no code.
const QString kTip = QStringLiteral("提示");
}  // namespace

MasterListWindow::MasterListWindow(TfrmData& data, Config config, QWidget* parent)
    : QDialog(parent), m_data(data), m_config(std::move(config)) {
    setWindowTitle(m_config.caption);
    // Clears the title bar's context-help button flag.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName("ToolBar1");
    auto* tools = new QHBoxLayout(m_toolBar);
    tools->setContentsMargins(0, 0, 0, 0);
    QPushButton* add = makeButton(m_toolBar, QStringLiteral("新增 "), "btnAdd");
    QPushButton* edit = makeButton(m_toolBar, QStringLiteral("编辑"), "btnEdit");
    QPushButton* del = makeButton(m_toolBar, QStringLiteral("删除"), "btnDelete");
    QPushButton* excel = makeButton(m_toolBar, QStringLiteral("导出Excel"), "btnExcel");
    QPushButton* close = makeButton(m_toolBar, QStringLiteral("关闭"), "btnClose");
    // The tool bar must end with "关闭" followed by the stretch, because addToolButton inserts
    // relative to those two last items.
    for (QPushButton* b : {add, edit, del, excel, close}) tools->addWidget(b);
    tools->addStretch();
    connect(add, &QPushButton::clicked, this, &MasterListWindow::addRecord);
    connect(edit, &QPushButton::clicked, this, &MasterListWindow::editRecord);
    connect(del, &QPushButton::clicked, this, &MasterListWindow::deleteRecord);
    connect(excel, &QPushButton::clicked, this, &MasterListWindow::exportList);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(m_config.gridName);
    m_grid->setSourceModel(&m_model);
    // The lambda drops the clicked index and calls the virtual doubleClicked, so a subclass
    // override runs.
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] { doubleClicked(); });

    m_bottom = new QWidget(this);
    m_bottom->setObjectName("Panel2");
    auto* bottom = new QHBoxLayout(m_bottom);
    bottom->addStretch();
    QPushButton* ok = makeButton(m_bottom, QStringLiteral("确定"), "btnOK");
    QPushButton* quit = makeButton(m_bottom, QStringLiteral("关闭"), "btnExit");
    bottom->addWidget(ok);
    bottom->addWidget(quit);
    connect(ok, &QPushButton::clicked, this, &MasterListWindow::pick);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // The bottom panel stays hidden until setPickerMode asks for it.
    m_bottom->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_bottom);
    resize(640, 460);
}

void MasterListWindow::addToolButton(QPushButton* button) {
    auto* tools = static_cast<QHBoxLayout*>(m_toolBar->layout());
    // Example: the constructor leaves 5 buttons plus the stretch, so count() is 6. The new button
    // goes in at index 4, after "导出Excel". Each further call still lands just before "关闭".
    tools->insertWidget(tools->count() - 2, button);  // before "关闭" and the stretch
}

void MasterListWindow::reload() {
    MessageService::guard(this, [&] {
        // The current row is read before the model is refilled, so the selection can be put back
        // afterwards.
        const int row = m_grid->currentSourceRow();
        m_model.setRecordSet(MasterTableStore(m_data.conn()).list(listSql(), listParams()));
        applyLayout(*m_grid, m_data, m_config.layoutKey);
        // The old row is clamped into the new list. For example, row 7 with 5 rows left becomes 4,
        // and -1 becomes 0. An empty list leaves no row selected.
        if (m_model.rowCount() > 0) m_grid->setCurrentSourceRow(std::clamp(row, 0, m_model.rowCount() - 1));
    });
}

// Mode 0 shows the tool bar and hides the panel. A non-zero mode shows the panel unless
// keepToolBar is set. In that case the tool bar stays, and picking is left to a double click.
void MasterListWindow::setPickerMode(int mode, bool keepToolBar) {
    m_pickerMode = mode;
    m_toolBar->setVisible(mode == 0 || keepToolBar);
    m_bottom->setVisible(mode != 0 && !keepToolBar);
}

void MasterListWindow::addRecord() {
    // openEditor returns only once the editor has closed, so the reload shows whatever it saved.
    // The reload happens even when nothing was saved.
    openEditor(true);
    reload();
}

void MasterListWindow::editRecord() {
    // An empty list refuses editing unless the Config allows it, for subclasses whose editor works
    // without a row.
    if (m_model.rowCount() == 0 && !m_config.editWhenEmpty) return;
    openEditor(false);
    reload();
}

void MasterListWindow::deleteRecord() {
    const int row = m_grid->currentSourceRow();
    if (m_model.rowCount() == 0 || row < 0) return;
    const QString code = m_model.value(row, m_config.codeColumn).toString();
    // A row whose code column is empty cannot be deleted by code, so the user is asked to choose a
    // row.
    if (code.isEmpty()) {
        MessageService::information(this, QStringLiteral("请选择要删除的行"), kTip);
        return;
    }
    // The leading :: reaches the free function that the member of the same name hides. The
    // confirmation text is deletePrefix followed by the row's name. inUse(row) is passed along as
    // the refusal, and it is empty when nothing uses the record.
    if (::deleteRecord(this, m_data.conn(), m_config.deletePrefix + m_model.value(row, m_config.nameColumn).toString(),
                     deleteStatements(code), inUse(row)))
        reload();
}

void MasterListWindow::exportList() {
    exportGridToExcel(*m_grid, m_config.caption, this);
}

void MasterListWindow::doubleClicked() {
    // Outside picker mode a double click does nothing unless a subclass overrides this.
    if (m_pickerMode != 0) pick();
}

void MasterListWindow::pick() {
    // m_chosen takes the current row even when it is -1. In that case the dialog stays open and
    // chosenRow() reports no choice.
    m_chosen = m_grid->currentSourceRow();
    if (m_chosen >= 0) accept();
}

QVariant MasterListWindow::chosenValue(const QString& column) const {
    // A null QVariant means nothing was picked.
    return m_chosen < 0 ? QVariant() : m_model.value(m_chosen, column);
}

void MasterListWindow::done(int result) {
    // accept(), reject() and the title bar's close all end in done(), so the layout is saved once
    // on each way out, before the base class closes the dialog.
    saveLayout(*m_grid, m_data, m_config.layoutKey, 0);
    QDialog::done(result);
}
