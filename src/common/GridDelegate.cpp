#include "GridDelegate.h"

#include "engine/ValueRules.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QMouseEvent>
#include <QPainter>

#include "DataGrid.h"

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QRect GridDelegate::buttonRect(const QRect& cell) {
    const int w = std::min(18, cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const GridColumn& column = m_grid->layoutModel()->columns()[index.column()];
    if (!column.showButton) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem textOption = option;
    textOption.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, textOption, index);

    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const GridColumn& column = m_grid->layoutModel()->columns()[index.column()];
    if (column.pickList.isEmpty()) {
        // A number is typed as text, decimal point and sign included: the
        // grid's edit handler applies the value's rule with its message,
        // and what is stored is the number (never the text, never a spin
        // box's silent clamping).
        const QVariant value = index.data(Qt::EditRole);
        const int type = value.typeId();
        const bool numeric = column.decimals >= 0 || type == QMetaType::Double || type == QMetaType::Int ||
                             type == QMetaType::LongLong;
        if (!numeric) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* edit = new QLineEdit(parent);
        edit->setProperty("numericCell", true);
        edit->setFrame(false);
        return edit;
    }
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->addItems(column.pickList);
    return combo;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (editor->property("numericCell").toBool()) {
        const QVariant value = index.data(Qt::EditRole);
        static_cast<QLineEdit*>(editor)->setText(value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // What was typed, as the editor holds it.
    QVariant typed;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        typed = combo->currentText();
    else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
        typed = spin->value();
    else if (auto* whole = qobject_cast<QSpinBox*>(editor))
        typed = whole->value();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        typed = line->text();
    if (typed.isValid() && m_grid->takeEdit(index.row(), index.column(), typed)) return;
    if (editor->property("numericCell").toBool()) {
        // Blank clears the cell; text that is no number leaves it as it was.
        const QString text = typed.toString().trimmed();
        if (text.isEmpty()) {
            model->setData(index, QVariant(), Qt::EditRole);
        } else if (const std::optional<double> number = ValueRules::parseNumber(text)) {
            model->setData(index, *number, Qt::EditRole);
        }
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    const GridColumn& column = m_grid->layoutModel()->columns()[index.column()];
    if (column.showButton && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (buttonRect(option.rect).contains(mouse->position().toPoint())) {
            m_grid->pressEllipsis(index.row(), index.column());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
