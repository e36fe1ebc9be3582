// Showing, saving, posting and deleting in the bill window; the widgets are
// built in BillEditor.cpp.
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "BillEditor.h"
#include "GoodsLinesPanel.h"
#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/DbError.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/BillNumbering.h"
#include "common/BillReport.h"
#include "common/DataGrid.h"
#include "common/Formatting.h"
#include "common/Layouts.h"
#include "common/NumericInput.h"

namespace {
const QString kTip = QStringLiteral("提示");

// Every amount field's text goes through here, so the decimals shown follow the session's money
// setting rather than a fixed count.
QString moneyText(const TfrmData& data, double value) {
    return formatNumber(value, numberFormat(3, data.session().moneyDecimals));
}

// The save's questions and refusals as message boxes.
class MessageDialogue : public SaveDialogue {
public:
    // Holds the window only as the parent of its message boxes; it does not own it and lives for a
    // single save call.
    explicit MessageDialogue(QWidget* parent) : m_parent(parent) {}
    void inform(const QString& message) override { MessageService::information(m_parent, message, kTip); }
    // Asked for a zero-quantity line found by the session's check; it returns true only for Yes,
    // so closing the box counts as No.
    bool dropZeroLine(const QString& goodsCode) override {
        return MessageService::question(m_parent,
                                        QStringLiteral("货品代码为") + goodsCode +
                                            QStringLiteral("的数量为0，您需要删除后再保存单据吗！"),
                                        kTip, QMessageBox::Yes | QMessageBox::No,
                                        MessageService::Icon::Warning) == QMessageBox::Yes;
    }

private:
    QWidget* m_parent;
};
}  // namespace

// ---- the header's values ----

QString BillEditor::headText(HeadField field) const {
    // A field may be a line edit or a combo; a field the kind lacks, or any other widget type,
    // reads as empty, so head() gets empty strings for absent fields.
    QWidget* w = m_fields.value(field);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentText();
    return {};
}

// Writing to a field the kind lacks does nothing; combos take the value as edit text rather than
// choosing an item by it.
void BillEditor::setHeadText(HeadField field, const QString& text) {
    QWidget* w = m_fields.value(field);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
    if (auto* list = qobject_cast<QComboBox*>(w)) list->setEditText(text);
}

// The head as the window shows it; the rebate, pay and total amounts are left unset here and
// filled by save(). The link field becomes orderCode.
BillHead BillEditor::head() const {
    BillHead h;
    h.code = m_code->text();
    h.partner = headText(HeadField::Partner);
    h.oldBill = headText(HeadField::OldBill);
    h.depot = headText(HeadField::Depot);
    h.toDepot = headText(HeadField::ToDepot);
    h.handler = headText(HeadField::Handler);
    h.maker = headText(HeadField::Maker);
    h.date = m_date->date();
    h.remark = headText(HeadField::Remark);
    h.orderCode = headText(HeadField::Link);
    return h;
}

// ---- the list and the shown bill ----

BillListFilter BillEditor::listFilter() const {
    // Every checked radio button adds its conditions, and "this month" is on as soon as any
    // checked button asks for it; with none checked the filter is empty.
    BillListFilter f;
    for (const auto& [radio, spec] : m_radios) {
        if (!radio->isChecked()) continue;
        f.thisMonth = f.thisMonth || spec.thisMonth;
        f.conditions << spec.conditions;
    }
    return f;
}

void BillEditor::showList(const QList<BillCondition>& extra) {
    BusyCursor busy;
    BillListFilter filter = listFilter();
    filter.conditions << extra;
    m_extra = extra;
    m_atStart = m_atEnd = false;
    // The list is queried and its layout applied again on every call, so a change of radio buttons
    // or extra conditions shows at once.
    m_listModel.setRecordSet(m_store.list(m_kind.listFields, m_kind.listJoin, filter));
    applyLayout(*m_listGrid, m_data, m_kind.listLayout, m_kind.listFields);
    // Row 0 is both selected in the grid and shown, so grid and window agree; an empty list clears
    // the window and tells the session no bill is shown.
    if (m_listModel.rowCount() > 0) {
        m_listGrid->setCurrentSourceRow(0);
        showRow(0);
    } else {
        clearWindow();
        setButtonsForBill(false, false);
    }
}

