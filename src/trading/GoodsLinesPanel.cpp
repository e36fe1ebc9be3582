/*
 * Hosts a bill's goods lines: a grid over the working lines model, the colour × size and barcode
 * entry panels above it, and a tool bar of line actions below. Lines arrive from the colour × size
 * panel's linesReady, from barcode scans, from the goods picker and from codes typed into the
 * grid. Each path appends or replaces lines in m_lines and then refreshes the colour and size pick
 * lists through fillChoices. Cell edits pass through the grid's edit handler, which checks goods
 * codes and the quantity, price, discount and ml values before they are stored. setEditing
 * switches the panel between viewing and editing, and the chosen entry panel is remembered per
 * window class.
 */
#include "GoodsLinesPanel.h"

#include "engine/ValueRules.h"

#include <QFrame>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "BarcodePanel.h"
#include "ColorSizePanel.h"
#include "GoodsEntry.h"
#include "app/Data.h"
#include "app/IniFile.h"
#include "app/MessageService.h"
#include "app/WindowRegistry.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "common/NumericInput.h"
#include "masters/GoodsCatalogue.h"

namespace {
const QString kTip = QStringLiteral("提示");
}

GoodsLinesPanel::GoodsLinesPanel(TfrmData& data, const BillKindDescription& kind, BillLinesContext context,
                                 QWidget* parent)
    : BillLinesPanel(parent), m_data(data), m_kind(kind), m_context(std::move(context)),
      m_lines(data.conn(), kind) {
    // Money decimals are set before any lines are loaded.
    m_lines.setMoneyDecimals(data.session().moneyDecimals);
    setObjectName("pnlLines");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The entry panel gets the same depot callback as this panel, so it reads the bill's depot at
    // the time of use.
    m_colorSizePanel = new ColorSizePanel(m_data, m_kind.goods, m_context.depot, this);
    m_barcodePanel = new BarcodePanel(this);
    layout->addWidget(m_colorSizePanel);
    layout->addWidget(m_barcodePanel);
    connect(m_colorSizePanel, &ColorSizePanel::goodsCodeChanged, this,
            [this](const QString& code) { m_currentGoods = code; });
    connect(m_colorSizePanel, &ColorSizePanel::linesReady, this,
            [this](const QList<BillLine>& lines, const QString& name) {
                // Each variant line is appended with the panel's goods name, and the last one
                // appended becomes current.
                for (const BillLine& line : lines) m_lines.append(line, name);
                if (!lines.isEmpty()) m_grid->setCurrentSourceRow(m_lines.count() - 1);
                fillChoices();
            });
    connect(m_barcodePanel, &BarcodePanel::scanned, this, &GoodsLinesPanel::scan);

    m_grid = new DataGrid(this);
    m_grid->setFitsWidth(true);  // a bill reads without scrolling sideways
    m_grid->setObjectName("gridLines");
    m_grid->setSourceModel(&m_lines.model());
    m_grid->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                                    QAbstractItemView::SelectedClicked);
    // The panel filters the grid view's keys itself; see eventFilter.
    m_grid->view()->installEventFilter(this);
    m_grid->setButtonHandler([this](int row, const QString& field) {
        // The goodsCode cell's button acts only while editing, and it replaces that line's goods
        // through the picker.
        if (m_editing && field.compare("goodsCode", Qt::CaseInsensitive) == 0) replaceLineGoods(row);
    });
    // What is typed into a cell is checked before it is stored.
    m_grid->setEditHandler([this](int row, const QString& field, const QVariant& typed) {
        // A true result means the typed text was refused, or was already applied by these methods.
        if (!m_editing || row < 0) return false;
        if (field.compare("goodsCode", Qt::CaseInsensitive) == 0) return retypeGoods(row, typed.toString());
        return refuseValue(row, field, typed.toString());
    });
    // The colour and size lists are those of the line being edited.
    connect(m_grid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { fillChoices(); });
    layout->addWidget(m_grid, 1);

    m_lineToolBar = new QFrame(this);
    m_lineToolBar->setObjectName("pnlLineToolBar");
    auto* row = new QHBoxLayout(m_lineToolBar);
    row->setContentsMargins(4, 2, 4, 2);
    QList<std::pair<const char*, QString>> buttons = {
        {"btnClearLines", QStringLiteral("清空")},    {"btnDeleteLine", QStringLiteral("删行")},
        {"btnPickGoods", QStringLiteral("逐条录入")}, {"btnColorSize", QStringLiteral("二维录入")},
        {"btnBarcode", QStringLiteral("条码录入")},   {"btnStockPeek", QStringLiteral("显示库存")}};
    // The history button exists only when the kind has a caption for it, so button("btnHistory")
    // can return null.
    if (!m_kind.goods.historyCaption.isEmpty()) buttons.append({"btnHistory", m_kind.goods.historyCaption});
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(caption, m_lineToolBar);
        b->setObjectName(name);
        // The buttons take no keyboard focus, so clicking them leaves focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
    }
    button("btnColorSize")->setCheckable(true);
    button("btnBarcode")->setCheckable(true);
    // The saved choice is checked before the toggled handlers are connected, so nothing is shown
    // here; setEditing later shows the panel whose button is checked.
    const QString entry = m_data.config().readString("Entry", m_kind.windowClass);
    if (entry == "colorSize") button("btnColorSize")->setChecked(true);
    if (entry == "barcode") button("btnBarcode")->setChecked(true);
    row->addStretch();
    connect(button("btnClearLines"), &QPushButton::clicked, this, &GoodsLinesPanel::clearLines);
    connect(button("btnDeleteLine"), &QPushButton::clicked, this, &GoodsLinesPanel::deleteLine);
    connect(button("btnPickGoods"), &QPushButton::clicked, this, &GoodsLinesPanel::pickGoods);
    connect(button("btnColorSize"), &QPushButton::toggled, this, &GoodsLinesPanel::showColorSizePanel);
    connect(button("btnBarcode"), &QPushButton::toggled, this, &GoodsLinesPanel::showBarcodePanel);
    connect(button("btnStockPeek"), &QPushButton::clicked, this, &GoodsLinesPanel::peekStock);
    if (QPushButton* history = button("btnHistory"))
        connect(history, &QPushButton::clicked, this, &GoodsLinesPanel::showHistory);
    layout->addWidget(m_lineToolBar);
    // Every change in the working lines is passed on as the base class's changed signal.
    connect(&m_lines, &WorkingLines::changed, this, &BillLinesPanel::changed);
}

