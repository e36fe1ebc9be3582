#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct Session;

// The main menu as data: every entry, what it opens and how, and which
// right governs which entries. It is also the rights table of the openers:
// a window is usable when an entry that opens it is.
struct MenuEntry {
    enum class How { Document, Modal, Action, Separator };
    QString menu;     // top-level menu caption
    QString submenu;  // caption of a submenu inside it, or empty
    QString caption;  // entry caption (empty for a separator)
    How how = How::Separator;
    QString window;    // window class for Document / Modal, action key for Action
    QString modeText;  // mode text a modal window receives
};

namespace MenuTable {

const QList<MenuEntry>& entries();
QStringList menus();

// Captions of the entries a right governs, and of whole menus it hides.
struct RightScope {
    int right;
    QStringList entries;
    QStringList menus;
};
const QList<RightScope>& rights();

// Whether the session's rights leave the entry with that caption shown:
// every right naming it is granted.
bool entryShown(const Session& session, const QString& caption);
// The same for a top-level menu, which also needs an entry left to show.
bool menuShown(const Session& session, const QString& menu);
// Whether the operator may choose the entry: it and its menu are shown.
bool allows(const Session& session, const MenuEntry& entry);

// Whether the operator may use a window class opened with that mode text.
// A window some entries open is usable when one of them is allowed; when
// the mode text is one of those entries' modes, only the entries with that
// mode count (a statistic of 批发单 is 批发管理's). A window no entry opens
// (pickers, choosers, the windows a window opens for its own work) is
// usable.
bool mayUse(const Session& session, const QString& className, const QString& modeText = {});

}  // namespace MenuTable
