/*
 * Draws and edits a DataGrid's cells according to its layout columns. paint and editorEvent draw
 * an ellipsis button at the right of button columns and react to it, handing clicks to the grid's
 * pressEllipsis. createEditor gives a pick-list column an editable combo box and a number cell a
 * plain line edit marked with the numericCell property; setEditorData, setModelData and
 * eventFilter test that property to treat the edit as a number. setModelData first offers the
 * typed value to the grid's takeEdit and only stores it itself when the grid declines.
 */
#include "GridDelegate.h"

#include "engine/ValueRules.h"

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>
#include <QTimer>

#include "DataGrid.h"

// Parented to the grid, which owns it and whose layout model supplies each column's settings.
GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QRect GridDelegate::buttonRect(const QRect& cell) {
    // 18 pixels at the cell's right edge, or the whole cell when it is narrower.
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
    // The text stops one pixel short of the button, so it is clipped there and not drawn under it.
    textOption.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, textOption, index);

    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    // The view's own style when there is one, so the button matches the grid.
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
        // A number cell has a decimals setting or a double or integer value; a null value in a
        // column without decimals gets the default editor.
        const bool numeric = column.decimals >= 0 || type == QMetaType::Double || type == QMetaType::Int ||
                             type == QMetaType::LongLong;
        if (!numeric) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* edit = new QLineEdit(parent);
        // The marker the other overrides look for, in place of testing the editor's class.
        edit->setProperty("numericCell", true);
        edit->setFrame(false);
        return edit;
    }
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->addItems(column.pickList);
    // Only when takeListRequest returns true; a zero-delay timer waits until the view has shown
    // the editor before opening the list.
    if (m_grid->takeListRequest()) QTimer::singleShot(0, combo, &QComboBox::showPopup);
    // A choice made in the list is the cell's value at once.
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo] {
        // const_cast because the lambda captures createEditor's const this, while the signals are
        // non-const.
        emit const_cast<GridDelegate*>(this)->commitData(combo);
        emit const_cast<GridDelegate*>(this)->closeEditor(combo, QAbstractItemDelegate::NoHint);
    });
    return combo;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (editor->property("numericCell").toBool()) {
        const QVariant value = index.data(Qt::EditRole);
        // 15 significant digits without the column's padding, so 12.5 edits as "12.5".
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
    // The grid's edit handler gets the first say; when it takes the value, nothing is stored here.
    if (typed.isValid() && m_grid->takeEdit(index.row(), index.column(), typed)) return;
    if (editor->property("numericCell").toBool()) {
        // Blank clears the cell; text that is no number leaves it as it was.
        const QString text = typed.toString().trimmed();
        if (text.isEmpty()) {
            // Stores a null, not zero or empty text.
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
        // Only a release inside the button counts; returning true marks the event as handled, so
        // the view goes no further with it.
        if (buttonRect(option.rect).contains(mouse->position().toPoint())) {
            m_grid->pressEllipsis(index.row(), index.column());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    // The view installs the delegate as a filter on its editors, so keys typed in a number cell
    // pass through here first.
    if (edit && event->type() == QEvent::KeyPress && edit->property("numericCell").toBool()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::NoModifier) {
            QTableView* view = m_grid->view();
            const QModelIndex index = view->currentIndex();
            // Stores through setModelData, and so through the grid's takeEdit, before deciding
            // whether to move.
            emit commitData(edit);
            const std::optional<double> typed = ValueRules::parseNumber(edit->text().trimmed());
            const QVariant stored = index.data(Qt::EditRole);
            // Whether the value was taken is read back from the model: a blank is taken if the
            // cell is now null or empty, a number if the stored value is within 1e-9 of it.
            const bool taken = edit->text().trimmed().isEmpty()
                                   ? stored.isNull() || stored.toString().isEmpty()
                                   : typed && !stored.isNull() && std::abs(stored.toDouble() - *typed) < 1e-9;
            if (!taken) {
                edit->selectAll();
                // Consuming the key keeps the editor open, with its text selected for retyping.
                return true;
            }
            emit closeEditor(edit, QAbstractItemDelegate::NoHint);
            // The view moves the row (and a bill's grid may open a new line
            // below the last) as it does for the key outside the cell.
            QKeyEvent move(QEvent::KeyPress, key->key(), Qt::NoModifier);
            QApplication::sendEvent(view, &move);
            return true;
        }
    }
    // Other keys and editors get the default handling, such as Enter, Tab and Escape.
    return QStyledItemDelegate::eventFilter(object, event);
}
