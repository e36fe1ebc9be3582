#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Database;

// A random shop driven through the program's stores, one step at a time:
// bills of every goods kind saved (dated anywhere in a quarter, some as
// drafts), drafts posted and replaced, bills removed, goods, colours and
// depots renamed, lines changed by hand outside a transaction. With `more`
// it also edits posted bills, makes bills out to two customers and renames
// them.
class RandomShop {
public:
    RandomShop(Database& db, quint32 seed, bool more = false);
    ~RandomShop();

    // Goods 货品1..4 (G1..G4) in 红 (two codes) / 蓝 and S / M, depots 总仓,
    // 门店, 二店; with `customers` also customers 甲 and 乙 (C1, C2).
    static void addCatalogue(Database& db, bool customers = false);

    // Takes one step and says what it did.
    QString step();
    const QStringList& goods() const;
    const QStringList& depots() const;
    // Every bill is gone (data initialisation): none is left to post or edit.
    void forgetBills();

private:
    class Steps;
    std::unique_ptr<Steps> m_steps;
};