QPushButton* GoodsLinesPanel::button(const QString& objectName) const {
    return m_lineToolBar->findChild<QPushButton*>(objectName);
}

void GoodsLinesPanel::load(const QString& billCode) {
    m_lines.load(billCode);
    showLayout();
}

void GoodsLinesPanel::takeLines(const RecordSet& outstanding) {
    m_lines.replaceAll(outstanding, "number1");
    showLayout();
    // The outstanding rows replace all current lines, and the first of them becomes current.
    if (m_lines.count() > 0) m_grid->setCurrentSourceRow(0);
    fillChoices();
}

void GoodsLinesPanel::showLayout() {
    applyLayout(*m_grid, m_data, m_kind.goods.layout);
}

void GoodsLinesPanel::setEditing(bool editing) {
    m_editing = editing;
    // These three buttons follow the editing state; the tool bar as a whole is also hidden while
    // viewing.
    for (const char* name : {"btnBarcode", "btnPickGoods", "btnDeleteLine"}) button(name)->setEnabled(editing);
    if (QPushButton* history = button("btnHistory"))
        history->setEnabled(!m_kind.goods.historyKey.isEmpty() && WindowRegistry::contains("TfrmHistoryMessage"));
    m_lines.model().setEditable(editing);
    m_lineToolBar->setVisible(editing);
    // An entry panel shows only while editing and while its button is checked.
    m_colorSizePanel->setVisible(editing && button("btnColorSize")->isChecked());
    m_barcodePanel->setVisible(editing && button("btnBarcode")->isChecked());
}

