/*
 * Provides the line grid of a cash-bank transfer over cashMoveDetail, with moveMoney as its
 * amount. The m_typed hook takes over text typed into the account code or name column and resolves
 * it through takeAccount.
 */
#include "CashLines.h"

#include "CashStore.h"
#include "app/Data.h"
#include "app/MessageService.h"

CashLines::CashLines(TfrmData& data, const BillKindDescription& kind, QWidget* parent)
    : PlainLines(data, kind, "cashMoveDetail", "moveMoney", parent) {
    m_typed = [this](int row, const QString& field, const QString& typed) {
        if (field != "moveObjectCode" && field != "moveObjectName") return false;
        takeAccount(row, field, typed);
        return true;
    };
}

bool CashLines::takeAccount(int row, const QString& field, const QString& typed) {
    const QString text = typed.trimmed();
    // Blank text and row indexes outside the grid are rejected before any lookup.
    if (text.isEmpty() || row < 0 || row >= count()) return false;
    CashStore cash(data().conn());
    // The code column looks up by code, and the name column by name or alias.
    const QStringList account = field == "moveObjectCode" ? cash.accountByCode(text) : cash.accountByName(text);
    if (account.isEmpty()) {
        MessageService::information(this, QStringLiteral("不存在此调整对象，请重新输入！"), QStringLiteral("提示"));
        return false;
    }
    model().setValue(row, "moveObjectCode", account.value(0));
    model().setValue(row, "moveObjectName", account.value(1));
    // A newly taken account starts the line again at an amount of zero.
    model().setValue(row, "moveMoney", 0.0);
    return true;
}
