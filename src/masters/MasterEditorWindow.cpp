/*
 * Builds a dialog with one input widget per configured field and keeps them in m_edits, in the
 * same order as m_config.fields, so index i links a field to its widget. In edit mode the form is
 * filled from a row of the list, and the navigator reloads other rows. Saving first checks each
 * field against MasterFieldRules, then runs the subclass's write() inside a transaction. After
 * that it stores the code under the recall key, calls afterSave and emits saved. m_watching and
 * m_changed separate the user's edits from the window's own filling, so that closing asks before
 * dropping real changes.
 */
#include "MasterEditorWindow.h"
#include "MasterFieldRules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "FieldPickers.h"
#include "MasterTableStore.h"
#include "RecordDelete.h"
#include "RenameStore.h"
#include "app/Data.h"
#include "app/EngineErrors.h"
#include "app/MessageService.h"
#include "app/Transaction.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/ExcelExport.h"
#include "common/Layouts.h"
#include "common/NumericInput.h"
#include "common/WidgetHelpers.h"

namespace {
// The caption of every tip and save error this window shows.
const QString kTip = QStringLiteral("提示");
using MasterFieldRules::typedDay;
}  // namespace

MasterEditorWindow::MasterEditorWindow(TfrmData& data, Config config, bool addMode, const RecordSet* list,
                                       int row, QWidget* parent)
    : QDialog(parent), m_data(data), m_config(std::move(config)), m_add(addMode), m_list(list), m_row(row) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(m_add ? m_config.addCaption : m_config.editCaption);

    // Long forms take two columns, so that the window fits a small screen.
    auto* form = new QFormLayout;
    auto* secondColumn = new QFormLayout;
    // Eleven fields give perColumn 6, so six go in the first column and five in the second; eight
    // or fewer all stay in the first.
    const int perColumn =
        m_config.fields.size() > 8 ? (m_config.fields.size() + 1) / 2 : m_config.fields.size();
    for (const Field& f : m_config.fields) {
        auto* label = new QLabel(f.label, this);
        if (f.required) label->setStyleSheet("color: red;");
        QWidget* input = nullptr;
        if (f.kind == FieldKind::Check) {
            input = new QCheckBox(this);
        } else if (f.kind == FieldKind::Choice) {
            auto* box = new QComboBox(this);
            box->addItems(f.choices);
            input = box;
        } else if (f.kind == FieldKind::Date) {
            // A Date field starts on today, and clearForNext leaves it on whatever day it shows.
            auto* date = new QDateEdit(QDate::currentDate(), this);
            date->setDisplayFormat("yyyy-MM-dd");
            date->setCalendarPopup(true);
            input = date;
        } else if (f.kind == FieldKind::Memo) {
            auto* memo = new QPlainTextEdit(this);
            memo->setTabChangesFocus(true);
            memo->setFixedHeight(60);
            input = memo;
        } else {
            auto* edit = new QLineEdit(this);
            // A code of digits takes every key and is checked on saving: a
            // letter dropped from "C001" as it is typed would save 001.
            if (f.kind == FieldKind::Integer)
                edit->setValidator(new NumericValidator(NumericField::Whole, 0, edit));
            if (f.kind == FieldKind::Decimal || f.kind == FieldKind::Factor)
                edit->setValidator(new NumericValidator(NumericField::Decimal, 6, edit));
            // Only line edits take addDefault; check boxes start unticked and drop-downs start on
            // their first item.
            if (m_add) edit->setText(f.addDefault);
            if (f.kind == FieldKind::Kind || f.kind == FieldKind::Dictionary) {
                QAction* pick = addPickButton(edit);
                // The column is captured by value because the loop's field reference does not
                // outlive this iteration.
                connect(pick, &QAction::triggered, this, [this, column = f.column] { pickKind(column); });
            }
            if (f.kind == FieldKind::OptionalDate) {
                edit->setPlaceholderText(QStringLiteral("年-月-日"));
                QAction* pick = addPickButton(edit);
                connect(pick, &QAction::triggered, this, [this, edit] {
                    const QDate day = pickDate(typedDay(edit->text().trimmed()), this);
                    // Only a valid picked day replaces the text, written as ISO yyyy-MM-dd, which
                    // typedDay reads back.
                    if (day.isValid()) edit->setText(day.toString(Qt::ISODate));
                });
            }
            input = edit;
        }
        input->setObjectName(f.objectName);
        // Signals are connected now, but m_watching stays false until the first show, so the
        // filling done before then does not mark the form changed.
        watchChanges(input);
        QWidget* shown = input;
        if (f.kind == FieldKind::Factor) {
            // A factor says what it is: 0.95 takes 5 off, 1 takes nothing.
            shown = new QWidget(this);
            auto* row = new QHBoxLayout(shown);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(input);
            row->addWidget(new QLabel(QStringLiteral("（0～1，1为原价）"), shown));
        }
        (m_edits.size() < perColumn ? form : secondColumn)->addRow(label, shown);
        // The input itself is stored, not the Factor wrapper, so value and setValue reach the
        // edit. The list's size before this append is the field's index, which decides its column.
        m_edits << input;
    }
    if (!m_config.recallKey.isEmpty()) {
        m_recall = new QCheckBox(m_config.recallCaption, this);
        m_recall->setObjectName(m_config.recallName);
        m_recall->setVisible(m_add);
        // Ticking fills the first field (the code) with the proposed code; unticking empties it.
        connect(m_recall, &QCheckBox::toggled, this,
                [this](bool on) { setValue(m_config.fields.first().column, on ? proposedCode() : QString()); });
        form->addRow(QString(), m_recall);
    }

    m_navigator = new QWidget(this);
    m_navigator->setObjectName("DBNavigator1");
    auto* nav = new QHBoxLayout(m_navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> moves[] = {
        {"第一条", "btnFirst"}, {"前一条", "btnPrior"}, {"后一条", "btnNext"}, {"末一条", "btnLast"}};
    for (const auto& [caption, name] : moves) {
        QPushButton* b = makeButton(m_navigator, QString::fromUtf8(caption), name);
        nav->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, n = QString(name)] {
            // Without a list, or with an empty one, the buttons do nothing.
            if (!m_list || m_list->rowCount() == 0) return;
            const int last = m_list->rowCount() - 1;
            // Moves are clamped: Prior on row 0 stays on 0, and Next on the last row stays there.
            moveTo(n == "btnFirst"   ? 0
                   : n == "btnPrior" ? std::max(0, m_row - 1)
                   : n == "btnNext"  ? std::min(last, m_row + 1)
                                     : last);
        });
    }
    // The navigator only makes sense over existing records, so add mode hides it.
    m_navigator->setVisible(!m_add);

    QPushButton* saveButton = makeButton(this, QStringLiteral("保存&S"), "btnSave");
    QPushButton* quit = makeButton(this, QStringLiteral("退出&Q"), "btnQuit");
    connect(saveButton, &QPushButton::clicked, this, &MasterEditorWindow::save);
    // Quit goes through the overridden reject, so changed fields are confirmed before closing.
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addStretch();
    if (m_config.saveAndNew && m_add) {
        QPushButton* again = makeButton(this, QStringLiteral("保存并新增&N"), "btnSaveAndNew");
        connect(again, &QPushButton::clicked, this, &MasterEditorWindow::saveAndNew);
        buttons->addWidget(again);
    }
    buttons->addWidget(saveButton);
    buttons->addWidget(quit);

    m_body = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form, 1);
    // The second column is only laid out when perColumn left fields for it.
    if (secondColumn->rowCount() > 0) columns->addLayout(secondColumn, 1);
    layout->addLayout(columns);
    layout->addLayout(m_body, 1);
    layout->addLayout(buttons);

    // Runs before the first show, while m_watching is still false, so loading counts as no change.
    if (!m_add) fillFromRow(m_row);
    arrangeTabOrder(this, true);
}

