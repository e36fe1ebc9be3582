/*
 * Builds a query window from a QueryWindowDefinition and runs its query. The constructor adds the
 * definition's buttons to the filter bar's last row and an optional kind tree. It stacks one
 * DataGrid per grid name in a vertical splitter, each over its own RecordSetModel, optionally as
 * the first tab beside a chart. query reads the filter, empties the lower grids and calls runQuery
 * under MessageService::guard. showRows and showPaged swap a grid's rows and reapply its stored
 * layout.
 */
#include "QueryWindow.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DataGrid.h"
#include "ExcelExport.h"
#include "GridPrint.h"
#include "Layouts.h"
#include "QueryFilterBar.h"
#include "WidgetHelpers.h"
#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/MessageService.h"

QueryWindow::QueryWindow(TfrmData& data, const QueryWindowDefinition& def, QWidget* parent)
    : DocumentWindow(data, parent), m_definition(def) {
    setObjectName(def.className);
    setWindowTitle(def.caption);
    setSavesLayoutsOnClose(def.savesLayoutsOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    m_bar = new QueryFilterBar(def.filters, this);
    QHBoxLayout* row = m_bar->lastRow();
    // Each button is wired by its role. Own buttons call runButton with their object name, so one
    // handler can tell them apart.
    for (const QueryWindowDefinition::Button& b : def.buttons) {
        auto* button = new QPushButton(b.caption, m_bar);
        button->setObjectName(b.objectName);
        button->setMinimumWidth(64);
        row->addWidget(button);
        switch (b.role) {
            case QueryWindowDefinition::Button::Role::Query:
                // Only a Query button sets m_queryButton; without one, Enter runs nothing and
                // query disables no button.
                m_queryButton = button;
                connect(button, &QPushButton::clicked, this, &QueryWindow::query);
                break;
            case QueryWindowDefinition::Button::Role::Export:
                connect(button, &QPushButton::clicked, this, &QueryWindow::exportExcel);
                break;
            case QueryWindowDefinition::Button::Role::Print:
                connect(button, &QPushButton::clicked, this, &QueryWindow::print);
                break;
            case QueryWindowDefinition::Button::Role::Close:
                connect(button, &QPushButton::clicked, this, &QueryWindow::closeWindow);
                break;
            case QueryWindowDefinition::Button::Role::Own: {
                const QString name = b.objectName;
                connect(button, &QPushButton::clicked, this, [this, name] { runButton(name); });
                break;
            }
        }
    }
    layout->addWidget(m_bar);
    // Enter in a field of the filter bar runs the query, as its button does.
    if (m_queryButton)
        for (QWidget* field : m_bar->findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(field) || qobject_cast<QAbstractSpinBox*>(field) ||
                qobject_cast<QComboBox*>(field))
                field->installEventFilter(this);

    auto* split = new QSplitter(Qt::Horizontal, this);
    if (!def.kindTreeName.isEmpty()) {
        m_tree = new QTreeWidget(split);
        m_tree->setObjectName(def.kindTreeName);
        m_tree->setHeaderHidden(true);
        loadKindTree(m_tree, data.conn(), def.kindFamily, def.kindRootCaption);
        // A double-click on a kind runs the query with that node current.
        connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { query(); });
    }
    auto* grids = new QSplitter(Qt::Vertical);
    m_gridSplit = grids;
    // The tab control appears only when the definition names a table page or a chart; otherwise
    // the grids sit straight in the splitter.
    if (def.tablePage.isEmpty() && def.chart.isEmpty()) {
        split->addWidget(grids);
    } else {
        m_pages = new QTabWidget(split);
        m_pages->setObjectName("PageControl1");
        m_pages->addTab(grids, def.tablePage.isEmpty() ? QStringLiteral("表格显示") : def.tablePage);
        if (!def.chart.isEmpty()) {
            m_chart = new StatChart(def.chart, m_pages);
            m_pages->addTab(m_chart, QStringLiteral("图表显示"));
        }
    }
    for (int i = 0; i < def.gridNames.size(); ++i) {
        auto model = std::make_shared<RecordSetModel>();
        auto* grid = new DataGrid(grids);
        grid->setObjectName(def.gridNames[i]);
        grid->setSourceModel(model.get());
        grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // gridStretch may be shorter than gridNames; missing entries give a stretch of 1.
        grids->setStretchFactor(i, def.gridStretch.value(i, 1));
        m_grids << grid;
        m_models << model;
    }
    if (!m_grids.isEmpty()) {
        QTableView* first = m_grids.first()->view();
        connect(first, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            // The clicked view row is mapped through the layout model to the record row, so
            // sorting does not change which record rowClicked gets.
            rowClicked(m_grids.first()->layoutModel()->sourceRow(index.row()));
        });
        // The arrow keys move the details with the row, as a click does.
        connect(first->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid()) rowClicked(m_grids.first()->layoutModel()->sourceRow(current.row()));
                });
    }
    // The last widget, the grid area or its tabs, takes the extra width; with a tree the tree
    // starts at 170 pixels beside 900.
    split->setStretchFactor(split->count() - 1, 1);
    if (m_tree) split->setSizes({170, 900});
    layout->addWidget(split, 1);
    arrangeTabOrder(this, true);
}

