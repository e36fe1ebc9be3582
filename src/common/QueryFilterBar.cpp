/*
 * Builds a query filter bar's widgets from a list of FilterPart descriptions and later reads them
 * back by object name. The constructor starts a new row at each NewRow part and names each widget
 * after its part. It then calls reset to fill drop-downs and dates. read walks the same parts in
 * the same order and uses findChild to collect the values into a QueryFilter, so object names must
 * be distinct within the bar.
 */
#include "QueryFilterBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Formatting.h"
#include "NumericInput.h"
#include "WidgetHelpers.h"

QueryFilterBar::QueryFilterBar(const QList<FilterPart>& parts, QWidget* parent)
    : QFrame(parent), m_parts(parts) {
    setObjectName("pnlTop");
    setFrameShape(QFrame::StyledPanel);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(6, 4, 6, 4);
    // Each row is an inner horizontal layout stacked in the bar's vertical layout; m_rows keeps
    // them so lastRow can hand out the final one.
    auto newRow = [this] {
        auto* row = new QHBoxLayout;
        m_layout->addLayout(row);
        m_rows << row;
        return row;
    };
    QHBoxLayout* row = newRow();
    auto label = [this, &row](const QString& caption) {
        if (!caption.isEmpty()) row->addWidget(new QLabel(caption, this));
    };
    // A width of zero or less keeps the width the layout gives.
    auto sized = [](QWidget* w, int width) {
        if (width > 0) w->setFixedWidth(width);
        return w;
    };
    for (const FilterPart& p : m_parts) {
        switch (p.kind) {
            case FilterPart::Kind::NewRow:
                // The stretch pushes the finished row's parts to the left; continue skips the
                // spacing added after other parts.
                row->addStretch();
                row = newRow();
                continue;
            case FilterPart::Kind::Period: {
                label(p.caption);
                for (const QString& name : {p.objectName, p.objectName2}) {
                    auto* date = new QDateEdit(this);
                    date->setObjectName(name);
                    date->setCalendarPopup(true);
                    date->setDisplayFormat("yyyy-MM-dd");
                    row->addWidget(sized(date, p.width));
                    // The between text goes only after the first date, e.g. "[date] 至 [date]".
                    if (name == p.objectName) row->addWidget(new QLabel(p.between, this));
                }
                break;
            }
            case FilterPart::Kind::Choice: {
                label(p.caption);
                // The drop-down is left empty here; reset fills it.
                auto* list = new QComboBox(this);
                list->setObjectName(p.objectName);
                row->addWidget(sized(list, p.width));
                break;
            }
            case FilterPart::Kind::Picked: {
                label(p.caption);
                auto* edit = new QLineEdit(this);
                edit->setObjectName(p.objectName);
                row->addWidget(sized(edit, p.width));
                if (p.pick) {
                    // The picker is copied into the lambda. An empty result leaves the field's
                    // text as it was.
                    const auto pick = p.pick;
                    connect(addPickButton(edit), &QAction::triggered, this, [this, edit, pick] {
                        const QString picked = pick(window());
                        if (!picked.isEmpty()) edit->setText(picked);
                    });
                }
                break;
            }
            case FilterPart::Kind::Check: {
                auto* box = new QCheckBox(p.caption, this);
                box->setObjectName(p.objectName);
                row->addWidget(box);
                break;
            }
            case FilterPart::Kind::Comparison: {
                label(p.caption);
                auto* op = new QComboBox(this);
                op->setObjectName(p.objectName);
                // read maps the chosen position back through comparisonOperator, so the position,
                // not the caption, selects the operator.
                op->addItems(comparisonOperatorCaptions());
                op->setFixedWidth(84);
                auto* value = new QLineEdit(this);
                value->setObjectName(p.objectName2);
                row->addWidget(op);
                row->addWidget(sized(value, p.width));
                break;
            }
            case FilterPart::Kind::Radios:
                label(p.caption);
                for (int i = 0; i < p.names.size(); ++i) {
                    // Each radio's caption is choices[i], or empty when choices is shorter than
                    // names; its object name is names[i].
                    auto* radio = new QRadioButton(p.choices.value(i), this);
                    radio->setObjectName(p.names[i]);
                    row->addWidget(radio);
                }
                break;
        }
        row->addSpacing(8);
    }
    // This final stretch comes before anything added later, so buttons the window appends to
    // lastRow land on the right.
    row->addStretch();
    // reset has to run here, since only reset fills the drop-downs and sets the dates.
    reset();
}

