/*
 * Lists the bank and cash accounts through the shared document-list window, which is configured
 * here with the Dict_bank table, the bankCode key and the delete prompt. This class adds only two
 * things: the editor it opens for adding or editing, and the usage check that decides whether an
 * account may be removed.
 */
#include "Bank.h"

#include "RecordUsage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "BankAdd.h"
#include "DepotStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

TfrmBank::TfrmBank(TfrmData& data, QWidget* parent)
    : DocumentListWindow(data,
                         {QStringLiteral("银行账户"),
                          {"bank", "DBGEBank", "Dict_bank", {}, QStringLiteral("银行名称"), true, true},
                          "bankCode",
                          "bankCode",
                          QStringLiteral("您确定要删除银行代码为【"),
                          QStringLiteral("退出&Q")},
                         parent) {
    setObjectName("frmBank");
}

bool TfrmBank::openEditor(bool add) {
    // The editor opens on the grid's current source row. The result is true only when the dialog
    // was accepted.
    TfrmBankAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    return Windows::runModal(&editor) == QDialog::Accepted;
}

QString TfrmBank::inUse(int row) const {
    // The account is looked up by the row's bankCode. The meaning of the returned text belongs to
    // RecordUsage.
    return RecordUsage(data().conn()).account(model().value(row, "bankCode").toString());
}
