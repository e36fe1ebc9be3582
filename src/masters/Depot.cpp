/*
 * Opens the depot list on DocumentListWindow, with a depot-kind tree, and confirms deletes by
 * depot code. Add and edit open the depot editor, modal. The window refreshes or not according to
 * whether it was accepted. The in-use check asks RecordUsage about the current row's depot name.
 */
#include "Depot.h"

#include "RecordUsage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DepotAdd.h"
#include "DepotStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

TfrmDepot::TfrmDepot(TfrmData& data, QWidget* parent)
    : DocumentListWindow(data,
                         {QStringLiteral("仓库"),
                          {"depot",
                           "DBGEDepot",
                           "tDepot",
                           {},
                           QStringLiteral("仓库名称"),
                           false,
                           false,
                           false,
                           "depotKind",
                           "depotKind",
                           QStringLiteral("仓库类别"),
                           "tvDepotType"},
                          "depotCode",
                          "depotCode",
                          QStringLiteral("您确定要删除仓库代码为【")},
                         parent) {
    setObjectName("frmDepot");
}

bool TfrmDepot::openEditor(bool add) {
    // The editor gets the full record set and the current source row, so it can step through the
    // listed depots.
    TfrmDepotAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    return Windows::runModal(&editor) == QDialog::Accepted;
}

QString TfrmDepot::inUse(int row) const {
    // Usage is looked up by depotName, not by depotCode.
    return RecordUsage(data().conn()).depot(model().value(row, "depotName").toString());
}
