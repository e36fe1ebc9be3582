/*
 * Two helpers a bill uses to reach goods. One runs the goods picker modally in a mode looked up by
 * number, then saves the picker grid's layout. The other looks a typed code up in the goods
 * catalogue with a chosen price column and shows a message box when it refuses the code.
 */
#include "GoodsEntry.h"

#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "masters/GoodsCatalogue.h"
#include "masters/SearchList.h"

namespace {
const QString kTip = QStringLiteral("提示");
}

void pickGoodsForBill(TfrmData& data, int mode, QWidget* parent,
                      const std::function<void(const GoodsPick&)>& picked) {
    const GoodsPickerMode* m = GoodsPickerMode::find(mode);
    // An unknown mode or a lookup-only mode opens nothing, so `picked` is never called.
    if (!m || m->isLookup()) return;
    TfrmSelectGoods picker(data, *m, parent);
    // The picker is the connection's context, so the callback is cut off when the picker on the
    // stack is destroyed.
    QObject::connect(&picker, &TfrmSelectGoods::picked, &picker, picked);
    Windows::runModal(&picker);
    saveLayout(*picker.search()->grid(), data, "selectGoods", 0);
}

bool lookupBillGoods(QWidget* parent, Database& db, const QString& code, GoodsPickerMode::Price price,
                     QString& name, double& priceValue, bool acceptStopped) {
    const GoodsCatalogue::Item goods =
        GoodsCatalogue(db).item(code.trimmed(), GoodsPickerMode::priceColumn(price));
    if (!goods.found) {
        MessageService::information(parent, QStringLiteral("不存在此代码的货品，请重新输入！"), kTip);
        return false;
    }
    if (goods.stopped && !acceptStopped) {
        MessageService::information(parent, QStringLiteral("此货品已停用，请重新输入！"), kTip);
        return false;
    }
    name = goods.name;
    priceValue = goods.price;
    return true;
}
