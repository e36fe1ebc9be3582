/*
 * Describes where labels go on the page, either one label per page of a roll or a grid on an A4
 * sheet, and stores that description in the "Label" section of an ini file. labelSize derives each
 * grid cell from the page, margins, gaps and counts, and problem checks that the result can hold a
 * label's content. placeLabels and labelPages turn a label count and a 1-based starting slot into
 * page indexes and rectangles in millimetres, and both use the same slot arithmetic.
 */
#include "LabelLayout.h"

#include <algorithm>
#include <cmath>

#include "app/IniFile.h"

namespace {
const QString kSection = QStringLiteral("Label");

// The smallest label the shop name, goods, price and a barcode fit on.
constexpr double kMinWidth = 25, kMinHeight = 15;

double readNumber(const IniFile& config, const QString& key, double fallback) {
    bool ok = false;
    const double value = config.readString(kSection, key).toDouble(&ok);
    // A missing, non-numeric or infinite value keeps the fallback, which is the field's default.
    return ok && std::isfinite(value) ? value : fallback;
}

bool same(double a, double b) {
    // Lengths read back from text may differ in their last bits, so they count as equal within
    // 1e-9.
    return std::fabs(a - b) < 1e-9;
}
}  // namespace

QSizeF LabelLayout::pageSize() const {
    return kind == Kind::Roll ? QSizeF(rollWidth, rollHeight) : QSizeF(kA4Width, kA4Height);
}

QSizeF LabelLayout::labelSize() const {
    if (kind == Kind::Roll) return {rollWidth, rollHeight};
    // Counts below 1 are treated as 1 so the division cannot be by zero. problem still reports
    // them.
    const int c = std::max(columns, 1), r = std::max(rows, 1);
    // Margins and the gaps between cells come off the page first, and the rest is shared evenly.
    // On a page 210 wide, with 10 mm side margins, 3 columns and 5 mm gaps, each label is (210 −
    // 20 − 10) / 3 = 60 mm wide.
    return {(kA4Width - marginLeft - marginRight - (c - 1) * columnGap) / c,
            (kA4Height - marginTop - marginBottom - (r - 1) * rowGap) / r};
}

int LabelLayout::perPage() const {
    return kind == Kind::Roll ? 1 : std::max(rows, 1) * std::max(columns, 1);
}

QString LabelLayout::problem() const {
    if (kind == Kind::Roll) {
        // A roll label is both the page and the label, so only its own size is checked.
        if (rollWidth < kMinWidth || rollHeight < kMinHeight || rollWidth > 300 || rollHeight > 300)
            return QStringLiteral("卷筒标签的宽度应在 %1 到 300 毫米之间，高度应在 %2 到 300 毫米之间！")
                .arg(kMinWidth)
                .arg(kMinHeight);
        return {};
    }
    if (rows < 1 || columns < 1 || rows > 40 || columns > 10)
        return QStringLiteral("每张纸的行数应在 1 到 40 之间，列数应在 1 到 10 之间！");
    for (double v : {marginTop, marginBottom, marginLeft, marginRight, columnGap, rowGap})
        if (v < 0) return QStringLiteral("边距和间距不能小于零！");
    const QSizeF size = labelSize();
    // Checked last, because the size only makes sense once counts and margins are in range.
    if (size.width() < kMinWidth || size.height() < kMinHeight)
        return QStringLiteral("按现在的行数、列数、边距和间距，每个标签只有 %1 × %2 毫米，放不下标签内容"
                              "（至少 %3 × %4 毫米），请减少行数或列数，或调小边距和间距！")
            .arg(size.width(), 0, 'f', 1)
            .arg(size.height(), 0, 'f', 1)
            .arg(kMinWidth)
            .arg(kMinHeight);
    return {};
}

bool LabelLayout::operator==(const LabelLayout& o) const {
    // Lengths are compared with the tolerance of same, while the kind and counts must match
    // exactly.
    return kind == o.kind && rows == o.rows && columns == o.columns && same(marginTop, o.marginTop) &&
           same(marginBottom, o.marginBottom) && same(marginLeft, o.marginLeft) &&
           same(marginRight, o.marginRight) && same(columnGap, o.columnGap) && same(rowGap, o.rowGap) &&
           same(rollWidth, o.rollWidth) && same(rollHeight, o.rollHeight);
}

