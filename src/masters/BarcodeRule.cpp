/*
 * Maps the windows' rule choices to an order and joins the codes without separators. For example,
 * goods A1, colour 02 and size M give A1M02 or A102M.
 */
#include "BarcodeRule.h"

namespace BarcodeRule {

QStringList captions() {
    return {QStringLiteral("货品代码+尺码代码+颜色代码"), QStringLiteral("货品代码+颜色代码+尺码代码")};
}

Order fromIndex(int index) {
    return index == 0 ? Order::SizeColour : Order::ColourSize;
}

QString caption(Order order) {
    return captions().value(order == Order::SizeColour ? 0 : 1);
}

QString code(const QString& goods, const QString& colour, const QString& size, Order order) {
    return goods + (order == Order::SizeColour ? size + colour : colour + size);
}

}  // namespace BarcodeRule
