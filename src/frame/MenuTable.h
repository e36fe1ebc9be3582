#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The main menu as data: every entry, what it opens and how, and which
// right governs which entries.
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

}  // namespace MenuTable
