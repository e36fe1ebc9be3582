#include "BillEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "GoodsEntryPanels.h"
#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "app/Windows.h"
#include "common/BillNumbering.h"
#include "common/DataGrid.h"
#include "common/GridDelegate.h"
#include "common/Layouts.h"
#include "common/WidgetHelpers.h"
#include "masters/SelectProvider.h"

namespace {
// The main tool bar: object name, caption, function key (0: none).
struct ToolButton {
    const char* name;
    QString caption;
    int key;
};

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}
}  // namespace

BillEditor::BillEditor(TfrmData& data, const BillEditorKind& kind, QWidget* parent)
    : QDialog(parent), m_data(data), m_kind(kind), m_store(data.conn(), kind.kind()), m_lines(data.conn()) {
    setObjectName(kind.windowClass);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QString dictCaption =
        lookupValue(data.conn(), "tDictBill", "caption", "id", QString::number(kind.kindId));
    setWindowTitle(dictCaption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildToolBar();
    layout->addWidget(findChild<QWidget*>("pnlToolBar"));

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName("splitter");
    m_listPanel = buildListPanel();
    auto* right = new QWidget(m_splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(buildHeader());
    rightLayout->addWidget(buildLinesPanel(), 1);
    m_splitter->addWidget(m_listPanel);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({360, 664});
    layout->addWidget(m_splitter, 1);

    auto* hint = new QLabel(kind.keyHint, this);
    hint->setObjectName("lblKeyHint");
    layout->addWidget(hint);
    resize(1024, 700);

    // Creating: tab order by position, the drop-downs, then the list.
    arrangeTabOrder(this, true);
    fillListFromQuery(data.conn(), "SELECT depotName FROM tDepot ORDER BY id", m_depot);
    fillListFromQuery(data.conn(), "SELECT EmpName FROM tEmployee ORDER BY id", m_handler);
    qApp->installEventFilter(this);
    enterBrowse();
    showList();
}

BillEditor::~BillEditor() {
    qApp->removeEventFilter(this);
}

QPushButton* BillEditor::button(const QString& objectName) const {
    return m_buttons.value(objectName);
}

QString BillEditor::billCode() const {
    return m_code->text();
}

void BillEditor::buildToolBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName("pnlToolBar");
    bar->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    QList<ToolButton> buttons = {
        {"btnNew", QStringLiteral("新增 "), Qt::Key_F2},   {"btnEdit", QStringLiteral("编辑"), Qt::Key_F3},
        {"btnDelete", QStringLiteral("删除"), Qt::Key_F4}, {"btnDraft", QStringLiteral("存为草稿"), 0},
        {"btnPost", m_kind.postCaption, Qt::Key_F6},       {"btnCancel", QStringLiteral("取消"), Qt::Key_F7},
    };
    if (!m_kind.settleWindow.isEmpty())
        buttons << ToolButton{"btnSettle", QStringLiteral("结算"), Qt::Key_F5};
    buttons << ToolButton{"btnFind", QStringLiteral("查找"), 0}
            << ToolButton{"btnPrior", QStringLiteral("前单"), Qt::Key_F8}
            << ToolButton{"btnNext", QStringLiteral("后单"), Qt::Key_F9}
            << ToolButton{"btnPrint", QStringLiteral("打印"), Qt::Key_F10}
            << ToolButton{"btnSizeAcross", QStringLiteral("尺码横排显示"), 0}
            << ToolButton{"btnClose", QStringLiteral("关闭"), Qt::Key_F12};
    for (const ToolButton& b : buttons) {
        auto* button = new QPushButton(b.caption, bar);
        button->setObjectName(b.name);
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty("functionKey", b.key);
        row->addWidget(button);
        m_buttons.insert(b.name, button);
    }
    row->addStretch();
    connect(button("btnNew"), &QPushButton::clicked, this, &BillEditor::newBill);
    connect(button("btnEdit"), &QPushButton::clicked, this, &BillEditor::editBill);
    connect(button("btnDelete"), &QPushButton::clicked, this, &BillEditor::deleteBill);
    connect(button("btnDraft"), &QPushButton::clicked, this, &BillEditor::saveDraft);
    connect(button("btnPost"), &QPushButton::clicked, this, &BillEditor::post);
    connect(button("btnCancel"), &QPushButton::clicked, this, &BillEditor::cancelEdit);
    if (QPushButton* settle = button("btnSettle"))
        connect(settle, &QPushButton::clicked, this, &BillEditor::settleBill);
    connect(button("btnFind"), &QPushButton::clicked, this, &BillEditor::findBill);
    connect(button("btnPrior"), &QPushButton::clicked, this, &BillEditor::priorBill);
    connect(button("btnNext"), &QPushButton::clicked, this, &BillEditor::nextBill);
    connect(button("btnPrint"), &QPushButton::clicked, this, &BillEditor::printBill);
    connect(button("btnSizeAcross"), &QPushButton::clicked, this, &BillEditor::showSizeAcross);
    connect(button("btnClose"), &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* BillEditor::buildListPanel() {
    auto* panel = new QWidget(m_splitter);
    panel->setObjectName("pnlList");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto radioRow = [panel, layout](std::initializer_list<std::pair<const char*, QString>> items) {
        auto* row = new QFrame(panel);
        row->setFrameShape(QFrame::StyledPanel);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 0, 4, 0);
        QList<QRadioButton*> out;
        for (const auto& [name, text] : items) {
            auto* radio = new QRadioButton(text, row);
            radio->setObjectName(name);
            h->addWidget(radio);
            out << radio;
        }
        h->addStretch();
        out.first()->setChecked(true);
        layout->addWidget(row);
        return out;
    };
    const auto period =
        radioRow({{"rbAllPeriods", QStringLiteral("全部")}, {"rbThisMonth", QStringLiteral("本月")}});
    m_allPeriods = period[0];
    m_thisMonth = period[1];
    QList<QRadioButton*> radios = period;
    if (m_kind.settlementFilter) {
        const auto settlement = radioRow({{"rbAllBills", QStringLiteral("全部")},
                                          {"rbOpenBills", QStringLiteral("未结算")},
                                          {"rbSettledBills", QStringLiteral("已结算")}});
        m_allBills = settlement[0];
        m_openBills = settlement[1];
        m_settledBills = settlement[2];
        radios << settlement;
    }
    for (QRadioButton* radio : radios) connect(radio, &QRadioButton::clicked, this, [this] { showList(); });

    m_listGrid = new DataGrid(panel);
    m_listGrid->setObjectName("gridList");
    m_listGrid->setSourceModel(&m_listModel);
    m_listGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_listGrid, 1);
    connect(m_listGrid->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (m_mode != Mode::Browse) return;
        m_atStart = m_atEnd = false;
        showRow(m_listGrid->layoutModel()->sourceRow(index.row()));
    });
    return panel;
}