void BillEditor::showRow(int listRow) {
    // Ignored while editing, so a list click cannot overwrite unsaved input; a bad row, or a code
    // whose head can no longer be read, leaves the window as it was.
    if (m_session.editing() || listRow < 0 || listRow >= m_listModel.rowCount()) return;
    const QString code = m_listModel.value(listRow, m_kind.storage.headColumn(HeadField::Code)).toString();
    const RecordSet head = m_store.head(code);
    if (head.isEmpty()) return;
    auto value = [this, &head](HeadField field) { return head.value(0, m_kind.storage.headColumn(field)); };
    // Only the first ten characters, the ISO date part, are parsed, so any time part of the stored
    // value is ignored.
    m_date->setDate(QDate::fromString(value(HeadField::Date).toString().left(10), Qt::ISODate));
    m_code->setText(code);
    for (const HeaderFieldSpec& spec : m_kind.header) setHeadText(spec.field, value(spec.field).toString());
    // The stored total is after the rebate, so the goods total is rebuilt as total + rebate: total
    // 90 and rebate 10 show goods 100, rebate 10, payable 90.
    const double total = value(HeadField::Total).toDouble(), rebate = value(HeadField::Rebate).toDouble();
    for (auto it = m_amounts.begin(); it != m_amounts.end(); ++it) {
        double shown = 0;
        switch (it.key()) {
            case AmountSpec::Role::GoodsTotal: shown = total + rebate; break;
            case AmountSpec::Role::Rebate: shown = rebate; break;
            case AmountSpec::Role::Payable: shown = total; break;
            case AmountSpec::Role::Paid: shown = value(HeadField::Paid).toDouble(); break;
        }
        it.value()->setText(moneyText(m_data, shown));
    }
    // A nonzero draft flag marks the bill as a draft for the buttons; the lines are loaded last.
    setButtonsForBill(true, value(HeadField::Draft).toInt() != 0);
    m_linesPanel->load(code);
}

void BillEditor::clearWindow() {
    // In New mode the code newBill just drew is kept. The maker is set after all fields are
    // emptied, so it always shows the operator.
    if (m_session.mode() != Mode::New) m_code->clear();
    m_date->setDate(QDate::currentDate());
    for (HeadField field : m_fields.keys()) setHeadText(field, {});
    setHeadText(HeadField::Maker, m_data.session().operatorName);
    m_linesPanel->load({});
    for (QLineEdit* e : std::as_const(m_amounts)) e->setText(moneyText(m_data, 0));
}

void BillEditor::enterBrowse() {
    // The session's Cancel action is what brings it back to browse; applyState then sets fields
    // and buttons for that mode.
    m_session.apply(BillAction::Cancel);
    applyState();
}

void BillEditor::enterEdit(Mode mode) {
    m_session.apply(mode == Mode::New ? BillAction::New : BillAction::Edit);
    applyState();
    // The goods panel's entry is reset both for a new bill and for editing a stored one.
    if (GoodsLinesPanel* goods = goodsLines()) goods->resetEntry();
}

void BillEditor::setButtonsForBill(bool shown, bool draft) {
    // The session always records what is shown, but the buttons are only applied again in browse,
    // since while editing the mode decides them.
    m_session.setShown(shown, draft);
    if (!m_session.editing()) applyState();
}

// ---- totals ----

void BillEditor::updateTotals() {
    // Only while editing; in browse the amounts come from the stored head in showRow.
    if (!m_session.editing()) return;
    if (QLineEdit* goods = amount(AmountSpec::Role::GoodsTotal))
        goods->setText(moneyText(m_data, m_linesPanel->total()));
    updatePayable();
}

void BillEditor::updatePayable() {
    QLineEdit* payable = amount(AmountSpec::Role::Payable);
    if (!m_session.editing() || !payable) return;
    const double goods = m_linesPanel->total();
    // Payable is goods minus rebate. A missing rebate field, an empty one or text that is no
    // number counts as no rebate: goods 100 with rebate "abc" shows payable 100.
    bool ok = false;
    const QLineEdit* rebateField = amount(AmountSpec::Role::Rebate);
    const double rebate = rebateField ? rebateField->text().trimmed().toDouble(&ok) : 0;
    payable->setText(moneyText(m_data, ok ? goods - rebate : goods));
}

// ---- the tool bar ----

void BillEditor::newBill() {
    // Refused silently when the session does not allow New from its mode. The code is drawn before
    // clearWindow, which keeps it in New mode.
    if (!BillSession::allowed(m_session.mode(), BillAction::New)) return;
    enterEdit(Mode::New);
    m_code->setText(m_store.newCode());
    clearWindow();
}

void BillEditor::editBill() {
    // An empty code means no bill is shown, so there is nothing to edit.
    if (m_code->text().isEmpty()) {
        MessageService::information(this, QStringLiteral("请在左边单据列表中选择单据后再编辑！"), kTip);
        return;
    }
    enterEdit(Mode::Edit);
    if (GoodsLinesPanel* goods = goodsLines()) goods->fillChoices();
}

void BillEditor::cancelEdit() {
    // showList() with no arguments also drops the extra conditions, so the list returns to the
    // radio buttons' conditions alone.
    enterBrowse();
    m_orderArrival = false;
    showList();
}

void BillEditor::saveDraft() {
    save(true);
}

void BillEditor::post() {
    save(false);
}

