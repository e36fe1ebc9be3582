/*
 * Builds a search dialog from a find key's field list and turns what is filled in into bill
 * conditions for a bill editor. The constructor reads the head table's columns once and lays out
 * only the fields that table can serve: a text box for each plain field, and for each date range
 * two date boxes, each with its own tick. The boxes are kept in maps by field, and conditions()
 * walks the key's fields again in order, skipping any field that has no box. Confirming hands the
 * conditions to the editor, if one is given, and closes the dialog as accepted.
 */
#include "FindBill.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Data.h"
#include "BillQueryStore.h"
#include "common/WidgetHelpers.h"
#include "trading/BillEditor.h"

namespace {
using FindKeys::Field;

// The fields a key offers: those it maps to a column its table has. A key
// naming a column the table lacks would only fail in the engine.
bool offered(const QStringList& columns, const FindKeys::FieldDef& f) {
    // A field with no column is hidden whatever the table holds; shortKey uses an empty column to
    // switch off the related bill and the remark.
    if (f.column.isEmpty()) return false;
    // Partner code and name come from the partner table, so they are offered without checking the
    // head table's columns.
    if (f.field == Field::PartnerCode || f.field == Field::PartnerName) return true;  // the partner table's
    return columns.contains(f.column, Qt::CaseInsensitive);
}

QString fieldName(Field f) {
    // Indexed by the enum value, so this order must follow the declaration order of Field. The
    // names only build widget object names.
    static const char* const names[] = {"BillCode", "Date", "PartnerCode", "PartnerName", "OldBill", "Maker",
                                        "User", "SecondDate", "ThirdDate", "LinkBill", "ConfirmDate", "Remark"};
    return names[int(f)];
}
}  // namespace

TfrmFindBill::TfrmFindBill(TfrmData& data, const QString& key, BillEditor* editor, QWidget* parent)
    : QDialog(parent), m_key(FindKeys::find(key)), m_editor(editor) {
    setObjectName("TfrmFindBill");
    setWindowTitle(QStringLiteral("查找"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // An unknown key falls back to one empty static key, so no fields are laid out and
    // conditions() returns an empty list.
    static const FindKeys::Key none;
    if (!m_key) m_key = &none;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    const QDate today = QDate::currentDate();
    const QStringList columns = BillQueryStore(data.conn()).headColumns(m_key->headTable);
    for (const FindKeys::FieldDef& f : m_key->fields) {
        if (!offered(columns, f)) continue;
        auto* label = new QLabel(f.label, this);
        label->setObjectName("lbl" + fieldName(f.field));
        grid->addWidget(label, row, 0, Qt::AlignRight);
        // Both bounds start at today and their ticks start unticked, so a range filters only after
        // the user ticks a bound.
        if (f.range()) {
            auto* line = new QHBoxLayout;
            auto makeDate = [&](const QString& name) {
                auto* d = new QDateEdit(today, this);
                d->setObjectName(name);
                d->setCalendarPopup(true);
                d->setDisplayFormat("yyyy-MM-dd");
                return d;
            };
            auto makeOn = [&](const QString& name) {
                auto* c = new QCheckBox(QStringLiteral("有效"), this);
                c->setObjectName(name);
                return c;
            };
            m_from[f.field] = makeDate("dtp" + fieldName(f.field) + "From");
            m_fromOn[f.field] = makeOn("cb" + fieldName(f.field) + "From");
            m_to[f.field] = makeDate("dtp" + fieldName(f.field) + "To");
            m_toOn[f.field] = makeOn("cb" + fieldName(f.field) + "To");
            line->addWidget(m_from[f.field]);
            line->addWidget(m_fromOn[f.field]);
            line->addWidget(new QLabel(QStringLiteral("至"), this));
            line->addWidget(m_to[f.field]);
            line->addWidget(m_toOn[f.field]);
            line->addStretch();
            grid->addLayout(line, row, 1);
        } else {
            auto* edit = new QLineEdit(this);
            edit->setObjectName("edt" + fieldName(f.field));
            m_texts[f.field] = edit;
            auto* line = new QHBoxLayout;
            line->addWidget(edit, 1);
            line->addWidget(new QLabel(QStringLiteral("包含"), this));
            grid->addLayout(line, row, 1);
        }
        ++row;
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
    cancel->setObjectName("btnCancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmFindBill::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    arrangeTabOrder(this, false);
}

QList<BillCondition> TfrmFindBill::conditions() const {
    QList<BillCondition> out;
    for (const FindKeys::FieldDef& f : m_key->fields) {
        if (f.range()) {
            // Stored dates may carry a time: "up to the day" is "before the next".
            if (m_fromOn.contains(f.field) && m_fromOn[f.field]->isChecked())
                out << BillCondition{f.column, BillCondition::Op::GreaterOrEqual,
                                     m_from[f.field]->date().toString(Qt::ISODate)};
            // addDays rolls over month and year, so a To of the 31st becomes Less than the 1st of
            // the next month.
            if (m_toOn.contains(f.field) && m_toOn[f.field]->isChecked())
                out << BillCondition{f.column, BillCondition::Op::Less,
                                     m_to[f.field]->date().addDays(1).toString(Qt::ISODate)};
            continue;
        }
        // Fields that were not offered have no box, so value() yields nullptr and they add
        // nothing. Text is trimmed, so a box holding only spaces adds nothing either.
        const QLineEdit* edit = m_texts.value(f.field);
        const QString text = edit ? edit->text().trimmed() : QString();
        if (!text.isEmpty()) out << BillCondition{f.column, BillCondition::Op::Contains, text};
    }
    return out;
}

void TfrmFindBill::confirm() {
    // With no editor the dialog still closes as accepted, and nothing is listed.
    if (m_editor) m_editor->showList(conditions());
    accept();
}
