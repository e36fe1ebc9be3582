/*
 * Edits one barcode row: the barcode and the goods, colour and size codes it stands for. The
 * colour and size pick buttons offer only what the chosen goods item has, so the goods code has to
 * be set first. write refuses an empty field, a barcode already in use, or a goods-colour-size
 * combination that already has a barcode, and otherwise inserts or updates through EntryStore.
 */
#include "EntryAdd.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "Dictionary.h"
#include "EntryStore.h"
#include "SelectGoods.h"
#include "Sizes.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Transaction.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "common/WidgetHelpers.h"

namespace {
using Field = MasterEditorWindow::Field;
const QString kTip = QStringLiteral("提示");
}  // namespace

TfrmEntryAdd::TfrmEntryAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(data,
                         {QStringLiteral("编辑货品条码"),
                          QStringLiteral("货品条码--添加"),
                          QStringLiteral("货品条码--编辑"),
                          {Field{"entryCode", "edtEntryCode", QStringLiteral("货品条码：")},
                           Field{"goodsCode", "RzBEGoodsCode", QStringLiteral("货品代码：")},
                           Field{"colorCode", "RzBEColorCode", QStringLiteral("颜色代码：")},
                           Field{"sizeCode", "RzBESizeCode", QStringLiteral("尺码代码：")}},
                          {},
                          {}},
                         addMode, list, row, parent) {
    setObjectName("frmEntryAdd");
    // The goods code button: the goods picker in its code lookup (mode 1).
    QAction* goods = addPickButton(field("goodsCode"));
    // A cancelled or empty lookup leaves the field as it was.
    connect(goods, &QAction::triggered, this, [this] {
        const QString code = lookupGoods(this->data(), 1, this);
        if (!code.isEmpty()) setValue("goodsCode", code);
    });
    // The string literals outlive the dialog, so capturing the pointer by value in the lambda is
    // enough.
    for (const char* column : {"colorCode", "sizeCode"}) {
        QAction* pick = addPickButton(field(column));
        connect(pick, &QAction::triggered, this, [this, column] { pickVariantPart(column); });
    }
}

void TfrmEntryAdd::pickVariantPart(const QString& column) {
    const QString goods = value("goodsCode");
    if (goods.isEmpty()) {
        showTip(QStringLiteral("请先选择货品！"));
        return;
    }
    // Any column other than colorCode opens the size picker.
    if (column == "colorCode") {
        TfrmDictionary picker(data(), DictionaryDef::colour(), this);
        picker.setPickerMode(2);
        picker.setGoodsFilter(goods);
        if (Windows::runModal(&picker) == QDialog::Accepted) setValue(column, picker.pickedText());
    } else {
        TfrmSizes picker(data(), this);
        picker.setPickerMode(2);
        picker.setGoodsFilter(goods);
        if (Windows::runModal(&picker) == QDialog::Accepted) setValue(column, picker.pickedText());
    }
}

bool TfrmEntryAdd::write() {
    Database& db = data().conn();
    const QString code = value("entryCode"), goods = value("goodsCode"), colour = value("colorCode"),
                  size = value("sizeCode");
    if (code.isEmpty() || goods.isEmpty() || colour.isEmpty() || size.isEmpty()) {
        showTip(QStringLiteral("部分内容为空，请填写完整！"));
        return false;
    }
    // In edit mode an unchanged barcode would find its own row, so the duplicate check runs only
    // when the barcode is new or changed.
    const bool codeChanged = isAddMode() || code != oldCode();
    // Compared with the list row being edited: editing only the barcode of a variant must not be
    // refused because that variant already has this very row.
    const bool variantChanged = isAddMode() || goods != listValue("goodsCode").toString() ||
                                colour != listValue("colorCode").toString() ||
                                size != listValue("sizeCode").toString();
    if (codeChanged && EntryStore(db).exists(code)) {
        showTip(QStringLiteral("货品条码重复，请重新输入！"));
        field("entryCode")->setFocus();
        return false;
    }
    // variantBarcode gives a null value when no row has the combination.
    if (variantChanged && !EntryStore(db).variantBarcode(goods, colour, size).isNull()) {
        showTip(QStringLiteral("已存在此组合的条码记录，请重新选择！"));
        field("goodsCode")->setFocus();
        return false;
    }
    // Update finds the row by the old barcode, so a renamed barcode keeps its row.
    if (isAddMode())
        EntryStore(db).insert(code, goods, colour, size);
    else
        EntryStore(db).update(oldCode(), code, goods, colour, size);
    return true;
}
