/*
 * Shows a filtered list of a kind's stored bills beside the selected bill's header, lines and
 * amounts. A tool bar built from the kind's actions drives new, edit, draft, post, delete, settle,
 * print and moving through the list. m_session holds the mode and yields the enabled actions,
 * which applyState pushes onto the buttons and panels. Editing a stored bill takes a hold on its
 * code, freed on browse or close. save runs the service's checks in a loop, asking each question,
 * then writes and reloads the list. An application-wide event filter routes F1–F12 to the button
 * carrying that key.
 */
#include "BillEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "BillAmounts.h"
#include "BillHeader.h"
#include "BillListPanel.h"
#include "GoodsLinesPanel.h"
#include "engine/LinkStore.h"
#include "SettlementRequest.h"
#include "app/BusyCursor.h"
#include "engine/BillHolds.h"
#include "engine/BillService.h"
#include "engine/ShopOptionsStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/WindowRegistry.h"
#include "app/Windows.h"
#include "common/BillReport.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "common/WidgetHelpers.h"
#include "masters/DepotStore.h"
#include "masters/GoodsCatalogue.h"
#include "masters/PartnerStore.h"

namespace {
// Title shared by the window's message boxes.
const QString kTip = QStringLiteral("提示");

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
    // The tool bar is found by object name, because buildToolBar adds it as a child without
    // returning it.
    layout->addWidget(findChild<QWidget*>("pnlToolBar"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("splitter");
    m_list = new BillListPanel(kind, splitter);
    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_header = new BillHeader(data, kind, windowTitle(), right);
    rightLayout->addWidget(m_header);
    // The lines panel reads the depot and partner through these callbacks, so it sees the header's
    // current text each time instead of a copy taken now.
    const BillLinesContext context{[this] { return m_header->text(HeadField::Depot).trimmed(); },
                                   [this] { return m_header->text(HeadField::Partner); }};
    // A caller-supplied factory replaces the default goods lines panel. Either way the panel is
    // reparented into the right-hand column.
    m_linesPanel = linesPanel ? linesPanel(*this, context) : new GoodsLinesPanel(data, kind, context, right);
    m_linesPanel->setParent(right);
    rightLayout->addWidget(m_linesPanel, 1);
    m_amounts = new BillAmounts(data, kind, right);
    rightLayout->addWidget(m_amounts);
    splitter->addWidget(m_list);
    splitter->addWidget(right);
    // The bill side takes the extra width when the window grows. The list starts at 380 of the
    // 1024 pixels the window is resized to below.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({380, 644});
    layout->addWidget(splitter, 1);
    connect(m_linesPanel, &BillLinesPanel::changed, this, &BillEditor::updateTotals);
    connect(m_header, &BillHeader::linkEntered, this, &BillEditor::pickUpLinked);
    connect(m_header, &BillHeader::partnerChosen, this, &BillEditor::takePartnerDefaults);
    // Changing the list filter reloads the list with no extra conditions.
    connect(m_list, &BillListPanel::filterChanged, this, [this] { showList(); });
    connect(m_list, &BillListPanel::rowClicked, this, [this](int row) {
        // While a bill is being edited, list clicks are ignored so the edited bill is not
        // replaced.
        if (m_session.editing()) return;
        // Picking a row by hand resets the prior/next end markers.
        m_atStart = m_atEnd = false;
        showRow(row);
    });

    auto* hint = new QLabel(kind.keyHint, this);
    hint->setObjectName("lblKeyHint");
    layout->addWidget(hint);
    resize(1024, 700);

    // Creating: tab order by position, then the list.
    arrangeTabOrder(this, true);
    // Installed on the whole application, so key presses reach eventFilter before the focused
    // control handles them. The destructor removes it.
    qApp->installEventFilter(this);
    // Starts in browse mode, then loads the list, which shows its first bill.
    enterBrowse();
    showList();
}

BillEditor::~BillEditor() {
    qApp->removeEventFilter(this);
}

GoodsLinesPanel* BillEditor::goodsLines() const {
    // Null when a custom lines panel is used, so callers check it before using goods-only
    // features.
    return qobject_cast<GoodsLinesPanel*>(m_linesPanel);
}

DataGrid* BillEditor::listGrid() const {
    return m_list->grid();
}

RecordSetModel& BillEditor::listModel() {
    return m_list->model();
}

int BillEditor::currentListRow() const {
    return m_list->grid()->currentSourceRow();
}

QWidget* BillEditor::headerWidget(HeadField field) const {
    return m_header->field(field);
}

QPushButton* BillEditor::button(const QString& objectName) const {
    if (QPushButton* b = m_buttons.value(objectName)) return b;
    // Buttons on the lines panel are found too, so callers can reach them by the same name lookup.
    return m_linesPanel ? m_linesPanel->findChild<QPushButton*>(objectName) : nullptr;
}

QString BillEditor::billCode() const {
    return m_header->code();
}

// ---- the tool bar, its states and keys ----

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
        // runKey finds a button by this property.
        button->setProperty("functionKey", a.key);
        // As wide as the caption: thirteen buttons must fit 1024 pixels.
        button->setFixedWidth(qMax(52, button->fontMetrics().horizontalAdvance(a.caption) + 24));
        row->addWidget(button);
        m_buttons.insert(a.objectName, button);
        // Most roles pick a member slot that is connected after the switch. Close and Extra
        // connect their own handlers and leave slot null.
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
                // Close goes through reject(), so unsaved lines are confirmed before the window
                // shuts.
                connect(button, &QPushButton::clicked, this, &QDialog::reject);
                break;
            case BillAction::Extra: {
                const QString name = a.objectName;
                // The object name is copied into the lambda so runExtraAction knows which extra
                // button was pressed.
                connect(button, &QPushButton::clicked, this, [this, name] { runExtraAction(name); });
                break;
            }
        }
        if (slot) connect(button, &QPushButton::clicked, this, slot);
    }
    row->addStretch();
}