bool GoodsLinesPanel::focusEntry() {
    // isVisibleTo(this) checks visibility relative to this panel, so it answers before the window
    // is on screen; the barcode panel wins if both are visible.
    if (m_barcodePanel->isVisibleTo(this)) {
        m_barcodePanel->reset();
        return true;
    }
    if (m_colorSizePanel->isVisibleTo(this)) {
        m_colorSizePanel->reset();
        return true;
    }
    return false;
}

void GoodsLinesPanel::setDefaultDiscount(double discount) {
    m_lines.setDefaultDiscount(discount);
    m_colorSizePanel->setDefaultDiscount(discount);
}

void GoodsLinesPanel::rememberEntryPanel() {
    // The toggled handlers uncheck the other button, so at most one is checked; an empty string
    // records that neither is chosen.
    const QString entry = button("btnBarcode")->isChecked()     ? QStringLiteral("barcode")
                          : button("btnColorSize")->isChecked() ? QStringLiteral("colorSize")
                                                                : QString();
    // An unchanged choice writes nothing.
    if (m_data.config().readString("Entry", m_kind.windowClass) == entry) return;
    try {
        m_data.config().writeString("Entry", m_kind.windowClass, entry);
    } catch (const std::exception&) {
        // A settings file that cannot be written only forgets the choice.
    }
}

void GoodsLinesPanel::resetEntry() {
    if (m_colorSizePanel->isVisibleTo(this)) m_colorSizePanel->reset();
    if (m_barcodePanel->isVisibleTo(this)) m_barcodePanel->reset();
}

QVariant GoodsLinesPanel::storedKey(int row) const {
    return m_lines.model().value(row, m_kind.storage.lineIdColumn);
}

// Rows must come largest first, so each removal leaves the indexes still to remove valid: removing
// 5 then 2 works, but 2 then 5 would take the wrong row.
void GoodsLinesPanel::removeRows(const QList<int>& rowsDescending) {
    for (int row : rowsDescending) m_lines.removeLine(row);
}

void GoodsLinesPanel::focusCell(int row, const QString& column) {
    if (row < 0 || row >= count()) return;
    m_grid->setCurrentSourceRow(row);
    // The generic "number" maps to the kind's quantity column; for an unknown column only the row
    // moves.
    const int c = m_grid->columnOf(column == "number" ? m_kind.goods.quantityColumn : column);
    QTableView* view = m_grid->view();
    if (c >= 0) view->setCurrentIndex(view->model()->index(view->currentIndex().row(), c));
    view->setFocus();
}

const RecordSet& GoodsLinesPanel::printRows() const {
    return m_lines.model().recordSet();
}

void GoodsLinesPanel::saveLayout() {
    ::saveLayout(*m_grid, m_data, m_kind.goods.layout, 0);
}

bool GoodsLinesPanel::hasWork() const {
    // Blank lines, such as the one startNew adds, do not count as work.
    for (int r = 0; r < m_lines.count(); ++r)
        if (!m_lines.isBlank(r)) return true;
    return false;
}

void GoodsLinesPanel::startNew() {
    // A new bill starts with a single empty line, made current in its goods code column.
    m_lines.append(BillLine{}, {});
    m_grid->setCurrentSourceRow(0);
    QTableView* view = m_grid->view();
    const int column = m_grid->columnOf("goodsCode");
    if (column >= 0) view->setCurrentIndex(view->model()->index(0, column));
}

void GoodsLinesPanel::dropBlankLines() {
    // The loop walks backwards, so removals do not shift rows that are still to be checked.
    for (int r = m_lines.count() - 1; r >= 0; --r)
        if (m_lines.isBlank(r)) m_lines.removeLine(r);
}

// ---- the line tool bar ----

void GoodsLinesPanel::clearLines() {
    // Loading an empty bill code empties the lines.
    m_lines.load({});
    showLayout();
}

void GoodsLinesPanel::deleteLine() {
    const int row = m_grid->currentSourceRow();
    if (row >= 0) m_lines.removeLine(row);
}

