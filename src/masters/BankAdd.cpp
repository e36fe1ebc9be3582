/*
 * Edits one bank account through the shared master editor, which builds its form from the field
 * list. Bank code and bank name are required, each with its own empty-field message. Alias,
 * account and account name are optional, and the remark is a memo field. write() stores the values
 * in DepotStore's bank column order. In add mode it inserts after a duplicate check; otherwise it
 * updates the row found by the code the record had before editing.
 */
#include "BankAdd.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DepotStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

namespace {
using Field = MasterEditorWindow::Field;
using Kind = MasterEditorWindow::FieldKind;
}  // namespace

TfrmBankAdd::TfrmBankAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(
          data,
          {QStringLiteral("编辑银行"),
           QStringLiteral("银行--添加"),
           QStringLiteral("银行--编辑"),
           {Field{"bankCode", "edtBankCode", QStringLiteral("银行代码："), true,
                  QStringLiteral("银行代码不能为空！")},
            Field{"bankName", "edtBankName", QStringLiteral("银行名称："), true,
                  QStringLiteral("银行名称不能为空！")},
            Field{"otherName", "edtOtherName", QStringLiteral("别    名：")},
            Field{"account", "edtAccount", QStringLiteral("银行账户：")},
            Field{"accountName", "edtAccountName", QStringLiteral("户    名：")},
            Field{"remark", "memoRemark", QStringLiteral("备    注："), false, {}, Kind::Memo}},
           {},
           {}},
          addMode, list, row, parent) {
    setObjectName("frmBankAdd");
}

bool TfrmBankAdd::write() {
    DepotStore store(data().conn());
    const QVariantList values = storedValues(DepotStore::bankColumns());
    if (isAddMode()) {
        // A duplicate refusal returns false before anything is written.
        if (refuseDuplicate("Dict_bank", "bankCode", "bankName")) return false;
        store.insertBank(values);
    } else {
        // The row is found by its old code, so an edit that changes bankCode still finds it.
        store.updateBank(oldCode(), values);
    }
    return true;
}
