#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "BillWriteHook.h"
#include "Money.h"

class Database;
struct BillStorage;

// What a posted purchase or sales settlement does beyond its own rows: it
// pays the bills it lists, keeps the partner's surplus and moves the
// account's money. Attached to both settlement kinds in the kind registry,
// so that every path that posts one (the window, an import, a generated
// bill) pays through it, in the settlement's own transaction.
namespace SettlementPosting {

// The settlement's types (balanceType): settling bills first, then the
// advance payment, which settles none.
QStringList types(bool purchase);

// The partner's surplus: Σ of the positive payLeaveMoney of its posted
// settlements of either kind, leaving one settlement out; exact.
Money surplus(Database& db, const QString& partner, const QString& except = {});

// Posting a stored settlement: reads its bills' paid amounts and the
// surplus afresh, pays the bills in line order (each covered one settled,
// the one where the money runs out in part), stores each line's outcome,
// uses up the surplus when asked, keeps the new surplus and writes the
// account movement. Amounts are Money throughout and written rounded to
// the shop's money decimals. Runs inside the caller's transaction; every
// write goes through the kinds' store (the settlement's `storage`).
void post(Database& db, const BillStorage& storage, const QString& code, bool purchase, const QDate& today);

}  // namespace SettlementPosting

// The hook of both settlement kinds: a settlement saved posted, or a draft
// posted later, is posted as above.
class SettlementPays : public BillWriteHook {
public:
    explicit SettlementPays(bool purchase) : m_purchase(purchase) {}
    void afterSave(Database& db, const BillStorage&, const BillHead& head, bool draft,
                   const QDate& today) const override;
    void afterPost(Database& db, const BillStorage&, const QString& code) const override;

private:
    bool m_purchase;
};