void QueryFilterBar::reset() {
    const QDate today = QDate::currentDate();
    for (const FilterPart& p : m_parts) {
        switch (p.kind) {
            case FilterPart::Kind::Period:
                findChild<QDateEdit*>(p.objectName)
                    ->setDate(p.firstDate ? p.firstDate() : QDate(today.year(), today.month(), 1));
                findChild<QDateEdit*>(p.objectName2)->setDate(today);
                break;
            case FilterPart::Kind::Choice: {
                auto* list = findChild<QComboBox*>(p.objectName);
                // The items are asked for again on each reset, so a list shows the data as it is
                // at that moment.
                const QStringList items = p.items ? p.items() : QStringList();
                if (p.fixedItems) {
                    list->clear();
                    list->addItems(items);
                } else {
                    fillList(list, items);
                }
                // An index of -1 leaves no current item, so read then gets empty text for this
                // part.
                list->setCurrentIndex(p.defaultIndex);
                break;
            }
            case FilterPart::Kind::Picked:
                findChild<QLineEdit*>(p.objectName)->clear();
                break;
            case FilterPart::Kind::Radios:
                if (!p.names.isEmpty()) findChild<QRadioButton*>(p.names.first())->setChecked(true);
                break;
            // Tick boxes and comparisons keep their state across a reset.
            default:
                break;
        }
    }
}

bool QueryFilterBar::read(QueryFilter& filter) const {
    for (const FilterPart& p : m_parts) {
        switch (p.kind) {
            case FilterPart::Kind::Period:
                filter.from = findChild<QDateEdit*>(p.objectName)->date();
                filter.to = findChild<QDateEdit*>(p.objectName2)->date();
                break;
            case FilterPart::Kind::Choice:
                filter.texts.insert(p.objectName, findChild<QComboBox*>(p.objectName)->currentText().trimmed());
                break;
            case FilterPart::Kind::Picked:
                filter.texts.insert(p.objectName, findChild<QLineEdit*>(p.objectName)->text().trimmed());
                break;
            case FilterPart::Kind::Check:
                filter.checks.insert(p.objectName, findChild<QCheckBox*>(p.objectName)->isChecked());
                break;
            case FilterPart::Kind::Comparison: {
                // A comparison needs a number: nothing runs otherwise.
                FilterComparison c;
                c.op = comparisonOperator(findChild<QComboBox*>(p.objectName)->currentIndex());
                auto* edit = findChild<QLineEdit*>(p.objectName2);
                // An empty operator or an empty number field leaves op empty, so the comparison is
                // dropped rather than failing.
                if (c.op.isEmpty() || edit->text().trimmed().isEmpty()) {
                    c.op.clear();
                } else {
                    QVariant value;
                    // On a bad number, read stops at once and leaves the filter partly filled; the
                    // const_cast only supplies the bar as the message's parent.
                    if (!readNumberField(const_cast<QueryFilterBar*>(this), edit, p.caption, value)) return false;
                    c.value = value.toDouble();
                }
                filter.comparisons.insert(p.objectName, c);
                break;
            }
            case FilterPart::Kind::Radios:
                for (int i = 0; i < p.names.size(); ++i)
                    if (findChild<QRadioButton*>(p.names[i])->isChecked()) filter.radios.insert(p.names.first(), i);
                break;
            case FilterPart::Kind::NewRow:
                break;
        }
    }
    return true;
}
