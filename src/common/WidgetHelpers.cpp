/*
 * Small Qt helpers shared by windows. They fill drop-downs and the kind tree from queries and
 * order tab focus by where widgets sit. They also read the receipt printer's port from the config
 * and wire line edits and buttons so that Enter does the field's own work rather than pressing a
 * dialog's default button. None of them keeps state between calls; each works only on the widgets
 * and config handed in.
 */
#include "WidgetHelpers.h"

#include <QKeyEvent>
#include <QPushButton>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "Formatting.h"
#include "app/Database.h"
#include "app/IniFile.h"

void fillList(QComboBox* list, const QStringList& items) {
    list->clear();
    // The leading empty entry lets the user choose no value, so index 0 is blank after every fill.
    list->addItem(QString());
    list->addItems(items);
}

void fillListFromQuery(Database& db, const QString& sql, QComboBox* list, const QVariantList& params) {
    fillList(list, db.query(sql, params).texts());
}

namespace {

bool takesFocus(QWidget* w) {
    // Only widgets reached by Tab join the chain, and widgets that are windows of their own are
    // left out.
    return (w->focusPolicy() & Qt::TabFocus) && !w->isWindow();
}

// Direct child widgets ordered by position: each goes before the first one
// that lies lower, or on the same line further right.
QList<QWidget*> byPosition(QWidget* container) {
    QList<QWidget*> ordered;
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        // This is an insertion sort by y, then x. With A at (0,10) and B at (0,50) already
        // ordered, a new C at (0,30) goes before B, the first widget further right on its line.
        auto later = std::find_if(ordered.begin(), ordered.end(), [&](QWidget* o) {
            return o->y() > w->y() || (o->y() == w->y() && o->x() > w->x());
        });
        ordered.insert(later, w);
    }
    return ordered;
}

void collect(QWidget* container, bool recursive, QList<QWidget*>& chain) {
    for (QWidget* w : byPosition(container)) {
        // A focusable widget joins as a whole and its children are never walked; only containers
        // that take no focus are searched, and only when recursive is set.
        if (takesFocus(w))
            chain << w;
        else if (recursive)
            collect(w, recursive, chain);
    }
}

}  // namespace

void arrangeTabOrder(QWidget* container, bool recursive) {
    QList<QWidget*> chain;
    collect(container, recursive, chain);
    // Each neighbouring pair is linked in order, so a chain of 0 or 1 widgets sets nothing.
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void loadKindTree(QTreeWidget* tree, Database& db, const QString& family, const QString& rootCaption) {
    const RecordSet kinds =
        db.query("SELECT code, name FROM tKind WHERE TableName = ? ORDER BY code", {family});
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {rootCaption});
    tree->setCurrentItem(root);

    const QString scheme = kindCodeScheme();
    // lastAtLevel[k] holds the node most recently added at level k, with the root at 0, so each
    // kind hangs under the last node one level above it.
    QList<QTreeWidgetItem*> lastAtLevel{root};  // index = level
    for (int i = 0; i < kinds.rowCount(); ++i) {
        const QString code = kinds.value(i, 0).toString().trimmed();
        const int level = kindLevel(scheme, code);
        // Suppose a code of level 3 comes right after one of level 1. lastAtLevel then has size 2,
        // so the level-3 code is skipped, because no level-2 parent exists yet.
        if (level < 1 || level > lastAtLevel.size()) continue;  // no level, or no parent node
        auto* node = new QTreeWidgetItem(lastAtLevel[level - 1],
                                         {code + "-" + kinds.value(i, 1).toString().trimmed()});
        node->setData(0, Qt::UserRole, code);
        // Cutting the list back drops the deeper nodes, so a later kind never hangs under a node
        // from a branch that has already ended.
        lastAtLevel.resize(level);
        lastAtLevel << node;
    }
    root->setExpanded(true);
}

QString kindNameOfNode(const QString& nodeText) {
    const int dash = nodeText.indexOf('-');
    // Only the first dash splits the text. "01-Coat-Long" gives "Coat-Long", and text with no dash
    // gives an empty name.
    return dash < 0 ? QString() : nodeText.mid(dash + 1);
}

QString defaultPrinterPort(const IniFile& config) {
    return config.readString("Receipt", "Port");
}

QString receiptDevicePath(const IniFile& config) {
    const QString port = defaultPrinterPort(config);
    // Only LPT1, in any letter case, is mapped to a device; every other value is used as it
    // stands.
    if (port.compare("LPT1", Qt::CaseInsensitive) == 0)
        return config.readString("Receipt", "Device", "/dev/usb/lp0");
    return port;
}

QAction* addPickButton(QLineEdit* edit) {
    return edit->addAction(edit->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                           QLineEdit::TrailingPosition);
}

namespace {
// Enter in a line edit runs `work` (and is not passed on to the dialog).
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> work) : QObject(parent), m_work(std::move(work)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Returning true consumes the key, so the dialog never sees an Enter that would
                // press its default button.
                m_work();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_work;
};

}  // namespace

void onEnter(QLineEdit* edit, std::function<void()> work) {
    // The filter is a child of the edit, so Qt deletes it along with the edit.
    edit->installEventFilter(new EnterFilter(edit, std::move(work)));
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const char* objectName) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Without autoDefault, a button that has focus does not become the one Enter presses.
    b->setAutoDefault(false);
    return b;
}
