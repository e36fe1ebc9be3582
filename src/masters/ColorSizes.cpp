/*
 * Opens the colour-size group list on MasterListWindow and reloads it at once. The list query and
 * the delete statements come from ColorSizeGroupStore. Adding or editing opens the group editor,
 * modal, on the list's record set.
 */
#include "ColorSizes.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ChooserLists.h"
#include "ColorSizeGroupStore.h"
#include "ColorSizesAdd.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

TfrmColorSizes::TfrmColorSizes(TfrmData& data, QWidget* parent)
    : MasterListWindow(data,
                       {QStringLiteral("颜色尺码组"), "colorSizes", "DBGEColorSizes", "colorSizesCode",
                        "colorSizesName", QStringLiteral("您确定要删除颜色尺码组名称为【"), true},
                       parent) {
    setObjectName("frmColorSizes");
    reload();
}

void TfrmColorSizes::openEditor(bool add) {
    // The editor gets the whole record set and the current source row, so it can show and step
    // through the listed groups. The dialog's result is not checked here.
    TfrmColorSizesAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    Windows::runModal(&editor);
}

QString TfrmColorSizes::listSql() const {
    return ColorSizeGroupStore::listStatement();
}

QList<BoundStatement> TfrmColorSizes::deleteStatements(const QString& code) const {
    return ColorSizeGroupStore::deleteStatements(code);
}
