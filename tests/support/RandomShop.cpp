/*
 * Drives a seeded, repeatable run of shop work through the program's own stores. RandomShop only
 * forwards to Steps. Steps holds the generator and a model of the shop: the bills saved so far,
 * plus the current goods codes, depot names, colour codes and customer names. Each step() rolls
 * once and runs one operation. Renames update the model, so later steps use the new names. The
 * model's starting lists match what addCatalogue() creates, so the catalogue has to be in the
 * database before the first step.
 */
#include "RandomShop.h"

#include <QRandomGenerator>

#include "Fixtures.h"
#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/Transaction.h"
#include "engine/BillStorages.h"
#include "engine/BillStore.h"
#include "masters/DepotStore.h"
#include "masters/DictionaryDef.h"
#include "masters/DictionaryStore.h"
#include "masters/GoodsStore.h"
#include "schema/BillKinds.h"

namespace {

// Retail kinds use retail bill storage, transfers and adjustments use stock bill storage, and
// every other kind uses goods bill storage.
BillStorage storageOf(int kind) {
    switch (kind) {
        case BillKindId::Retail:
        case BillKindId::RetailReturn:
            return BillStorages::retailBill(kind);
        case BillKindId::Transfer:
        case BillKindId::Adjustment:
            return BillStorages::stockBill(kind);
        default:
            return BillStorages::goodsBill(kind);
    }
}

}  // namespace

class RandomShop::Steps {
public:
    Steps(Database& db, quint32 seed, bool more) : m_db(db), m_rng(seed), m_more(more) {}

    QString step() {
        // Rolls 0–44 save a new bill; so does any roll while no bill is recorded, since posting,
        // removing and editing need one. Then 45–54 post, 55–64 remove, 65–71 re-save a draft,
        // 72–76 goods, 77–80 colour and 81–83 depot. Without `more`, 84–99 all change a line by
        // hand. With it, 84–91 change a line, 92–95 edit a posted bill and 96–99 rename a
        // customer. Example: a roll of 93 edits a posted bill only when `more` is set.
        const int roll = int(m_rng.bounded(100));
        if (roll < 45 || m_bills.isEmpty()) return saveBill(false);
        if (roll < 55) return postDraft();
        if (roll < 65) return removeBill();
        if (roll < 72) return saveBill(true);
        if (roll < 77) return renameGoods();
        if (roll < 81) return renameColour();
        if (roll < 84) return renameDepot();
        if (!m_more || roll < 92) return changeLineOutsideATransaction();
        if (roll < 96) return editPostedBill();
        return renamePartner();
    }
    const QStringList& goods() const { return m_goods; }
    const QStringList& depots() const { return m_depots; }
    // Every bill is gone (data initialisation): none is left to post or edit.
    void forgetBills() { m_bills.clear(); }

private:
    // The model of one stored bill: the code it was saved under, its kind, and whether it is still
    // a draft.
    struct Stored {
        QString code;
        int kind;
        bool draft;
    };

    QList<BillLine> lines(int kind) {
        QList<BillLine> out;
        const QStringList colours = {"红", "蓝"}, sizes = {"S", "M"};
        // bounded(a, b) excludes b, so a bill gets 1 to 4 lines, 1 to 8 pieces and a price of 3 to
        // 8. For example, 4 pieces at 6 give money 24.
        for (int n = int(m_rng.bounded(1, 5)); n > 0; --n) {
            QString goods = m_goods[int(m_rng.bounded(m_goods.size()))];
            if (m_rng.bounded(8) == 0) goods = goods.toLower();  // the same goods, spelt otherwise
            const double number = double(m_rng.bounded(1, 9)), price = double(m_rng.bounded(3, 9));
            out << BillLine{goods, colours[int(m_rng.bounded(2))], sizes[int(m_rng.bounded(2))], number, 1, price,
                            number * price};
        }
        // now and then a sale takes goods back: a line of a negative quantity
        if (kind == BillKindId::Retail && m_next % 3 == 0) {
            // Negating both number and money keeps money equal to number × price. The test reads
            // the running counter, so new retail bills T3, T6, … get the negative line.
            out.last().number = -out.last().number;
            out.last().money = out.last().money.times(-1);
        }
        return out;
    }

