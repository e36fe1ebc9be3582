#include "SettlementStore.h"

#include <algorithm>

#include "CashStore.h"
#include "MoneySums.h"
#include "SettlementKinds.h"
#include "app/Database.h"
#include "engine/BillKindDef.h"
#include "engine/BillNumbering.h"
#include "engine/BillStore.h"
#include "schema/BillKinds.h"

namespace {
// "billType IN (?, ?)" for the kinds, their texts appended to `params`.
QString kindsIn(const QStringList& kinds, QVariantList& params) {
    for (const QString& k : kinds) params << k;
    return "billType IN (" + QStringList(kinds.size(), "?").join(", ") + ")";
}
}  // namespace

QStringList SettlementStore::settledKinds(bool purchase) {
    using namespace BillKindId;
    return {billKind(purchase ? Purchase : Wholesale).kindText,
            billKind(purchase ? OpeningPayable : OpeningReceivable).kindText};
}

RecordSet SettlementStore::openBills(const QString& partner, const QStringList& billsKinds) {
    // Drafts can still change or go: only posted bills are settled.
    QVariantList params;
    const QString kinds = kindsIn(billsKinds, params);
    params << partner;
    return m_db.query(
        "SELECT billCode AS balanceDetailCode, billType AS balanceKind, makerDate AS date, totalMoney,"
        " COALESCE(payMoney, 0) AS costMoney, COALESCE(totalMoney, 0) - COALESCE(payMoney, 0) AS payMoney,"
        " COALESCE(totalMoney, 0) - COALESCE(payMoney, 0) AS oweMoney"
        " FROM tBill WHERE " + kinds + " AND custName = ? AND COALESCE(isBalance, 0) = 0 AND COALESCE(isDraft, 0) = 0"
        " ORDER BY makerDate, billCode",
        params);
}

Money SettlementStore::owed(const QString& partner, const QStringList& billsKinds) {
    QVariantList params;
    const QString kinds = kindsIn(billsKinds, params);
    params << partner;
    return MoneySums::fromUnits(
        m_db.scalar("SELECT " + MoneySums::units("COALESCE(totalMoney, 0)") + " - " +
                        MoneySums::units("COALESCE(payMoney, 0)") +
                        " FROM tBill WHERE " + kinds + " AND custName = ? AND COALESCE(isBalance, 0) = 0"
                        " AND COALESCE(isDraft, 0) = 0",
                    params));
}

Money SettlementStore::owedByAll(const QStringList& billsKinds) {
    QVariantList params;
    const QString kinds = kindsIn(billsKinds, params);
    return MoneySums::fromUnits(
        m_db.scalar("SELECT " + MoneySums::units("COALESCE(totalMoney, 0)") + " - " +
                        MoneySums::units("COALESCE(payMoney, 0)") +
                        " FROM tBill WHERE " + kinds + " AND custName IS NOT NULL AND custName <> ''"
                        " AND COALESCE(isBalance, 0) = 0 AND COALESCE(isDraft, 0) = 0",
                    params));
}

Money SettlementStore::surplus(const QString& partner, const QString& except) {
    // A draft moved no money: its surplus is none yet.
    return MoneySums::fromUnits(m_db.scalar(
        "SELECT " + MoneySums::units("payLeaveMoney") +
            " FROM tBalance WHERE connectUnit = ? AND payLeaveMoney > 0 AND COALESCE(isDraft, 0) = 0"
            " AND billCode <> ?",
        {partner, except}));
}

