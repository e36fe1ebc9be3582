/*
 * Runs the program's main window: a menu built from MenuTable, one MDI document window per window
 * class with a matching tab along the bottom, and three status panels. m_openNames holds the class
 * names in the same order as the tabs, so a tab index is also an index into it. openOrFocus
 * appends to both lists. documentClosed removes from both and is reached through each sub-window's
 * destroyed signal. The first show loads the settings, applies the operator's rights and opens the
 * navigator; relogin repeats this for a new operator after closing documents and whatever the new
 * rights refuse.
 */
#include "Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDialog>
#include <QPointer>
#include <QSignalBlocker>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "Login.h"
#include "app/Data.h"
#include "app/Desktop.h"
#include "app/MessageService.h"
#include "common/DocumentWindow.h"

TfrmMain::TfrmMain(TfrmData& data, QWidget* parent) : QMainWindow(parent), m_data(data) {
    setObjectName("frmMain");
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    resize(1024, 768);

    auto* centre = new QWidget(this);
    m_area = new QMdiArea(centre);
    m_area->setObjectName("mdiArea");
    m_tabs = new QTabBar(centre);
    m_tabs->setObjectName("pcMain");
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_area, 1);
    layout->addWidget(m_tabs);
    setCentralWidget(centre);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // -1 arrives when the last tab is removed; no window is touched then.
        if (index < 0 || index >= m_openNames.size()) return;
        if (QMdiSubWindow* sub = documentOf(m_openNames[index])) {
            if (!sub->isVisible()) sub->show();
            m_area->setActiveSubWindow(sub);
        }
    });
    // The tab row names the active window, however it became active
    // (Ctrl+Tab, a click on the window, a window closed); clicking the
    // selected tab brings its window forward again.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // Nothing to do when no window is active, or when the active frame holds no widget.
        if (!sub || !sub->widget()) return;
        // Documents fill the area: one closed leaves the next as it was shown.
        if (!sub->isMaximized() && sub->isVisible()) sub->showMaximized();
        // A window opened without going through openOrFocus has no name in the list and leaves the
        // tabs alone.
        const int at = m_openNames.indexOf(WindowRegistry::classOf(sub->widget()));
        if (at < 0 || at == m_tabs->currentIndex()) return;
        // The blocker keeps this tab change from firing currentChanged, which would activate the
        // same window a second time.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(at);
    });
    // tabBarClicked also fires on the tab that is already selected, where currentChanged does not,
    // so a hidden or covered window comes back.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0 || index >= m_openNames.size()) return;
        if (QMdiSubWindow* sub = documentOf(m_openNames[index])) {
            if (!sub->isVisible()) sub->show();
            m_area->setActiveSubWindow(sub);
        }
    });
    connect(m_tabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int at = m_tabs->tabAt(pos);
        if (at < 0) return;
        // The tab under the cursor becomes current first, because closeSelectedTab acts on the
        // current tab.
        m_tabs->setCurrentIndex(at);
        QMenu menu(this);
        menu.addAction(QStringLiteral("关闭"), this, &TfrmMain::closeSelectedTab);
        menu.exec(m_tabs->mapToGlobal(pos));
    });

    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    // Three panels, 200, 550 and 80 pixels wide, are named StatusPanel0 to StatusPanel2 from the
    // list's size before each is appended; showStatus fills them by these indices.
    for (int width : {200, 550, 80}) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QString("StatusPanel%1").arg(m_panels.size()));
        panel->setFixedWidth(width);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        m_panels << panel;
    }
    buildMenu();
    Windows::setHost(this);
}

TfrmMain::~TfrmMain() {
    // The host is cleared only if no other window has taken it since.
    if (Windows::host() == this) Windows::setHost(nullptr);
    // Document windows still waiting to be deleted must not report to a window that is gone.
    for (QMdiSubWindow* sub : m_area->findChildren<QMdiSubWindow*>()) sub->disconnect(this);
}

