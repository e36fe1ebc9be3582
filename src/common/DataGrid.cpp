/*
 * A framed QTableView over a LayoutModel, with a group header above it and a footer strip below.
 * setColumns applies the column list, and when fitting is on, fitColumns shrinks the shown widths
 * toward per-column minimums while the model keeps the natural widths. Header clicks build sort
 * keys that go to the model. Footers are marked dirty on content changes and recomputed lazily,
 * either from a paged source's totals or by summing the rows shown. An event filter on the view
 * and viewport handles Enter/F2 and resizes.
 */
#include "DataGrid.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Formatting.h"
#include "GridDelegate.h"
#include "GridFooter.h"
#include "GroupHeaderView.h"
#include "Layouts.h"
#include "engine/Money.h"

DataGrid::DataGrid(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    m_view = new QTableView(this);
    m_view->setObjectName("gridView");
    m_view->setFrameShape(QFrame::NoFrame);
    m_model = new LayoutModel(this);
    m_header = new GroupHeaderView(m_view);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(this));
    m_footer = new GridFooter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    setFocusProxy(m_view);
    // The filter lets eventFilter see key presses before QTableView handles them.
    m_view->installEventFilter(this);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click chooses a row only in the same mode in which Enter does.
        if (m_choosesOnEnter) emit rowChosen();
    });

    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has a fixed height of the font height plus 8 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_view->verticalHeader()->hide();
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(true);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu is offered only once setLayoutBinding has supplied a layout key.
        if (!m_layoutKey.isEmpty()) popupMenu()->popup(m_view->viewport()->mapToGlobal(pos));
    });
    connect(m_model, &LayoutModel::contentChanged, this, [this] {
        // Footers are recomputed on the next footerText call, not here.
        m_footersDirty = true;
        m_footer->update();
    });
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
        // Ctrl-click adds the column to the existing sort keys; a plain click replaces them.
        clickTitle(logical, QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    connect(m_header, &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    // A width the user drags to is the column's own from then on.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // m_fitting excludes fitColumns' own resizes, so a shrunk width never overwrites the
        // natural width stored in the model.
        if (m_fitsWidth && !m_fitting && logical < m_model->columns().size()) m_model->column(logical).width = size;
    });
    connect(m_header, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(m_header, &QHeaderView::geometriesChanged, this,
            [this] { m_header->setFixedHeight(m_header->sizeHint().height()); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        updateFooter();
        // A reset brings new row text, which changes the minimum widths, so the columns are fitted
        // again.
        fitColumns();
    });
}

void DataGrid::setSourceModel(RecordSetModel* model) {
    m_model->setSourceModel(model);
    // Editable sources select single cells, and read-only ones whole rows.
    m_view->setSelectionBehavior(model && model->isEditable() ? QAbstractItemView::SelectItems
                                                              : QAbstractItemView::SelectRows);
}

int DataGrid::columnWidth(int column) const {
    // With fitting on, this returns the stored natural width, not the narrower width on screen.
    if (m_fitsWidth && column >= 0 && column < m_model->columns().size()) return m_model->columns()[column].width;
    return m_view->columnWidth(column);
}

void DataGrid::setColumnWidth(int column, int width) {
    if (column >= 0 && column < m_model->columns().size()) m_model->column(column).width = width;
    m_view->setColumnWidth(column, width);
    // Fits again so the new natural width is shrunk like the others.
    fitColumns();
}

void DataGrid::setFitsWidth(bool on) {
    if (m_fitsWidth == on) return;
    m_fitsWidth = on;
    // The viewport filter makes resizes refit; once fitting is turned off, the call in eventFilter
    // returns early.
    if (on) m_view->viewport()->installEventFilter(this);
    fitColumns();
}