bool BillEditor::windowAvailable(const QString& className) const {
    // An action that opens another window counts as available only when that window class is
    // registered.
    return !className.isEmpty() && WindowRegistry::contains(className);
}

void BillEditor::applyState() {
    const bool editing = m_session.editing();
    // The list is hidden while editing, so no other bill can be picked.
    m_list->setVisible(!editing);
    QSet<QString> enabled =
        m_session.enabledActions([this](const QString& window) { return windowAvailable(window); });
    // adjustActions may change the set before the buttons are enabled from it.
    adjustActions(enabled);
    // A button is enabled only when its object name is in the set.
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) it.value()->setEnabled(enabled.contains(it.key()));
    m_linesPanel->setEditing(editing);
    m_header->setEditing(editing);
    m_amounts->setEditing(editing);
    stateApplied();
}

void BillEditor::setButtonsForBill(bool shown, bool draft) {
    m_session.setShown(shown, draft);
    // While editing, the buttons keep the editing state; the new shown/draft flags take effect the
    // next time the state is applied.
    if (!m_session.editing()) applyState();
}

bool BillEditor::runKey(int key) {
    for (QPushButton* b : std::as_const(m_buttons)) {
        if (b->property("functionKey").toInt() != key) continue;
        // A disabled or hidden button still swallows its key, without acting.
        if (b->isEnabled() && b->isVisibleTo(this)) b->click();
        return true;  // a function key is the tool bar's even while its button is off
    }
    return false;
}