void QueryWindow::addBelowGrids(QWidget* widget, int stretch) {
    m_gridSplit->addWidget(widget);
    // Widgets added below the grids follow them in the splitter, and the tab order is rebuilt to
    // include them.
    m_gridSplit->setStretchFactor(m_gridSplit->count() - 1, stretch);
    arrangeTabOrder(this, true);
}

QueryWindow::~QueryWindow() {
    // The grids go before the models they show.
    qDeleteAll(m_grids);
    m_grids.clear();
}

bool QueryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* combo = qobject_cast<QComboBox*>(watched);
        // Enter while a drop-down's list is open still picks the item, and a disabled query
        // button, as during a run, lets the key through.
        const bool listOpen = combo && combo->view() && combo->view()->isVisible();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !listOpen && m_queryButton &&
            m_queryButton->isEnabled()) {
            query();
            return true;
        }
    }
    return DocumentWindow::eventFilter(watched, event);
}

bool QueryWindow::query() {
    QueryFilter filter;
    if (!m_bar->read(filter)) return false;
    if (m_tree) {
        const QTreeWidgetItem* node = m_tree->currentItem();
        // Only nodes whose text contains '-' give a kind; other nodes leave kindName empty,
        // meaning all kinds.
        if (node && node->text(0).contains('-')) filter.kindName = kindNameOfNode(node->text(0));
    }
    BusyCursor busy;
    // One run at a time: the button waits for this one. A disabled button
    // gives its focus away; it gets it back after.
    struct Enable {
        QPushButton* button;
        bool focused;
        ~Enable() {
            if (!button) return;
            button->setEnabled(true);
            if (focused) button->setFocus();
        }
    } enable{m_queryButton, m_queryButton && m_queryButton->hasFocus()};
    if (m_queryButton) m_queryButton->setEnabled(false);
    // The grids below the first show one of its rows: a new query empties them.
    for (int i = 1; i < m_models.size(); ++i) m_models[i]->clear();
    // guard's result is returned, so a failed runQuery makes query give false.
    return MessageService::guard(this, [&] { runQuery(filter); });
}

void QueryWindow::showRows(int grid, RecordSet rows, const QString& layoutKey, const QStringList& fields) {
    // Clearing the columns first keeps the grid from showing the old layout over the new rows. The
    // layout is applied after the rows are set so it can match the data's fields.
    m_grids[grid]->setColumns({});
    m_models[grid]->setRecordSet(std::move(rows));
    applyLayout(*m_grids[grid], data(), layoutKey, fields);
}

PagedRecordSetModel* QueryWindow::pagedModel(int index) const {
    // Null when there is no model at that index or the model there is not paged.
    return qobject_cast<PagedRecordSetModel*>(m_models.value(index).get());
}

void QueryWindow::showPaged(int grid, std::shared_ptr<PageSource> source, const QString& layoutKey,
                            const QStringList& fields) {
    PagedRecordSetModel* paged = pagedModel(grid);
    // The first paged call for a grid swaps its plain model for a paged one. The grid is pointed
    // at the new model before the old shared pointer is released.
    if (!paged) {
        auto model = std::make_shared<PagedRecordSetModel>();
        paged = model.get();
        // A page or the totals the grid asked for, failed: said as any
        // failed query is.
        connect(paged, &PagedRecordSetModel::readFailed, this,
                [this, paged] { MessageService::guard(this, [paged] { paged->rethrowFailure(); }); });
        m_grids[grid]->setSourceModel(paged);
        m_models[grid] = std::move(model);
    }
    m_grids[grid]->setColumns({});
    paged->setSource(std::move(source));
    applyLayout(*m_grids[grid], data(), layoutKey, fields);
}

void QueryWindow::showChart(const QStringList& columns) {
    if (m_chart) m_chart->showRows(m_models.first()->recordSet(), columns);
}

void QueryWindow::closeWindow() {
    // As a QueryDialog's content, closing rejects the dialog, whose done stores the layouts.
    if (m_host)
        m_host->reject();
    else
        close();
}

void QueryWindow::exportExcel() {
    exportGridToExcel(*m_grids.first(), m_definition.exportName.isEmpty() ? m_definition.caption : m_definition.exportName, this);
}

void QueryWindow::print() {
    // A paged first grid fetches all its rows and totals first, so the print holds the whole
    // result; if that fails, nothing is previewed.
    if (PagedRecordSetModel* paged = pagedModel(0)) {
        BusyCursor busy;
        if (!MessageService::guard(this, [paged] {
                paged->fetchAll();
                paged->readTotals();
            }))
            return;
    }
    GridPrintOptions options;
    options.title = m_definition.printTitle.isEmpty() ? m_definition.caption : m_definition.printTitle;
    // A negative printMarginMm keeps the default margin of GridPrintOptions.
    if (m_definition.printMarginMm >= 0) options.marginMm = m_definition.printMarginMm;
    previewGrid(*m_grids.first(), options, this);
}
