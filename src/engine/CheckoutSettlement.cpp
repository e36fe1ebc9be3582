/*
 * A posted retail sale with a checkout account is marked settled and books its total to that
 * account; removing a sale undoes its movement by bill code.
 */
#include "CheckoutSettlement.h"

#include <QDate>

#include "AccountMoves.h"
#include "BillRecord.h"
#include "BillStore.h"

void CheckoutSettlement::afterSave(Database& db, const BillStorage& storage, const BillHead& head, bool draft,
                                   const QDate& today) const {
    const QString account = head.extra.value("checkoutAccount").toString().trimmed();
    if (draft || account.isEmpty()) return;
    BillStore(db, storage).markSettled(head.code);
    AccountMoves::book(db, moveType(), account, Money(head.totalMoney.toDouble()), head.date, head.code, today);
}

void CheckoutSettlement::beforeRemove(Database& db, const BillStorage&, const QString& code) const {
    // The undo is dated with the system's current day, not a day passed in by the caller.
    AccountMoves::undo(db, moveType(), code, QDate::currentDate());
}