QString MasterEditorWindow::proposedCode() const {
    // The last saved code, read from the OtherInfo section under recallKey; without recallTable it
    // is proposed unchanged.
    const QString last = m_data.config().readString("OtherInfo", m_config.recallKey);
    if (m_config.recallTable.isEmpty()) return last;
    QString code = last;
    // code starts as the last saved value, so that is what is returned when nextFreeCode does not
    // assign it.
    MessageService::guard(const_cast<MasterEditorWindow*>(this), [&] {
        code = MasterTableStore(m_data.conn())
                   .nextFreeCode(m_config.recallTable, m_config.fields.first().column, last);
    });
    return code;
}

QWidget* MasterEditorWindow::widget(const QString& column) const {
    // Returns nullptr for a column no field uses.
    for (int i = 0; i < m_config.fields.size(); ++i)
        if (m_config.fields[i].column == column) return m_edits[i];
    return nullptr;
}

QLineEdit* MasterEditorWindow::field(const QString& column) const {
    return qobject_cast<QLineEdit*>(widget(column));
}

QString MasterEditorWindow::value(const QString& column) const {
    QWidget* w = widget(column);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().trimmed();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText().trimmed();
    // The "1"/"0" text is what storedValue's Check case turns back into 1 or 0.
    if (auto* b = qobject_cast<QCheckBox*>(w)) return b->isChecked() ? "1" : "0";
    if (auto* box = qobject_cast<QComboBox*>(w)) return box->currentText().trimmed();
    // A date edit always holds some date, so a Date field never reads as empty.
    if (auto* date = qobject_cast<QDateEdit*>(w)) return date->date().toString(Qt::ISODate);
    return {};
}

