#pragma once

#include "BillStorage.h"
#include "schema/BillKinds.h"

// The storages of the kinds that share tables: what each table keeps where.
// A kind's description starts from one of these and states what differs.
namespace BillStorages {
// tBill / tBillDetail, lines shown from vOtherDetail.
BillStorage goodsBill(int kindId);
// tRetail / tRetailDetail, lines shown from vRetailDetail (mlqje and ml kept).
BillStorage retailBill(int kindId);
// tBill / tBillDetail for the stock documents: no partner, no amounts, no
// discount; the adjustment also keeps book and counted quantities
// (number1, number2) and the link to the profit-and-loss bill.
BillStorage stockBill(int kindId);
// tYingKui / tYingKuiDetail, lines shown from vYingKuiDetail: counted
// (number1), book (number2) and their difference (number); the link to the
// stocktaking is kept.
BillStorage profitLossBill();
// A kind with tables of its own (settlements, expenses, account moves): the
// lines shown as stored, keyed by id; the kind states its columns.
BillStorage plainBill(int kindId);
// tBalance / tBalanceDetail: the purchase or the sales settlement.
BillStorage settlementBill(bool purchase);
// tFeiYong / tFeiYongDetail.
BillStorage expenseBill();
// tCashMove / tCashMoveDetail.
BillStorage cashMoveBill();
// tBill without lines: what a partner owed, or was owed, on the opening
// day (custName, totalMoney; payMoney as the settlements pay it).
BillStorage openingDebtBill(int kindId);
// tCashMove / tCashMoveDetail, moveType "期初余额": an account's balance on
// the opening day.
BillStorage openingAccountBill();
}  // namespace BillStorages
