/*
 * Writes test rows straight into the dictionary, partner, depot, goods and bill tables with plain
 * inserts. addGoods and addBill wrap their several inserts in one Transaction, so the item or bill
 * and its child rows go through the same commit. addBill picks the head and detail tables from the
 * bill kind: tRetail and tRetailDetail when the kind's head table is tRetail, tBill and
 * tBillDetail otherwise. It runs LotLedger::applyPending before the commit. addNumberedBill takes
 * its codes from one counter shared by every call in the process.
 */
#include "Fixtures.h"

#include "app/LotLedger.h"

#include "app/Transaction.h"
#include "schema/BillKinds.h"

namespace Fixtures {

void addColor(Database& db, const QString& code, const QString& name, int position) {
    db.exec("INSERT INTO Dict_color (colorCode, colorName, [position]) VALUES (?, ?, ?)",
            {code, name, position});
}

void addSize(Database& db, const QString& code, const QString& name, int rowPosition, int colPosition) {
    db.exec("INSERT INTO Dict_size (sizeCode, sizeName, rowPosition, colPosition) VALUES (?, ?, ?, ?)",
            {code, name, rowPosition, colPosition});
}

void addPartner(Database& db, const QString& side, const QString& code, const QString& name) {
    // Any side other than "custom" writes a provider row.
    if (side == "custom")
        db.exec("INSERT INTO tCustom (customCode, customName, isStop) VALUES (?, ?, 0)", {code, name});
    else
        db.exec("INSERT INTO tProvider (providerCode, providerName, stop) VALUES (?, ?, 0)", {code, name});
}

void addDepot(Database& db, const QString& code, const QString& name) {
    db.exec("INSERT INTO tDepot (depotCode, depotName) VALUES (?, ?)", {code, name});
}

void addGoods(Database& db, const QString& code, const QString& name, const QStringList& colorCodes,
              const QStringList& sizeCodes, double buyPrice, double sellPrice) {
    Transaction tx(db);
    db.exec(
        "INSERT INTO tGoods (goodsCode, goodsName, buyPrice, sellPrice, tradePrice, addTime) "
        "VALUES (?, ?, ?, ?, ?, '2026-01-01')",
        {code, name, buyPrice, sellPrice, sellPrice});
    for (const auto& c : colorCodes)
        db.exec("INSERT INTO tGoodsColor (goodsCode, colorCode) VALUES (?, ?)", {code, c});
    for (const auto& s : sizeCodes)
        db.exec("INSERT INTO tGoodsSize (goodsCode, sizeCode) VALUES (?, ?)", {code, s});
    tx.commit();
}

void addBill(Database& db, const Bill& bill) {
    const BillKind& kind = billKind(bill.kind);
    // Every line of a draft carries sign 0; lines of a posted bill carry the kind's postedSign.
    const int sign = bill.draft ? 0 : kind.postedSign;
    double total = 0;
    // The head total sums number × price × discount over the lines; for example, 3 × 10.0 × 0.9
    // gives 27.
    for (const auto& l : bill.lines) total += l.number * l.price * l.discount;

    Transaction tx(db);
    if (kind.headTable == "tRetail") {
        db.exec(
            "INSERT INTO tRetail (billCode, custName, billType, isDraft, inOrOut, maker, depotName, "
            "makerDate,"
            " totalMoney) VALUES (?, ?, ?, ?, ?, 'Admin', ?, ?, ?)",
            {bill.code, bill.partner, kind.kindText, bill.draft, kind.inOrOut, bill.depot, bill.date, total});
        for (const auto& l : bill.lines) {
            const double money = l.number * l.price * l.discount;
            // mlqje repeats the line's money, and ml is always 0.
            db.exec(
                "INSERT INTO tRetailDetail (billCode, goodsCode, colorCode, sizeCode, number, discount, "
                "price,"
                " money, sign, mlqje, ml) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                {bill.code, l.goods, l.color, l.size, l.number, l.discount, l.price, money, sign, money});
        }
    } else {
        // An empty toDepot is stored as NULL in DBdepotName rather than as an empty string.
        db.exec(
            "INSERT INTO tBill (billCode, custName, depotName, DBdepotName, billType, maker, makerDate,"
            " inOrOut, isDraft, totalMoney) VALUES (?, ?, ?, ?, ?, 'Admin', ?, ?, ?, ?)",
            {bill.code, bill.partner, bill.depot, bill.toDepot.isEmpty() ? QVariant() : bill.toDepot,
             kind.kindText, bill.date, kind.inOrOut, bill.draft, total});
        for (const auto& l : bill.lines)
            db.exec(
                "INSERT INTO tBillDetail (billCode, goodsCode, colorCode, sizeCode, number, discount, price,"
                " money, sign) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {bill.code, l.goods, l.color, l.size, l.number, l.discount, l.price,
                 l.number * l.price * l.discount, sign});
    }
    // As the bill store does: the ledger follows inside the write.
    LotLedger::applyPending(db);
    // The commit comes after applyPending, so the ledger changes and the bill rows go through in
    // the same transaction.
    tx.commit();
}

void addNumberedBill(Database& db, int kind, const QString& date, const QString& depot,
                     const QList<Line>& lines, bool draft, const QString& toDepot) {
    // The counter is static and never reset, so codes keep rising across tests in one process: a
    // second call gives "B2" even on a fresh database.
    static int count = 0;
    addBill(db, {kind, QString("B%1").arg(++count), date, depot, toDepot, "甲", draft, lines});
}

}  // namespace Fixtures
