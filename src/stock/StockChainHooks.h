#pragma once

#include "engine/BillWriteHook.h"

// What the stock documents' writes cause, inside the same transaction.

// A stocktaking keeps whole counts; once posted (saved, or a draft posted
// from the list) it writes its draft profit-and-loss bill.
class CountWritesProfitLoss : public BillWriteHook {
public:
    void afterSave(Database& db, const BillStorage& storage, const BillHead& head, bool draft,
                   const QDate& today) const override;
    void afterPost(Database& db, const BillStorage& storage, const QString& code) const override;
};

// A confirmed profit-and-loss bill writes the adjustment that makes book
// stock equal the count; its quantities are kept whole.
class ConfirmWritesAdjustment : public BillWriteHook {
public:
    void afterSave(Database& db, const BillStorage& storage, const BillHead& head, bool draft,
                   const QDate& today) const override;
    void afterPost(Database& db, const BillStorage& storage, const QString& code) const override;
};

// An adjustment entered by hand: its counts are compared with the book at
// the bill's date, one line per variant.
class CountAgainstBook : public BillWriteHook {
public:
    void afterSave(Database& db, const BillStorage& storage, const BillHead& head, bool draft,
                   const QDate& today) const override;
};

// Deleting a stocktaking takes its unconfirmed profit-and-loss bill along
// (a confirmed one stays with the adjustment it wrote).
class CountTakesItsDraftProfitLoss : public BillWriteHook {
public:
    void beforeRemove(Database& db, const BillStorage& storage, const QString& code) const override;
};

// Deleting the adjustment a profit-and-loss bill wrote makes that bill
// unconfirmed again, to be confirmed anew.
class AdjustmentReopensProfitLoss : public BillWriteHook {
public:
    void beforeRemove(Database& db, const BillStorage& storage, const QString& code) const override;
};