bool BillEditor::save(bool draft) {
    BillHead h = head();
    // The editable amounts first: text that is no number is refused.
    QVariant rebate, paid;
    // Only amounts with a numberName are editable and read; the rebate role goes to rebate, every
    // other role to paid. A field that fails to read stops the save.
    for (const AmountSpec& spec : m_kind.amounts) {
        if (spec.numberName.isEmpty()) continue;
        QVariant& value = spec.role == AmountSpec::Role::Rebate ? rebate : paid;
        if (!readNumberField(this, amount(spec.role), spec.numberName, value)) return false;
    }
    h.rebateMoney = rebate;
    h.payMoney = paid;

    MessageDialogue dialogue(this);
    // Called in browse, the shown stored bill is posted as it stands instead of being written
    // again.
    const bool postingStored = !m_session.editing();
    // The session checks the head and lines, asks about zero lines through the dialogue, and looks
    // goods codes up in the store.
    const BillSession::SaveResult checked = m_session.check(
        h, m_linesPanel->lines(), dialogue, [this](const QString& goods) { return m_store.goodsExists(goods); });
    QList<qint64> dropped;
    // Stored keys of dropped rows are collected only when posting a stored bill, so the store can
    // delete those lines; a null key is a line never stored.
    for (int row : checked.droppedRows) {
        const QVariant key = m_linesPanel->storedKey(row);
        if (postingStored && !key.isNull()) dropped << key.toLongLong();
    }
    // The rows are removed even when the checks then refuse, so drops the user agreed to stay
    // made.
    m_linesPanel->removeRows(checked.droppedRows);
    if (!checked.ok || !checkBill(h)) return false;
    // The payable amount follows the lines the checks may have dropped.
    updateTotals();
    // With a payable field the total is read from its just recomputed text, using the payable
    // spec's caption; with no payable spec the total stays null.
    if (QLineEdit* payable = amount(AmountSpec::Role::Payable)) {
        QVariant total;
        for (const AmountSpec& spec : m_kind.amounts)
            if (spec.role == AmountSpec::Role::Payable) readNumberField(this, payable, spec.caption, total);
        h.totalMoney = total;
    } else {
        h.totalMoney = m_linesPanel->total();
    }
    // Only a post, not a draft, goes through the kind's beforePost, which may add values to the
    // head or stop the post.
    if (!draft && !beforePost(h)) return false;

    BusyCursor busy;
    // Posting a stored bill sends only the code and the dropped line keys; the window was never in
    // edit, so only the list is shown again.
    if (postingStored) {
        if (!MessageService::guard(this, [&] { m_store.post(h.code, dropped); })) return false;
        showList();
        afterSave(h.code, false);
        return true;
    }
    bool taken = false;
    // A taken code is caught inside the guarded call so it gets its own message; a false result
    // from guard stops the save too.
    const bool stored = MessageService::guard(this, [&] {
        try {
            // The last argument tells the store whether this replaces the stored bill (Edit) or
            // writes a new one.
            m_store.save(h, m_linesPanel->lines(), draft, m_session.mode() == Mode::Edit);
        } catch (const BillStore::CodeTaken&) {
            taken = true;
        }
    });
    if (taken) {
        MessageService::information(this, BillStore::CodeTaken::message(), kTip);
        return false;
    }
    if (!stored) return false;
    // After a successful write: the panel's layout is kept, the session is told, cancelEdit
    // returns to browse and reloads the list (clearing the order-arrival flag), then afterSave
    // runs.
    m_linesPanel->saveLayout();
    m_session.saved();
    cancelEdit();
    afterSave(h.code, draft);
    return true;
}

void BillEditor::deleteBill() {
    const QString code = m_code->text();
    // Both a selected list row and a shown code are needed.
    if (m_listGrid->currentSourceRow() < 0 || code.isEmpty()) {
        MessageService::information(this, QStringLiteral("请选择要删除的单据"), kTip);
        return;
    }
    const auto answer = MessageService::question(
        this, QStringLiteral("您确定要删除编号为【") + code + QStringLiteral("】 的单据吗？"), kTip,
        QMessageBox::Ok | QMessageBox::Cancel, MessageService::Icon::Information);
    if (answer != QMessageBox::Ok) return;
    // Any std::exception from the store becomes a single failure message, and the list is not
    // reloaded.
    try {
        m_store.remove(code);
    } catch (const std::exception&) {
        MessageService::error(this, QStringLiteral("删除失败！"), kTip);
        return;
    }
    // The whole list again, whatever the radio buttons said: each row's first button.
    QList<QRadioButton*> firsts;
    // A first button not found by its object name is skipped.
    for (const QList<RadioSpec>& row : m_kind.radioRows)
        if (!row.isEmpty()) firsts << findChild<QRadioButton*>(row.first().objectName);
    for (QRadioButton* radio : firsts)
        if (radio) radio->setChecked(true);
    showList();
}