void DataGrid::fitColumns() {
    // m_fitting stops recursion, since setColumnWidth below emits sectionResized.
    if (!m_fitsWidth || m_fitting) return;
    const int available = m_view->viewport()->width();
    const QList<GridColumn>& columns = m_model->columns();
    if (available <= 0 || columns.isEmpty()) return;
    m_fitting = true;
    int total = 0, giving = 0;
    QList<int> least(columns.size(), 0);
    for (int i = 0; i < columns.size(); ++i) {
        if (m_view->isColumnHidden(i)) continue;
        // Never narrower than the caption, 60% of the width, or the first
        // rows' text (a bill code stays whole).
        const int natural = columns[i].width;
        // Only the caption text after the last '|' counts toward the width.
        const QString caption = columns[i].caption.section('|', -1);
        int text = m_header->fontMetrics().horizontalAdvance(caption) + 14;
        for (int r = 0; r < std::min(20, m_model->rowCount()); ++r)
            text = std::max(text, m_view->fontMetrics().horizontalAdvance(
                                      m_model->index(r, i).data(Qt::DisplayRole).toString()) + 10);
        // With a natural width of 100: text 50 gives a minimum of max(50, 60) = 60, while text 120
        // gives min(100, 120) = 100, so that column gives nothing.
        least[i] = std::min(natural, std::max(text, natural * 6 / 10));
        total += natural;
        giving += natural - least[i];
    }
    const int deficit = total - available;
    for (int i = 0; i < columns.size(); ++i) {
        if (m_view->isColumnHidden(i)) continue;
        int width = columns[i].width;
        if (deficit > 0 && giving > 0)
            width -= int(std::ceil(double(width - least[i]) * std::min(1.0, double(deficit) / giving)));
        m_view->setColumnWidth(i, width);
    }
    m_fitting = false;
}

void DataGrid::setColumns(const QList<GridColumn>& columns) {
    m_model->setColumns(columns);
    const bool fits = m_fitsWidth;
    // Fitting is switched off so the resize handler does not store these widths while they are
    // applied; a single fit follows.
    m_fitsWidth = false;
    for (int i = 0; i < m_model->columns().size(); ++i) {
        // Each logical column moves back to its own visual position, undoing any reordering the
        // user did by dragging.
        m_header->moveSection(m_header->visualIndex(i), i);
        m_view->setColumnWidth(i, m_model->columns()[i].width);
    }
    m_fitsWidth = fits;
    fitColumns();
    m_header->setFixedHeight(m_header->sizeHint().height());
    updateMarkers();
    updateFooter();
}

QStringList DataGrid::visibleFields() const {
    QStringList fields;
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        // Fields are listed in visual order, skipping hidden columns.
        if (!m_header->isSectionHidden(logical)) fields << m_model->columns()[logical].field;
    }
    return fields;
}

int DataGrid::currentSourceRow() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_model->sourceRow(current.row()) : -1;
}

QList<int> DataGrid::selectedSourceRows() const {
    QList<int> rows;
    if (m_view->selectionModel())
        for (const QModelIndex& index : m_view->selectionModel()->selectedRows()) rows << index.row();
    // View rows are sorted before mapping, so the source rows come in display order; an empty
    // selection falls back to the current row.
    std::sort(rows.begin(), rows.end());
    for (int& row : rows) row = m_model->sourceRow(row);
    if (rows.isEmpty() && currentSourceRow() >= 0) rows << currentSourceRow();
    return rows;
}

void DataGrid::setCurrentSourceRow(int sourceRow) {
    const int row = m_model->rowOfSource(sourceRow);
    // Nothing happens when the source row is not shown or there are no columns.
    if (row < 0 || m_model->columnCount() == 0) return;
    // The current column is kept, so moving between rows stays in the same column.
    const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : 0;
    m_view->setCurrentIndex(m_model->index(row, column));
}

void DataGrid::setPickList(const QString& field, const QStringList& items) {
    const int column = columnOf(field);
    // A field with no column is ignored.
    if (column >= 0) m_model->column(column).pickList = items;
}

