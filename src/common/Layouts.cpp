/*
 * Builds a grid's columns from the stored layout rows, and writes the user's column order and
 * widths back through LayoutStore. applyLayout turns each shown LayoutEntry into a GridColumn.
 * Each column takes its number format from the session's decimals and its colour from the layout's
 * colour name, and then the grid is bound to the layout key. saveLayout reads the visible fields
 * with their current widths. sortGoodsList turns the grid's sort markers into an ORDER BY list.
 */
#include "Layouts.h"

#include "DataGrid.h"
#include "FieldShow.h"
#include "Formatting.h"
#include "LayoutStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"

namespace {

// Dot sizes 1, 2 and 3 take the price, quantity and money decimals of the session; any other size
// passes -1 to gridNumberFormat.
int decimalsFor(int dotSize, const Session& s) {
    int places = -1;
    if (dotSize == 1)
        places = s.priceDecimals;
    else if (dotSize == 2)
        places = s.quantityDecimals;
    else if (dotSize == 3)
        places = s.moneyDecimals;
    return formatDecimals(gridNumberFormat(places));
}

// Cell colours as layouts name them: "#rrggbb", a colour name, or the
// classic "clYellow" style.
QColor colorOf(const QString& name) {
    if (name.isEmpty()) return {};
    static const QHash<QString, QString> classic = {{"infobk", "#ffffe1"},
                                                    {"moneygreen", "#c0dcc0"},
                                                    {"skyblue", "#a6caf0"},
                                                    {"cream", "#fffbf0"},
                                                    {"btnface", "#f0f0f0"}};
    QString n = name.trimmed();
    if (n.startsWith("cl", Qt::CaseInsensitive)) n = n.mid(2);
    // For example "clInfoBk" loses its "cl", is looked up as "infobk" and gives #ffffe1. A name
    // missing from the table is parsed as it stands, so "#00ff00" still works. Anything that
    // cannot be parsed gives an invalid colour.
    const QColor c = QColor::fromString(classic.value(n.toLower(), n));
    return c.isValid() ? c : QColor();
}

}  // namespace

void applyLayout(DataGrid& grid, TfrmData& data, const QString& key, const QStringList& fields) {
    QList<GridColumn> columns;
    for (const LayoutEntry& e : LayoutStore(data.conn()).shownEntries(key, fields)) {
        GridColumn c;
        c.field = e.field;
        c.caption = e.name;
        // A stored width of zero or less falls back to 80 pixels, and only a showButton value of
        // exactly 1 shows the button.
        c.width = e.width > 0 ? e.width : 80;
        c.sumField = e.sumField;
        c.decimals = decimalsFor(e.dotSize, data.session());
        c.readOnly = e.readOnly;
        c.showButton = e.showButton == 1;
        c.yesNo = e.dotSize == LayoutRow::kYesNo;
        c.color = colorOf(e.color);
        columns << c;
    }
    grid.setColumns(columns);
    grid.setLayoutBinding(&data, key, fields);
}

void saveLayout(DataGrid& grid, TfrmData& data, const QString& key, int tell) {
    const QStringList fields = grid.visibleFields();
    if (fields.size() < 2) return;
    QList<QPair<QString, int>> order;
    for (const QString& field : fields) order << qMakePair(field, grid.columnWidth(grid.columnOf(field)));
    // When the store fails, guard reports it and returns false, and the confirmation is skipped.
    if (!MessageService::guard(&grid, [&] { LayoutStore(data.conn()).saveOrder(key, order); })) return;
    if (tell == 1)
        MessageService::show(
            &grid,
            {MessageService::Icon::Question, {}, QStringLiteral("列属性已成功保存!"), QMessageBox::Ok});
}

void openColumnChooser(TfrmData& data, const QString& key, QWidget* parent) {
    TfrmFieldShow chooser(data, key, parent);
    Windows::runModal(&chooser);
}

void buildSizeColumns(TfrmData& data, const QString& key, const QString& rowPositionSql,
                      const QVariantList& params) {
    LayoutStore(data.conn()).buildSizeColumns(key, rowPositionSql, params);
}

QString sortGoodsList(DataGrid& grid) {
    QStringList parts;
    for (const auto& k : grid.sortMarkers())
        parts << (k.order == Qt::DescendingOrder ? k.field + " DESC" : k.field);
    // The markers are set back on the grid unchanged. The returned text mirrors them: name
    // descending then code gives "name DESC, code", and no markers give an empty string.
    grid.setSortMarkers(grid.sortMarkers());
    return parts.join(", ");
}