QWidget* BillEditor::buildHeader() {
    m_header = new QFrame(this);
    m_header->setObjectName("pnlHeader");
    auto* outer = new QVBoxLayout(m_header);
    outer->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    m_title = new QLabel(windowTitle(), m_header);
    m_title->setObjectName("lbl9");
    QFont big = m_title->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    m_title->setFont(big);
    // The two-cell box of the date and the code.
    auto* box = new QFrame(m_header);
    box->setObjectName("pnlDateCode");
    box->setFrameShape(QFrame::Box);
    auto* boxGrid = new QGridLayout(box);
    boxGrid->setContentsMargins(4, 2, 4, 2);
    boxGrid->addWidget(new QLabel(QStringLiteral("日期"), box), 0, 0, Qt::AlignCenter);
    boxGrid->addWidget(new QLabel(QStringLiteral("单号"), box), 0, 1, Qt::AlignCenter);
    m_date = new QDateEdit(box);
    m_date->setObjectName("TPOrderDate");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_date->setMinimumWidth(120);
    m_code = new QLabel(box);
    m_code->setObjectName("lblBillCode");
    m_code->setMinimumWidth(150);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxGrid->addWidget(m_date, 1, 0);
    boxGrid->addWidget(m_code, 1, 1);
    top->addWidget(box);
    top->addStretch();
    top->addWidget(m_title);
    top->addStretch();
    outer->addLayout(top);

    auto* grid = new QGridLayout;
    m_partner = lineEdit("RzBEProvider", m_header);
    m_partnerButton = addPickButton(m_partner);
    connect(m_partnerButton, &QAction::triggered, this, [this] {
        const QString name = pickPartner(m_data, m_kind.partnerPickerMode, m_kind.partnerKind, this);
        if (!name.isEmpty()) m_partner->setText(name);
    });
    m_depot = new QComboBox(m_header);
    m_depot->setObjectName("cmbDepot");
    m_depot->setEditable(true);
    m_handler = new QComboBox(m_header);
    m_handler->setObjectName("cmbUserName");
    m_handler->setEditable(true);
    m_maker = lineEdit("edtMaker", m_header);
    m_oldBill = lineEdit("edtOldBill", m_header);
    m_orderCode = lineEdit("cmbOrderBill", m_header);
    m_orderButton = addPickButton(m_orderCode);
    connect(m_orderButton, &QAction::triggered, this, [this] {
        WindowRequest request{m_kind.linkChooserKey, {{"caller", m_kind.windowClass}}};
        request.values.insert("editor", QVariant::fromValue<QObject*>(this));
        Windows::openModal(m_data, "TfrmAboutBill", request, this);
    });
    m_remark = lineEdit("edtRemark", m_header);
    grid->addWidget(caption(m_kind.partnerCaption, m_header), 0, 0);
    grid->addWidget(m_partner, 0, 1);
    grid->addWidget(caption(QStringLiteral("仓    库："), m_header), 0, 2);
    grid->addWidget(m_depot, 0, 3);
    grid->addWidget(caption(QStringLiteral("经办人："), m_header), 0, 4);
    grid->addWidget(m_handler, 0, 5);
    grid->addWidget(caption(QStringLiteral("制单人："), m_header), 1, 0);
    grid->addWidget(m_maker, 1, 1);
    grid->addWidget(caption(QStringLiteral("手工单号："), m_header), 1, 2);
    grid->addWidget(m_oldBill, 1, 3);
    grid->addWidget(caption(m_kind.linkCaption, m_header), 1, 4);
    grid->addWidget(m_orderCode, 1, 5);
    grid->addWidget(caption(QStringLiteral("备    注："), m_header), 2, 0);
    grid->addWidget(m_remark, 2, 1, 1, 5);
    for (int c : {1, 3, 5}) grid->setColumnStretch(c, 1);
    outer->addLayout(grid);
    return m_header;
}