void TfrmMain::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    QHash<QString, QMenu*> menus;
    for (const QString& caption : MenuTable::menus()) {
        QMenu* menu = bar->addMenu(caption);
        menus.insert(caption, menu);
        m_menus.insert(caption, menu->menuAction());
    }
    QHash<QString, QMenu*> submenus;
    for (const MenuEntry& entry : MenuTable::entries()) {
        QMenu* menu = menus.value(entry.menu);
        if (!entry.submenu.isEmpty()) {
            // Submenus are keyed by menu and caption together, so equal submenu captions under two
            // menus stay apart. Each submenu is made by the first entry that names it, in table
            // order.
            QMenu*& sub = submenus[entry.menu + "/" + entry.submenu];
            if (!sub) sub = menu->addMenu(entry.submenu);
            menu = sub;
        }
        if (entry.how == MenuEntry::How::Separator) {
            menu->addSeparator();
            continue;
        }
        // Actions are stored by caption. If two entries share a caption, m_entries keeps the later
        // one, and menuAction and applyRights see only that one.
        QAction* action = menu->addAction(entry.caption);
        action->setData(entry.window);
        // Entries whose window is not built yet stay visible and disabled.
        const bool window = entry.how == MenuEntry::How::Document || entry.how == MenuEntry::How::Modal;
        action->setEnabled(!window || WindowRegistry::contains(entry.window));
        connect(action, &QAction::triggered, this, [this, entry] { run(entry); });
        m_entries.insert(entry.caption, action);
    }
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    // F10 that no window took (a bill window prints with it) opens the first
    // menu the operator sees; the arrow keys go on from there (the captions
    // carry no underlined letters).
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        // The first visible and enabled top-level menu is chosen, so menus hidden by the rights
        // are skipped.
        for (QAction* top : menuBar()->actions())
            if (top->isVisible() && top->isEnabled()) {
                menuBar()->setActiveAction(top);
                event->accept();
                return;
            }
    }
    QMainWindow::keyPressEvent(event);
}

QAction* TfrmMain::menuAction(const QString& caption) const {
    return m_entries.value(caption);
}

QAction* TfrmMain::topMenuAction(const QString& caption) const {
    return m_menus.value(caption);
}

bool TfrmMain::isAllowed(const QAction* action) const {
    if (!action) return false;
    // The first table entry with the action's text decides. An action whose text matches no entry
    // counts as allowed.
    for (const MenuEntry& entry : MenuTable::entries())
        if (entry.caption == action->text()) return MenuTable::allows(m_data.session(), entry);
    return true;
}

void TfrmMain::applyRights() {
    const Session& session = m_data.session();
    // Entries are hidden, not disabled, so an entry disabled for an unregistered window keeps that
    // state when it is shown.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        it.value()->setVisible(MenuTable::entryShown(session, it.key()));
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it)
        it.value()->setVisible(MenuTable::menuShown(session, it.key()));
}

void TfrmMain::run(const MenuEntry& entry) {
    switch (entry.how) {
        case MenuEntry::How::Document:
            openOrFocus(entry.window);
            break;
        case MenuEntry::How::Modal:
            Windows::openModal(m_data, entry.window, WindowRequest{entry.modeText, {}});
            break;
        case MenuEntry::How::Action:
            runAction(entry);
            break;
        case MenuEntry::How::Separator:
            break;
    }
}

void TfrmMain::runAction(const MenuEntry& entry) {
    const IniFile& config = m_data.config();
    if (entry.window == "relogin") {
        relogin();
    } else if (entry.window == "quit") {
        // Quitting goes through closeEvent, which closes the documents before the data is closed.
        close();
    } else if (entry.window == "help") {
        const QDir dir(m_data.programDir());
        const QString chm = dir.filePath("Help.CHM");
        // The compiled help file is preferred, with the HTML page as the fallback. The message
        // names whichever path was tried.
        const QString page = QFile::exists(chm) ? chm : dir.filePath("Help.html");
        if (!Desktop::open(QUrl::fromLocalFile(page)))
            MessageService::information(this,
                                        QStringLiteral("本机没有可以打开帮助文件的程序（例如浏览器）。帮助文件在：\n") +
                                            QDir::toNativeSeparators(page),
                                        QStringLiteral("帮助文件"));
    } else if (entry.window == "web") {
        const QString web = config.readString("Help", "WebSite", "https://tarlo.example.com/");
        if (!Desktop::open(QUrl(web)))
            MessageService::information(this, QStringLiteral("本机没有可以打开网页的程序。网址是：\n") + web,
                                        QStringLiteral("提示"));
    } else if (entry.window == "mail") {
        // The entry's caption becomes the mail subject. Unlike help and web, a failed open gives
        // no message here.
        QUrl mail("mailto:" + config.readString("Help", "Mail", "support@tarlo.example.com"));
        QUrlQuery query;
        query.addQueryItem("subject", entry.caption);
        mail.setQuery(query);
        Desktop::open(mail);
    }
}