bool DataGrid::takeEdit(int row, int column, const QVariant& typed) {
    // Returns false when no handler is set or the column is out of range; otherwise the handler's
    // answer is returned.
    if (!m_editHandler || column < 0 || column >= columns().size()) return false;
    return m_editHandler(m_model->sourceRow(row), columns()[column].field, typed);
}

void DataGrid::pressEllipsis(int row, int column) {
    const int sourceRow = m_model->sourceRow(row);
    const QString field = m_model->columns()[column].field;
    m_view->setCurrentIndex(m_model->index(row, column));
    if (m_buttonHandler) m_buttonHandler(sourceRow, field);
    // The handler runs before the signal is emitted.
    emit ellipsisClicked(sourceRow, field);
}

void DataGrid::clickTitle(int column, bool add) {
    if (column < 0 || column >= m_model->columnCount()) return;
    const QString field = m_model->columns()[column].field;
    // With keys [A asc], a plain click on A gives [A desc]; a Ctrl-click on B gives [A asc, B
    // asc]. A Ctrl-click on A then gives [B asc, A desc], because A is removed and appended again.
    // Field names are compared case-insensitively.
    QList<SortKey> keys = add ? m_model->sortKeys() : QList<SortKey>();
    Qt::SortOrder order = Qt::AscendingOrder;
    for (const SortKey& k : m_model->sortKeys())
        if (k.field.compare(field, Qt::CaseInsensitive) == 0 && k.order == Qt::AscendingOrder)
            order = Qt::DescendingOrder;
    keys.erase(
        std::remove_if(keys.begin(), keys.end(),
                       [&](const SortKey& k) { return k.field.compare(field, Qt::CaseInsensitive) == 0; }),
        keys.end());
    keys << SortKey{field, order};
    setSortMarkers(keys);
}

void DataGrid::setSortMarkers(const QList<SortKey>& markers) {
    if (m_model->pagedSource()) {
        // Read again from its first row in the new order.
        m_model->sortBy(markers);
        updateMarkers();
        m_view->scrollToTop();
        return;
    }
    const int current = currentSourceRow();
    m_model->sortBy(markers);
    updateMarkers();
    // For fully loaded sources, the same record stays current after the reorder.
    if (current >= 0) setCurrentSourceRow(current);
}

void DataGrid::updateMarkers() {
    QMap<int, Qt::SortOrder> markers;
    for (const SortKey& k : m_model->sortKeys()) markers.insert(columnOf(k.field), k.order);
    m_header->setSortMarkers(markers);
}

bool DataGrid::hasFooter() const {
    for (const GridColumn& c : m_model->columns())
        if (c.sumField == 1 || c.sumField == 2) return true;
    return false;
}

namespace {
// A sum as its column shows it: at the column's decimals, exact for amounts.
QString sumText(double value, int decimals) {
    // Negative decimals never take the Money path.
    if (decimals >= 0 && showsAsMoney(value, decimals)) return Money(value).rounded(decimals).toString(decimals);
    return formatNumber(value, gridNumberFormat(decimals));
}
}  // namespace