QWidget* BillEditor::buildLinesPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    m_colorSizePanel = new ColorSizePanel(
        m_data, m_kind, [this] { return m_depot->currentText().trimmed(); }, panel);
    m_barcodePanel = new BarcodePanel(panel);
    layout->addWidget(m_colorSizePanel);
    layout->addWidget(m_barcodePanel);
    connect(m_colorSizePanel, &ColorSizePanel::goodsCodeChanged, this,
            [this](const QString& code) { m_currentGoods = code; });
    connect(m_colorSizePanel, &ColorSizePanel::linesReady, this,
            [this](const QList<BillLine>& lines, const QString& name) {
                for (const BillLine& line : lines) m_lines.append(line, name);
                if (!lines.isEmpty()) m_linesGrid->setCurrentSourceRow(m_lines.count() - 1);
                fillChoices();
            });
    connect(m_barcodePanel, &BarcodePanel::scanned, this, &BillEditor::scan);

    m_linesGrid = new DataGrid(panel);
    m_linesGrid->setObjectName("gridLines");
    m_linesGrid->setSourceModel(&m_lines.model());
    m_linesGrid->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                                         QAbstractItemView::SelectedClicked);
    m_linesGrid->view()->installEventFilter(this);
    m_linesGrid->setButtonHandler([this](int row, const QString& field) {
        if (m_mode != Mode::Browse && field.compare("goodsCode", Qt::CaseInsensitive) == 0)
            replaceLineGoods(row);
    });
    // A goods code typed into a cell is looked up when its edit ends.
    connect(
        m_linesGrid->view()->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
        [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            if (hint == QAbstractItemDelegate::RevertModelCache || m_mode == Mode::Browse) return;
            const QModelIndex index = m_linesGrid->view()->currentIndex();
            if (!index.isValid()) return;
            if (m_linesGrid->columns()[index.column()].field.compare("goodsCode", Qt::CaseInsensitive) == 0)
                enterGoodsCode(m_linesGrid->currentSourceRow());
        });
    layout->addWidget(m_linesGrid, 1);

    m_lineToolBar = new QFrame(panel);
    m_lineToolBar->setObjectName("pnlLineToolBar");
    auto* row = new QHBoxLayout(m_lineToolBar);
    row->setContentsMargins(4, 2, 4, 2);
    const QList<ToolButton> buttons = {
        {"btnClearLines", QStringLiteral("清空"), 0},    {"btnDeleteLine", QStringLiteral("删行"), 0},
        {"btnPickGoods", QStringLiteral("逐条录入"), 0}, {"btnColorSize", QStringLiteral("二维录入"), 0},
        {"btnBarcode", QStringLiteral("条码录入"), 0},   {"btnStockPeek", QStringLiteral("显示库存"), 0},
        {"btnHistory", m_kind.historyCaption, 0}};
    for (const ToolButton& b : buttons) {
        auto* button = new QPushButton(b.caption, m_lineToolBar);
        button->setObjectName(b.name);
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
        m_buttons.insert(b.name, button);
    }
    button("btnColorSize")->setCheckable(true);
    button("btnBarcode")->setCheckable(true);
    row->addStretch();
    connect(button("btnClearLines"), &QPushButton::clicked, this, &BillEditor::clearLines);
    connect(button("btnDeleteLine"), &QPushButton::clicked, this, &BillEditor::deleteLine);
    connect(button("btnPickGoods"), &QPushButton::clicked, this, &BillEditor::pickGoods);
    connect(button("btnColorSize"), &QPushButton::toggled, this, &BillEditor::showColorSizePanel);
    connect(button("btnBarcode"), &QPushButton::toggled, this, &BillEditor::showBarcodePanel);
    connect(button("btnStockPeek"), &QPushButton::clicked, this, &BillEditor::peekStock);
    connect(button("btnHistory"), &QPushButton::clicked, this, &BillEditor::showHistory);
    layout->addWidget(m_lineToolBar);

    // The amounts.
    auto* totals = new QFrame(panel);
    totals->setObjectName("pnlTotals");
    auto* grid = new QHBoxLayout(totals);
    grid->setContentsMargins(4, 2, 4, 2);
    auto amount = [this, totals, grid](const char* name, const QString& text, bool readOnly) {
        grid->addWidget(caption(text, totals));
        auto* edit = lineEdit(name, totals);
        edit->setReadOnly(readOnly);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(120);
        grid->addWidget(edit);
        return edit;
    };
    m_goodsTotal = amount("Edit1", QStringLiteral("货品总额："), true);
    m_rebate = amount("Edit2", QStringLiteral("折让金额："), false);
    m_payable = amount("Edit3", m_kind.payableCaption, true);
    m_paid = amount("Edit4", m_kind.paidCaption, false);
    grid->addStretch();
    layout->addWidget(totals);
    connect(&m_lines, &WorkingLines::changed, this, &BillEditor::updateTotals);
    connect(m_rebate, &QLineEdit::textChanged, this, &BillEditor::updatePayable);
    return panel;
}