bool TfrmMain::runMenuEntry(const QString& caption, bool checkRights) {
    // An action hidden by the rights also reports itself disabled: look at
    // the entry itself to know whether its window exists.
    const auto entry = std::find_if(MenuTable::entries().begin(), MenuTable::entries().end(),
                                    [&](const MenuEntry& e) { return e.caption == caption; });
    // False with no message for a caption that matches no entry, or for a window that is not
    // registered. False with the refusal when the rights are checked and fail.
    if (entry == MenuTable::entries().end()) return false;
    const bool window = entry->how == MenuEntry::How::Document || entry->how == MenuEntry::How::Modal;
    if (window && !WindowRegistry::contains(entry->window)) return false;
    if (checkRights && !MenuTable::allows(m_data.session(), *entry)) {
        Windows::refuse(this);
        return false;
    }
    run(*entry);
    return true;
}

QMdiSubWindow* TfrmMain::documentOf(const QString& className) const {
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (sub->widget() && className == WindowRegistry::classOf(sub->widget())) return sub;
    return nullptr;
}

QWidget* TfrmMain::openOrFocus(const QString& className) {
    // Admission is checked before looking for an open window, so a refused operator cannot bring
    // forward one that is already open either.
    if (!Windows::admit(m_data.session(), className, {}, this)) return nullptr;
    if (QMdiSubWindow* sub = documentOf(className)) {
        if (sub->isMinimized())
            sub->showNormal();
        else if (!sub->isVisible())
            sub->show();
        m_area->setActiveSubWindow(sub);
        sub->raise();
        if (auto* document = qobject_cast<DocumentWindow*>(sub->widget())) document->chosenAgain();
        sub->widget()->setFocus();
        // The tab index comes from the names list, which is kept in step with the tabs.
        m_tabs->setCurrentIndex(m_openNames.indexOf(className));
        return sub->widget();
    }
    QWidget* window = WindowRegistry::create(className, m_data);
    if (!window) return nullptr;
    QMdiSubWindow* sub = m_area->addSubWindow(window);
    // Closing deletes the frame; its destroyed signal then drops the name and the tab, whichever
    // way the close came.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(window->windowTitle());
    connect(sub, &QObject::destroyed, this, [this, className] { documentClosed(className); });
    // The frame sees the document's own close events; see eventFilter.
    window->installEventFilter(this);
    // The name is appended before addTab, so the currentChanged fired by the first tab already
    // finds it.
    m_openNames << className;
    const int tab = m_tabs->addTab(window->windowTitle());
    m_tabs->setTabToolTip(tab, className);
    // The window is shown maximised to fill the area. Selecting its tab afterwards activates the
    // same window again through currentChanged.
    sub->showMaximized();
    m_tabs->setCurrentIndex(tab);
    return window;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        // Whether the close was accepted is known once it has run: a window
        // hidden by it while its frame still shows closed itself.
        QPointer<QWidget> window = qobject_cast<QWidget*>(watched);
        QPointer<QMdiSubWindow> sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
        if (sub)
            QMetaObject::invokeMethod(
                this,
                [window, sub] {
                    // Runs after the close has been handled. A widget that is now hidden under a
                    // frame that still shows accepted its close without taking the frame, so the
                    // frame is hidden and deleted, and destroyed then removes its tab. The
                    // QPointers turn null if either one was deleted in the meantime.
                    if (window && sub && window->isHidden() && sub->isVisible()) {
                        sub->hide();
                        sub->deleteLater();
                    }
                },
                Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::documentClosed(const QString& className) {
    const int at = m_openNames.indexOf(className);
    // Returns on a name that is not listed. A second call for the same class, first from
    // closeSelectedTab and later from destroyed, therefore changes nothing.
    if (at < 0) return;
    m_openNames.removeAt(at);
    m_tabs->removeTab(at);
}

void TfrmMain::closeSelectedTab() {
    const int at = m_tabs->currentIndex();
    if (at < 0 || at >= m_openNames.size()) return;
    const QString name = m_openNames[at];
    // The window is deleted later; its tab and name go at once.
    if (QMdiSubWindow* sub = documentOf(name); sub && sub->close()) documentClosed(name);
}

void TfrmMain::closeDocuments() {
    // Iterates over a copy because documentClosed removes names from m_openNames.
    for (const QString& name : QStringList(m_openNames))
        if (QMdiSubWindow* sub = documentOf(name); sub && sub->close()) documentClosed(name);
}

void TfrmMain::relogin() {
    // Documents close before the login appears. Cancelling the login leaves them closed, with the
    // operator and the rights unchanged.
    closeDocuments();
    TfrmLogin login(m_data, this);
    if (Windows::runModal(&login) != QDialog::Accepted) return;
    applyRights();
    closeWindowsNotAllowed();
    showStatus();
    openOrFocus("TfrmWeb");  // the new operator starts from the navigator, as at the first login
}

void TfrmMain::closeWindowsNotAllowed() {
    const Session& session = m_data.session();
    auto refused = [&](const QWidget* w) {
        const QString name = WindowRegistry::classOf(w);
        return !name.isEmpty() && !MenuTable::mayUse(session, name, WindowRegistry::modeOf(w));
    };
    QList<QWidget*> outer;  // the refused windows, documents and dialogs
    for (const QString& name : std::as_const(m_openNames))
        if (QMdiSubWindow* sub = documentOf(name); sub && refused(sub->widget())) outer << sub->widget();
    QList<QWidget*> dialogs;
    // Every visible top-level widget other than the frame counts as a dialog here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) dialogs << w;
    for (QWidget* w : std::as_const(dialogs))
        if (refused(w)) outer << w;
    // A refused window goes with every window opened above it, the innermost
    // first. Unsaved work in them is dropped without a question.
    auto depth = [](const QWidget* w) {
        int n = 0;
        // Counts parent links; a top-level widget with no parent has depth 0.
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) ++n;
        return n;
    };
    QList<QWidget*> closing;
    for (QWidget* w : std::as_const(dialogs))
        for (const QWidget* p = w; p; p = p->parentWidget())
            if (outer.contains(p)) {
                closing << w;
                break;
            }
    // Deepest first: a dialog opened from another dialog closes before its owner. stable_sort
    // keeps the found order among equal depths.
    std::stable_sort(closing.begin(), closing.end(),
                     [&](const QWidget* a, const QWidget* b) { return depth(a) > depth(b); });
    QList<QPointer<QWidget>> guarded(closing.begin(), closing.end());
    for (const QPointer<QWidget>& w : std::as_const(guarded)) {
        // Skips widgets that were deleted while an earlier one was closing.
        if (!w) continue;
        // Dialogs end with Rejected, which also ends a modal exec that is running for them; other
        // windows get a plain close.
        if (auto* dialog = qobject_cast<QDialog*>(w.data()))
            dialog->done(QDialog::Rejected);
        else
            w->close();
    }
    // Documents go last, after every dialog above them has closed; a document that refuses its
    // close keeps its tab.
    for (const QString& name : QStringList(m_openNames))
        if (QMdiSubWindow* sub = documentOf(name); sub && refused(sub->widget()) && sub->close()) documentClosed(name);
}

QLabel* TfrmMain::statusPanel(int index) const {
    return m_panels.value(index);
}

void TfrmMain::showStatus() {
    m_panels[0]->setText(QStringLiteral("当前操作员:") + m_data.session().operatorName);
    // A server connection shows the database, a file connection shows its path.
    m_panels[1]->setText((m_data.server() ? QStringLiteral("数据库: ") : QStringLiteral("数据库路径: ")) +
                         m_data.databasePath());
    m_panels[2]->setText(QStringLiteral("版本 ") + QStringLiteral(TARLO_VERSION));
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show runs firstShow; later shows, such as after a restore from minimised, add
    // nothing.
    if (m_shown) return;
    m_shown = true;
    firstShow();
}

void TfrmMain::firstShow() {
    MessageService::guard(this, [&] { m_data.loadSettings(); });
    // The session's name replaces the design caption set in the constructor once the settings have
    // loaded.
    setWindowTitle(m_data.session().softName);
    showStatus();
    applyRights();
    openOrFocus("TfrmWeb");
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    closeDocuments();  // their layouts are saved while the connection is open
    m_data.close();
    event->accept();
}