void GoodsLinesPanel::pickGoods() {
    // A kind that sets this message needs a depot before picking; with a blank depot the message
    // shows and the picker stays closed.
    if (!m_kind.goods.pickNeedsDepotMessage.isEmpty() && m_context.depot().trimmed().isEmpty()) {
        MessageService::information(this, m_kind.goods.pickNeedsDepotMessage, kTip);
        return;
    }
    pickGoodsForBill(m_data, m_kind.goods.pickerAddMode, this, [this](const GoodsPick& pick) {
        // Picked goods are appended with the picker's number, discount and price; the money is
        // passed as 0.
        m_lines.append(BillLine{pick.goodsCode, {}, {}, pick.number, pick.discount, pick.price, 0}, pick.goodsName);
        m_grid->setCurrentSourceRow(m_lines.count() - 1);
        m_currentGoods = pick.goodsCode;
        fillChoices();
    });
}

void GoodsLinesPanel::replaceLineGoods(int row) {
    if (row < 0) return;
    if (!m_kind.goods.replaceNeedsDepotMessage.isEmpty() && m_context.depot().trimmed().isEmpty()) {
        MessageService::information(this, m_kind.goods.replaceNeedsDepotMessage, kTip);
        return;
    }
    pickGoodsForBill(m_data, m_kind.goods.pickerReplaceMode, this, [this, row](const GoodsPick& pick) {
        // The line may have gone while the picker was open, so a row past the end is ignored.
        if (row >= m_lines.count()) return;
        m_lines.replaceGoods(row, BillLine{pick.goodsCode, {}, {}, pick.number, pick.discount, pick.price, 0},
                             pick.goodsName);
        m_currentGoods = pick.goodsCode;
        fillChoices();
    });
}

void GoodsLinesPanel::enterGoodsCode(int row) {
    if (row < 0 || row >= m_lines.count()) return;
    const QString code = m_lines.model().value(row, "goodsCode").toString().trimmed();
    // Reached by Enter on a goodsCode cell that holds a code but no name; a blank code does
    // nothing.
    if (code.isEmpty()) return;
    QString name;
    double price = 0;
    if (!lookupBillGoods(this, m_data.conn(), code, m_kind.goods.typedPrice, name, price,
                         m_kind.goods.typedAcceptsStopped)) return;
    // The line stores the code as the catalogue stores it, which may differ from the typed text.
    const QString stored = GoodsCatalogue(m_data.conn()).storedCode(code);
    // The quantity is 1, unless the kind keeps what the line already had.
    const double number =
        m_kind.goods.typedKeepsQuantity ? m_lines.model().value(row, m_lines.quantityColumn()).toDouble() : 1;
    m_lines.replaceGoods(row, BillLine{stored, {}, {}, number, 1, price, 0}, name);
    m_currentGoods = stored;
    fillChoices();
}

bool GoodsLinesPanel::retypeGoods(int row, const QString& typed) {
    const QString code = typed.trimmed();
    const QString old = m_lines.model().value(row, "goodsCode").toString();
    if (code.isEmpty()) return false;
    // The same code, ignoring case, on a line that already has a name needs no lookup.
    if (code.compare(old, Qt::CaseInsensitive) == 0 && !m_lines.model().value(row, "goodsName").toString().isEmpty())
        return true;  // the same goods: the line stays as it is
    QString name;
    double price = 0;
    if (!lookupBillGoods(this, m_data.conn(), code, m_kind.goods.typedPrice, name, price,
                         m_kind.goods.typedAcceptsStopped))
        return true;  // refused: the cell keeps its goods
    GoodsCatalogue catalogue(m_data.conn());
    const QString stored = catalogue.storedCode(code);
    const double number = m_lines.model().value(row, m_lines.quantityColumn()).toDouble();
    // Colour and size stay only where the new goods comes in them.
    const QStringList colours = catalogue.colourNames(stored), sizes = catalogue.sizeNames(stored);
    QString colour = m_lines.model().value(row, "colorName").toString();
    QString size = m_lines.model().value(row, "sizeName").toString();
    if (!colours.contains(colour)) colour.clear();
    if (!sizes.contains(size)) size.clear();
    // A line with quantity 0 in a kind that does not keep quantities gets 1; a line with 5 keeps 5
    // in either case.
    const double kept = number > 0 || m_kind.goods.typedKeepsQuantity ? number : 1;
    m_lines.replaceGoods(row, BillLine{stored, colour, size, kept, 1, price, 0}, name);
    // Colour and size are also written to the model directly, whether they were kept or cleared.
    m_lines.model().setValue(row, "colorName", colour);
    m_lines.model().setValue(row, "sizeName", size);
    m_currentGoods = stored;
    // The line being edited is the current one: its lists are these.
    m_grid->setPickList("colorName", colours);
    m_grid->setPickList("sizeName", sizes);
    return true;
}

