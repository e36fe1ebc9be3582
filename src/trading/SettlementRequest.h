#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "app/WindowRegistry.h"

// What a window hands the purchase or sales settlement it opens for bills
// (the purchase and wholesale bills' "结算", the retail settlement): the
// partner, the maker, the amount received when the opener fixes it, and one
// working line per bill.
struct SettlementRequest {
    struct Line {
        QString balanceKind;  // "进货单", "批发单", "零售单"
        QString billCode;
        QString date;
        double totalMoney = 0;
        double costMoney = 0;  // paid before
        double payMoney = 0;   // paid by this settlement
        double oweMoney = 0;
    };
    QString partner;
    QString maker;
    QVariant received;  // "收款总额" / "付款总额"; null: the settlement's own
    bool useSurplus = false;  // "使用结余款" ticked (the expense bill)
    QList<Line> lines;

    // The request the settlement window is opened with (mode text "bill").
    WindowRequest toWindowRequest() const;
    static SettlementRequest from(const WindowRequest& request);
};