bool BillEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // The window sees its function keys before any of its controls,
        // but F2 on a colour or size cell of the lines opens its list.
        GoodsLinesPanel* lines = goodsLines();
        // F2 on a lines grid cell that has a choice list is left to the grid.
        const bool listCell = key->key() == Qt::Key_F2 && lines && widget == lines->grid()->view() &&
                              lines->grid()->currentCellHasList();
        // Only unmodified F1–F12 presses from this window's own widgets count. Returning true
        // stops the event before the control sees it.
        if (!listCell && key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12 && key->modifiers() == Qt::NoModifier &&
            (widget == this || isAncestorOf(widget)) && widget->window() == this && runKey(key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void BillEditor::done(int result) {
    // The hold is released and the lines layout saved whether the window is accepted or rejected.
    releaseHold();
    m_linesPanel->saveLayout();
    QDialog::done(result);
}

// ---- the list and the shown bill ----

void BillEditor::showList(const QList<BillCondition>& extra) {
    BusyCursor busy;
    BillListFilter filter = m_list->filter();
    // Extra conditions are added to the panel's filter for this load only and remembered in
    // m_extra.
    filter.conditions << extra;
    m_extra = extra;
    // A reloaded list resets the end markers used by priorBill and nextBill.
    m_atStart = m_atEnd = false;
    RecordSetModel& model = m_list->model();
    model.setRecordSet(m_store.list(m_kind.listFields, m_kind.listJoin, filter));
    applyLayout(*m_list->grid(), m_data, m_kind.listLayout, m_kind.listFields);
    // A kind with its own partner caption renames whichever partner-name column the list carries.
    if (!m_kind.listPartnerCaption.isEmpty()) {
        QList<GridColumn> columns = m_list->grid()->layoutModel()->columns();
        for (GridColumn& c : columns)
            if (c.field == "providerName" || c.field == "customName" || c.field == "custName")
                c.caption = m_kind.listPartnerCaption;
        m_list->grid()->setColumns(columns);
    }
    // The first bill is shown at once. An empty list clears the window and turns off the bill
    // actions.
    if (model.rowCount() > 0) {
        m_list->grid()->setCurrentSourceRow(0);
        showRow(0);
    } else {
        clearWindow();
        setButtonsForBill(false, false);
    }
}

void BillEditor::showRow(int listRow) {
    RecordSetModel& model = m_list->model();
    // Ignored while editing, and for rows outside the list such as -1 when nothing is selected.
    if (m_session.editing() || listRow < 0 || listRow >= model.rowCount()) return;
    const QString code = model.value(listRow, m_kind.storage.headColumn(HeadField::Code)).toString();
    // The head is read again by code, so the window shows the bill as stored now. A bill deleted
    // meanwhile leaves the window as it was.
    const RecordSet head = m_store.head(code);
    if (head.isEmpty()) return;
    m_header->showStored(head, code);
    m_amounts->showStored(head);
    billShown(head);
    // A nonzero draft flag marks the shown bill as a draft for the button states.
    setButtonsForBill(true, head.value(0, m_kind.storage.headColumn(HeadField::Draft)).toInt() != 0);
    m_linesPanel->load(code);
}

bool BillEditor::showCode(const QString& code) {
    RecordSetModel& model = m_list->model();
    const QString column = m_kind.storage.headColumn(HeadField::Code);
    // A linear search over the loaded rows. It returns false when the code is not among the
    // current filter's rows.
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.value(r, column).toString() == code) {
            m_atStart = m_atEnd = false;
            m_list->grid()->setCurrentSourceRow(r);
            showRow(r);
            return true;
        }
    return false;
}

void BillEditor::clearWindow() {
    m_header->clear(m_data.session().operatorName, m_session.mode() == Mode::New);
    m_linesPanel->load({});
    m_amounts->clear();
    billShown({});
}

void BillEditor::releaseHold() {
    // m_heldCode is cleared after releasing, so the same code is not released twice.
    BillHolds::release(m_data.conn(), m_heldCode);
    m_heldCode.clear();
}

void BillEditor::enterBrowse() {
    releaseHold();
    // Cancel returns the session to browse mode.
    m_session.apply(BillAction::Cancel);
    applyState();
}

void BillEditor::enterEdit(Mode mode) {
    m_session.apply(mode == Mode::New ? BillAction::New : BillAction::Edit);
    applyState();
    // goodsLines is null for custom lines panels, which get no entry reset.
    if (GoodsLinesPanel* goods = goodsLines()) goods->resetEntry();
}

void BillEditor::updateTotals() {
    m_amounts->follow(m_linesPanel->total());
}

// ---- new, edit, save, post, delete ----

void BillEditor::newBill() {
    // The session refuses a new bill in modes that do not allow it, such as while already editing.
    if (!BillSession::allowed(m_session.mode(), BillAction::New)) return;
    enterEdit(Mode::New);
    // A fresh code is taken from the store for the new bill.
    m_header->setCode(m_store.newCode());
    clearWindow();
    m_linesPanel->startNew();
    // Presets fill the depot and partner before the cursor is placed, so a preset first field is
    // skipped below.
    presetNewBill();
    // The cursor goes where typing starts: the first header field while it
    // is empty, else the open entry panel, else the lines.
    if (m_kind.focusHeaderOnNew && !m_kind.header.isEmpty()) {
        const HeaderFieldDef& def = m_kind.header.first();
        QWidget* first = def.field == HeadField::Extra ? m_header->extraField(def.column) : m_header->field(def.field);
        // An extra field always takes the cursor. A standard field takes it only while blank, so a
        // depot already preset is skipped.
        if (first && (def.field == HeadField::Extra || m_header->text(def.field).trimmed().isEmpty())) {
            first->setFocus();
            return;
        }
    }
    // When no entry panel takes the cursor, the lines grid gets it.
    if (GoodsLinesPanel* goods = goodsLines(); goods && !goods->focusEntry()) goods->grid()->setFocus();
}

void BillEditor::presetNewBill() {
    GoodsLinesPanel* goods = goodsLines();
    // New bills start at a discount of 1 until a partner's default replaces it.
    if (goods) goods->setDefaultDiscount(1);
    MessageService::guard(this, [&] {
        // The depot of the kind's last bill (or the shop's only depot).
        if (auto* depots = qobject_cast<QComboBox*>(m_header->field(HeadField::Depot))) {
            const QString last = m_store.lastDepot();
            // The last depot is used only if it is still listed. Otherwise a list with a single
            // depot supplies it, and with more depots the field is left alone.
            if (depots->findText(last) >= 0)
                m_header->setText(HeadField::Depot, last);
            else if (depots->count() == 1)
                m_header->setText(HeadField::Depot, depots->itemText(0));
        }
        if (m_kind.presetsWalkInCustomer) {
            const QString walkIn = ShopOptionsStore(m_data.conn()).load().walkInCustomer;
            if (!walkIn.isEmpty()) {
                m_header->setText(HeadField::Partner, walkIn);
                // The walk-in customer's discount and depot apply as if the user had chosen that
                // partner.
                takePartnerDefaults(walkIn);
            }
        }
    });
}

PartnerStore::BillDefaults BillEditor::partnerDefaults(const QString& partner) {
    PartnerStore::BillDefaults defaults;
    // A kind without a partner kind, or a blank partner, returns default-constructed defaults
    // without any query.
    if (!m_kind.partnerKind.isEmpty() && !partner.trimmed().isEmpty())
        MessageService::guard(this, [&] {
            defaults = PartnerStore(m_data.conn()).billDefaults(m_kind.partnerKind, partner.trimmed());
        });
    return defaults;
}

void BillEditor::takePartnerDefaults(const QString& partner) {
    GoodsLinesPanel* goods = goodsLines();
    // Only a goods lines panel, in editing, on a kind with partners, takes partner defaults.
    if (!goods || !m_session.editing() || m_kind.partnerKind.isEmpty()) return;
    const PartnerStore::BillDefaults defaults = partnerDefaults(partner);
    goods->setDefaultDiscount(defaults.discount);
    auto* depots = qobject_cast<QComboBox*>(m_header->field(HeadField::Depot));
    // The partner's depot replaces the current one only when it is one of the listed depots.
    if (depots && !defaults.depot.isEmpty() && depots->findText(defaults.depot) >= 0)
        m_header->setText(HeadField::Depot, defaults.depot);
}

void BillEditor::editBill() {
    if (billCode().isEmpty()) {
        MessageService::information(this, QStringLiteral("请在左边单据列表中选择单据后再编辑！"), kTip);
        return;
    }
    if (!allowEdit(billCode())) return;
    // Another counter editing the same bill: this one waits for it.
    const QString holder = BillHolds::take(m_data.conn(), billCode());
    // An empty holder means this window now holds the code; otherwise it names who holds it, and
    // nothing is taken.
    if (!holder.isEmpty()) {
        MessageService::information(this, BillHolds::heldMessage(billCode(), holder), kTip);
        return;
    }
    // Kept so releaseHold can free the code on cancel, save or close.
    m_heldCode = billCode();
    // Edited as it is stored now: another counter may have saved it again,
    // posted or deleted it since this window showed it.
    const QString code = billCode();
    // Re-reading the row refreshes the header and the button states from the stored bill before
    // the checks below.
    showRow(m_list->grid()->currentSourceRow());
    const ToolAction* edit = m_kind.action(BillAction::Edit);
    const QPushButton* editButton = edit ? m_buttons.value(edit->objectName) : nullptr;
    // If the head is gone, or the refreshed state turned the edit button off, the hold is given up
    // and the list reloaded.
    if (m_store.head(code).isEmpty() || (editButton && !editButton->isEnabled())) {
        releaseHold();
        MessageService::information(this, BillService::changedElsewhereMessage(code), kTip);
        showList();
        return;
    }
    enterEdit(Mode::Edit);
    if (GoodsLinesPanel* goods = goodsLines()) {
        // Choices and the partner's discount are set after entering edit mode, so lines added to
        // the draft use them.
        goods->fillChoices();
        // Lines added to the draft start from its partner's discount.
        goods->setDefaultDiscount(partnerDefaults(m_header->text(HeadField::Partner)).discount);
    }
}

void BillEditor::cancelEdit() {
    if (!mayDiscard()) return;
    leaveEdit();
}

void BillEditor::leaveEdit() {
    enterBrowse();
    // Leaving edit ends any order-arrival session that openForOrderArrival started.
    m_orderArrival = false;
    showList();
}

bool BillEditor::mayDiscard() {
    // The question is asked only when editing with lines that hold work. Browsing, or an empty
    // bill, closes without asking.
    return !m_session.editing() || !m_linesPanel->hasWork() || MessageService::confirmDiscard(this);
}

void BillEditor::reject() {
    // Overriding reject makes Escape and the Close button confirm before discarding.
    if (!mayDiscard()) return;
    QDialog::reject();
}

void BillEditor::saveDraft() {
    save(true);
}

void BillEditor::post() {
    save(false);
}

bool BillEditor::showRefusal(const BillOutcome& outcome) {
    if (!outcome.refusal) return false;
    MessageService::information(this, outcome.refusal->message, kTip);
    const Refusal& r = *outcome.refusal;
    // A stale refusal while browsing reloads the list, since the shown bill no longer matches the
    // store.
    if (r.stale && !m_session.editing()) {
        showList();
        return true;
    }
    if (r.line >= 0) {
        // A refusal that names a line puts the cursor on that line's cell.
        m_linesPanel->focusCell(r.line, r.column);
    } else {
        // The head field the refusal names takes the cursor.
        static const QHash<QString, HeadField> fields = {{"partner", HeadField::Partner},
                                                         {"depot", HeadField::Depot},
                                                         {"toDepot", HeadField::ToDepot},
                                                         {"link", HeadField::Link}};
        QWidget* field = nullptr;
        if (const auto it = fields.constFind(r.column); it != fields.constEnd()) field = headerWidget(*it);
        // Columns that are not known head fields are looked up among the extra header fields.
        if (!field) field = m_header->extraField(r.column);
        // rebate and paid name the amount edits below the lines and override any header match.
        if (r.column == "rebate") field = m_amounts->field(AmountDef::Role::Rebate);
        if (r.column == "paid") field = m_amounts->field(AmountDef::Role::Paid);
        if (field) {
            field->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
        }
    }
    return true;
}

bool BillEditor::save(bool draft_) {
    BillHead h = m_header->head();
    // completeHead lets the kind add its own head values before anything is read or checked.
    completeHead(h);
    // The editable amounts first: text that is no number is refused.
    if (!m_amounts->readEditable(h.rebateMoney, h.payMoney)) return false;

    BillService service(m_data.conn(), m_data.session());
    // Saving while browsing means posting the shown stored bill, not an edited one.
    const bool postingStored = !m_session.editing();
    // Kinds that post drafts unchecked skip the checks and send the head alone, with no lines.
    if (postingStored && m_kind.postsDraftUnchecked) {
        BusyCursor busy;
        BillOutcome out;
        if (!MessageService::guard(this, [&] { out = service.post(m_kind, BillDraft{h, {}, {}}); })) return false;
        if (showRefusal(out)) return false;
        showList();
        emit m_data.billsChanged();
        afterSave(h.code, false);
        return true;
    }
    // Blank lines are dropped only from an edited bill; a stored bill is posted with its lines as
    // loaded.
    if (!postingStored) m_linesPanel->dropBlankLines();
    BillDraft draft{h, m_linesPanel->lines(), {}};
    if (postingStored)
        for (int r = 0; r < draft.lines.size(); ++r) draft.storedKeys << m_linesPanel->storedKey(r).toLongLong();

    // The service's checks, its questions put to the user one by one.
    Answers answers;
    BillOutcome checked;
    // The check reruns on a fresh copy of the draft after each answer, until it asks nothing more.
    // answers carries every reply so far into the next check.
    for (;;) {
        BillDraft probe = draft;
        if (!MessageService::guard(this, [&] { checked = service.check(m_kind, probe, answers, !draft_); }))
            return false;
        if (!checked.question) break;
        // Any other question is Ok or Cancel: Cancel abandons the save, and Ok marks that
        // question's kind as accepted.
        if (checked.question->kind != Question::Kind::ZeroQuantity) {
            if (MessageService::question(this, checked.question->text, kTip, QMessageBox::Ok | QMessageBox::Cancel,
                                         MessageService::Icon::Information) != QMessageBox::Ok)
                return false;
            answers.accept(checked.question->kind);
            continue;
        }
        // A zero-quantity question is asked per line. Yes puts the line in dropLines, No in
        // keepLines, and the loop goes on either way.
        const bool drop = MessageService::question(this, checked.question->text, kTip,
                                                   QMessageBox::Yes | QMessageBox::No,
                                                   MessageService::Icon::Warning) == QMessageBox::Yes;
        (drop ? answers.dropLines : answers.keepLines).insert(checked.question->line);
    }
    // The dropped lines leave the window before any refusal is shown, so a refused line number has
    // to be shifted.
    m_linesPanel->removeRows(checked.droppedLines);
    if (checked.refusal && checked.refusal->line >= 0) {
        // The refused line as the window numbers it once the dropped lines are gone.
        int line = checked.refusal->line;
        for (int d : std::as_const(checked.droppedLines))
            if (d < checked.refusal->line) --line;
        checked.refusal->line = line;
    }
    // nothingLeft stops the save without a message of its own here. checkBill is the kind's own
    // final check.
    if (showRefusal(checked) || checked.nothingLeft() || !checkBill(h)) return false;
    // The payable amount follows the lines the answers may have dropped.
    draft.head.totalMoney = h.totalMoney = m_amounts->payable(m_linesPanel->total());
    // beforePost runs only when posting and may add head extras, which are copied into the draft
    // next.
    if (!draft_ && !beforePost(h)) return false;
    draft.head.extra = h.extra;  // what the step before posting added (the checkout's account)

    BusyCursor busy;
    BillOutcome out;
    // A failure caught by guard, a refusal, or an outcome not stored ends the save with the window
    // still editing.
    const bool written = MessageService::guard(this, [&] {
        out = postingStored ? service.post(m_kind, draft, answers)
                            : service.save(m_kind, draft, draft_, m_session.mode() == Mode::Edit, answers);
    });
    if (!written || showRefusal(out) || !out.stored()) return false;
    // Posting a stored bill only reloads the list; there is no edit session to end.
    if (postingStored) {
        showList();
        emit m_data.billsChanged();
        afterSave(h.code, false);
        return true;
    }
    // When the chosen code was taken meanwhile, the bill was stored under another code, and the
    // header shows that code.
    if (!out.codeTaken.isEmpty()) {
        m_header->setCode(out.code);
        MessageService::information(this,
                                    QStringLiteral("单据编号【%1】已被另一个程序使用，本单已保存为【%2】。")
                                        .arg(out.codeTaken, out.code),
                                    kTip);
    }
    // stored, the layout save and saved() run while still in edit mode. leaveEdit then reloads the
    // list, and afterSave gets the final code.
    stored(out.code, draft_);
    m_linesPanel->saveLayout();
    m_session.saved();
    leaveEdit();
    emit m_data.billsChanged();
    afterSave(out.code, draft_);
    return true;
}

void BillEditor::deleteBill() {
    const QString code = billCode();
    if (m_list->grid()->currentSourceRow() < 0 || code.isEmpty()) {
        MessageService::information(this, QStringLiteral("请选择要删除的单据"), kTip);
        return;
    }
    // Refused before anything is asked (a settled bill, no right).
    BillOutcome refusal;
    // Refusals that need no question, such as a settled bill or a missing right, come before the
    // confirmation.
    refusal.refusal = BillService(m_data.conn(), m_data.session()).removalRefusal(m_kind, code);
    if (showRefusal(refusal)) return;
    const auto answer = MessageService::question(
        this, QStringLiteral("您确定要删除编号为【") + code + QStringLiteral("】 的单据吗？"), kTip,
        QMessageBox::Ok | QMessageBox::Cancel, MessageService::Icon::Information);
    if (answer != QMessageBox::Ok) return;
    BillOutcome out;
    // Any exception from the removal is shown as a plain failure message.
    try {
        out = BillService(m_data.conn(), m_data.session()).remove(m_kind, code);
    } catch (const std::exception&) {
        MessageService::error(this, QStringLiteral("删除失败！"), kTip);
        return;
    }
    if (showRefusal(out)) return;
    emit m_data.billsChanged();
    // The whole list again, whatever the radio buttons said.
    m_list->chooseAll();
    showList();
}

// ---- moving through the list ----

void BillEditor::priorBill() {
    QTableView* view = m_list->grid()->view();
    // A press on the first row sets m_atStart, and a second press then only turns the button off.
    // Moving back always clears the end marker and turns next back on.
    if (m_atStart) {
        button("btnPrior")->setEnabled(false);
    } else {
        const int row = view->currentIndex().row();
        if (row <= 0)
            m_atStart = true;
        else
            view->setCurrentIndex(view->model()->index(row - 1, qMax(0, view->currentIndex().column())));
        showRow(m_list->grid()->currentSourceRow());
    }
    m_atEnd = false;
    if (QPushButton* next = button("btnNext")) next->setEnabled(true);
}

void BillEditor::nextBill() {
    QTableView* view = m_list->grid()->view();
    // Mirrors priorBill: a press on the last row sets m_atEnd, and a second press turns next off.
    if (m_atEnd) {
        button("btnNext")->setEnabled(false);
    } else {
        const int row = view->currentIndex().row();
        if (row >= view->model()->rowCount() - 1)
            m_atEnd = true;
        else
            view->setCurrentIndex(view->model()->index(row + 1, qMax(0, view->currentIndex().column())));
        showRow(m_list->grid()->currentSourceRow());
    }
    m_atStart = false;
    if (QPushButton* prior = button("btnPrior")) prior->setEnabled(true);
}

// ---- other windows ----

void BillEditor::insertBelowHeader(QWidget* part) {
    // Parts go right below the header in the right-hand column. Nothing is inserted when that
    // layout is not a vertical box.
    auto* column = qobject_cast<QVBoxLayout*>(m_header->parentWidget()->layout());
    if (column) column->insertWidget(column->indexOf(m_header) + 1, part);
}

QMap<QString, QString> BillEditor::printFieldValues() const {
    QMap<QString, QString> fields;
    for (const PrintField& f : m_kind.printFields) {
        QString text;
        // An amount print field prints either the amount's caption or its edit's text, as
        // amountCaption chooses. A role the kind lacks prints empty.
        if (f.amount) {
            const QLineEdit* field = m_amounts ? m_amounts->field(*f.amount) : nullptr;
            for (const AmountDef& a : m_kind.amounts)
                if (a.role == *f.amount && f.amountCaption) text = a.caption;
            if (field && !f.amountCaption) text = field->text();
            fields.insert(f.templateField, text);
            continue;
        }
        switch (f.source) {
            case HeadField::Title: text = windowTitle(); break;
            case HeadField::Date: text = m_header->date().toString("yyyy-MM-dd"); break;
            case HeadField::Code: text = billCode(); break;
            // Other header fields print their text as shown.
            default: text = m_header->text(f.source);
        }
        fields.insert(f.templateField, text);
    }
    return fields;
}

void BillEditor::printBill() {
    // A kind without a template prints its lines as they are shown.
    if (m_kind.printTemplate.isEmpty()) {
        m_linesPanel->printLines(windowTitle());
        return;
    }
    // The template is looked up in the Reports folder under the program directory.
    previewBill(this, QDir(m_data.programDir()).filePath("Reports/" + m_kind.printTemplate), printFieldValues(),
                m_kind.printDataSet, m_linesPanel->printRows());
}

void BillEditor::settleBill() {
    const int row = m_list->grid()->currentSourceRow();
    if (row < 0) {
        MessageService::information(this, QStringLiteral("请选择单据后再结算！"), kTip);
        return;
    }
    const BillStorage& s = m_kind.storage;
    const QString code = m_list->model().value(row, s.headColumn(HeadField::Code)).toString();
    const RecordSet bill = m_store.head(code);
    if (bill.isEmpty()) return;
    // A settled bill is refused before the settlement window opens.
    if (bill.value(0, "isBalance").toInt() != 0) {
        MessageService::information(this, QStringLiteral("此单据已结算，请重新选择！"), kTip);
        return;
    }
    const ToolAction* settle = m_kind.action(BillAction::Settle);
    const double total = bill.value(0, s.headColumn(HeadField::Total)).toDouble();
    const double paid = bill.value(0, s.headColumn(HeadField::Paid)).toDouble();
    SettlementRequest request;
    request.partner = bill.value(0, s.headColumn(HeadField::Partner)).toString();
    request.maker = m_data.session().operatorName;
    // A single settlement line carries the bill total, the paid amount and the outstanding
    // balance, which is passed twice. For example, a total of 500 and 200 paid give 300.
    request.lines << SettlementRequest::Line{m_kind.balanceKind, code,
                                             bill.value(0, s.headColumn(HeadField::Date)).toString(),
                                             total, paid, total - paid, total - paid};
    // A kind without a settle action opens nothing.
    if (settle) Windows::openModal(m_data, settle->window, request.toWindowRequest(), this);
}

void BillEditor::findBill() {
    WindowRequest request{m_kind.findKey, {}};
    // The editor itself travels to the find window in the request's values.
    request.values.insert("editor", QVariant::fromValue<QObject*>(this));
    Windows::openModal(m_data, "TfrmFindBill", request, this);
}

void BillEditor::showSizeAcross() {
    // Without a shown bill there is nothing to spread across sizes.
    if (billCode().isEmpty()) return;
    Windows::openModal(m_data, "TfrmCMHPshow", WindowRequest{m_kind.sizeAcrossKey, {{"billCode", billCode()}}}, this);
}

void BillEditor::openForOrderArrival(const QString& partner, const QString& orderCode, const QString& depot) {
    // Set before newBill and kept until leaveEdit clears it.
    m_orderArrival = true;
    newBill();
    m_header->setText(HeadField::Partner, partner);
    m_header->setText(HeadField::Link, orderCode);
    // The depot is set after the linked lines, so it overrides any depot newBill preset.
    pickUpLinked(orderCode);
    m_header->setText(HeadField::Depot, depot);
}

void BillEditor::takeLink(const QString& code, const QString& partner) {
    m_header->setText(HeadField::Link, code);
    pickUpLinked(code);
    m_header->setText(HeadField::Partner, partner);
}

void BillEditor::pickUpLinked(const QString& code) {
    GoodsLinesPanel* goods = goodsLines();
    const BillStorage& s = m_kind.storage;
    // Linked lines are taken only into a new goods bill, of a kind that links to another kind, for
    // a non-blank code.
    if (!goods || m_session.mode() != Mode::New || code.trimmed().isEmpty() || s.linkedKind.isEmpty()) return;
    // A code of another kind, or a cancelled order, brings nothing: the
    // field takes the cursor back to be corrected.
    auto refuse = [this](const QString& message) {
        MessageService::information(this, message, kTip);
        if (auto* field = qobject_cast<QLineEdit*>(headerWidget(HeadField::Link))) {
            field->setFocus();
            field->selectAll();
        }
    };
    std::optional<QString> refusal;
    if (!MessageService::guard(this, [&] { refusal = BillService(m_data.conn(), m_data.session()).linkRefusal(m_kind, code); }))
        return;
    // A refusal from the service stops here and puts the cursor back in the link field.
    if (refusal) return refuse(*refusal);
    RecordSet open;
    bool received = false;
    {
        BusyCursor busy;
        LinkStore links(m_data.conn());
        open = links.outstanding(code, s.linkedKind, s.kindText);
        // An empty result is reported as fully received only when the order's state says so.
        // Otherwise the empty set is handed to the lines panel as is.
        received = open.isEmpty() && links.orderState(code.trimmed()).received;
    }
    if (received) return refuse(QStringLiteral("%1“%2”已全部到货，请重新选择！").arg(s.linkedKind, code.trimmed()));
    // The outstanding rows become the bill's lines.
    goods->takeLines(open);
}
