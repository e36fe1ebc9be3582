/*
 * Each hook builds a StockChainStore on the Database it is handed and passes the bill code on, so
 * the chained writes share the causing write's connection. The save hooks act only on a non-draft
 * save, except CountAgainstBook, which runs on every save and passes the draft flag through. The
 * post hooks have no date argument and use the current date. The remove hooks run before the bill
 * goes, while its link columns can still be read.
 */
#include "StockChainHooks.h"

#include <QDate>

#include "StockChainStore.h"
#include "app/Database.h"
#include "engine/BillKindDef.h"
#include "engine/BillStore.h"
#include "schema/BillKinds.h"
#include "engine/BillRecord.h"

void CountWritesProfitLoss::afterSave(Database& db, const BillStorage&, const BillHead& head, bool draft,
                                      const QDate& today) const {
    if (!draft) StockChainStore(db).writeProfitLoss(head.code, today);
}

void CountWritesProfitLoss::afterPost(Database& db, const BillStorage&, const QString& code) const {
    // A draft stocktaking posted from the list writes its profit-and-loss bill now, dated and
    // coded by the current date.
    StockChainStore(db).writeProfitLoss(code, QDate::currentDate());
}

void ConfirmWritesAdjustment::afterSave(Database& db, const BillStorage&, const BillHead& head, bool draft,
                                        const QDate& today) const {
    if (!draft) StockChainStore(db).writeAdjustment(head.code, today);
}

void ConfirmWritesAdjustment::afterPost(Database& db, const BillStorage&, const QString& code) const {
    const QDate today = QDate::currentDate();
    // The profit-and-loss bill is marked posted with the same date that codes the adjustment
    // written next.
    BillStore(db, KindRegistry::kind(BillKindId::ProfitLoss).storage).markPosted(code, today);
    StockChainStore(db).writeAdjustment(code, today);
}

void CountAgainstBook::afterSave(Database& db, const BillStorage&, const BillHead& head, bool draft,
                                 const QDate&) const {
    // Lines are rewritten against the book on drafts as well, so a stored adjustment always
    // carries current book quantities.
    StockChainStore(db).compareWithBook(head.code, head.depot, head.date, draft);
}

void CountTakesItsDraftProfitLoss::beforeRemove(Database& db, const BillStorage&, const QString& code) const {
    StockChainStore(db).removeDraftProfitLoss(code);
}

void AdjustmentReopensProfitLoss::beforeRemove(Database& db, const BillStorage&, const QString& code) const {
    StockChainStore(db).reopenProfitLoss(code);
}