bool BillEditor::windowAvailable(const QString& className) const {
    return !className.isEmpty() && WindowRegistry::contains(className);
}

void BillEditor::applyState() {
    const bool editing = m_mode != Mode::Browse;
    m_listPanel->setVisible(!editing);
    button("btnNew")->setEnabled(!editing);
    button("btnEdit")->setEnabled(false);
    button("btnDelete")->setEnabled(false);
    button("btnDraft")->setEnabled(editing);
    button("btnPost")->setEnabled(editing);
    button("btnCancel")->setEnabled(editing);
    if (QPushButton* settle = button("btnSettle")) settle->setEnabled(false);
    button("btnFind")->setEnabled(!editing && windowAvailable("TfrmFindBill"));
    for (const char* name : {"btnPrior", "btnNext", "btnPrint"}) button(name)->setEnabled(!editing);
    button("btnSizeAcross")->setEnabled(!editing && windowAvailable("TfrmCMHPshow"));
    for (const char* name : {"btnBarcode", "btnPickGoods", "btnDeleteLine"})
        button(name)->setEnabled(editing);
    button("btnHistory")->setEnabled(windowAvailable("TfrmHistoryMessage"));
    m_lines.model().setEditable(editing);
    m_lineToolBar->setVisible(editing);
    m_colorSizePanel->setVisible(editing && button("btnColorSize")->isChecked());
    m_barcodePanel->setVisible(editing && button("btnBarcode")->isChecked());
    for (QWidget* w :
         {static_cast<QWidget*>(m_partner), static_cast<QWidget*>(m_depot), static_cast<QWidget*>(m_handler),
          static_cast<QWidget*>(m_maker), static_cast<QWidget*>(m_oldBill),
          static_cast<QWidget*>(m_orderCode), static_cast<QWidget*>(m_remark), static_cast<QWidget*>(m_date),
          static_cast<QWidget*>(m_rebate), static_cast<QWidget*>(m_paid)})
        w->setEnabled(editing);
    m_partnerButton->setEnabled(editing);
    m_orderButton->setEnabled(editing && windowAvailable("TfrmAboutBill"));
}

