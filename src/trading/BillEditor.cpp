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

#include "GoodsLinesPanel.h"
#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/WidgetHelpers.h"
#include "masters/GoodsCatalogue.h"
#include "masters/SelectProvider.h"

namespace {
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void fillNames(QComboBox* list, const QStringList& names) {
    list->clear();
    list->addItem(QString());
    list->addItems(names);
}
}  // namespace

BillEditor::BillEditor(TfrmData& data, const BillKindDescription& kind, QWidget* parent,
                       const LinesPanelFactory& linesPanel)
    : QDialog(parent), m_data(data), m_kind(kind), m_session(kind), m_store(data.conn(), kind.storage) {
    setObjectName(kind.windowClass);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(m_store.kindCaption());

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
    const BillLinesContext context{[this] { return headText(HeadField::Depot).trimmed(); },
                                   [this] { return headText(HeadField::Partner); }};
    m_linesPanel = linesPanel ? linesPanel(*this, context) : new GoodsLinesPanel(data, kind, context, right);
    m_linesPanel->setParent(right);
    rightLayout->addWidget(m_linesPanel, 1);
    rightLayout->addWidget(buildAmounts());
    m_splitter->addWidget(m_listPanel);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({360, 664});
    layout->addWidget(m_splitter, 1);
    connect(m_linesPanel, &BillLinesPanel::changed, this, &BillEditor::updateTotals);

    auto* hint = new QLabel(kind.keyHint, this);
    hint->setObjectName("lblKeyHint");
    layout->addWidget(hint);
    resize(1024, 700);

    // Creating: tab order by position, the drop-downs, then the list.
    arrangeTabOrder(this, true);
    GoodsCatalogue names(data.conn());
    for (HeadField f : {HeadField::Depot, HeadField::ToDepot})
        if (auto* list = qobject_cast<QComboBox*>(m_fields.value(f))) fillNames(list, names.depotNames());
    if (auto* list = qobject_cast<QComboBox*>(m_fields.value(HeadField::Handler)))
        fillNames(list, names.employeeNames());
    qApp->installEventFilter(this);
    enterBrowse();
    showList();
}

BillEditor::~BillEditor() {
    qApp->removeEventFilter(this);
}

GoodsLinesPanel* BillEditor::goodsLines() const {
    return qobject_cast<GoodsLinesPanel*>(m_linesPanel);
}

QPushButton* BillEditor::button(const QString& objectName) const {
    if (QPushButton* b = m_buttons.value(objectName)) return b;
    return m_linesPanel ? m_linesPanel->findChild<QPushButton*>(objectName) : nullptr;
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
    for (const ToolAction& a : m_kind.actions) {
        auto* button = new QPushButton(a.caption, bar);
        button->setObjectName(a.objectName);
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty("functionKey", a.key);
        // As wide as the caption: thirteen buttons must fit 1024 pixels.
        button->setFixedWidth(qMax(52, button->fontMetrics().horizontalAdvance(a.caption) + 24));
        row->addWidget(button);
        m_buttons.insert(a.objectName, button);
        void (BillEditor::*slot)() = nullptr;
        switch (a.role) {
            case BillAction::New: slot = &BillEditor::newBill; break;
            case BillAction::Edit: slot = &BillEditor::editBill; break;
            case BillAction::Delete: slot = &BillEditor::deleteBill; break;
            case BillAction::Draft: slot = &BillEditor::saveDraft; break;
            case BillAction::Post: slot = &BillEditor::post; break;
            case BillAction::Cancel: slot = &BillEditor::cancelEdit; break;
            case BillAction::Settle: slot = &BillEditor::settleBill; break;
            case BillAction::Find: slot = &BillEditor::findBill; break;
            case BillAction::Prior: slot = &BillEditor::priorBill; break;
            case BillAction::Next: slot = &BillEditor::nextBill; break;
            case BillAction::Print: slot = &BillEditor::printBill; break;
            case BillAction::SizeAcross: slot = &BillEditor::showSizeAcross; break;
            case BillAction::Close:
                connect(button, &QPushButton::clicked, this, &QDialog::reject);
                break;
            case BillAction::Extra: {
                const QString name = a.objectName;
                connect(button, &QPushButton::clicked, this, [this, name] { runExtraAction(name); });
                break;
            }
        }
        if (slot) connect(button, &QPushButton::clicked, this, slot);
    }
    row->addStretch();
}

QWidget* BillEditor::buildListPanel() {
    auto* panel = new QWidget(m_splitter);
    panel->setObjectName("pnlList");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QList<RadioSpec>& specs : m_kind.radioRows) {
        auto* row = new QFrame(panel);
        row->setFrameShape(QFrame::StyledPanel);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 0, 4, 0);
        for (const RadioSpec& spec : specs) {
            auto* radio = new QRadioButton(spec.caption, row);
            radio->setObjectName(spec.objectName);
            radio->setChecked(&spec == &specs.first());
            h->addWidget(radio);
            m_radios.append({radio, spec});
            connect(radio, &QRadioButton::clicked, this, [this] { showList(); });
        }
        h->addStretch();
        layout->addWidget(row);
    }

    m_listGrid = new DataGrid(panel);
    m_listGrid->setObjectName("gridList");
    m_listGrid->setSourceModel(&m_listModel);
    m_listGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_listGrid, 1);
    connect(m_listGrid->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (m_session.editing()) return;
        m_atStart = m_atEnd = false;
        showRow(m_listGrid->layoutModel()->sourceRow(index.row()));
    });
    return panel;
}

