#pragma once

#include <QString>
#include <QStringList>

// How a generated barcode is made from a goods variant: the goods code,
// then the size and colour codes in the order the rule names, without
// separators. The generator "生成条码" and the batch "批量生成条码" both make
// their barcodes here.
namespace BarcodeRule {

enum class Order { SizeColour, ColourSize };

// The rules as the windows offer them, the first preselected:
// "货品代码+尺码代码+颜色代码", "货品代码+颜色代码+尺码代码".
QStringList captions();
// The rule of a choice in that list; any entry but the first puts the colour first.
Order fromIndex(int index);
QString caption(Order order);

QString code(const QString& goods, const QString& colour, const QString& size, Order order);

}  // namespace BarcodeRule
