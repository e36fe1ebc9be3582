#pragma once

#include <QHash>
#include <QMainWindow>

#include "app/MenuTable.h"
#include "app/Windows.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class TfrmData;

// The program's frame: the main menu, the document windows with their tab
// row along the bottom, and the status bar.
class TfrmMain : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    static constexpr const char* kDesignCaption = "澜拓服装进销存管理软件(单机版)1.30";

    explicit TfrmMain(TfrmData& data, QWidget* parent = nullptr);
    ~TfrmMain() override;

    QWidget* openOrFocus(const QString& className) override;
    bool runMenuEntry(const QString& caption, bool checkRights) override;

    // The menu entry with that caption, and a top-level menu by caption.
    QAction* menuAction(const QString& caption) const;
    QAction* topMenuAction(const QString& caption) const;
    // False when the operator's rights hide the entry (or its menu).
    bool isAllowed(const QAction* action) const;

    QMdiArea* documentArea() const { return m_area; }
    QTabBar* tabRow() const { return m_tabs; }
    QStringList openWindowNames() const { return m_openNames; }
    QMdiSubWindow* documentOf(const QString& className) const;
    QLabel* statusPanel(int index) const;

    // Shows the entries of the current operator's rights, hides the others.
    void applyRights();
    // Closes every document window (each saves its layouts).
    void closeDocuments();
    // "重新登陆": documents closed, a new login; success replaces the operator
    // and closes whatever the new one may not use.
    void relogin();
    // Closes the document windows and dialogs the operator's rights do not
    // allow (MenuTable::mayUse).
    void closeWindowsNotAllowed();
    // "关闭" of the tab row: closes the window of the selected tab.
    void closeSelectedTab();

protected:
    // A document that closes itself (its own 关闭) takes its frame and tab with it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenu();
    void run(const MenuEntry& entry);
    void runAction(const MenuEntry& entry);
    void showStatus();
    void firstShow();
    void documentClosed(const QString& className);

    TfrmData& m_data;
    QMdiArea* m_area;
    QTabBar* m_tabs;
    QStringList m_openNames;  // window class names, in tab order
    QHash<QString, QAction*> m_entries;
    QHash<QString, QAction*> m_menus;
    QList<QLabel*> m_panels;
    bool m_shown = false;
};
