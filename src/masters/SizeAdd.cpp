/*
 * Configures the shared master editor for one size, with a code, a name and integer row and column
 * positions, and writes it through SizeStore. The write method first refuses a duplicate or a
 * disallowed rename, then adds or updates the row, and finally rebuilds the size views so they
 * follow any new column position.
 */
#include "SizeAdd.h"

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

MasterEditorWindow::Config editorConfig() {
    MasterEditorWindow::Config c;
    c.caption = QStringLiteral("尺码编辑");
    c.addCaption = QStringLiteral("尺码信息--添加");
    c.editCaption = QStringLiteral("尺码信息--编辑");
    // The code and name are required, each with its own empty-field message. The two positions are
    // optional integer fields.
    c.fields = {Field{"sizeCode", "edtSizeCode", QStringLiteral("尺码编号："), true,
                      QStringLiteral("尺码代码不能为空！")},
                Field{"sizeName", "edtSizeName", QStringLiteral("尺码名称："), true,
                      QStringLiteral("尺码名称不能为空！")},
                Field{"rowPosition", "edtRowPosition", QStringLiteral("层位置："), false, {}, Kind::Integer},
                Field{"colPosition", "edtColPosition", QStringLiteral("列位置："), false, {}, Kind::Integer}};
    c.saveAndNew = true;  // a size grid is entered size after size
    return c;
}

}  // namespace

TfrmSizeAdd::TfrmSizeAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(data, editorConfig(), addMode, list, row, parent) {
    setObjectName("frmSizeAdd");
}

bool TfrmSizeAdd::write() {
    Database& db = data().conn();
    const QString code = value("sizeCode");
    const int column = integerValue("colPosition");
    if (isAddMode()) {
        // A refusal returns false before anything is written, so a duplicate code or name leaves
        // Dict_size unchanged.
        if (refuseDuplicate("Dict_size", "sizeCode", "sizeName")) return false;
        SizeStore::addSize(db, code, value("sizeName"), integerValue("rowPosition"), column);
    } else {
        // The edit path works from oldCode, the code the record was opened with. This lets
        // SizeStore find the row and carry a changed code into the places RenameStore covers.
        if (refuseRename(MasterRecord::Size, oldCode())) return false;
        SizeStore::updateSize(db, oldCode(), code, value("sizeName"), integerValue("rowPosition"), column);
    }
    DatabaseSetup::rebuildSizeViews(db);  // the stock-by-size view follows the columns
    return true;
}

// Rebuilds the size columns of the goodsDepotDetail layout from the distinct row positions. It
// runs under MessageService::guard with no parent widget.
void TfrmSizeAdd::rebuildSizeColumns(TfrmData& data) {
    MessageService::guard(nullptr, [&] {
        buildSizeColumns(data, "goodsDepotDetail", SizeStore::rowPositionsStatement());
    });
}