void SettlementStore::post(const QString& code, const SettlementSide& side, const QDate& today) {
    const RecordSet head = m_db.query(
        "SELECT connectUnit, balanceMoney, useLeave, balanceType, balanceKind, makeDate FROM tBalance"
        " WHERE billCode = ?",
        {code});
    if (head.isEmpty()) return;
    const int decimals = CashStore(m_db).moneyDecimals();
    auto stored = [decimals](Money m) { return m.rounded(decimals).toDouble(); };
    const QString partner = head.value(0, "connectUnit").toString();
    const bool settlesBills = head.value(0, "balanceType").toString() != side.types.value(1);
    const Money paid = MoneySums::of(head.value(0, "balanceMoney"));
    Money leave;
    if (settlesBills && head.value(0, "useLeave").toInt() != 0) {
        leave = surplus(partner, code);
        m_db.exec(
            "UPDATE tBalance SET payLeaveMoney = 0 WHERE connectUnit = ? AND payLeaveMoney > 0"
            " AND COALESCE(isDraft, 0) = 0 AND billCode <> ?",
            {partner, code});
    }
    Money available = paid + leave, owedTotal;
    if (settlesBills) {
        BillStore settlementLines(
            m_db, KindRegistry::kind(side.purchase ? BillKindId::PurchaseSettlement : BillKindId::SalesSettlement).storage);
        const RecordSet lines =
            m_db.query("SELECT id, balanceDetailCode, balanceKind, totalMoney FROM tBalanceDetail WHERE balanceCode = ?"
                       " ORDER BY id",
                       {code});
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
                const RecordSet state = m_db.query(
                    "SELECT COALESCE(isBalance, 0) AS isBalance FROM tRetail WHERE billCode = ?", {bill});
                if (!state.isEmpty()) {
                    total = lineTotal;
                    if (state.value(0, "isBalance").toInt() != 0) before = lineTotal;
                }
            } else {
                const RecordSet state =
                    expense ? m_db.query(
                                  "SELECT FYMoney AS totalMoney, payMoney FROM tFeiYong WHERE billCode = ?",
                                  {bill})
                            : m_db.query("SELECT totalMoney, payMoney FROM tBill WHERE billCode = ?", {bill});
                total = MoneySums::of(state.value(0, "totalMoney"));
                before = MoneySums::of(state.value(0, "payMoney"));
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
                if (covered) BillStore(m_db, KindRegistry::kind(BillKindId::Retail).storage).markSettled(o.bill);
            } else {
                BillStore store(m_db,
                                KindRegistry::kind(o.expense ? BillKindId::Expense : BillKindId::Purchase).storage);
                if (covered)
                    store.markPaid(o.bill, Money(stored(o.expense && o.total.isNegative() ? -o.total : o.total)),
                                   today);
                else
                    store.markPaid(o.bill, Money(stored(o.before + available)));
            }
            const Money cost = covered ? o.total : o.before + available;
            settlementLines.setLineValues(lines.value(o.row, "id").toLongLong(),
                                          {{"totalMoney", stored(o.total)},
                                           {"costMoney", stored(cost)},
                                           {"payMoney", stored(o.total - cost)},
                                           {"oweMoney", stored(o.total - cost)}});
            available = covered ? rest : Money();
        }
    }
    // What is left is the partner's new surplus (negative: the bills were not covered).
    const Money left = settlesBills ? paid + leave - owedTotal : paid;
    m_db.exec("UPDATE tBalance SET leaveMoney = ?, payLeaveMoney = ?, saveDate = ? WHERE billCode = ?",
              {stored(leave), stored(left), today, code});
    CashStore(m_db).writeMovement(
        QStringLiteral("结算调整"), head.value(0, "balanceKind").toString(),
        side.movementSign < 0 ? -paid : paid,
        QDate::fromString(head.value(0, "makeDate").toString().left(10), Qt::ISODate), code, today);
}

bool SettlementStore::exists(const QString& code) {
    return !m_db.scalar("SELECT 1 FROM tBalance WHERE billCode = ?", {code}).isNull();
}

QString SettlementStore::statSettlements(bool purchase, const QDate& from, const QDate& to, const QString& partner,
                                         QVariantList& params) {
    // The kind is told by the code's prefix.
    const QString prefix = billPrefix(m_db, purchase ? BillKindId::PurchaseSettlement : BillKindId::SalesSettlement);
    params = {from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate), escapeLike(prefix) + "%", partner,
              partner};
    return "SELECT * FROM tBalance WHERE makeDate >= ? AND makeDate < ? AND billCode LIKE ? ESCAPE '\\'"
           " AND (? = '' OR connectUnit = ?)";
}

QString SettlementStore::statPartners(bool purchase) {
    return purchase ? "SELECT providerCode AS code, providerName AS name FROM tProvider"
                    : "SELECT customCode AS code, customName AS name FROM tCustom";
}

RecordSet SettlementStore::statDetail(bool purchase, const QDate& from, const QDate& to, const QString& partner) {
    QVariantList params;
    const QString settlements = statSettlements(purchase, from, to, partner, params);
    return m_db.query("SELECT s.billCode AS balanceCode, d.balanceDetailCode AS balanceDetailCode, p.code AS providerCode,"
                      " COALESCE(p.name, s.connectUnit) AS providerName, d.totalMoney AS totalMoney,"
                      " d.costMoney AS costMoney, d.payMoney AS payMoney, d.oweMoney AS oweMoney FROM (" +
                          settlements + ") s LEFT JOIN tBalanceDetail d ON d.balanceCode = s.billCode LEFT JOIN (" +
                          statPartners(purchase) + ") p ON p.name = s.connectUnit ORDER BY s.makeDate, s.billCode, d.id",
                      params);
}

RecordSet SettlementStore::statSummary(bool purchase, const QDate& from, const QDate& to, const QString& partner) {
    QVariantList params;
    const QString settlements = statSettlements(purchase, from, to, partner, params);
    RecordSet rows =
        m_db.query("SELECT providerCode, providerName, " + MoneySums::amount("cost") + " AS totalCost, " +
                       MoneySums::amount("owe") +
                       " AS totalOwe, NULL AS leaveMoney FROM"
                       " (SELECT d.balanceDetailCode, p.code AS providerCode, COALESCE(p.name, "
                       "s.connectUnit) AS providerName,"
                       " MAX(d.costMoney) AS cost, MIN(d.oweMoney) AS owe FROM (" +
                       settlements + ") s JOIN tBalanceDetail d ON d.balanceCode = s.billCode LEFT JOIN (" +
                       statPartners(purchase) +
                       ") p ON p.name = s.connectUnit GROUP BY d.balanceDetailCode, p.code, COALESCE(p.name, "
                       "s.connectUnit))"
                       " GROUP BY providerCode, providerName ORDER BY providerCode, providerName",
                   params);
    const RecordSet latest =
        m_db.query("SELECT connectUnit, leaveMoney FROM (" + settlements + ") ORDER BY id DESC LIMIT 1", params);
    if (!latest.isEmpty())
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, "providerName").toString() == latest.value(0, "connectUnit").toString())
                rows.setValue(r, rows.columnIndex("leaveMoney"), latest.value(0, "leaveMoney"));
    return rows;
}
