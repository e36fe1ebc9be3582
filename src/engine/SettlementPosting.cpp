#include "SettlementPosting.h"

#include <algorithm>

#include "AccountMoves.h"
#include "BillKindDef.h"
#include "BillRecord.h"
#include "BillService.h"
#include "BillStore.h"
#include "MoneySums.h"
#include "app/Database.h"
#include "schema/BillKinds.h"

namespace SettlementPosting {

QStringList types(bool purchase) {
    return purchase ? QStringList{QStringLiteral("应付/应收款"), QStringLiteral("预付/预收款")}
                    : QStringList{QStringLiteral("应收/应付款"), QStringLiteral("预收/预付款")};
}

Money surplus(Database& db, const QString& partner, const QString& except) {
    // A draft moved no money: its surplus is none yet.
    return MoneySums::fromUnits(db.scalar(
        "SELECT " + MoneySums::units("payLeaveMoney") +
            " FROM tBalance WHERE connectUnit = ? AND payLeaveMoney > 0 AND COALESCE(isDraft, 0) = 0"
            " AND billCode <> ?",
        {partner, except}));
}

void post(Database& db, const BillStorage& storage, const QString& code, bool purchase, const QDate& today) {
    BillStore settlement(db, storage);
    const RecordSet head = settlement.head(code);
    if (head.isEmpty()) return;
    const int decimals = BillService::forChainedWrite(db, today).decimals().money;
    auto stored = [decimals](Money m) { return m.rounded(decimals).toDouble(); };
    const QString partner = head.value(0, "connectUnit").toString();
    const bool settlesBills = head.value(0, "balanceType").toString() != types(purchase).value(1);
    const Money paid = MoneySums::of(head.value(0, "balanceMoney"));
    Money leave;
    if (settlesBills && head.value(0, "useLeave").toInt() != 0) {
        leave = surplus(db, partner, code);
        settlement.clearSurplus(partner, code);
    }
    Money available = paid + leave, owedTotal;
    if (settlesBills) {
        const RecordSet lines = settlement.lines(code);
        // What each bill owes now: a bill paid since the lines were entered owes less.
        struct Owed {
            int row;
            QString bill;
            bool retail, expense;
            Money total, before;
        };
        QList<Owed> owed;
        for (int r = 0; r < lines.rowCount(); ++r) {
            const QString bill = lines.value(r, "balanceDetailCode").toString();
            const QString kind = lines.value(r, "balanceKind").toString();
            const Money lineTotal = MoneySums::of(lines.value(r, "totalMoney"));
            const bool retail = kind == QStringLiteral("零售单"), expense = kind == QStringLiteral("费用单");
            Money total, before;
            if (retail) {
                // A retail bill keeps no paid amount: it owes what its line was
                // agreed at (the customer's rate), or nothing once settled.
                const RecordSet state = db.query(
                    "SELECT COALESCE(isBalance, 0) AS isBalance FROM tRetail WHERE billCode = ?", {bill});
                if (!state.isEmpty()) {
                    total = lineTotal;
                    if (state.value(0, "isBalance").toInt() != 0) before = lineTotal;
                }
            } else {
                const RecordSet state =
                    expense
                        ? db.query("SELECT FYMoney AS totalMoney, payMoney FROM tFeiYong WHERE billCode = ?",
                                   {bill})
                        : db.query("SELECT totalMoney, payMoney FROM tBill WHERE billCode = ?", {bill});
                // A bill no longer stored owes nothing, as a retail one.
                if (!state.isEmpty()) {
                    total = MoneySums::of(state.value(0, "totalMoney"));
                    before = MoneySums::of(state.value(0, "payMoney"));
                }
                // An expense owed to us comes as a negative line: its amounts keep that sign.
                if (expense && lineTotal.isNegative()) {
                    total = -total;
                    before = -before;
                }
            }
            owed << Owed{r, bill, retail, expense, total, before};
        }
        // What the shop owes the partner (a return, an expense owed to them)
        // is settled first and in full: it adds to what pays the partner's
        // bills, so a settlement over sales and returns settles every bill
        // it lists when the money covers the net.
        std::stable_sort(owed.begin(), owed.end(), [](const Owed& a, const Owed& b) {
            return (a.total - a.before).isNegative() && !(b.total - b.before).isNegative();
        });
        for (const Owed& o : std::as_const(owed)) {
            const Money owe = o.total - o.before;
            owedTotal += owe;
            const Money rest = available - owe;
            const bool covered = owe.isNegative() || !rest.isNegative();
            if (o.retail) {
                if (covered)
                    BillStore(db, KindRegistry::kind(BillKindId::Retail).storage).markSettled(o.bill);
            } else {
                BillStore store(
                    db, KindRegistry::kind(o.expense ? BillKindId::Expense : BillKindId::Purchase).storage);
                if (covered)
                    store.markPaid(
                        o.bill, Money(stored(o.expense && o.total.isNegative() ? -o.total : o.total)), today);
                else
                    store.markPaid(o.bill, Money(stored(o.before + available)));
            }
            const Money cost = covered ? o.total : o.before + available;
            settlement.setLineValues(lines.value(o.row, "id").toLongLong(),
                                     {{"totalMoney", stored(o.total)},
                                      {"costMoney", stored(cost)},
                                      {"payMoney", stored(o.total - cost)},
                                      {"oweMoney", stored(o.total - cost)}});
            available = covered ? rest : Money();
        }
    }
    // What is left is the partner's new surplus (negative: the bills were not covered).
    const Money left = settlesBills ? paid + leave - owedTotal : paid;
    settlement.setHeadValues(
        code, {{"leaveMoney", stored(leave)}, {"payLeaveMoney", stored(left)}, {"saveDate", today}});
    // The money leaves the account for a supplier, enters it from a customer.
    AccountMoves::book(
        db, QStringLiteral("结算调整"), head.value(0, "balanceKind").toString(), purchase ? -paid : paid,
        QDate::fromString(head.value(0, "makeDate").toString().left(10), Qt::ISODate), code, today);
}

}  // namespace SettlementPosting

void SettlementPays::afterSave(Database& db, const BillStorage& storage, const BillHead& head, bool draft,
                               const QDate& today) const {
    if (!draft) SettlementPosting::post(db, storage, head.code, m_purchase, today);
}

void SettlementPays::afterPost(Database& db, const BillStorage& storage, const QString& code) const {
    SettlementPosting::post(db, storage, code, m_purchase, QDate::currentDate());
}
