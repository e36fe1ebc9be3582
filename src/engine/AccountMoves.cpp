/*
 * Books and removes cash-move bills that record money entering or leaving a named account on
 * behalf of another bill, and lists the account names. book resolves the account's bank code,
 * builds a one-line draft and saves it as posted through a chained bill service. undo finds every
 * movement of the given type that names the causing bill and removes each one through the same
 * kind of service.
 */
#include "AccountMoves.h"

#include <stdexcept>

#include "BillService.h"
#include "BillStore.h"
#include "app/Database.h"
#include "schema/BillKinds.h"

namespace AccountMoves {

QStringList accountNames(Database& db) {
    return db.query("SELECT bankName FROM Dict_bank ORDER BY id").texts(0);
}

QString book(Database& db, const QString& moveType, const QString& accountName, Money amount, const QDate& date,
             const QString& aboutBill, const QDate& today) {
    const QVariant bankCode = db.scalar("SELECT bankCode FROM Dict_bank WHERE bankName = ?", {accountName});
    // The account is checked before the zero test, so an unknown account throws even for an amount
    // that rounds to 0.
    if (bankCode.isNull()) throw std::runtime_error("unknown account");
    BillService service = BillService::forChainedWrite(db, today);
    // Nothing moved, nothing booked: the journal shows no movement of 0.00.
    if (amount.rounded(service.decimals().money).isZero()) return {};
    BillDraft draft;
    draft.head.date = date;
    draft.head.orderCode = aboutBill.trimmed();
    draft.head.extra = {{"moveType", moveType}};
    // The single line carries no goods, a quantity of 0 and a discount of 1. The account code,
    // account name and amount travel as the line's extra columns.
    draft.lines = {BillLine{{}, {}, {}, 0, 1, 0, 0,
                            {{"moveObjectCode", bankCode},
                             {"moveObjectName", accountName},
                             {"moveMoney", amount.toDouble()}}}};
    const BillKindDef& kind = KindRegistry::kind(BillKindId::CashMove);
    draft.head.code = BillStore(db, kind.storage).newCode(today);
    // The last two arguments save it as posted rather than as a draft, and as a new bill rather
    // than one replacing a stored one.
    const BillOutcome out = service.save(kind, draft, false, false);
    if (out.refusal) throw std::runtime_error(out.refusal->message.toStdString());
    return out.code;
}

void undo(Database& db, const QString& moveType, const QString& aboutBill, const QDate& today) {
    const QStringList codes =
        db.query("SELECT billcode FROM tCashMove WHERE aboutBillCode = ? AND moveType = ?", {aboutBill, moveType})
            .texts(0);
    BillService service = BillService::forChainedWrite(db, today);
    const BillKindDef& kind = KindRegistry::kind(BillKindId::CashMove);
    // Every movement found is removed, so two bookings of the same type for one bill are both
    // undone.
    for (const QString& code : codes) service.remove(kind, code);
}

}  // namespace AccountMoves