QVariantList MasterEditorWindow::storedValues(const QStringList& columns) const {
    QVariantList values;
    for (const QString& c : columns) values << storedValue(c);
    return values;
}

const MasterEditorWindow::Field* MasterEditorWindow::fieldOf(const QString& column) const {
    for (const Field& f : m_config.fields)
        if (f.column == column) return &f;
    return nullptr;
}

QVariant MasterEditorWindow::storedValue(const QString& column) const {
    const Field* f = fieldOf(column);
    return f ? MasterFieldRules::storedValue(*f, value(column)) : QVariant();
}

void MasterEditorWindow::setValue(const QString& column, const QVariant& v) {
    QWidget* w = widget(column);
    QString text = v.isNull() ? QString() : v.toString();
    // An OptionalDate keeps only the day part: "2024-05-12 00:00:00" shows as "2024-05-12".
    if (const Field* f = fieldOf(column); f && f->kind == FieldKind::OptionalDate) text = text.trimmed().left(10);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(text);
    if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(v.toInt() != 0);
    if (auto* box = qobject_cast<QComboBox*>(w)) box->setCurrentText(text);
    // A null value leaves the date edit on the day it already shows.
    if (auto* date = qobject_cast<QDateEdit*>(w); date && !v.isNull())
        date->setDate(QDate::fromString(text.left(10), Qt::ISODate));
}

void MasterEditorWindow::pickKind(const QString& column) {
    for (const Field& f : m_config.fields) {
        if (f.column != column) continue;
        // An empty pick leaves the field as it was.
        const QString picked = f.kind == FieldKind::Dictionary ? pickDictionaryName(m_data, f.family, this)
                                                                : pickKindName(m_data, f.family, f.familyCaption, this);
        if (!picked.isEmpty()) setValue(column, picked);
    }
}

QVariant MasterEditorWindow::listValue(const QString& column) const {
    // Gives a null QVariant in add mode or when the row is outside the list.
    return m_list && m_row >= 0 && m_row < m_list->rowCount() ? m_list->value(m_row, column) : QVariant();
}

int MasterEditorWindow::integerValue(const QString& column) const {
    return value(column).toInt();
}

void MasterEditorWindow::fillFromRow(int row) {
    if (!m_list || row < 0 || row >= m_list->rowCount()) return;
    m_row = row;
    // Restored afterwards instead of being forced on, so that a fill done before the first show
    // does not start watching early.
    const bool watching = m_watching;
    m_watching = false;
    for (const Field& f : m_config.fields) setValue(f.column, m_list->value(row, f.column));
    m_watching = watching;
    m_changed = false;
    // The code as stored, taken from the first field, so a subclass can still find the record
    // after the user changes its code.
    m_oldCode = m_list->value(row, m_config.fields.first().column).toString();
}

void MasterEditorWindow::moveTo(int row) {
    fillFromRow(row);
}

void MasterEditorWindow::showTip(const QString& text) const {
    MessageService::information(const_cast<MasterEditorWindow*>(this), text, kTip);
}

bool MasterEditorWindow::validate() {
    MasterNameLists lists(m_data.conn());
    for (int i = 0; i < m_config.fields.size(); ++i) {
        const Field& f = m_config.fields[i];
        const QString refusal =
            MasterFieldRules::refusal(f, value(f.column), lists, m_add ? QVariant() : QVariant(listValue(f.column).toString()));
        if (refusal.isEmpty()) continue;
        showTip(refusal);
        m_edits[i]->setFocus();
        // Selecting a refused Digits code lets the next keystroke replace it.
        if (f.kind == FieldKind::Digits)
            if (auto* e = qobject_cast<QLineEdit*>(m_edits[i])) e->selectAll();
        return false;
    }
    return true;
}

