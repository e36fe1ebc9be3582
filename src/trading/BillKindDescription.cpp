/*
 * Implements the lookups on a bill kind's window description and the amount rules that goods lines
 * apply to one row. takeKind comes first, copying the engine's definition into the description
 * before the window adds its hooks. Each LineRules function reads a row's inputs from the
 * RecordSetModel by column name, derives money through Money rounded to the given decimals, and
 * writes the results back into the row.
 */
#include "BillKindDescription.h"

#include "app/RecordSetModel.h"
#include "engine/Money.h"

void BillKindDescription::takeKind(int kindId) {
    // Only the BillKindDef base part is overwritten; the window-only members keep the values the
    // description set.
    static_cast<BillKindDef&>(*this) = KindRegistry::kind(kindId);
}

const ToolAction* BillKindDescription::action(BillAction role) const {
    // The first action with the role wins. The returned pointer points into actions, so it follows
    // that list's lifetime.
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
    // A kind whose goods layout is empty has no goods lines and registers no picker modes.
    if (goods.layout.isEmpty()) return;
    using Use = GoodsPickerMode::Use;
    GoodsPickerMode::add({goods.pickerAddMode, Use::AddLines, goods.pickerPrice, goods.addCloses,
                          goods.pickerNumberLabel});
    GoodsPickerMode::add({goods.pickerReplaceMode, Use::ReplaceLine, goods.pickerPrice, goods.replaceCloses});
    GoodsPickerMode::add({goods.pickerPanelMode, Use::FillPanel, goods.panelPrice, true});
}

namespace LineRules {
namespace {
double discountOf(const RecordSetModel& lines, int row) {
    const QVariant d = lines.value(row, "discount");
    return d.isNull() ? 1 : d.toDouble();
}

double amount(const RecordSetModel& lines, int row, double number, double discount, int decimals) {
    return Money(lines.value(row, "price").toDouble()).times(number, discount, decimals).toDouble();
}
}  // namespace

void numberPriceDiscount(RecordSetModel& lines, int row, int moneyDecimals) {
    lines.setValue(row, "money",
                   amount(lines, row, lines.value(row, "number").toDouble(), discountOf(lines, row), moneyDecimals));
}

// Example with 2 decimals: number 2 at price 9.99 with no discount gives mlqje 19.98; an ml of
// 0.98 then leaves money at 19.00.
void retail(RecordSetModel& lines, int row, int moneyDecimals) {
    const Money before =
        Money(amount(lines, row, lines.value(row, "number").toDouble(), discountOf(lines, row), moneyDecimals));
    const Money off = Money(lines.value(row, "ml").toDouble()).rounded(moneyDecimals);
    lines.setValue(row, "mlqje", before.toDouble());
    lines.setValue(row, "money", (before - off).toDouble());
}

void numberPrice(RecordSetModel& lines, int row, int moneyDecimals) {
    lines.setValue(row, "money", amount(lines, row, lines.value(row, "number").toDouble(), 1, moneyDecimals));
}

void countAgainstBook(RecordSetModel& lines, int row, int moneyDecimals) {
    // number2 minus number1: with number2 12 and number1 10, number becomes 2 and money is twice
    // the price.
    const double difference = lines.value(row, "number2").toDouble() - lines.value(row, "number1").toDouble();
    lines.setValue(row, "number", difference);
    lines.setValue(row, "money", amount(lines, row, difference, 1, moneyDecimals));
}

void profitLoss(RecordSetModel& lines, int row, int moneyDecimals) {
    const double counted = lines.value(row, "number1").toDouble(), book = lines.value(row, "number2").toDouble();
    // When counted and book are both 0, the number typed by hand is kept. Counted 8 and book 10
    // set number to −2.
    if (counted != 0 || book != 0) lines.setValue(row, "number", counted - book);
    lines.setValue(row, "money", amount(lines, row, lines.value(row, "number").toDouble(), 1, moneyDecimals));
}
}  // namespace LineRules
