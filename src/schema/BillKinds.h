#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The bill kinds. The kind text is what the bills store in their
// billType column; the prefix and caption defaults are what a new database
// writes into tDictBill (the running program reads the prefix from there).
struct BillKind {
    int id;
    QString kindText;  // stored in tBill/tRetail/tBalance.billType
    QString headTable;
    QString lineTable;
    QString inOrOut;  // "入库", "出库", "订单" or empty
    int postedSign;   // sign of the lines once posted (0: never counted)
    QString caption;  // default tDictBill.caption
    QString prefix;   // default tDictBill.billType
    // Goods come back from a customer: the posted lines that bring goods in
    // (a return's lines, a sale's lines of a negative quantity) enter stock
    // at what the goods cost, kept in the line's costPrice, not at the price
    // charged.
    bool receiptsAtCost = false;
};

namespace BillKindId {
enum : int {
    Purchase = 1,
    Retail = 2,
    Adjustment = 3,
    Transfer = 4,
    PurchaseOrder = 5,
    PurchaseReturn = 6,
    RetailReturn = 7,
    Wholesale = 8,
    WholesaleOrder = 9,
    WholesaleReturn = 10,
    PurchaseSettlement = 11,
    SalesSettlement = 12,
    CashMove = 13,
    Stocktaking = 14,
    ProfitLoss = 15,
    Expense = 16,
    OpeningStock = 17,
    OpeningReceivable = 18,
    OpeningPayable = 19,
    OpeningAccount = 20,
};
}

const QVector<BillKind>& billKinds();
// The kind with that id; throws std::out_of_range for an unknown id.
const BillKind& billKind(int id);
// The kind whose stored text is kindText, or nullptr.
const BillKind* billKindByText(const QString& kindText);
// The kind texts of the kinds whose receipts enter stock at cost.
QStringList receiptsAtCostKindTexts();