bool MasterEditorWindow::refuseDuplicate(const QString& table, const QString& codeColumn,
                                         const QString& nameColumn) {
    if (!MasterTableStore(m_data.conn())
             .codeOrNameExists(table, codeColumn, nameColumn, value(codeColumn), value(nameColumn)))
        return false;
    showTip(QStringLiteral("代码或名称重复，请重新输入！"));
    return true;
}

bool MasterEditorWindow::refuseRename(MasterRecord what, const QVariant& key) {
    const QString refusal = RenameStore(m_data.conn())
                                .refusal(what, key, value(m_config.fields.value(0).column),
                                         value(m_config.fields.value(1).column));
    if (refusal.isEmpty()) return false;
    showTip(refusal);
    return true;
}

bool MasterEditorWindow::persist(bool closing) {
    if (!validate()) return false;
    // Read before the transaction, so it is the code the recall key remembers.
    const QString code = value(m_config.fields.first().column);
    try {
        Transaction tx(m_data.conn());
        // Only a write() that returns true reaches commit(); a false return leaves the scope
        // without committing.
        if (!write()) return false;
        tx.commit();
    } catch (const DbError& e) {
        // Nothing of the save remains; the user learns why.
        MessageService::error(this, QStringLiteral("保存失败：") + EngineErrors::describe(e), kTip);
        // Save closes straight through QDialog::reject, which skips the discard question.
        // Save-and-new stays open.
        if (closing) QDialog::reject();
        return false;
    }
    ++m_saved;
    // The record is already committed, so a failure to remember its code is ignored.
    if (!m_config.recallKey.isEmpty()) {
        try {
            m_data.config().writeString("OtherInfo", m_config.recallKey, code);
        } catch (const std::exception&) {
        }
    }
    // The subclass's follow-up runs before listeners hear of the save.
    afterSave();
    emit saved();
    return true;
}

bool MasterEditorWindow::save() {
    // closing is true, so a failed write closes the window after its message.
    if (!persist(true)) return false;
    accept();
    return true;
}

bool MasterEditorWindow::saveAndNew() {
    // Refused in edit mode, where the form holds an existing record.
    if (!m_add || !persist(false)) return false;
    clearForNext();
    return true;
}

void MasterEditorWindow::clearForNext() {
    const bool watching = m_watching;
    m_watching = false;
    for (int i = 0; i < m_config.fields.size(); ++i) {
        const Field& f = m_config.fields[i];
        // Check boxes are unticked, drop-downs go back to their first item, Date fields keep their
        // day, and every other field takes addDefault.
        if (f.kind == FieldKind::Check)
            setValue(f.column, 0);
        else if (auto* box = qobject_cast<QComboBox*>(m_edits[i]))
            box->setCurrentIndex(0);
        else if (f.kind != FieldKind::Date)
            setValue(f.column, f.addDefault);
    }
    // With recall on, the next code is proposed again from the code just saved.
    if (m_recall && m_recall->isChecked()) setValue(m_config.fields.first().column, proposedCode());
    m_watching = watching;
    m_changed = false;
    m_edits.first()->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(m_edits.first())) e->selectAll();
}

void MasterEditorWindow::watchChanges(QWidget* input) {
    auto changed = [this] {
        // Changes made while the window is not watching, such as a fill or a clear, are not
        // counted.
        if (m_watching) m_changed = true;
    };
    if (auto* e = qobject_cast<QLineEdit*>(input)) connect(e, &QLineEdit::textChanged, this, changed);
    if (auto* c = qobject_cast<QCheckBox*>(input)) connect(c, &QCheckBox::toggled, this, changed);
    if (auto* b = qobject_cast<QComboBox*>(input)) connect(b, &QComboBox::currentTextChanged, this, changed);
    if (auto* d = qobject_cast<QDateEdit*>(input)) connect(d, &QDateEdit::dateChanged, this, changed);
    if (auto* m = qobject_cast<QPlainTextEdit*>(input)) connect(m, &QPlainTextEdit::textChanged, this, changed);
}

void MasterEditorWindow::showEvent(QShowEvent* event) {
    // What the window filled in before it was shown is not the user's change.
    if (!m_watching) {
        m_watching = true;
        m_changed = false;
    }
    QDialog::showEvent(event);
}

void MasterEditorWindow::reject() {
    // An unchanged form closes without asking.
    if (m_changed && !MessageService::confirmDiscard(this)) return;
    QDialog::reject();
}
