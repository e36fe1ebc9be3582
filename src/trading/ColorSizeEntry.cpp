/*
 * Shows the colour × size grid of one goods item: an editable entry grid of whole quantities and,
 * in a tab, the depot's stock of each variant with subtotals. Colours and sizes come from the
 * goods catalogue as parallel code and name lists. Codes drive the stock lookups and names label
 * the headers, and save() reads those header names back. checkGridEntry is the check callers run
 * before opening the window.
 */
#include "ColorSizeEntry.h"

#include "masters/GoodsCatalogue.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/MessageService.h"
#include "common/NumericInput.h"
#include "app/LotLedger.h"

namespace {
const QString kTip = QStringLiteral("提示");

// Cells of the entry grid take whole, non-negative numbers: anything else
// is refused with a message and the cell keeps what it had (never altered
// on the way in, so "2.5" does not become 25).
class WholeNumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return new QLineEdit(parent);
    }
    // Refused text shows the message and returns before setData, so the cell keeps its old value.
    // Accepted text is stored as its integer, so "007" becomes "7", and empty text clears the
    // cell.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
        if (!text.isEmpty()) {
            const QString refusal = quantityRefusal(text, 0);
            if (!refusal.isEmpty()) {
                MessageService::information(editor->window(), refusal, kTip);
                return;
            }
        }
        model->setData(index, text.isEmpty() ? QString() : QString::number(text.toInt()));
    }
};

// Codes and names are parallel: index i of each describes the same colour or size.
struct Axis {
    QStringList codes;
    QStringList names;
};

Axis axis(const QList<QPair<QString, QString>>& codesAndNames) {
    Axis a;
    // The comma operator appends to both lists in one statement, keeping them aligned.
    for (const auto& [code, name] : codesAndNames) a.codes << code, a.names << name;
    return a;
}

Axis colours(Database& db, const QString& goods) {
    return axis(GoodsCatalogue(db).colours(goods));
}

Axis sizes(Database& db, const QString& goods) {
    return axis(GoodsCatalogue(db).sizes(goods));
}

QTableWidgetItem* numberItem(int n) {
    auto* item = new QTableWidgetItem(QString::number(n));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QTableWidget* makeGrid(QWidget* parent, const QString& name, const Axis& rows, const Axis& columns,
                       bool totals) {
    // With totals, the grid gains one column here and one row below for subtotals. For example,
    // two colours and three sizes make a 3 × 4 stock grid but a 2 × 3 entry grid.
    auto* grid = new QTableWidget(rows.names.size(), columns.names.size() + (totals ? 1 : 0), parent);
    grid->setObjectName(name);
    QStringList across = columns.names;
    QStringList down = rows.names;
    if (totals) {
        across << QStringLiteral("小计");
        down << QStringLiteral("小计");
        grid->setRowCount(down.size());
    }
    grid->setHorizontalHeaderLabels(across);
    grid->setVerticalHeaderLabels(down);
    grid->setCornerButtonEnabled(false);
    grid->horizontalHeader()->setDefaultSectionSize(60);
    // The corner cell names the two axes.
    auto* corner = new QLabel(QStringLiteral("色\\码"), grid);
    corner->setObjectName("lblCorner");
    corner->setAlignment(Qt::AlignCenter);
    // The vertical header is widened so the corner label fits.
    grid->verticalHeader()->setMinimumWidth(corner->sizeHint().width() + 8);
    // The label sits over the header corner. It is repositioned whenever either header's geometry
    // changes, and once right away.
    auto place = [grid, corner] {
        corner->setGeometry(grid->frameWidth(), grid->frameWidth(), grid->verticalHeader()->width(),
                            grid->horizontalHeader()->height());
    };
    QObject::connect(grid->verticalHeader(), &QHeaderView::geometriesChanged, corner, place);
    QObject::connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, corner, place);
    place();
    return grid;
}
}  // namespace

QString checkGridEntry(QWidget* parent, Database& db, const QString& goodsCode, bool a, bool b, bool c) {
    // Checks run in this order: empty code, unknown goods, stopped goods. Each switch only
    // silences its own message, and an empty string is returned either way.
    if (goodsCode.trimmed().isEmpty()) {
        if (c) MessageService::information(parent, QStringLiteral("请先选择货品！"), kTip);
        return {};
    }
    const GoodsCatalogue::Item goods = GoodsCatalogue(db).item(goodsCode.trimmed());
    if (!goods.found) {
        if (b) MessageService::information(parent, QStringLiteral("无效的货品代码，请重新选择货品！"), kTip);
        return {};
    }
    if (goods.stopped) {
        if (a) MessageService::information(parent, QStringLiteral("此货品已停用，请重新选择货品！"), kTip);
        return {};
    }
    return goods.name;
}

