#include "DocumentList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Transaction.h"
#include "common/DataGrid.h"
#include "common/ExcelExport.h"
#include "common/LayoutStore.h"
#include "common/Layouts.h"
#include "common/WidgetHelpers.h"

namespace {
const QString kTip = QStringLiteral("提示");

QString likeLiteral(QString text) {
    text.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return text;
}
}  // namespace

DocumentListWindow::DocumentListWindow(TfrmData& data, Config config, QWidget* parent)
    : DocumentWindow(data, parent), m_config(std::move(config)) {
    setWindowTitle(m_config.caption);

    auto* top = new QHBoxLayout;
    m_fields = new QComboBox(this);
    m_fields->setObjectName("cmbField");
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName("edtKeys");
    top->addWidget(new QLabel(m_config.fieldLabel, this));
    top->addWidget(m_fields);
    top->addWidget(new QLabel(QStringLiteral("关键字："), this));
    top->addWidget(m_keyword);
    const std::pair<const char*, const char*> buttons[] = {
        {"添加&A", "btnAdd"},  {"修改&B", "btnEdit"},       {"删除&D", "btnDelete"},
        {"查找&F", "btnFind"}, {"导出Excel&E", "btnExcel"}, {"关闭&C", "btnClose"}};
    for (const auto& [caption, name] : buttons) {
        auto* b = new QPushButton(
            QString(name) == "btnClose" ? m_config.closeCaption : QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        top->addWidget(b);
        const QString n = name;
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == "btnAdd")
                addRecord();
            else if (n == "btnEdit")
                editRecord();
            else if (n == "btnDelete")
                deleteRecord();
            else if (n == "btnFind")
                find();
            else if (n == "btnExcel")
                exportList();
            else if (n == "btnClose")
                close();
        });
    }
    top->addStretch();
    if (m_config.enterFinds) connect(m_keyword, &QLineEdit::returnPressed, this, &DocumentListWindow::find);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(m_config.gridName);
    m_grid->setSourceModel(&m_model);
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] { editRecord(); });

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
    layout->addLayout(top);
    layout->addWidget(split, 1);

    MessageService::guard(this, [&] {
        const LayoutStore store(data.conn());
        for (const LayoutEntry& e : m_config.allLayoutFields ? store.allEntries(m_config.layoutKey)
                                                             : store.shownEntries(m_config.layoutKey))
            m_fields->addItem(e.name);
        m_fields->setCurrentIndex(m_fields->findText(m_config.defaultField));
        m_model.setRecordSet(data.conn().query("SELECT * FROM " + m_config.table + " ORDER BY id"));
        applyLayout(*m_grid, data, m_config.layoutKey);
    });
}

QString DocumentListWindow::columnForDisplayName(const QString& name) const {
    const QVariant field = data().conn().scalar(
        "SELECT field FROM tFieldShow WHERE TableName = ? AND name = ? LIMIT 1", {m_config.layoutKey, name});
    // Only a column the table really has reaches the statement.
    const RecordSet columns = data().conn().query("SELECT * FROM " + m_config.table + " LIMIT 0");
    const int index = columns.columnIndex(field.toString());
    return index < 0 ? QString() : columns.columns()[index];
}

void DocumentListWindow::find() {
    MessageService::guard(this, [&] {
        QString sql = "SELECT * FROM " + m_config.table + " WHERE 1 = 1";
        QVariantList params;
        const QString key = m_keyword->text().trimmed();
        const QString column = columnForDisplayName(m_fields->currentText());
        if (!key.isEmpty() && !column.isEmpty()) {
            sql += " AND \"" + column + "\" LIKE ? ESCAPE '\\'";
            params << "%" + likeLiteral(key) + "%";
        }
        if (m_tree && m_tree->currentItem()) {
            const QString code = m_tree->currentItem()->data(0, Qt::UserRole).toString();
            if (!code.isEmpty()) {  // the root selects every kind
                if (m_config.kindMatch == KindMatch::CodePrefix) {
                    sql += " AND " + m_config.kindColumn +
                           " IN (SELECT name FROM tKind WHERE TableName = ? AND code LIKE ? ESCAPE '\\')";
                    params << m_config.kindFamily << likeLiteral(code) + "%";
                } else {
                    sql += " AND " + m_config.kindColumn + " LIKE ? ESCAPE '\\'";
                    params << "%" + likeLiteral(kindNameOfNode(m_tree->currentItem()->text(0))) + "%";
                }
            }
        }
        m_model.setRecordSet(data().conn().query(sql + " ORDER BY id", params));
        applyLayout(*m_grid, data(), m_config.layoutKey);
    });
}

void DocumentListWindow::addRecord() {
    if (openEditor(true)) find();
}

void DocumentListWindow::editRecord() {
    if (m_model.rowCount() == 0 || m_grid->currentSourceRow() < 0) return;
    if (openEditor(false)) find();
}

void DocumentListWindow::deleteRecord() {
    const int row = m_grid->currentSourceRow();
    if (m_model.rowCount() == 0 || row < 0) return;
    const QString code = m_model.value(row, m_config.codeColumn).toString();
    if (code.isEmpty()) {
        MessageService::information(this, QStringLiteral("请选择要删除的行"), kTip);
        return;
    }
    const QString question = m_config.deletePrefix + m_model.value(row, m_config.deleteColumn).toString() +
                             QStringLiteral("】 的记录嘛？");
    if (MessageService::question(this, question, kTip, QMessageBox::Ok | QMessageBox::Cancel,
                                 MessageService::Icon::Information) != QMessageBox::Ok)
        return;
    try {
        Transaction tx(data().conn());
        data().conn().exec("DELETE FROM " + m_config.table + " WHERE " + m_config.codeColumn + " = ?",
                           {code});
        tx.commit();
    } catch (const DbError&) {
        MessageService::error(this, QStringLiteral("删除失败！"), kTip);
    }
    find();
}

void DocumentListWindow::exportList() {
    exportGridToExcel(*m_grid, m_config.caption, this);
}