bool GoodsLinesPanel::refuseQuantity(const QString& typed) {
    // An empty message means the text passes; the session's quantity decimals and the kind's
    // negative rule decide.
    const QString message =
        ValueRules::quantityRefusal(typed, m_data.session().quantityDecimals, m_kind.negativeQuantities);
    if (message.isEmpty()) return false;
    MessageService::information(this, message, kTip);
    return true;
}

void GoodsLinesPanel::returnToCell(int row, const QString& field) {
    // Once the message has gone and the cell's editor closed: the cell again,
    // open for the value to be typed over (never the first field of the window).
    QTimer::singleShot(0, this, [this, row, field] {
        if (m_grid->isEditing() || m_grid->columnOf(field) < 0) return;
        focusCell(row, field);
        m_grid->view()->edit(m_grid->view()->currentIndex());
    });
}

bool GoodsLinesPanel::refuseValue(int row, const QString& field, const QString& typed) {
    QString message;
    if (field.compare(m_lines.quantityColumn(), Qt::CaseInsensitive) == 0) {
        // A quantity refusal shows its message inside refuseQuantity.
        if (!refuseQuantity(typed)) return false;
        returnToCell(row, field);
        return true;
    }
    if (field.compare("price", Qt::CaseInsensitive) == 0)
        message = ValueRules::priceRefusal(typed);
    else if (field.compare("discount", Qt::CaseInsensitive) == 0)
        message = ValueRules::discountRefusal(typed);
    else if (field.compare("ml", Qt::CaseInsensitive) == 0) {
        message = ValueRules::moneyRefusal(typed, QStringLiteral("抹零"));
        // Money::parse is dereferenced only after moneyRefusal accepted the text; the value is
        // then checked against the line's mlqje.
        if (message.isEmpty())
            message = ValueRules::roundingOffRefusal(*Money::parse(typed),
                                                     Money(m_lines.model().value(row, "mlqje").toDouble()));
    }
    // Fields other than quantity, price, discount and ml are never refused here.
    if (message.isEmpty()) return false;
    MessageService::information(this, message, kTip);
    returnToCell(row, field);
    return true;
}

void GoodsLinesPanel::fillChoices() {
    // With no current row the last line is used; with no lines at all, the lists stay as they are.
    const int row = m_grid->currentSourceRow() >= 0 ? m_grid->currentSourceRow() : m_lines.count() - 1;
    if (row < 0) return;
    const QString goods = m_lines.model().value(row, "goodsCode").toString();
    // A line without goods clears both lists.
    if (goods.isEmpty()) {
        m_grid->setPickList("colorName", {});
        m_grid->setPickList("sizeName", {});
        return;
    }
    GoodsCatalogue catalogue(m_data.conn());
    m_grid->setPickList("colorName", catalogue.colourNames(goods));
    m_grid->setPickList("sizeName", catalogue.sizeNames(goods));
}

void GoodsLinesPanel::showColorSizePanel(bool on) {
    // Checking one entry button unchecks the other, whose handler then hides its panel and saves
    // the new choice.
    if (on && button("btnBarcode")->isChecked()) button("btnBarcode")->setChecked(false);
    // While viewing, the choice is kept, but the panel stays hidden.
    m_colorSizePanel->setVisible(on && m_editing);
    if (on) m_colorSizePanel->reset();
    rememberEntryPanel();
}

void GoodsLinesPanel::showBarcodePanel(bool on) {
    if (on && button("btnColorSize")->isChecked()) button("btnColorSize")->setChecked(false);
    m_barcodePanel->setVisible(on && m_editing);
    if (on) m_barcodePanel->reset();
    rememberEntryPanel();
}