QWidget* BillEditor::headerField(const HeaderFieldSpec& spec, QWidget* parent) {
    switch (spec.field) {
        case HeadField::Depot:
        case HeadField::ToDepot:
        case HeadField::Handler: {
            auto* list = new QComboBox(parent);
            list->setObjectName(spec.objectName);
            list->setEditable(true);
            return list;
        }
        default:
            break;
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(spec.objectName);
    if (spec.field == HeadField::Partner) {
        QAction* pick = addPickButton(edit);
        m_pickButtons << pick;
        connect(pick, &QAction::triggered, this, [this, edit] {
            const QString name = pickPartner(m_data, m_kind.partnerPickerMode, m_kind.partnerKind, this);
            if (!name.isEmpty()) edit->setText(name);
        });
    } else if (spec.field == HeadField::Link && !m_kind.linkChooser.isEmpty()) {
        QAction* pick = addPickButton(edit);
        pick->setProperty("window", m_kind.linkChooser);
        m_pickButtons << pick;
        connect(pick, &QAction::triggered, this, [this] {
            WindowRequest request{m_kind.linkChooserKey, {{"caller", m_kind.windowClass}}};
            request.values.insert("editor", QVariant::fromValue<QObject*>(this));
            Windows::openModal(m_data, m_kind.linkChooser, request, this);
        });
    }
    return edit;
}

QWidget* BillEditor::buildHeader() {
    auto* header = new QFrame(this);
    header->setObjectName("pnlHeader");
    auto* outer = new QVBoxLayout(header);
    outer->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    m_title = new QLabel(windowTitle(), header);
    m_title->setObjectName("lbl9");
    QFont big = m_title->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    m_title->setFont(big);
    // The two-cell box of the date and the code.
    auto* box = new QFrame(header);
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

    // Three fields a row; the remark takes a row of its own.
    auto* grid = new QGridLayout;
    int row = 0, column = 0;
    for (const HeaderFieldSpec& spec : m_kind.header) {
        QWidget* field = headerField(spec, header);
        m_fields.insert(spec.field, field);
        if (spec.field == HeadField::Remark) {
            if (column > 0) ++row;
            grid->addWidget(caption(spec.caption, header), row, 0);
            grid->addWidget(field, row, 1, 1, 5);
            ++row;
            column = 0;
            continue;
        }
        grid->addWidget(caption(spec.caption, header), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
        if (++column == 3) ++row, column = 0;
    }
    for (int c : {1, 3, 5}) grid->setColumnStretch(c, 1);
    outer->addLayout(grid);
    return header;
}

QWidget* BillEditor::buildAmounts() {
    auto* totals = new QFrame(this);
    totals->setObjectName("pnlTotals");
    auto* row = new QHBoxLayout(totals);
    row->setContentsMargins(4, 2, 4, 2);
    for (const AmountSpec& spec : m_kind.amounts) {
        row->addWidget(caption(spec.caption, totals));
        auto* edit = new QLineEdit(totals);
        edit->setObjectName(spec.objectName);
        edit->setReadOnly(spec.numberName.isEmpty());
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(120);
        row->addWidget(edit);
        m_amounts.insert(spec.role, edit);
    }
    row->addStretch();
    totals->setVisible(!m_kind.amounts.isEmpty());
    if (QLineEdit* rebate = amount(AmountSpec::Role::Rebate))
        connect(rebate, &QLineEdit::textChanged, this, &BillEditor::updatePayable);
    return totals;
}

bool BillEditor::windowAvailable(const QString& className) const {
    return !className.isEmpty() && WindowRegistry::contains(className);
}

void BillEditor::applyState() {
    const bool editing = m_session.editing();
    m_listPanel->setVisible(!editing);
    const QSet<QString> enabled =
        m_session.enabledActions([this](const QString& window) { return windowAvailable(window); });
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) it.value()->setEnabled(enabled.contains(it.key()));
    m_linesPanel->setEditing(editing);
    for (QWidget* field : std::as_const(m_fields)) field->setEnabled(editing);
    m_date->setEnabled(editing);
    for (const AmountSpec& spec : m_kind.amounts)
        if (!spec.numberName.isEmpty()) amount(spec.role)->setEnabled(editing);
    for (QAction* pick : std::as_const(m_pickButtons)) {
        const QString window = pick->property("window").toString();
        pick->setEnabled(editing && (window.isEmpty() || windowAvailable(window)));
    }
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
    }
    return QDialog::eventFilter(watched, event);
}

void BillEditor::done(int result) {
    m_linesPanel->saveLayout();
    QDialog::done(result);
}
