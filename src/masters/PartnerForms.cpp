/*
 * Provides helpers for the customer and supplier forms. showDiscount reformats a stored discount
 * when a record is edited. listConfig fills a DocumentListWindow configuration from fixed C
 * strings.
 */
#include "PartnerForms.h"

#include "app/Data.h"
#include "common/Formatting.h"

namespace PartnerForms {
using Field = MasterEditorWindow::Field;
using Kind = MasterEditorWindow::FieldKind;

// The discount shown with the money decimals when a record is edited.
void showDiscount(MasterEditorWindow& editor, const QString& column, const TfrmData& data) {
    // In add mode the field keeps whatever the form set up. A null stored value also leaves the
    // field unchanged.
    if (editor.isAddMode()) return;
    const QVariant v = editor.listValue(column);
    if (!v.isNull())
        editor.setValue(column, formatNumber(v.toDouble(), numberFormat(3, data.session().moneyDecimals)));
}

// Strings that can hold captions or text (caption, preselect, prefix, root) go through fromUtf8.
// Both the code column and the delete column are set from code, and every layout field is made
// searchable.
DocumentListWindow::Config listConfig(const char* caption, const char* layout, const char* grid,
                                      const char* table, const char* code, const char* prefix,
                                      const char* preselect, bool enterFinds, const char* kindColumn,
                                      const char* family, const char* root, const char* tree) {
    DocumentListWindow::Config c;
    c.caption = QString::fromUtf8(caption);
    c.search.layoutKey = layout;
    c.search.gridName = grid;
    c.search.table = table;
    c.search.defaultField = QString::fromUtf8(preselect);
    c.search.allLayoutFields = true;
    c.search.enterFinds = enterFinds;
    c.search.kindColumn = kindColumn;
    c.search.kindFamily = family;
    c.search.kindRoot = QString::fromUtf8(root);
    c.search.treeName = tree;
    c.codeColumn = code;
    c.deleteColumn = code;
    c.deletePrefix = QString::fromUtf8(prefix);
    return c;
}
}  // namespace PartnerForms