TfrmColorSizeEntry::TfrmColorSizeEntry(TfrmData& data, const QString& callerKey, const QString& depot,
                                       const QString& goodsCode, const QString& goodsName, int displayMode,
                                       QWidget* parent)
    : QDialog(parent), m_callerKey(callerKey) {
    setObjectName("frmColorSizeEntry");
    setWindowTitle("[" + goodsCode + "]" + goodsName);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Database& db = data.conn();
    const Axis rows = colours(db, goodsCode);
    const Axis columns = sizes(db, goodsCode);

    m_top = new QWidget(this);
    auto* top = new QHBoxLayout(m_top);
    top->setContentsMargins(0, 0, 0, 0);
    m_showStock = new QCheckBox(QStringLiteral("显示库存信息"), m_top);
    m_showStock->setObjectName("cbShowStock");
    m_showStock->setChecked(true);
    // The checkbox only appears when a depot is given.
    m_showStock->setVisible(!depot.trimmed().isEmpty());
    auto* saveButton = new QPushButton(QStringLiteral("保存"), m_top);
    saveButton->setObjectName("btnSave");
    auto* quit = new QPushButton(QStringLiteral("退出"), m_top);
    quit->setObjectName("btnQuit");
    top->addWidget(m_showStock);
    top->addStretch();
    top->addWidget(saveButton);
    top->addWidget(quit);
    connect(saveButton, &QPushButton::clicked, this, &TfrmColorSizeEntry::save);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    m_entry = makeGrid(this, "sgEntry", rows, columns, false);
    m_entry->setItemDelegate(new WholeNumberDelegate(m_entry));

    auto* pages = new QTabWidget(this);
    m_stock = makeGrid(pages, "sgStock", rows, columns, true);
    m_stock->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pages->addTab(m_stock, QStringLiteral("库存信息"));

    // Stock of each variant in the depot, with the row, column and grand totals.
    QVector<int> columnTotals(columns.codes.size() + 1, 0);
    // columnTotals has one slot per size plus a last one, fed by the row totals, for the grand
    // total. For example, stock 1, 2 for the first colour and 3, 4 for the second gives row totals
    // 3 and 7, column totals 4 and 6, and 10 in the corner.
    for (int r = 0; r < rows.codes.size(); ++r) {
        int rowTotal = 0;
        for (int c = 0; c < columns.codes.size(); ++c) {
            // Stock comes back as a floating value and is rounded to a whole count for display.
            const int n = qRound(LotLedger::stockOf(db, goodsCode, rows.codes[r], columns.codes[c], depot));
            m_stock->setItem(r, c, numberItem(n));
            rowTotal += n;
            columnTotals[c] += n;
        }
        m_stock->setItem(r, columns.codes.size(), numberItem(rowTotal));
        columnTotals[columns.codes.size()] += rowTotal;
    }
    // The extra row, at index rows.codes.size(), holds the column totals and the grand total.
    for (int c = 0; c <= columns.codes.size(); ++c)
        m_stock->setItem(rows.codes.size(), c, numberItem(columnTotals[c]));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_top);
    layout->addWidget(m_entry, 1);
    layout->addWidget(pages, 1);
    resize(560, kTallHeight);

    // Mode 1 hides the buttons and the entry grid, leaving only the stock tab.
    const bool stockOnly = displayMode == 1;
    m_top->setVisible(!stockOnly);
    m_entry->setVisible(!stockOnly);
    // The stock tab shows, and the window is fixed at the tall height, in stock-only mode or when
    // the box is checked and a depot is given. Otherwise the window takes the short height.
    auto applyForm = [this, pages, depot, stockOnly](bool showStock) {
        const bool tall = stockOnly || (showStock && !depot.trimmed().isEmpty());
        pages->setVisible(tall);
        setFixedHeight(tall ? kTallHeight : kShortHeight);
    };
    connect(m_showStock, &QCheckBox::toggled, this, applyForm);
    // Called once with true to match the checkbox's initial state.
    applyForm(true);
}

void TfrmColorSizeEntry::save() {
    m_result.clear();
    m_total = 0;
    // Cells are read row by row, column by column, so the result follows grid order; empty cells
    // are skipped.
    for (int r = 0; r < m_entry->rowCount(); ++r)
        for (int c = 0; c < m_entry->columnCount(); ++c) {
            const QTableWidgetItem* item = m_entry->item(r, c);
            if (!item || item->text().trimmed().isEmpty()) continue;
            bool ok = false;
            const int quantity = item->text().trimmed().toInt(&ok);
            if (!ok) continue;  // the cell editor takes whole numbers only
            // Colour and size are taken as header names, not codes. A 3 in one colour's row and
            // one size's column becomes one entry carrying those two names.
            m_result << SizeQuantity{m_entry->verticalHeaderItem(r)->text(),
                                     m_entry->horizontalHeaderItem(c)->text(), quantity};
            m_total += quantity;
        }
    // accept() ends the modal run with Accepted, which callers check before reading result().
    accept();
}