void DataGrid::computeFooters() const {
    const auto& columns = m_model->columns();
    m_footerTexts = QStringList();
    if (const PagedRecordSetModel* paged = m_model->pagedSource()) {
        // A list read in pages: the count and sums of all its rows, from its
        // aggregate (the rows read so far are only a part); "…" until read.
        const std::optional<PageTotals>& totals = paged->totals();
        for (const GridColumn& c : columns) {
            QString text;
            if (c.sumField == 2)
                text = QStringLiteral("合计： ") + (totals ? QString::number(totals->rows) : QStringLiteral("…"));
            else if (c.sumField == 1 && totals)
                if (const std::optional<double> sum = totals->sum(c.field)) text = sumText(*sum, c.decimals);
            m_footerTexts << text;
        }
        m_footersDirty = false;
        return;
    }
    const RecordSetModel* source = m_model->sourceModel();
    const int rows = m_model->rowCount();
    QVector<int> counted;  // the data rows the footer takes in
    counted.reserve(rows);
    for (int r = 0; r < rows; ++r)
        if (m_model->rowLook(r).inFooter) counted << m_model->sourceRow(r);
    for (int c = 0; c < columns.size(); ++c) {
        QString text;
        if (columns[c].sumField == 2) {
            text = QStringLiteral("合计： ") + QString::number(counted.size());
        } else if (columns[c].sumField == 1 && source) {
            // The sum of what the rows show: each value as its cell writes
            // it (Money at the column's decimals), added exactly; so the
            // footer is the sum of the texts above it.
            const int sc = m_model->sourceColumn(c), decimals = columns[c].decimals;
            const RecordSet& data = source->recordSet();
            Money shown;
            double plain = 0;
            // Negative decimals go straight to the plain double sum.
            bool exact = decimals >= 0;
            for (int r : counted) {
                const double value = data.value(r, sc).toDouble();
                plain += value;
                if (exact && showsAsMoney(value, decimals))
                    shown += Money(value).rounded(decimals);
                else
                    exact = false;
            }
            text = exact ? shown.toString(decimals) : formatNumber(plain, gridNumberFormat(decimals));
        }
        m_footerTexts << text;
    }
    m_footersDirty = false;
}

QString DataGrid::footerText(int column) const {
    if (m_footersDirty) computeFooters();
    // A column outside the list gives an empty text.
    return m_footerTexts.value(column);
}

void DataGrid::updateFooter() {
    m_footer->setVisible(hasFooter());
    m_footer->setFixedHeight(fontMetrics().height() + 10);
    m_footer->update();
}

// Until a key is set, the context menu stays off.
void DataGrid::setLayoutBinding(TfrmData* data, const QString& key, const QStringList& fields) {
    m_data = data;
    m_layoutKey = key;
    m_layoutFields = fields;
}

QMenu* DataGrid::popupMenu() {
    // The menu is built on first use and reused after that.
    if (m_menu) return m_menu;
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("设置列显示"), this, [this] {
        if (m_data) openColumnChooser(*m_data, m_layoutKey, this);
    });
    m_menu->addAction(QStringLiteral("保存列属性"), this, [this] {
        if (m_data) saveLayout(*this, *m_data, m_layoutKey, 1);
    });
    m_menu->addAction(QStringLiteral("刷新"), this, [this] {
        if (m_data) applyLayout(*this, *m_data, m_layoutKey, m_layoutFields);
    });
    return m_menu;
}

bool DataGrid::isEditing() const {
    // An open editor is a shown child of the viewport (a closed one is
    // hidden before it goes).
    const auto children = m_view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Any visible direct child of the viewport is counted as an open editor.
    return std::any_of(children.begin(), children.end(), [](QWidget* w) { return w->isVisible(); });
}

bool DataGrid::currentCellHasList() const {
    const QModelIndex index = m_view->currentIndex();
    // True only for a valid, editable cell with a pick list while no editor is open.
    return index.isValid() && !isEditing() && !m_model->columns()[index.column()].pickList.isEmpty() &&
           (index.flags() & Qt::ItemIsEditable);
}

bool DataGrid::openCellList() {
    if (!currentCellHasList()) return false;
    const QModelIndex index = m_view->currentIndex();
    m_listRequested = true;
    m_view->edit(index);
    // The flag is cleared again when edit() opened no editor, so it does not carry over to a later
    // edit; true is returned either way.
    if (!isEditing()) m_listRequested = false;
    return true;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // A viewport resize refits the columns, and the event is still passed on.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize) fitColumns();
    // While a cell is edited its editor has the keys, not the view.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter or F2 on a cell with a pick list opens the list and consumes the key.
        if ((enter || key == Qt::Key_F2) && openCellList()) return true;
        // Otherwise Enter chooses the current row when row choosing is on and a row is current.
        if (m_choosesOnEnter && enter && currentSourceRow() >= 0) {
            emit rowChosen();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
