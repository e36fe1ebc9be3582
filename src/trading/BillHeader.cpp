/*
 * Builds the upper part of a bill window from a kind's header field list, and lets the window read
 * and fill it. The constructor lays out the date-and-code box beside the title. It then creates
 * each field with makeField and files it in one of two maps: m_fields by HeadField, or
 * m_extraFields by head column for a kind's own fields. The other methods find fields only through
 * those maps, so a field the kind lacks reads as empty and ignores writes. makeField wires the
 * partner and link edits to emit partnerChosen and linkEntered at most once per distinct value,
 * and setText records the values the window puts in so they are not reported as the user's.
 */
#include "BillHeader.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "app/Windows.h"
#include "common/WidgetHelpers.h"
#include "masters/GoodsCatalogue.h"
#include "masters/SelectProvider.h"

namespace {
// Captions are right-aligned so each one reads against the field in the column to its right.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
}  // namespace

BillHeader::BillHeader(TfrmData& data, const BillKindDescription& kind, const QString& title, QWidget* parent)
    : QFrame(parent), m_data(data), m_kind(kind) {
    setObjectName("pnlHeader");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName("lbl9");
    QFont big = titleLabel->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    titleLabel->setFont(big);
    // The two-cell box of the date and the code.
    auto* box = new QFrame(this);
    box->setObjectName("pnlDateCode");
    box->setFrameShape(QFrame::Box);
    auto* boxGrid = new QGridLayout(box);
    boxGrid->setContentsMargins(4, 2, 4, 2);
    // A two-by-two grid: the captions in row 0, the date editor and the code label under them in
    // row 1.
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
    // The code can be selected for copying but not edited; only setCode, showStored and clear
    // change it.
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxGrid->addWidget(m_date, 1, 0);
    boxGrid->addWidget(m_code, 1, 1);
    top->addWidget(box);
    top->addStretch();
    top->addWidget(titleLabel);
    top->addStretch();
    outer->addLayout(top);

    // Three fields a row; the remark takes a row of its own.
    auto* grid = new QGridLayout;
    // Placement example: for fields A, B, C, D, Remark, E, row 0 holds A, B and C. D sits at row
    // 1, column 0. The remark moves to row 2 and spans columns 1 to 5. E starts row 3.
    int row = 0, column = 0;
    for (const HeaderFieldDef& def : m_kind.header) {
        QWidget* field = makeField(def);
        // Extra fields are keyed by head column, so a kind may have several. Any other field is
        // keyed by its HeadField, so a second definition of the same field would replace the first
        // in the map.
        if (def.field == HeadField::Extra)
            m_extraFields.insert(def.column, field);
        else
            m_fields.insert(def.field, field);
        if (def.field == HeadField::Remark) {
            if (column > 0) ++row;
            grid->addWidget(caption(def.caption, this), row, 0);
            grid->addWidget(field, row, 1, 1, 5);
            ++row;
            column = 0;
            continue;
        }
        grid->addWidget(caption(def.caption, this), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
        // After the third field of a row, the next field starts a new row at column 0.
        if (++column == 3) ++row, column = 0;
    }
    // Only the field columns stretch; the caption columns 0, 2 and 4 keep their natural width.
    for (int c : {1, 3, 5}) grid->setColumnStretch(c, 1);
    outer->addLayout(grid);

    // The lists are filled here, after every field exists, and one depot list serves both depot
    // fields. value() gives nullptr for a field the kind lacks, and qobject_cast of nullptr is
    // nullptr, so such fields are skipped.
    GoodsCatalogue names(data.conn());
    const QStringList depots = names.depotNames();
    for (HeadField f : {HeadField::Depot, HeadField::ToDepot})
        if (auto* list = qobject_cast<QComboBox*>(m_fields.value(f))) fillList(list, depots);
    if (auto* list = qobject_cast<QComboBox*>(m_fields.value(HeadField::Handler)))
        fillList(list, names.employeeNames());
}

QWidget* BillHeader::makeField(const HeaderFieldDef& def) {
    // An Extra field with fixed choices becomes a non-editable drop-down whose first item is
    // current. An Extra field without choices falls through to a line edit.
    if (def.field == HeadField::Extra && !def.choices.isEmpty()) {
        auto* list = new QComboBox(this);
        list->setObjectName(def.objectName);
        list->addItems(def.choices);
        return list;
    }
    switch (def.field) {
        case HeadField::Depot:
        case HeadField::ToDepot:
        // These drop-downs are editable so a name missing from the list can still be typed; their
        // items come later from the constructor.
        case HeadField::Handler: {
            auto* list = new QComboBox(this);
            list->setObjectName(def.objectName);
            list->setEditable(true);
            return list;
        }
        default:
            break;
    }
    auto* edit = new QLineEdit(this);
    edit->setObjectName(def.objectName);
    if (def.field == HeadField::Partner) {
        QAction* pick = addPickButton(edit);
        m_pickButtons << pick;
        connect(pick, &QAction::triggered, this, [this, edit] {
            // An empty result from the picker leaves the field as it was. The name is recorded
            // before the signal, so the editingFinished that follows when focus leaves sees the
            // same name and stays silent.
            const QString name = pickPartner(m_data, m_kind.partnerPickerMode, m_kind.partnerKind, window());
            if (name.isEmpty()) return;
            edit->setText(name);
            m_confirmedPartner = name;
            emit partnerChosen(name);
        });
        // A name typed there counts when the field is left (each name once).
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // The text is trimmed, so added spaces are not a new name; emptying the field emits an
            // empty name once.
            const QString name = edit->text().trimmed();
            if (name == m_confirmedPartner) return;
            m_confirmedPartner = name;
            emit partnerChosen(name);
        });
    }
    if (def.field == HeadField::Link)
        // Enter or leaving the field confirms a code typed there, once.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // The same once-per-value rule as the partner: retyping the confirmed code, or only
            // adding spaces around it, emits nothing.
            const QString code = edit->text().trimmed();
            if (code == m_confirmedLink) return;
            m_confirmedLink = code;
            emit linkEntered(code);
        });
    if (def.field == HeadField::Link && !m_kind.linkChooser.isEmpty()) {
        QAction* pick = addPickButton(edit);
        // The window name, kept as a property, lets setEditing keep this button off while that
        // window is not registered. The partner button has no such property.
        pick->setProperty("window", m_kind.linkChooser);
        m_pickButtons << pick;
        connect(pick, &QAction::triggered, this, [this, edit] {
            // The chooser fills the bill window it was opened from.
            WindowRequest request{m_kind.linkChooserKey, {{"caller", m_kind.windowClass}}};
            request.values.insert("editor", QVariant::fromValue<QObject*>(window()));
            request.values.insert("target", QVariant::fromValue<QObject*>(edit));
            Windows::openModal(m_data, m_kind.linkChooser, request, window());
        });
    }
    return edit;
}

