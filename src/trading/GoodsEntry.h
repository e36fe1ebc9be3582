#pragma once

#include <QString>
#include <functional>

#include "masters/SelectGoods.h"

class Database;
class QWidget;
class TfrmData;

// Opens the goods picker in a bill mode; each OK hands its line to `picked`
// (the add modes keep the picker open for the next goods item).
void pickGoodsForBill(TfrmData& data, int mode, QWidget* parent,
                      const std::function<void(const GoodsPick&)>& picked);

// Looks a typed goods code up for a bill: its name and the kind's price,
// or false after "不存在此代码的货品，请重新输入！" / "此货品已停用，请重新输入！"
// (stopped goods pass when `acceptStopped`).
bool lookupBillGoods(QWidget* parent, Database& db, const QString& code, GoodsPickerMode::Price price,
                     QString& name, double& priceValue, bool acceptStopped = false);
