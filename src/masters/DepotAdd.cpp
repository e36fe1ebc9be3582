/*
 * Edits one tDepot row through MasterEditorWindow. The config gives the editor's captions and the
 * field list, including a kind picker on the depotKind dictionary, a stop check box and a remark
 * memo. It also names depotCode as the auto-code key on tDepot. write() gathers the values in
 * DepotStore's column order. It inserts a new depot only if the code and name are new, and
 * otherwise hands the update to DepotStore. That update carries a new name into the other records
 * that hold it.
 */
#include "DepotAdd.h"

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

TfrmDepotAdd::TfrmDepotAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(data,
                         {QStringLiteral("仓库编辑"),
                          QStringLiteral("仓库信息--添加"),
                          QStringLiteral("仓库信息--编辑"),
                          {Field{"depotCode", "edtDepotCode", QStringLiteral("仓库代码："), true,
                                 QStringLiteral("仓库代码不能为空！")},
                           Field{"depotName", "edtDepotName", QStringLiteral("仓库名称："), true,
                                 QStringLiteral("仓库名称不能为空！")},
                           Field{"depotKind",
                                 "RzBEDepotKind",
                                 QStringLiteral("仓库类型："),
                                 false,
                                 {},
                                 Kind::Kind,
                                 "depotKind",
                                 QStringLiteral("仓库类别")},
                           Field{"linkMan", "edtLinkMan", QStringLiteral("联系人：")},
                           Field{"phone", "edtPhone", QStringLiteral("电话：")},
                           Field{"mobile", "edtMobile", QStringLiteral("手机：")},
                           Field{"manager", "edtManager", QStringLiteral("负责人：")},
                           Field{"address", "edtAddress", QStringLiteral("地址：")},
                           Field{"stop", "cbStop", QStringLiteral("停用："), false, {}, Kind::Check},
                           Field{"remark", "memoRemark", QStringLiteral("备注："), false, {}, Kind::Memo}},
                          "depotCode",
                          QStringLiteral("自动编写"),
                          "cb1",
                          "tDepot"},
                         addMode, list, row, parent) {
    setObjectName("frmDepotAdd");
}

bool TfrmDepotAdd::write() {
    DepotStore store(data().conn());
    // The values come in depotColumns() order, not form order: stop follows remark. updateDepot
    // reads the new code and name from the first two positions.
    const QVariantList values = storedValues(DepotStore::depotColumns());
    if (isAddMode()) {
        // Refused when the code or name is already taken; false keeps the editor open.
        if (refuseDuplicate("tDepot", "depotCode", "depotName")) return false;
        store.insertDepot(values);
        return true;
    }
    // oldCode is the code the row was loaded with. It finds the row even when the code field was
    // changed.
    if (refuseRename(MasterRecord::Depot, oldCode())) return false;
    store.updateDepot(oldCode(), values);
    return true;
}