QString BillHeader::text(HeadField field) const {
    QWidget* w = m_fields.value(field);
    // A line edit gives its text and a drop-down its current text, both untrimmed; a field the
    // kind lacks gives an empty string.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentText();
    return {};
}

void BillHeader::setText(HeadField field, const QString& text) {
    // A value put there by the window is no choice of the user's.
    if (field == HeadField::Partner) m_confirmedPartner = text.trimmed();
    if (field == HeadField::Link) m_confirmedLink = text.trimmed();
    // Writing to a field the kind lacks does nothing, because both casts of nullptr fail.
    QWidget* w = m_fields.value(field);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
    // setEditText writes into the drop-down's edit without touching its items, so a stored name
    // that is not in the list still shows.
    if (auto* list = qobject_cast<QComboBox*>(w)) list->setEditText(text);
}

QString BillHeader::code() const {
    return m_code->text();
}

void BillHeader::setCode(const QString& code) {
    m_code->setText(code);
}

QDate BillHeader::date() const {
    return m_date->date();
}

// Standard fields are read untrimmed through text(), and the link field fills orderCode. Extra
// line edits are trimmed, while Extra drop-downs give their current text as is.
BillHead BillHeader::head() const {
    BillHead h;
    h.code = code();
    h.partner = text(HeadField::Partner);
    h.oldBill = text(HeadField::OldBill);
    h.depot = text(HeadField::Depot);
    h.toDepot = text(HeadField::ToDepot);
    h.handler = text(HeadField::Handler);
    h.maker = text(HeadField::Maker);
    h.date = date();
    h.remark = text(HeadField::Remark);
    h.orderCode = text(HeadField::Link);
    for (auto it = m_extraFields.begin(); it != m_extraFields.end(); ++it) {
        if (auto* edit = qobject_cast<QLineEdit*>(it.value())) h.extra.insert(it.key(), edit->text().trimmed());
        if (auto* list = qobject_cast<QComboBox*>(it.value())) h.extra.insert(it.key(), list->currentText());
    }
    return h;
}

void BillHeader::showStored(const RecordSet& head, const QString& code) {
    const BillStorage& s = m_kind.storage;
    // Only the first ten characters are parsed as an ISO date, so a stored value with a time after
    // its yyyy-MM-dd part still gives its day.
    m_date->setDate(QDate::fromString(head.value(0, s.headColumn(HeadField::Date)).toString().left(10), Qt::ISODate));
    m_code->setText(code);
    for (const HeaderFieldDef& def : m_kind.header) {
        if (def.field != HeadField::Extra) {
            // Going through setText also records the partner and link as confirmed, so loading a
            // bill emits neither signal.
            setText(def.field, head.value(0, s.headColumn(def.field)).toString());
            continue;
        }
        const QString value = head.value(0, def.column).toString();
        if (auto* edit = qobject_cast<QLineEdit*>(m_extraFields.value(def.column))) edit->setText(value);
        // setCurrentText only selects a matching item, so a stored value that is not among the
        // choices leaves the current item unchanged.
        if (auto* list = qobject_cast<QComboBox*>(m_extraFields.value(def.column))) list->setCurrentText(value);
    }
}

void BillHeader::clear(const QString& maker, bool keepCode) {
    if (!keepCode) m_code->clear();

    m_date->setDate(QDate::currentDate());
    // Clearing through setText also resets the confirmed partner and link to empty, so the next
    // non-empty value typed is reported. The maker is cleared with the rest and set again last.
    for (HeadField field : m_fields.keys()) setText(field, {});
    for (QWidget* w : std::as_const(m_extraFields)) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->clear();
        // Drop-downs go back to their first choice, which is the choice a new bill starts with.
        if (auto* list = qobject_cast<QComboBox*>(w)) list->setCurrentIndex(0);
    }
    setText(HeadField::Maker, maker);
}

void BillHeader::setEditing(bool editing) {
    for (QWidget* field : std::as_const(m_fields)) field->setEnabled(editing);
    for (QWidget* field : std::as_const(m_extraFields)) field->setEnabled(editing);
    m_date->setEnabled(editing);
    for (QAction* pick : std::as_const(m_pickButtons)) {
        const QString window = pick->property("window").toString();
        // A button without a "window" property (the partner's) follows the mode alone. The link
        // button also needs its chooser window to be registered.
        pick->setEnabled(editing && (window.isEmpty() || WindowRegistry::contains(window)));
    }
}