void BillEditor::setButtonsForBill(bool shown, bool draft) {
    m_billShown = shown;
    m_shownDraft = shown && draft;
    if (m_mode != Mode::Browse) return;
    button("btnEdit")->setEnabled(m_shownDraft);
    button("btnDelete")->setEnabled(m_shownDraft);
    button("btnPost")->setEnabled(m_shownDraft);
    if (QPushButton* settle = button("btnSettle"))
        settle->setEnabled(shown && !draft && windowAvailable(m_kind.settleWindow));
}

bool BillEditor::runKey(int key) {
    for (QPushButton* b : std::as_const(m_buttons)) {
        if (b->property("functionKey").toInt() != key) continue;
        if (b->isEnabled() && b->isVisibleTo(this)) b->click();
        return true;  // a function key is the tool bar's even while its button is off
    }
    return false;
}

bool BillEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // The window sees its function keys before any of its controls.
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12 && key->modifiers() == Qt::NoModifier &&
            (widget == this || isAncestorOf(widget)) && widget->window() == this && runKey(key->key()))
            return true;
        if (watched == m_linesGrid->view() && m_mode != Mode::Browse) {
            QTableView* view = m_linesGrid->view();
            const int row = m_linesGrid->currentSourceRow();
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && row >= 0) {
                const QModelIndex index = view->currentIndex();
                if (m_linesGrid->columns()[index.column()].field.compare("goodsCode", Qt::CaseInsensitive) ==
                        0 &&
                    !m_lines.model().value(row, "goodsCode").toString().trimmed().isEmpty())
                    enterGoodsCode(row);
                return true;
            }
            // Down on the last line (or Insert) opens a new line to type into.
            const bool last = view->currentIndex().row() == view->model()->rowCount() - 1;
            if (key->key() == Qt::Key_Insert ||
                (key->key() == Qt::Key_Down && (last || m_lines.count() == 0))) {
                if (m_lines.count() == 0 ||
                    !m_lines.model().value(m_lines.count() - 1, "goodsCode").toString().isEmpty()) {
                    m_lines.append(BillLine{}, {});
                    m_linesGrid->setCurrentSourceRow(m_lines.count() - 1);
                    view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BillEditor::done(int result) {
    saveLayout(*m_linesGrid, m_data, m_kind.linesLayout, 0);
    QDialog::done(result);
}