LabelLayout LabelLayout::load(const IniFile& config) {
    LabelLayout l;
    // Only "Roll", in any letter case, selects a roll. Anything else, including a missing value,
    // gives a sheet.
    l.kind = config.readString(kSection, "Kind").compare("Roll", Qt::CaseInsensitive) == 0 ? Kind::Roll
                                                                                             : Kind::Sheet;
    // A missing key keeps the default that the freshly built layout already holds.
    l.rows = config.readInteger(kSection, "Rows", l.rows);
    l.columns = config.readInteger(kSection, "Columns", l.columns);
    l.marginTop = readNumber(config, "MarginTop", l.marginTop);
    l.marginBottom = readNumber(config, "MarginBottom", l.marginBottom);
    l.marginLeft = readNumber(config, "MarginLeft", l.marginLeft);
    l.marginRight = readNumber(config, "MarginRight", l.marginRight);
    l.columnGap = readNumber(config, "ColumnGap", l.columnGap);
    l.rowGap = readNumber(config, "RowGap", l.rowGap);
    l.rollWidth = readNumber(config, "RollWidth", l.rollWidth);
    l.rollHeight = readNumber(config, "RollHeight", l.rollHeight);
    return l;
}

void LabelLayout::save(IniFile& config) const {
    config.writeString(kSection, "Kind", kind == Kind::Roll ? "Roll" : "Sheet");
    config.writeInteger(kSection, "Rows", rows);
    config.writeInteger(kSection, "Columns", columns);
    const std::pair<const char*, double> numbers[] = {
        {"MarginTop", marginTop}, {"MarginBottom", marginBottom}, {"MarginLeft", marginLeft},
        {"MarginRight", marginRight}, {"ColumnGap", columnGap},   {"RowGap", rowGap},
        {"RollWidth", rollWidth}, {"RollHeight", rollHeight}};
    // Ten significant digits keep the lengths readable in the file and read back within same's
    // tolerance.
    for (const auto& [key, value] : numbers) config.writeString(kSection, key, QString::number(value, 'g', 10));
}

QList<LabelPlace> placeLabels(const LabelLayout& layout, int count, int start) {
    QList<LabelPlace> places;
    const QSizeF size = layout.labelSize();
    if (layout.kind == LabelLayout::Kind::Roll) {
        // On a roll every label is its own page, at the page origin.
        for (int i = 0; i < count; ++i) places << LabelPlace{i, QRectF(QPointF(0, 0), size)};
        return places;
    }
    const int perPage = layout.perPage();
    // start is the 1-based slot on the first page where printing begins, clamped into the page, so
    // used labels on a part-used sheet are skipped.
    const int first = std::clamp(start, 1, perPage) - 1;
    for (int i = 0; i < count; ++i) {
        // Slots fill row by row and run on across pages. With 12 per page, 4 columns and start 5,
        // ten labels take slots 4 to 13. Slot 12 goes to page 1 at row 0, column 0.
        const int slot = first + i, at = slot % perPage;
        const int row = at / layout.columns, column = at % layout.columns;
        places << LabelPlace{slot / perPage,
                             QRectF(layout.marginLeft + column * (size.width() + layout.columnGap),
                                    layout.marginTop + row * (size.height() + layout.rowGap), size.width(),
                                    size.height())};
    }
    return places;
}

int labelPages(const LabelLayout& layout, int count, int start) {
    if (count <= 0) return 0;
    if (layout.kind == LabelLayout::Kind::Roll) return count;
    const int perPage = layout.perPage();
    // Counts the slots used, including the skipped ones, in whole pages. With start 5, 10 labels
    // and 12 per page, this gives (4 + 9) / 12 + 1 = 2 pages.
    return (std::clamp(start, 1, perPage) - 1 + count - 1) / perPage + 1;
}