void GoodsLinesPanel::scan(const QString& barcode, const QString& typedQuantity) {
    // The quantity typed beside the barcode meets the same rule as the grid's.
    const QString typed = typedQuantity.trimmed().isEmpty() ? QStringLiteral("1") : typedQuantity;
    if (refuseQuantity(typed)) return;
    // parseNumber is dereferenced only after refuseQuantity accepted the same text.
    const double quantity = *ValueRules::parseNumber(typed);
    QString goods;
    const int before = m_lines.count();
    const bool blankLast = before > 0 && m_lines.isBlank(before - 1);
    // A failed scan returns here, leaving the current goods and row as they were.
    if (!m_lines.scanBarcode(this, barcode, quantity, m_kind.goods.barcodePrice,
                             m_kind.goods.unknownBarcodeMessage, &goods))
        return;
    m_currentGoods = goods;
    // The current row moves only when the scan added a line or filled a blank last line; any other
    // successful scan leaves it.
    if (m_lines.count() > before || (blankLast && !m_lines.isBlank(before - 1))) {
        m_grid->setCurrentSourceRow(m_lines.count() - 1);
        fillChoices();
    }
}

void GoodsLinesPanel::peekStock() {
    const QString depot = m_context.depot().trimmed();
    if (depot.isEmpty()) {
        MessageService::information(this, QStringLiteral("请先选择一个仓库！"), kTip);
        return;
    }
    // m_currentGoods is the last code set by any entry path, which may not be the current row's
    // goods.
    const QString name = checkGridEntry(this, m_data.conn(), m_currentGoods);
    if (name.isEmpty()) return;
    TfrmColorSizeEntry peek(m_data, m_kind.goods.callerKey, depot, m_currentGoods, name, 1, this);
    Windows::runModal(&peek);
}

void GoodsLinesPanel::showHistory() {
    const QString partner = m_context.partner();
    // A blank partner shows the kind's message instead of opening the history.
    if (partner.trimmed().isEmpty()) {
        MessageService::information(this, m_kind.goods.historyMissingMessage, kTip);
        return;
    }
    // The partner is handed to the history window under the key "partner".
    Windows::openModal(m_data, "TfrmHistoryMessage", WindowRequest{m_kind.goods.historyKey, {{"partner", partner}}},
                       this);
}

bool GoodsLinesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress && m_editing) {
        auto* key = static_cast<QKeyEvent*>(event);
        QTableView* view = m_grid->view();
        const int row = m_grid->currentSourceRow();
        // Enter or F2 first offers the current cell's pick list; if one opens, the key is
        // consumed.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F2) &&
            m_grid->openCellList())
            return true;
        // Any other Enter on a row is consumed; on a goods code cell with a code but no name it
        // looks the code up.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && row >= 0) {
            const QModelIndex index = view->currentIndex();
            if (m_grid->columns()[index.column()].field.compare("goodsCode", Qt::CaseInsensitive) == 0 &&
                !m_lines.model().value(row, "goodsCode").toString().trimmed().isEmpty() &&
                m_lines.model().value(row, "goodsName").toString().isEmpty())
                enterGoodsCode(row);
            return true;
        }
        // Down on the last line (or Insert) opens a new line to type into.
        const bool last = view->currentIndex().row() == view->model()->rowCount() - 1;
        // Insert, or Down on the last row or in an empty grid, adds a line only when the last line
        // already has a goods code, so at most one empty line trails; the key is consumed either
        // way.
        if (key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Down && (last || m_lines.count() == 0))) {
            if (m_lines.count() == 0 ||
                !m_lines.model().value(m_lines.count() - 1, "goodsCode").toString().isEmpty()) {
                m_lines.append(BillLine{}, {});
                m_grid->setCurrentSourceRow(m_lines.count() - 1);
                // The new row becomes current in the view's first column.
                view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
            }
            return true;
        }
    }
    // Other keys, and every key while viewing, go on to the base class.
    return BillLinesPanel::eventFilter(watched, event);
}
