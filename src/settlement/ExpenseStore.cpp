/*
 * Carries out what posting an expense bill means beyond its own rows: an optional saveDate stamp,
 * immediate settlement for 支出 and 收入, and an account movement for every nature but 对方代付.
 */
#include "ExpenseStore.h"

#include "CashStore.h"
#include "engine/MoneySums.h"
#include "app/Database.h"

void ExpenseStore::post(const QString& code, const QDate& today, bool posting) {
    if (posting) m_db.exec("UPDATE tFeiYong SET saveDate = ? WHERE billCode = ?", {today, code});
    const RecordSet bill =
        m_db.query("SELECT FYKind, FYMoney, balanceKind, makeDate FROM tFeiYong WHERE billCode = ?", {code});
    if (bill.isEmpty()) return;
    const QString nature = bill.value(0, "FYKind").toString();
    const bool income = nature == QStringLiteral("收入");
    // 我方代付 is not marked settled here; it stays open for 结算.
    if (income || nature == QStringLiteral("支出"))
        m_db.exec("UPDATE tFeiYong SET isBalance = 1, balanceDate = ? WHERE billCode = ?", {today, code});
    if (nature == QStringLiteral("对方代付")) return;
    const Money total = MoneySums::of(bill.value(0, "FYMoney"));
    // The movement is signed by nature: 收入 adds F, while 支出 and 我方代付 subtract it. For example, 支出
    // of 50 writes −50, dated by makeDate's first ten characters read as ISO.
    CashStore(m_db).writeMovement(QStringLiteral("费用调整"), bill.value(0, "balanceKind").toString(),
                                  income ? total : -total,
                                  QDate::fromString(bill.value(0, "makeDate").toString().left(10), Qt::ISODate), code,
                                  today);
}
