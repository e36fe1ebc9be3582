/*
 * Edits one colour-size group: the code, name and remark fields from MasterEditorWindow, plus two
 * chooser pages for colours and sizes. The choosers are filled from the dictionaries. In edit mode
 * the group's stored codes are also shown as chosen. write() passes the fields and both chosen
 * lists to ColorSizeGroupStore in one call.
 */
#include "ColorSizesAdd.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ChooserLists.h"
#include "ColorSizeGroupStore.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

namespace {
using Field = MasterEditorWindow::Field;

MasterEditorWindow::Config editorConfig() {
    MasterEditorWindow::Config c;
    c.caption = QStringLiteral("颜色尺码组编辑");
    c.addCaption = QStringLiteral("颜色尺码组--添加");
    c.editCaption = QStringLiteral("颜色尺码组--编辑");
    c.fields = {Field{"colorSizesCode", "edtCSCode", QStringLiteral("组代码："), true,
                      QStringLiteral("组代码不能为空！")},
                Field{"colorSizesName", "edtCSName", QStringLiteral("组名称："), true,
                      QStringLiteral("组名称不能为空！")},
                Field{"remark", "edtCSRemark", QStringLiteral("备注：")}};
    c.recallKey = "csCode";
    c.recallCaption = QStringLiteral("自动编写");
    c.recallTable = "tColorSizes";
    return c;
}
}  // namespace

TfrmColorSizesAdd::TfrmColorSizesAdd(TfrmData& data, bool addMode, const RecordSet* list, int row,
                                     QWidget* parent)
    : MasterEditorWindow(data, editorConfig(), addMode, list, row, parent) {
    setObjectName("frmColorSizesAdd");
    // colourSizePages builds the tab pages and sets m_colours and m_sizes through its reference
    // parameters, so these members are valid only after this line.
    m_pages = ChooserLists::colourSizePages(data, this, m_colours, m_sizes);
    bodyLayout()->addWidget(m_pages);
    resize(720, 520);

    loadChoosers();
}

void TfrmColorSizesAdd::loadChoosers() {
    ColorSizeGroupStore store(data().conn());
    // In add mode the group is empty, so every dictionary row starts on the left and nothing is
    // chosen.
    const QString group = isAddMode() ? QString() : oldCode();
    m_colours->load(store.allColours(), group.isEmpty() ? QStringList() : store.groupColours(group));
    m_sizes->load(store.allSizes(), group.isEmpty() ? QStringList() : store.groupSizes(group));
}

void TfrmColorSizesAdd::moveTo(int row) {
    // The base move runs first, so that the choosers are reloaded for the group of the row moved
    // to.
    MasterEditorWindow::moveTo(row);
    loadChoosers();
}

bool TfrmColorSizesAdd::write() {
    // Returning false keeps the editor open. The duplicate check runs only when adding.
    if (isAddMode() && refuseDuplicate("tColorSizes", "colorSizesCode", "colorSizesName")) return false;
    // In edit mode oldCode is passed, so the store rekeys the group and rewrites its colours and
    // sizes under the new code.
    ColorSizeGroupStore(data().conn())
        .write(isAddMode() ? QString() : oldCode(), value("colorSizesCode"), value("colorSizesName"),
               value("remark"), m_colours->chosenCodes(), m_sizes->chosenCodes());
    return true;
}
