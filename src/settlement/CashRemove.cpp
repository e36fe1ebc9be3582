/*
 * Describes the cash-bank transfer kind once in cashMoveKind: its header fields, its link to a
 * settlement chosen through TfrmAboutBill, its actions and keys, and a list limited to this month.
 * The window builds its lines as CashLines and handles the add-line and delete-line buttons
 * itself.
 */
#include "CashRemove.h"

#include <QLineEdit>

#include "CashLines.h"
#include "CashStore.h"
#include "SettlementStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "schema/BillKinds.h"
#include "engine/BillStorages.h"

namespace {
const QString kTip = QStringLiteral("提示");
}

const BillKindDescription& cashMoveKind() {
    // The description is built on the first call and shared by every later call.
    static const BillKindDescription kind = [] {
        BillKindDescription k;
        k.windowClass = "TfrmCashRemove";
        k.takeKind(BillKindId::CashMove);
        // The move type offers two choices and is stored in moveType. The related settlement
        // number is the head's link field.
        k.header = {{HeadField::Extra, QStringLiteral("调整类型："), "cmbMoveType", "moveType",
                     {QStringLiteral("结算调整"), QStringLiteral("其它")}},
                    {HeadField::Link, QStringLiteral("关联结算单号："), "edtAboutBill"},
                    {HeadField::Remark, QStringLiteral("备注："), "edtRemark"}};
        k.linkChooser = "TfrmAboutBill";
        k.linkChooserKey = "balance";
        k.focusHeaderOnNew = true;  // the kind of move
        k.keyHint = QStringLiteral("F2-开单 F4-删除 F5-保存 F7-取消 F8-前单 F9-后单 F10-打印 F12-关闭");
        k.actions = {{BillAction::New, "btnNew", QStringLiteral("开单"), Qt::Key_F2},
                     {BillAction::Edit, "btnEdit", QStringLiteral("编辑"), 0},
                     {BillAction::Delete, "btnDelete", QStringLiteral("删除"), Qt::Key_F4},
                     {BillAction::Draft, "btnDraft", QStringLiteral("存为草稿"), 0},
                     {BillAction::Post, "btnPost", QStringLiteral("保存"), Qt::Key_F5},
                     {BillAction::Extra, "btnAddLine", QStringLiteral("增行"), 0, {}, ActionWhen::Editing},
                     {BillAction::Extra, "btnDeleteLine", QStringLiteral("删行"), 0, {}, ActionWhen::Editing},
                     {BillAction::Cancel, "btnCancel", QStringLiteral("取消"), Qt::Key_F7},
                     {BillAction::Find, "btnFind", QStringLiteral("查找"), 0, "TfrmFindBill"},
                     {BillAction::Prior, "btnPrior", QStringLiteral("前单"), Qt::Key_F8},
                     {BillAction::Next, "btnNext", QStringLiteral("后单"), Qt::Key_F9},
                     {BillAction::Print, "btnPrint", QStringLiteral("打印"), Qt::Key_F10},
                     {BillAction::Close, "btnClose", QStringLiteral("关闭"), Qt::Key_F12}};
        // The list holds this month's bills only, without the accounts'
        // opening balances (a kind of their own in the same table).
        k.radioRows = {{{"rbThisMonth",
                         QStringLiteral("本月"),
                         true,
                         {{"moveType", BillCondition::Op::NotEqual, billKind(BillKindId::OpeningAccount).kindText}}}}};
        // These are the list's layout and the columns it shows for each bill.
        k.listLayout = "cashMove";
        k.listFields = {"isDraft", "billcode", "makeDate", "moveType", "aboutBillCode"};
        k.findKey = "cashRemove";
        return k;
    }();
    return kind;
}

TfrmCashRemove::TfrmCashRemove(TfrmData& data, QWidget* parent)
    : BillEditor(data, cashMoveKind(), parent,
                 [](BillEditor& window, const BillLinesContext&) { return new CashLines(window.data(), window.kind()); }) {
    m_lines = static_cast<CashLines*>(linesPanel());
}


// Both extra buttons are handled by the lines panel, which adds a line or removes the current one.
void TfrmCashRemove::runExtraAction(const QString& objectName) {
    if (objectName == "btnAddLine") m_lines->addLine();
    if (objectName == "btnDeleteLine") m_lines->removeCurrent();
}
