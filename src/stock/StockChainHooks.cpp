#include "StockChainHooks.h"

#include <QDate>

#include "StockChainStore.h"
#include "app/Database.h"
#include "trading/BillRecord.h"

void CountWritesProfitLoss::afterSave(Database& db, const BillStorage&, const BillHead& head, bool draft,
                                      const QDate& today) const {
    db.exec("UPDATE tBillDetail SET number = ROUND(number), money = ROUND(number) * price WHERE billCode = ?",
            {head.code});
    if (!draft) StockChainStore(db).writeProfitLoss(head.code, today);
}

void CountWritesProfitLoss::afterPost(Database& db, const BillStorage&, const QString& code) const {
    StockChainStore(db).writeProfitLoss(code, QDate::currentDate());
}

void ConfirmWritesAdjustment::afterSave(Database& db, const BillStorage&, const BillHead& head, bool draft,
                                        const QDate& today) const {
    db.exec(
        "UPDATE tYingKuiDetail SET number1 = ROUND(number1), number2 = ROUND(number2), number = ROUND(number),"
        " money = ROUND(number) * price WHERE billCode = ?",
        {head.code});
    if (!draft) StockChainStore(db).writeAdjustment(head.code, today);
}

void ConfirmWritesAdjustment::afterPost(Database& db, const BillStorage&, const QString& code) const {
    const QDate today = QDate::currentDate();
    db.exec("UPDATE tYingKui SET saveDate = ? WHERE billCode = ?", {today, code});
    StockChainStore(db).writeAdjustment(code, today);
}

void CountAgainstBook::afterSave(Database& db, const BillStorage&, const BillHead& head, bool draft,
                                 const QDate&) const {
    StockChainStore(db).compareWithBook(head.code, head.depot, head.date, draft);
}

void CountTakesItsDraftProfitLoss::beforeRemove(Database& db, const BillStorage&, const QString& code) const {
    StockChainStore(db).removeDraftProfitLoss(code);
}

void AdjustmentReopensProfitLoss::beforeRemove(Database& db, const BillStorage&, const QString& code) const {
    StockChainStore(db).reopenProfitLoss(code);
}
