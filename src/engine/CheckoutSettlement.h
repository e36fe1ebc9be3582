#pragma once

#include "BillWriteHook.h"

// A retail sale paid at the checkout is settled there: posted with the
// account its takings went to (head extra "checkoutAccount"), it is marked
// settled and the account gains its total, in the sale's transaction;
// deleting it takes the movement back. A sale without that account (on
// credit) waits for the retail settlement.
class CheckoutSettlement : public BillWriteHook {
public:
    static QString moveType() { return QStringLiteral("零售收款"); }
    void afterSave(Database& db, const BillStorage& storage, const BillHead& head, bool draft,
                   const QDate& today) const override;
    void beforeRemove(Database& db, const BillStorage& storage, const QString& code) const override;
};
