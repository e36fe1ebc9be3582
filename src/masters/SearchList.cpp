/*
 * Builds a search panel: a field list and keyword line on top, an optional kind tree beside a
 * DataGrid, and a RecordSetModel feeding the grid. find gathers the fixed condition, the trimmed
 * keyword, the column behind the chosen display name and the selected kind into a
 * MasterTableStore::Search, reloads the model, reapplies the saved layout and restores the current
 * row. Config decides which user actions call find, whether the tree exists and how a tree node
 * filters. The constructor fills the tree and field list, then runs one search.
 */
#include "SearchList.h"

#include "MasterTableStore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/MessageService.h"
#include "common/DataGrid.h"
#include "common/LayoutStore.h"
#include "common/Layouts.h"
#include "common/WidgetHelpers.h"

SearchList::SearchList(TfrmData& data, Config config, QWidget* parent)
    : QWidget(parent), m_data(data), m_config(std::move(config)) {
    m_top = new QHBoxLayout;
    m_fields = new QComboBox(this);
    m_fields->setObjectName("cmbField");
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName("edtKeys");
    m_top->addWidget(new QLabel(m_config.fieldLabel, this));
    m_top->addWidget(m_fields);
    m_top->addWidget(new QLabel(QStringLiteral("关键字："), this));
    m_top->addWidget(m_keyword);
    if (m_config.enterFinds) connect(m_keyword, &QLineEdit::returnPressed, this, &SearchList::find);
    // Both triggers may be set; with findWhileTyping every change of the text, typed or set,
    // reruns the search.
    if (m_config.findWhileTyping) connect(m_keyword, &QLineEdit::textChanged, this, &SearchList::find);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(m_config.gridName);
    m_grid->setSourceModel(&m_model);

    auto* split = new QSplitter(this);
    // The tree is built only when kindFamily is set; otherwise m_tree stays nullptr, which find
    // checks.
    if (!m_config.kindFamily.isEmpty()) {
        m_tree = new QTreeWidget(split);
        m_tree->setObjectName(m_config.treeName);
        m_tree->setHeaderHidden(true);
        connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { find(); });
        MessageService::guard(
            this, [&] { loadKindTree(m_tree, data.conn(), m_config.kindFamily, m_config.kindRoot); });
        split->addWidget(m_tree);
    }
    split->addWidget(m_grid);
    // The grid is always the splitter's last widget, so the stretch goes to it: index 1 with a
    // tree, 0 without.
    split->setStretchFactor(split->count() - 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_top);
    layout->addWidget(split, 1);

    MessageService::guard(this, [&] {
        const LayoutStore store(data.conn());
        // allLayoutFields lists every layout entry, hidden columns too; otherwise only the shown
        // ones.
        for (const LayoutEntry& e : m_config.allLayoutFields ? store.allEntries(m_config.layoutKey)
                                                             : store.shownEntries(m_config.layoutKey))
            m_fields->addItem(e.name);
        // findText gives -1 when the default field is not listed, leaving the list with no current
        // item and an empty currentText.
        m_fields->setCurrentIndex(m_fields->findText(m_config.defaultField));
    });
    // The first search runs in the constructor, so the grid is filled before the panel is shown.
    find();
}

// The display name is turned into a column by MasterTableStore for this layout key and table.
QString SearchList::columnForDisplayName(const QString& name) const {
    return MasterTableStore(m_data.conn()).columnForCaption(m_config.layoutKey, m_config.table, name);
}

void SearchList::find() {
    MessageService::guard(this, [&] {
        MasterTableStore::Search search;
        search.table = m_config.table;
        search.condition = m_config.condition;
        search.keyword = m_keyword->text().trimmed();
        search.column = columnForDisplayName(m_fields->currentText());
        search.kindColumn = m_config.kindColumn;
        search.kindFamily = m_config.kindFamily;
        if (m_tree && m_tree->currentItem()) {
            const QString code = m_tree->currentItem()->data(0, Qt::UserRole).toString();
            if (!code.isEmpty()) {  // the root selects every kind
                // CodePrefix hands the node's code, so kinds below it match; NameContains hands
                // the kind name kindNameOfNode takes from the node's text.
                if (m_config.kindMatch == KindMatch::CodePrefix)
                    search.kindCodePrefix = code;
                else
                    search.kindName = kindNameOfNode(m_tree->currentItem()->text(0));
            }
        }
        // The current row is taken before the reload replaces the model's rows.
        const int row = m_grid->currentSourceRow();
        m_model.setRecordSet(MasterTableStore(m_data.conn()).search(search));
        applyLayout(*m_grid, m_data, m_config.layoutKey);
        // Clamped to the new row count: row 7 with 3 rows found becomes 2; no current row (-1)
        // becomes 0.
        if (m_model.rowCount() > 0) m_grid->setCurrentSourceRow(std::clamp(row, 0, m_model.rowCount() - 1));
    });
}
