/*
 * Lists sizes through the shared master list window, optionally narrowed to one goods item's
 * sizes, and adds a button that opens the size matrix. Editing opens the size editor modally and
 * rebuilds the size columns afterwards. Deletion uses SizeStore's statements, and the in-use check
 * uses RecordUsage.
 */
#include "Sizes.h"

#include "RecordUsage.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ShowCMHP.h"
#include "SizeAdd.h"
#include "SizeStore.h"
#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/LayoutStore.h"
#include "common/Layouts.h"

namespace {
MasterListWindow::Config listConfig() {
    return {QStringLiteral("尺码"),
            "size",
            "DBGESize",
            "sizeCode",
            "sizeName",
            QStringLiteral("您确定要删除尺码名称为【"),
            false};
}
}  // namespace

TfrmSizes::TfrmSizes(TfrmData& data, QWidget* parent) : MasterListWindow(data, listConfig(), parent) {
    setObjectName("frmSizes");
    auto* matrix = new QPushButton(QStringLiteral("尺码横排显示"), this);
    matrix->setObjectName("btnMatrix");
    matrix->setAutoDefault(false);
    addToolButton(matrix);
    connect(matrix, &QPushButton::clicked, this, &TfrmSizes::showMatrix);
    reload();
}

void TfrmSizes::setGoodsFilter(const QString& goodsCode) {
    // A new filter reloads the list at once, and an empty code returns to every size.
    m_goodsFilter = goodsCode;
    reload();
}

QString TfrmSizes::listSql() const {
    return SizeStore::listStatement(!m_goodsFilter.isEmpty());
}

QVariantList TfrmSizes::listParams() const {
    // Supplies the one parameter that listStatement expects only when it filters by goods, so the
    // statement and its parameters always agree.
    return m_goodsFilter.isEmpty() ? QVariantList{} : QVariantList{m_goodsFilter};
}

QString TfrmSizes::pickedText() const {
    // Picker mode 2 returns the code, and any other mode returns the name.
    return chosenValue(pickerMode() == 2 ? "sizeCode" : "sizeName").toString();
}

void TfrmSizes::openEditor(bool add) {
    TfrmSizeAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    // Sizes entered one after another (保存并新增) show in the list at once.
    if (add) connect(&editor, &MasterEditorWindow::saved, this, &MasterListWindow::reload);
    Windows::runModal(&editor);
    // Runs after every editor session, whether or not anything was saved.
    TfrmSizeAdd::rebuildSizeColumns(data());
}

QList<BoundStatement> TfrmSizes::deleteStatements(const QString& code) const {
    return SizeStore::deleteStatements(code);
}

void TfrmSizes::showMatrix() {
    TfrmShowCMHP matrix(data(), this);
    Windows::runModal(&matrix);
}

QString TfrmSizes::inUse(int row) const {
    return RecordUsage(data().conn()).size(model().value(row, "sizeCode").toString());
}
