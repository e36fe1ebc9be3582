/*
 * Reads what the purchase and sales settlements need: a partner's open bills, the amounts owed,
 * and the statistics. The open-bill reads share one filter, built partly by kindsIn: bills of the
 * given kinds that are posted and not yet settled. kindsIn's placeholders come first, so its
 * parameters must be appended before any others. The statistics reuse one settlement subquery from
 * statSettlements and join it to a code/name partner table from statPartners.
 */
#include "SettlementStore.h"

#include "engine/MoneySums.h"
#include "app/Database.h"
#include "engine/BillNumbering.h"
#include "engine/SettlementPosting.h"
#include "schema/BillKinds.h"

namespace {
// "billType IN (?, ?)" for the kinds, their texts appended to `params`.
QString kindsIn(const QStringList& kinds, QVariantList& params) {
    // Example: kinds {A, B} append A and B to params and return "billType IN (?, ?)".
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
    // costMoney is what is already paid; payMoney and oweMoney are both what remains. A bill of
    // 500 with 200 paid gives 200, 300 and 300, and a missing amount counts as 0.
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
    // Both amounts go through MoneySums::units in SQL and the result comes back through fromUnits,
    // which keeps the figure exact.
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
    // Bills whose custName is null or empty are left out, so the result matches owed() summed over
    // the named partners.
    return MoneySums::fromUnits(
        m_db.scalar("SELECT " + MoneySums::units("COALESCE(totalMoney, 0)") + " - " +
                        MoneySums::units("COALESCE(payMoney, 0)") +
                        " FROM tBill WHERE " + kinds + " AND custName IS NOT NULL AND custName <> ''"
                        " AND COALESCE(isBalance, 0) = 0 AND COALESCE(isDraft, 0) = 0",
                    params));
}

Money SettlementStore::surplus(const QString& partner, const QString& except) {
    return SettlementPosting::surplus(m_db, partner, except);
}

bool SettlementStore::exists(const QString& code) {
    // A missing row gives a null scalar, which reads as not stored.
    return !m_db.scalar("SELECT 1 FROM tBalance WHERE billCode = ?", {code}).isNull();
}

QString SettlementStore::statSettlements(bool purchase, const QDate& from, const QDate& to, const QString& partner,
                                         QVariantList& params) {
    // The kind is told by the code's prefix.
    const QString prefix = billPrefix(m_db, purchase ? BillKindId::PurchaseSettlement : BillKindId::SalesSettlement);
    // params is replaced, not appended to. The end is `to` plus one day, compared with <, so times
    // on the last day count. The prefix is escaped for LIKE with backslash as the escape
    // character. The partner goes in twice, so an empty one matches every settlement.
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
    // The left joins keep a settlement without lines as one row with empty line values. A partner
    // missing from the table falls back to connectUnit as its name.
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
    // Lines are first grouped per paid bill and partner, keeping the largest costMoney and the
    // smallest oweMoney. A bill settled in several settlements therefore counts once at its latest
    // position: owing 300 after one and 0 after another, it adds 0. The inner join leaves out
    // settlements without lines.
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
    // The same subquery and params pick the settlement with the highest id. Its leaveMoney goes
    // only onto the row whose partner name equals its connectUnit; the other rows keep NULL.
    const RecordSet latest =
        m_db.query("SELECT connectUnit, leaveMoney FROM (" + settlements + ") ORDER BY id DESC LIMIT 1", params);
    if (!latest.isEmpty())
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, "providerName").toString() == latest.value(0, "connectUnit").toString())
                rows.setValue(r, rows.columnIndex("leaveMoney"), latest.value(0, "leaveMoney"));
    return rows;
}
