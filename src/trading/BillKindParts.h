#pragma once

#include "BillKindDescription.h"

// Building blocks that several kinds' descriptions share; each kind still
// calls them with its own values.
namespace BillKindParts {
// The goods bill tool bar: 新增 编辑 删除 存为草稿 <post> 取消 [结算] 查找 前单
// 后单 打印 尺码横排显示 关闭, with their function keys. An empty
// settleWindow leaves 结算 out.
QList<ToolAction> goodsBillActions(const QString& postCaption, const QString& settleWindow);
// "全部" / "本月".
QList<RadioDef> periodRadios();
// "全部" / "未结算" / "已结算".
QList<RadioDef> settlementRadios();
// The goods bill amounts: 货品总额, 折让金额, <payable>, <paid>.
QList<AmountDef> goodsBillAmounts(const QString& payableCaption, const QString& paidCaption,
                                   const QString& paidName);
}  // namespace BillKindParts
