#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

#include "Money.h"

class Database;
struct BillStorage;

// What the bill service looks up in the catalogue and the partner and
// depot lists, each name asked once per write (a stocktaking has thousands
// of lines naming a few hundred goods).
class CatalogueLookups {
public:
    explicit CatalogueLookups(Database& db) : m_db(db) {}
    // Reads, in a few statements, whether these goods exist and the colours
    // and sizes they come in (a bill of 500 lines over 500 goods codes must
    // not cost 1,500 statements).
    void prefetch(const QStringList& goodsCodes);
    bool goodsExists(const QString& goodsCode);
    // side: "provider" or "custom".
    bool partnerExists(const QString& side, const QString& name);
    bool depotExists(const QString& name);
    // The colour and size names a goods item comes in (none: any).
    const QStringList& colours(const QString& goodsCode);
    const QStringList& sizes(const QString& goodsCode);
    // Cash and bank accounts (Dict_bank) by name and by code, and an
    // account's balance: its posted movements.
    bool accountExists(const QString& name);
    bool accountCodeExists(const QString& code);
    double accountBalance(const QString& name);
    bool settlementExists(const QString& code);
    // Whether a settlement lists the bill.
    bool billSettled(const QString& code);
    // A posted bill's total as a settlement line of `lineKind` ("进货单",
    // "批发单", "零售单", "费用单") settles it: negative when the shop owes
    // (a return, an expense owed to the shop when `owedToShop`); nothing
    // when the partner has no such bill.
    std::optional<Money> billTotal(const QString& lineKind, const QString& code, const QString& partner,
                                   bool owedToShop);
    // Another bill of the kind than `except` that names the partner, or
    // whose lines name the account code (extra moveObjectCode); empty: none.
    QString otherBillOfPartner(const BillStorage& kind, const QString& partner, const QString& except);
    QString otherBillOfAccount(const BillStorage& kind, const QString& accountCode, const QString& except);
    // Whether a posted bill kept as `follower` describes links to `code`.
    bool followedByPosted(const BillStorage& follower, const QString& code);
    // The kind text of a stored bill of any goods kind (empty: none).
    QString storedKindText(const QString& code);

private:
    const QStringList& cached(QHash<QString, QStringList>& cache, const char* sql, const QString& goodsCode);

    Database& m_db;
    QHash<QString, bool> m_goods;
    QHash<QString, QStringList> m_colours, m_sizes;
    QHash<QString, QString> m_kindTexts;
};
