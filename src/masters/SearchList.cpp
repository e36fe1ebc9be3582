#include "SearchList.h"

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
    if (m_config.findWhileTyping) connect(m_keyword, &QLineEdit::textChanged, this, &SearchList::find);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(m_config.gridName);
    m_grid->setSourceModel(&m_model);

    auto* split = new QSplitter(this);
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
    split->setStretchFactor(split->count() - 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_top);
    layout->addWidget(split, 1);

    MessageService::guard(this, [&] {
        const LayoutStore store(data.conn());
        for (const LayoutEntry& e : m_config.allLayoutFields ? store.allEntries(m_config.layoutKey)
                                                             : store.shownEntries(m_config.layoutKey))
            m_fields->addItem(e.name);
        m_fields->setCurrentIndex(m_fields->findText(m_config.defaultField));
    });
    find();
}

QString SearchList::columnForDisplayName(const QString& name) const {
    const QVariant field = m_data.conn().scalar(
        "SELECT field FROM tFieldShow WHERE TableName = ? AND name = ? LIMIT 1", {m_config.layoutKey, name});
    const RecordSet columns = m_data.conn().query("SELECT * FROM " + m_config.table + " LIMIT 0");
    const int index = columns.columnIndex(field.toString());
    return index < 0 ? QString() : columns.columns()[index];
}

void SearchList::find() {
    MessageService::guard(this, [&] {
        QString sql = "SELECT * FROM " + m_config.table + " WHERE " +
                      (m_config.condition.isEmpty() ? QStringLiteral("1 = 1") : m_config.condition);
        QVariantList params;
        const QString key = m_keyword->text().trimmed();
        const QString column = columnForDisplayName(m_fields->currentText());
        if (!key.isEmpty() && !column.isEmpty()) {
            sql += " AND \"" + column + "\" LIKE ? ESCAPE '\\'";
            params << "%" + escapeLike(key) + "%";
        }
        if (m_tree && m_tree->currentItem()) {
            const QString code = m_tree->currentItem()->data(0, Qt::UserRole).toString();
            if (!code.isEmpty()) {  // the root selects every kind
                if (m_config.kindMatch == KindMatch::CodePrefix) {
                    sql += " AND " + m_config.kindColumn +
                           " IN (SELECT name FROM tKind WHERE TableName = ? AND code LIKE ? ESCAPE '\\')";
                    params << m_config.kindFamily << escapeLike(code) + "%";
                } else {
                    sql += " AND " + m_config.kindColumn + " LIKE ? ESCAPE '\\'";
                    params << "%" + escapeLike(kindNameOfNode(m_tree->currentItem()->text(0))) + "%";
                }
            }
        }
        const int row = m_grid->currentSourceRow();
        m_model.setRecordSet(m_data.conn().query(sql + " ORDER BY id", params));
        applyLayout(*m_grid, m_data, m_config.layoutKey);
        if (m_model.rowCount() > 0) m_grid->setCurrentSourceRow(std::clamp(row, 0, m_model.rowCount() - 1));
    });
}
