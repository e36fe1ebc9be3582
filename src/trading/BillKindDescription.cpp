#include "BillKindDescription.h"

#include "app/RecordSetModel.h"

void BillKindDescription::takeSpec(int kindId) {
    static_cast<BillKindSpec&>(*this) = KindRegistry::spec(kindId);
}

const ToolAction* BillKindDescription::action(BillAction role) const {
    for (const ToolAction& a : actions)
        if (a.role == role) return &a;
    return nullptr;
}

bool BillKindDescription::hasHeader(HeadField field) const {
    for (const HeaderFieldDef& f : header)
        if (f.field == field) return true;
    return false;
}

void BillKindDescription::registerPickerModes() const {
    if (goods.layout.isEmpty()) return;
    using Use = GoodsPickerMode::Use;
    GoodsPickerMode::add({goods.pickerAddMode, Use::AddLines, goods.pickerPrice, goods.addCloses,
                          goods.pickerNumberLabel});
    GoodsPickerMode::add({goods.pickerReplaceMode, Use::ReplaceLine, goods.pickerPrice, goods.replaceCloses});
    GoodsPickerMode::add({goods.pickerPanelMode, Use::FillPanel, goods.panelPrice, true});
}

namespace LineRules {
void numberPriceDiscount(RecordSetModel& lines, int row) {
    const QVariant d = lines.value(row, "discount");
    lines.setValue(row, "money",
                   lines.value(row, "number").toDouble() * lines.value(row, "price").toDouble() *
                       (d.isNull() ? 1 : d.toDouble()));
}

void retail(RecordSetModel& lines, int row) {
    const QVariant d = lines.value(row, "discount");
    const double before = lines.value(row, "number").toDouble() * lines.value(row, "price").toDouble() *
                          (d.isNull() ? 1 : d.toDouble());
    lines.setValue(row, "mlqje", before);
    lines.setValue(row, "money", before - lines.value(row, "ml").toDouble());
}

void numberPrice(RecordSetModel& lines, int row) {
    lines.setValue(row, "money", lines.value(row, "number").toDouble() * lines.value(row, "price").toDouble());
}

void countAgainstBook(RecordSetModel& lines, int row) {
    const double difference = lines.value(row, "number2").toDouble() - lines.value(row, "number1").toDouble();
    lines.setValue(row, "number", difference);
    lines.setValue(row, "money", difference * lines.value(row, "price").toDouble());
}

void profitLoss(RecordSetModel& lines, int row) {
    const double counted = lines.value(row, "number1").toDouble(), book = lines.value(row, "number2").toDouble();
    if (counted != 0 || book != 0) lines.setValue(row, "number", counted - book);
    lines.setValue(row, "money", lines.value(row, "number").toDouble() * lines.value(row, "price").toDouble());
}
}  // namespace LineRules
