#include "Sizes.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "SizeStore.h"
#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/LayoutStore.h"
#include "common/Layouts.h"

namespace {

using Field = MasterEditorWindow::Field;
using Kind = MasterEditorWindow::FieldKind;

MasterListWindow::Config listConfig() {
    return {QStringLiteral("尺码"),
            "size",
            "DBGESize",
            "sizeCode",
            "sizeName",
            QStringLiteral("您确定要删除尺码名称为【"),
            false};
}

MasterEditorWindow::Config editorConfig() {
    MasterEditorWindow::Config c;
    c.caption = QStringLiteral("尺码编辑");
    c.addCaption = QStringLiteral("尺码信息--添加");
    c.editCaption = QStringLiteral("尺码信息--编辑");
    c.fields = {Field{"sizeCode", "edtSizeCode", QStringLiteral("尺码编号："), true,
                      QStringLiteral("尺码代码不能为空！")},
                Field{"sizeName", "edtSizeName", QStringLiteral("尺码名称："), true,
                      QStringLiteral("尺码名称不能为空！")},
                Field{"rowPosition", "edtRowPosition", QStringLiteral("层位置："), false, {}, Kind::Integer},
                Field{"colPosition", "edtColPosition", QStringLiteral("列位置："), false, {}, Kind::Integer}};
    return c;
}

// Layouts whose size columns are the size grid's columns.

}  // namespace

// ---- list ------------------------------------------------------------------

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
    m_goodsFilter = goodsCode;
    reload();
}

QString TfrmSizes::listSql() const {
    return SizeStore::listStatement(!m_goodsFilter.isEmpty());
}

QVariantList TfrmSizes::listParams() const {
    return m_goodsFilter.isEmpty() ? QVariantList{} : QVariantList{m_goodsFilter};
}

QString TfrmSizes::pickedText() const {
    return chosenValue(pickerMode() == 2 ? "sizeCode" : "sizeName").toString();
}

void TfrmSizes::openEditor(bool add) {
    TfrmSizeAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    Windows::runModal(&editor);
    TfrmSizeAdd::rebuildSizeColumns(data());
}

QList<BoundStatement> TfrmSizes::deleteStatements(const QString& code) const {
    return SizeStore::deleteStatements(code);
}

void TfrmSizes::showMatrix() {
    TfrmShowCMHP matrix(data(), this);
    Windows::runModal(&matrix);
}

// ---- editor ----------------------------------------------------------------

TfrmSizeAdd::TfrmSizeAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(data, editorConfig(), addMode, list, row, parent) {
    setObjectName("frmSizeAdd");
}

bool TfrmSizeAdd::write() {
    Database& db = data().conn();
    const QString code = value("sizeCode");
    const int column = integerValue("colPosition");
    if (isAddMode()) {
        if (refuseDuplicate("Dict_size", "sizeCode", "sizeName")) return false;
        SizeStore::addSize(db, code, value("sizeName"), integerValue("rowPosition"), column);
    } else {
        SizeStore::updateSize(db, oldCode(), code, value("sizeName"), integerValue("rowPosition"), column);
    }
    DatabaseSetup::rebuildSizeViews(db);  // the stock-by-size view follows the columns
    return true;
}

void TfrmSizeAdd::rebuildSizeColumns(TfrmData& data) {
    MessageService::guard(nullptr, [&] {
        buildSizeColumns(data, "goodsDepotDetail", SizeStore::rowPositionsStatement());
    });
}

// ---- size matrix -------------------------------------------------------------

TfrmShowCMHP::TfrmShowCMHP(TfrmData& data, QWidget* parent) : QDialog(parent) {
    setObjectName("frmShowCMHP");
    setWindowTitle(QStringLiteral("尺码横排显示"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName("StringGrid1");
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    resize(520, 300);

    MessageService::guard(this, [&] {
        Database& db = data.conn();
        const QList<int> rows = SizeStore::rowPositions(db), columns = SizeStore::columnPositions(db);
        m_grid->setRowCount(rows.size() + 1);
        m_grid->setColumnCount(columns.size() + 1);
        auto cell = [&](int row, int column, const QString& text) {
            QTableWidgetItem* item = m_grid->item(row, column);
            if (!item) m_grid->setItem(row, column, item = new QTableWidgetItem);
            // Two sizes at one place are both shown.
            item->setText(item->text().isEmpty() ? text : item->text() + "/" + text);
            item->setTextAlignment(Qt::AlignCenter);
        };
        cell(0, 0, QStringLiteral("行\\列"));
        for (int i = 0; i < columns.size(); ++i) cell(0, i + 1, QString::number(columns[i]));
        for (int i = 0; i < rows.size(); ++i) cell(i + 1, 0, QString::number(rows[i]));
        // Each size at the place of its positions among the positions in use,
        // so sizes at 0 or beyond the count of positions are shown too.
        const RecordSet sizes = SizeStore::placements(db);
        for (int i = 0; i < sizes.rowCount(); ++i)
            cell(rows.indexOf(sizes.value(i, 1).toInt()) + 1, columns.indexOf(sizes.value(i, 2).toInt()) + 1,
                 sizes.value(i, 0).toString());
        for (int i = 0; i <= rows.size(); ++i)
            for (int j = 0; j <= columns.size(); ++j)
                if (QTableWidgetItem* item = m_grid->item(i, j); item && (i == 0 || j == 0))
                    item->setBackground(palette().button());
    });
}
