#pragma once

#include "BillKindDescription.h"
#include "schema/BillKinds.h"

// The storages of the kinds that share tables: what each table keeps where.
// A kind's description starts from one of these and states what differs.
namespace BillStorages {
// tBill / tBillDetail, lines shown from vOtherDetail.
BillStorage goodsBill(int kindId);
// tRetail / tRetailDetail, lines shown from vRetailDetail (mlqje and ml kept).
BillStorage retailBill(int kindId);
}  // namespace BillStorages