    QString saveBill(bool replaceDraft) {
        static const QList<int> kinds = {BillKindId::Purchase,  BillKindId::Purchase,        BillKindId::Purchase,
                                         BillKindId::PurchaseReturn, BillKindId::Wholesale, BillKindId::Wholesale,
                                         BillKindId::WholesaleReturn, BillKindId::Retail,   BillKindId::RetailReturn,
                                         BillKindId::Transfer, BillKindId::Adjustment};
        // The counter rises even when a draft is replaced, so no code is reused. Purchase appears
        // three times and wholesale twice in the list, which weights the draw. One bill in six is
        // a draft.
        Stored bill{QString("T%1").arg(++m_next), kinds[int(m_rng.bounded(kinds.size()))], m_rng.bounded(6) == 0};
        bool replacing = false;
        // A re-save takes the first recorded draft with its code, kind and draft flag. With no
        // draft it becomes a plain new save.
        if (replaceDraft) {
            for (const Stored& s : std::as_const(m_bills))
                if (s.draft) {
                    bill = s;
                    replacing = true;
                    break;
                }
        }
        BillHead head;
        head.code = bill.code;
        // Without `more` every bill goes to 甲, so m_partners is read only in that mode.
        head.partner = m_more ? m_partners[int(m_rng.bounded(m_partners.size()))] : QStringLiteral("甲");
        head.depot = m_depots[int(m_rng.bounded(m_depots.size()))];
        // The destination is the next depot in the list, wrapping round, so it never equals the
        // source. For example, 二店 at index 2 gives (2 + 1) % 3 = 0, which is 总仓.
        if (bill.kind == BillKindId::Transfer)
            head.toDepot = m_depots[(m_depots.indexOf(head.depot) + 1) % m_depots.size()];
        // dates fall anywhere in the quarter: most bills are dated before others
        head.date = QDate(2026, 1, 1).addDays(int(m_rng.bounded(90)));
        head.maker = "Admin";
        BillStore(m_db, storageOf(bill.kind)).save(head, lines(bill.kind), bill.draft, replacing, QDate(2026, 4, 1));
        // A replaced draft is already in the model; appending it again would list one code twice.
        if (!replacing) m_bills << bill;
        return QString("%1 %2 kind %3%4").arg(replacing ? "re-save" : "save", bill.code).arg(bill.kind).arg(bill.draft ? " draft" : "");
    }

    // A posted bill written again: other lines, date, depot and partner.
    QString editPostedBill() {
        // Walks from the newest bill back and rewrites the first posted one as posted. With none
        // posted it saves a new bill instead.
        for (qsizetype i = m_bills.size(); i-- > 0;) {
            const Stored s = m_bills[i];
            if (s.draft) continue;
            BillHead head;
            head.code = s.code;
            head.partner = m_partners[int(m_rng.bounded(m_partners.size()))];
            head.depot = m_depots[int(m_rng.bounded(m_depots.size()))];
            if (s.kind == BillKindId::Transfer)
                head.toDepot = m_depots[(m_depots.indexOf(head.depot) + 1) % m_depots.size()];
            head.date = QDate(2026, 1, 1).addDays(int(m_rng.bounded(90)));
            head.maker = "Admin";
            BillStore(m_db, storageOf(s.kind)).save(head, lines(s.kind), false, true, QDate(2026, 4, 1));
            return "edit posted " + s.code;
        }
        return saveBill(false);
    }

    // A customer renamed: the bills made out to it follow.
    QString renamePartner() {
        const int at = int(m_rng.bounded(m_partners.size()));
        const QString old = m_partners[at], name = old + "新";
        Transaction tx(m_db);
        // The customer row and the bills naming it change in one transaction. The model takes the
        // new name only after the commit. Each rename appends 新, so 甲 becomes 甲新.
        m_db.exec("UPDATE tCustom SET customName = ? WHERE customName = ?", {name, old});
        BillStore::renameReferences(m_db, MasterRecord::Customer, old, name);
        tx.commit();
        m_partners[at] = name;
        return "customer " + old + " -> " + name;
    }

    QString postDraft() {
        // Posts the first draft in recording order and marks it posted in the model. With no draft
        // it saves a new bill instead.
        for (Stored& s : m_bills)
            if (s.draft) {
                BillStore(m_db, storageOf(s.kind)).post(s.code);
                s.draft = false;
                return "post " + s.code;
            }
        return saveBill(false);
    }

    QString removeBill() {
        // step() only reaches this with at least one bill recorded, so the index is in range.
        const Stored s = m_bills.takeAt(int(m_rng.bounded(m_bills.size())));
        BillStore(m_db, storageOf(s.kind)).remove(s.code, QDate(2026, 4, 1));
        return "remove " + s.code;
    }

    QString renameGoods() {
        const int at = int(m_rng.bounded(m_goods.size()));
        // The new code is the old one with R appended, so G2 becomes G2R.
        const QString old = m_goods[at], code = old + "R";
        GoodsStore store(m_db);
        // The whole row is read in GoodsStore::columns() order. Only the first value is changed,
        // and the goods keeps its current colours and sizes.
        RecordSet row = m_db.query("SELECT " + GoodsStore::columns().join(", ") + " FROM tGoods WHERE goodsCode = ?", {old});
        QVariantList values;
        for (int c = 0; c < row.columnCount(); ++c) values << row.value(0, c);
        values[0] = code;
        Transaction tx(m_db);
        store.update(old, values, store.colours(old), store.sizes(old));
        tx.commit();
        m_goods[at] = code;
        return "goods " + old + " -> " + code;
    }