void BillEditor::priorBill() {
    QTableView* view = m_listGrid->view();
    // At the top two presses are needed: the first on row 0 sets m_atStart and shows the same row
    // again, the second disables the button. A move keeps the current column, and any press
    // enables Next again.
    if (m_atStart) {
        button("btnPrior")->setEnabled(false);
    } else {
        const int row = view->currentIndex().row();
        if (row <= 0)
            m_atStart = true;
        else
            view->setCurrentIndex(view->model()->index(row - 1, qMax(0, view->currentIndex().column())));
        showRow(m_listGrid->currentSourceRow());
    }
    m_atEnd = false;
    if (QPushButton* next = button("btnNext")) next->setEnabled(true);
}

void BillEditor::nextBill() {
    QTableView* view = m_listGrid->view();
    // The mirror of priorBill: on the last row the first press sets m_atEnd, the next disables the
    // button; any press enables Prior again.
    if (m_atEnd) {
        button("btnNext")->setEnabled(false);
    } else {
        const int row = view->currentIndex().row();
        if (row >= view->model()->rowCount() - 1)
            m_atEnd = true;
        else
            view->setCurrentIndex(view->model()->index(row + 1, qMax(0, view->currentIndex().column())));
        showRow(m_listGrid->currentSourceRow());
    }
    m_atStart = false;
    if (QPushButton* prior = button("btnPrior")) prior->setEnabled(true);
}

void BillEditor::printBill() {
    QMap<QString, QString> fields;
    for (const PrintField& f : m_kind.printFields) {
        QString text;
        // Title, date and code come from the window itself; any other source reads the header
        // field's text, empty when the kind lacks that field.
        switch (f.source) {
            case HeadField::Title: text = windowTitle(); break;
            case HeadField::Date: text = m_date->date().toString("yyyy-MM-dd"); break;
            case HeadField::Code: text = m_code->text(); break;
            default: text = headText(f.source);
        }
        fields.insert(f.templateField, text);
    }
    // The template is read from Reports under the program directory, with the lines panel's print
    // rows as the data set's rows.
    previewBill(this, QDir(m_data.programDir()).filePath("Reports/" + m_kind.printTemplate), fields,
                m_kind.printDataSet, m_linesPanel->printRows());
}

void BillEditor::settleBill() {
    // Works from the list's selected row, not the shown code, and reads the head again so the
    // settled flag is current; a nonzero isBalance means already settled.
    const int row = m_listGrid->currentSourceRow();
    if (row < 0) {
        MessageService::information(this, QStringLiteral("请选择单据后再结算！"), kTip);
        return;
    }
    const BillStorage& s = m_kind.storage;
    const QString code = m_listModel.value(row, s.headColumn(HeadField::Code)).toString();
    const RecordSet bill = m_store.head(code);
    if (bill.isEmpty()) return;
    if (bill.value(0, "isBalance").toInt() != 0) {
        MessageService::information(this, QStringLiteral("此单据已结算，请重新选择！"), kTip);
        return;
    }
    const ToolAction* settle = m_kind.action(BillAction::Settle);
    WindowRequest request{"bill",
                          {{"partner", bill.value(0, s.headColumn(HeadField::Partner))},
                           {"maker", m_data.session().operatorName},
                           {"balanceKind", m_kind.balanceKind},
                           {"billCode", code},
                           {"date", bill.value(0, s.headColumn(HeadField::Date)).toString()},
                           {"totalMoney", bill.value(0, s.headColumn(HeadField::Total)).toDouble()},
                           {"payMoney", bill.value(0, s.headColumn(HeadField::Paid)).toDouble()}}};
    // A kind whose actions include no settle action opens nothing.
    if (settle) Windows::openModal(m_data, settle->window, request, this);
}

void BillEditor::findBill() {
    WindowRequest request{m_kind.findKey, {}};
    // The find window gets this editor as a QObject under "editor".
    request.values.insert("editor", QVariant::fromValue<QObject*>(this));
    Windows::openModal(m_data, "TfrmFindBill", request, this);
}

void BillEditor::showSizeAcross() {
    // Needs a shown code; otherwise nothing opens.
    if (m_code->text().isEmpty()) return;
    Windows::openModal(m_data, "TfrmCMHPshow", WindowRequest{m_kind.sizeAcrossKey, {{"billCode", m_code->text()}}},
                       this);
}

void BillEditor::openForOrderArrival(const QString& partner, const QString& orderCode, const QString& depot) {
    // newBill clears the header, so the order's partner, code and depot are written after it.
    m_orderArrival = true;
    newBill();
    setHeadText(HeadField::Partner, partner);
    setHeadText(HeadField::Link, orderCode);
    setHeadText(HeadField::Depot, depot);
}
