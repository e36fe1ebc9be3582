/*
 * Two grids side by side for choosing codes from a list: the left grid holds the unchosen rows,
 * and the right grid holds the chosen codes with their names. m_all keeps the full list given to
 * load(). Every move rebuilds both sides through show() from m_all and the list of chosen codes,
 * so the right-hand order is the order in which codes were chosen. Arrow buttons and double-clicks
 * move the current row or all rows. Column widths come from the configured layouts and shrink to
 * fit each grid's viewport when it is shown or resized.
 */
#include "ChooserLists.h"

#include <QEvent>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"

ChooserLists::ChooserLists(TfrmData& data, Config config, QWidget* parent)
    : QWidget(parent), m_data(data), m_config(std::move(config)) {
    m_leftGrid = new DataGrid(this);
    m_leftGrid->setObjectName("DBGELeft");
    m_leftGrid->setSourceModel(&m_left);
    m_rightGrid = new DataGrid(this);
    m_rightGrid->setObjectName("DBGERight");
    m_rightGrid->setSourceModel(&m_right);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    // Each entry gives the caption, the object name, the direction (true moves left to right) and
    // whether all rows move.
    const std::tuple<const char*, const char*, bool, bool> buttons[] = {{">", "btnRight", true, false},
                                                                        {">>", "btnAllRight", true, true},
                                                                        {"<", "btnLeft", false, false},
                                                                        {"<<", "btnAllLeft", false, true}};
    for (const auto& [caption, name, right, all] : buttons) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFixedWidth(40);
        arrows->addWidget(b);
        connect(b, &QPushButton::clicked, this,
                [this, right = right, all = all] { all ? moveAll(right) : moveCurrent(right); });
    }
    arrows->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(m_config.leftCaption, this), 0, 0);
    grid->addWidget(new QLabel(m_config.rightCaption, this), 0, 2);
    grid->addWidget(m_leftGrid, 1, 0);
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(m_rightGrid, 1, 2);
    // These filters refit the columns whenever a viewport is shown or resized.
    m_leftGrid->view()->viewport()->installEventFilter(this);
    m_rightGrid->view()->viewport()->installEventFilter(this);
    connect(m_leftGrid->view(), &QAbstractItemView::doubleClicked, this, [this] { moveCurrent(true); });
    connect(m_rightGrid->view(), &QAbstractItemView::doubleClicked, this, [this] { moveCurrent(false); });
}

// show() fills both models before the layouts are applied, and the widths are fitted last. A
// chosen code missing from all still appears on the right, with an empty name.
void ChooserLists::load(const RecordSet& all, const QStringList& chosen) {
    m_all = all;
    show(chosen);
    applyLayout(*m_leftGrid, m_data, m_config.leftLayout);
    applyLayout(*m_rightGrid, m_data, m_config.rightLayout);
    fitColumns(m_leftGrid);
    fitColumns(m_rightGrid);
}

// Columns keep their layout widths unless the sum exceeds the viewport. Then each width shrinks in
// proportion, using integer division: widths 100 and 200 in a 150-wide viewport become 50 and 100.
// A viewport width of zero keeps the layout widths.
void ChooserLists::fitColumns(DataGrid* grid) {
    // From the layout's widths each time: a grid not shown yet has no width to fit.
    if (!grid->isVisible()) return;
    const int available = grid->view()->viewport()->width();
    int total = 0;
    for (const GridColumn& c : grid->columns()) total += c.width;
    for (int c = 0; c < grid->columns().size(); ++c) {
        const int width = grid->columns()[c].width;
        grid->setColumnWidth(c, total > available && available > 0 ? width * available / total : width);
    }
}

bool ChooserLists::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        if (watched == m_leftGrid->view()->viewport()) fitColumns(m_leftGrid);
        if (watched == m_rightGrid->view()->viewport()) fitColumns(m_rightGrid);
    }
    // The event is always passed on; refitting never consumes it.
    return QWidget::eventFilter(watched, event);
}

void ChooserLists::show(const QStringList& chosen) {
    // Left rows keep all the columns of m_all, while right rows carry only the configured code and
    // name columns.
    RecordSet left(m_all.columns());
    RecordSet right({m_config.codeColumn, m_config.nameColumn});
    QHash<QString, QString> names;
    for (int r = 0; r < m_all.rowCount(); ++r) {
        const QString code = m_all.value(r, m_config.codeColumn).toString();
        // If a code repeats in m_all, the name from its last row wins.
        names.insert(code, m_all.value(r, m_config.nameColumn).toString());
        if (!chosen.contains(code)) left.appendRow(m_all.row(r));
    }
    // Right rows follow the order of chosen, not the order of m_all.
    for (const QString& code : chosen) right.appendRow({code, names.value(code)});
    m_left.setRecordSet(left);
    m_right.setRecordSet(right);
}

QStringList ChooserLists::chosenCodes() const {
    QStringList codes;
    for (int r = 0; r < m_right.rowCount(); ++r) codes << m_right.value(r, m_config.codeColumn).toString();
    return codes;
}

QStringList ChooserLists::leftCodes() const {
    QStringList codes;
    for (int r = 0; r < m_left.rowCount(); ++r) codes << m_left.value(r, m_config.codeColumn).toString();
    return codes;
}

// Moving right appends the code to the end of the chosen list, and moving left drops every copy of
// it. After the rebuild, the same row index in the source grid stays current, clamped to the last
// row, so repeated clicks move the next entry.
void ChooserLists::moveCurrent(bool toRight) {
    DataGrid* from = toRight ? m_leftGrid : m_rightGrid;
    const int row = from->currentSourceRow();
    const RecordSetModel& model = toRight ? m_left : m_right;
    // With no current row, or a row past the model's end, nothing moves.
    if (row < 0 || row >= model.rowCount()) return;
    const QString code = model.value(row, m_config.codeColumn).toString();
    QStringList chosen = chosenCodes();
    if (toRight)
        chosen << code;
    else
        chosen.removeAll(code);
    show(chosen);
    if (model.rowCount() > 0) from->setCurrentSourceRow(std::min(row, model.rowCount() - 1));
}

void ChooserLists::moveAll(bool toRight) {
    QStringList chosen = chosenCodes();
    // The left codes are appended in their grid order after the codes already chosen.
    if (toRight) chosen += leftCodes();
    // Moving all left empties the chosen list.
    show(toRight ? chosen : QStringList());
}

// Both choosers are created without a parent and handed to the tab widget, which reparents them.
// The out parameters give the caller direct access to them.
QTabWidget* ChooserLists::colourSizePages(TfrmData& data, QWidget* parent, ChooserLists*& colours,
                                          ChooserLists*& sizes) {
    auto* pages = new QTabWidget(parent);
    pages->setObjectName("PageControl1");
    colours = new ChooserLists(data, {QStringLiteral("未选中颜色"), QStringLiteral("已选中颜色"), "color",
                                      "colorRight", "colorCode", "colorName"});
    sizes = new ChooserLists(data, {QStringLiteral("未选中尺码"), QStringLiteral("已选择尺码"), "size",
                                    "sizeRight", "sizeCode", "sizeName"});
    pages->addTab(colours, QStringLiteral("包含的颜色"));
    pages->addTab(sizes, QStringLiteral("包含的尺码"));
    pages->setCurrentIndex(0);
    return pages;
}