    QString renameColour() {
        const QString old = m_colourCodes[int(m_rng.bounded(m_colourCodes.size()))];
        // The code gets 9 appended, so 02 becomes 029. The dictionary name is read first so the
        // update keeps it.
        const QString code = old + "9";
        const QString name = m_db.scalar("SELECT colorName FROM Dict_color WHERE colorCode = ?", {old}).toString();
        Transaction tx(m_db);
        DictionaryStore(m_db, DictionaryDef::colour().storage()).update(old, code, name, 0);
        tx.commit();
        // The code is replaced in place, so index 2 always holds whatever 03 has become, which is
        // the second code named 红.
        m_colourCodes.replace(m_colourCodes.indexOf(old), code);
        return "colour " + old + " -> " + code;
    }

    QString renameDepot() {
        const int at = int(m_rng.bounded(m_depots.size()));
        const QString old = m_depots[at], name = old + "新";
        const RecordSet row = m_db.query(
            "SELECT " + DepotStore::depotColumns().join(", ") + " FROM tDepot WHERE depotName = ?", {old});
        QVariantList values;
        for (int c = 0; c < row.columnCount(); ++c) values << row.value(0, c);
        // The second value becomes the new name. The first value is passed as the key of the depot
        // to update.
        values[1] = name;
        Transaction tx(m_db);
        DepotStore(m_db).updateDepot(values[0].toString(), values);
        tx.commit();
        m_depots[at] = name;
        return "depot " + old + " -> " + name;
    }

    // A write of the kind a repair or another tool makes: no transaction.
    // Two colour codes of one name in one goods item: written straight in.
    QString changeLineOutsideATransaction() {
        // Half the time this adds 2 to the oldest detail line with a nonzero sign.
        if (m_rng.bounded(2)) {
            m_db.exec("UPDATE tBillDetail SET number = number + 2 WHERE BillDetailID ="
                      " (SELECT MIN(BillDetailID) FROM tBillDetail WHERE sign <> 0)");
            // The program follows such a write when it next opens the file
            // or answers about stock.
            LotLedger::applyPending(m_db);
            return "line changed without a transaction";
        }
        // Otherwise it copies the newest such line under the second 红 code, as 3 pieces at the
        // line's price + 1. applyPending then brings the ledger up to date.
        m_db.exec(
            "INSERT INTO tBillDetail (billCode, goodsCode, colorCode, sizeCode, number, price, money, sign)"
            " SELECT billCode, goodsCode, ?, sizeCode, 3, price + 1, 3 * (price + 1), sign FROM tBillDetail"
            " WHERE sign <> 0 ORDER BY BillDetailID DESC LIMIT 1",
            {m_colourCodes[2]});
        LotLedger::applyPending(m_db);
        return "line of the second 红 added without a transaction";
    }

    Database& m_db;
    QRandomGenerator m_rng;
    QList<Stored> m_bills;
    QStringList m_goods = {"G1", "G2", "G3", "G4"};
    QStringList m_depots = {"总仓", "门店", "二店"};
    QStringList m_colourCodes = {"01", "02", "03"};
    QStringList m_partners = {"甲", "乙"};
    // The counter behind the T<n> bill codes.
    int m_next = 0;
    bool m_more;
};


// Steps is complete only in this file, so the unique_ptr's destructor must be defined here too.
RandomShop::RandomShop(Database& db, quint32 seed, bool more) : m_steps(std::make_unique<Steps>(db, seed, more)) {}
RandomShop::~RandomShop() = default;

QString RandomShop::step() {
    return m_steps->step();
}

const QStringList& RandomShop::goods() const {
    return m_steps->goods();
}

const QStringList& RandomShop::depots() const {
    return m_steps->depots();
}

void RandomShop::forgetBills() {
    m_steps->forgetBills();
}

void RandomShop::addCatalogue(Database& db, bool customers) {
    Fixtures::addColor(db, "01", "红");
    Fixtures::addColor(db, "02", "蓝");
    // Goods are made in all three codes, so every goods item has two colour codes of one name.
    Fixtures::addColor(db, "03", "红");  // a second code of the same name
    Fixtures::addSize(db, "S", "S", 1, 1);
    Fixtures::addSize(db, "M", "M", 1, 2);
    for (const char* depot : {"总仓", "门店", "二店"}) Fixtures::addDepot(db, depot, depot);
    db.exec(
        "INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', '01', '上装'),"
        " ('goodsKind', '0101', '衬衫'), ('goodsKind', '02', '下装')");
    for (int g = 1; g <= 4; ++g) {
        const QString code = QString("G%1").arg(g);
        Fixtures::addGoods(db, code, QString("货品%1").arg(g), {"01", "02", "03"}, {"S", "M"});
        // G1 goes under the sub-kind 衬衫 (0101), G2 under the top kind 上装, and G3 and G4 under 下装.
        db.exec("UPDATE tGoods SET typeName = ? WHERE goodsCode = ?", {g == 1 ? "衬衫" : g == 2 ? "上装" : "下装", code});
    }
    if (customers) {
        Fixtures::addPartner(db, "custom", "C1", "甲");
        Fixtures::addPartner(db, "custom", "C2", "乙");
    }
}
