/*
 * Builds the tool bar, list filter radios and amount rows that goods bill kinds share. Each
 * function returns a fresh list, which the caller places into its BillKindDescription.
 */
#include "BillKindParts.h"

namespace BillKindParts {
QList<ToolAction> goodsBillActions(const QString& postCaption, const QString& settleWindow) {
    QList<ToolAction> out = {
        {BillAction::New, "btnNew", QStringLiteral("新增 "), Qt::Key_F2},
        {BillAction::Edit, "btnEdit", QStringLiteral("编辑"), Qt::Key_F3},
        {BillAction::Delete, "btnDelete", QStringLiteral("删除"), Qt::Key_F4},
        {BillAction::Draft, "btnDraft", QStringLiteral("存为草稿"), 0},
        {BillAction::Post, "btnPost", postCaption, Qt::Key_F6},
        {BillAction::Cancel, "btnCancel", QStringLiteral("取消"), Qt::Key_F7},
    };
    // 结算 goes between 取消 and 查找 only when a settle window is named. That name also ties the button
    // to the window's registration.
    if (!settleWindow.isEmpty())
        out << ToolAction{BillAction::Settle, "btnSettle", QStringLiteral("结算"), Qt::Key_F5, settleWindow};
    // 查找 and 尺码横排显示 carry the windows they open, so they stay off until those windows are
    // registered. A key of 0 gives a button no function key.
    out << ToolAction{BillAction::Find, "btnFind", QStringLiteral("查找"), 0, "TfrmFindBill"}
        << ToolAction{BillAction::Prior, "btnPrior", QStringLiteral("前单"), Qt::Key_F8}
        << ToolAction{BillAction::Next, "btnNext", QStringLiteral("后单"), Qt::Key_F9}
        << ToolAction{BillAction::Print, "btnPrint", QStringLiteral("打印"), Qt::Key_F10}
        << ToolAction{BillAction::SizeAcross, "btnSizeAcross", QStringLiteral("尺码横排显示"), 0, "TfrmCMHPshow"}
        << ToolAction{BillAction::Close, "btnClose", QStringLiteral("关闭"), Qt::Key_F12};
    return out;
}

QList<RadioDef> periodRadios() {
    // Only 本月 sets thisMonth; 全部 adds no condition.
    return {{"rbAllPeriods", QStringLiteral("全部")}, {"rbThisMonth", QStringLiteral("本月"), true}};
}

QList<RadioDef> settlementRadios() {
    // 全部 has no condition, while the other two test isBalance as unset or as set.
    return {{"rbAllBills", QStringLiteral("全部")},
            {"rbOpenBills", QStringLiteral("未结算"), false, {{"isBalance", BillCondition::Op::IsUnset, {}}}},
            {"rbSettledBills", QStringLiteral("已结算"), false, {{"isBalance", BillCondition::Op::IsSet, {}}}}};
}

QList<AmountDef> goodsBillAmounts(const QString& payableCaption, const QString& paidCaption,
                                   const QString& paidName) {
    // Edit1 and Edit3 have no number name and so are read-only; Edit2 and Edit4 accept typed
    // amounts and name them when refused.
    return {{AmountDef::Role::GoodsTotal, "Edit1", QStringLiteral("货品总额："), {}},
            {AmountDef::Role::Rebate, "Edit2", QStringLiteral("折让金额："), QStringLiteral("折让金额")},
            {AmountDef::Role::Payable, "Edit3", payableCaption, {}},
            {AmountDef::Role::Paid, "Edit4", paidCaption, paidName}};
}
}  // namespace BillKindParts
