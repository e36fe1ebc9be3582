/*
 * Tests the main frame TfrmMain: its menu table, the tab row over the MDI document area, relogin,
 * the rights checks made by the window openers, the navigator TfrmWeb and the help entries.
 * MainFixture clears WindowRegistry and registers the frame windows, two test document classes and
 * two modal names. It then fills the session as Admin with Admin's stored rights and shows a new
 * main window; its destructor clears the registry so that no registration carries over to the next
 * slot. ModalRecorder swaps in a modal runner that records each dialog's class and modeText
 * instead of running it, and restores the previous runner when destroyed. MessageRecorder captures
 * refusals and other message boxes.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "app/Data.h"
#include "app/Desktop.h"
#include "app/OperatorStore.h"
#include "app/PasswordHash.h"
#include "app/Windows.h"
#include "common/DocumentWindow.h"
#include "frame/FrameWindows.h"
#include "frame/Login.h"
#include "frame/Main.h"
#include "frame/Web.h"
#include "statistics/StatisticsKinds.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

// Two document windows standing in for the lists later folders register.
class TfrmDocA : public DocumentWindow {
    Q_OBJECT
public:
    using DocumentWindow::DocumentWindow;
};
// A second distinct class, so that openOrFocus, which keeps one window per registered name, can
// hold two documents open at once.
class TfrmDocB : public DocumentWindow {
    Q_OBJECT
public:
    using DocumentWindow::DocumentWindow;
};

namespace {

// The factory ignores the request and gives each new window the caption as its title, which
// becomes the tab text; the caption is captured as a pointer, so it must outlive the registry
// entry, as string literals do.
template <typename W>
void registerDocument(const char* name, const char* caption) {
    WindowRegistry::add(name, WindowRegistry::Kind::Document,
                        [caption](TfrmData& data, const WindowRequest&) {
                            auto* w = new W(data);
                            w->setWindowTitle(QString::fromUtf8(caption));
                            return w;
                        });
}

// Records the modal windows opened instead of showing them.
// The colour the navigator shows its 进货单 link in.
QColor linkColour(TfrmWeb& web) {
    // Walks every text fragment of the page and returns the foreground of the first fragment
    // reading 进货单. It returns an invalid QColor when that fragment sets no foreground, and magenta
    // when no such fragment exists, so a missing link never passes as grey.
    const QTextDocument* doc = web.browser()->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == QStringLiteral("进货单")) {
                const QTextCharFormat format = it.fragment().charFormat();
                return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
            }
    return QColor(Qt::magenta);  // no such link
}

struct ModalRecorder {
    ModalRecorder() {
        // setModalRunner hands back the runner it replaces; that runner is kept in previous and
        // restored by the destructor.
        previous = Windows::setModalRunner([this](QWidget* w) {
            opened << w->metaObject()->className();
            modes << w->property("modeText").toString();
            // Without a handler each dialog returns 0, the value of QDialog::Rejected.
            return handler ? handler(w) : 0;
        });
    }
    ~ModalRecorder() { Windows::setModalRunner(previous); }
    QStringList opened;
    QStringList modes;
    std::function<int(QWidget*)> handler;
    Windows::ModalRunner previous;
};

// A dialog registered under a bill window's name, keeping its mode text.
void registerModal(const QString& name) {
    // The request's modeText is kept as the "modeText" property, which ModalRecorder reads back
    // when the dialog is run.
    WindowRegistry::add(name, WindowRegistry::Kind::Modal, [](TfrmData&, const WindowRequest& r) {
        auto* d = new QDialog;
        d->setProperty("modeText", r.modeText);
        return d;
    });
}

// Adds the operator 李四 (code ls, password 1) holding the rights given.
void addOperator(Database& db, const QList<int>& granted) {
    // Hashed like the login dialog expects, so that logInAsSecond typing "1" is accepted.
    db.exec("INSERT INTO tUser (Code, Name, Password, Part) VALUES ('ls', '李四', ?, '营业员级')",
            {PasswordHash::hash("1")});
    // Rows for rights 1 to 16, with ifOK true only for those in granted.
    for (int r = 1; r <= 16; ++r)
        db.exec("INSERT INTO tUserAuthority (UserCode, Authority, ifOK) VALUES ('ls', ?, ?)", {r, granted.contains(r)});
}

// Logs in as 李四 when the login window comes up.
int logInAsSecond(QWidget* w) {
    // Any widget other than the login dialog gets 0 untouched. For the login it picks index 1 (李四,
    // after Admin), types the password and confirms, then returns the dialog's result, so relogin
    // sees Accepted.
    auto* login = qobject_cast<TfrmLogin*>(w);
    if (!login) return 0;
    login->show();
    login->findChild<QComboBox*>("Combo_User")->setCurrentIndex(1);
    login->findChild<QLineEdit*>("Edit_Pass")->setText("1");
    login->confirm();
    return login->result();
}

struct MainFixture {
    explicit MainFixture(TestEnv& env) : data(env.data()) {
        // Clearing first means each fixture starts from the same registrations, whatever an
        // earlier slot added.
        WindowRegistry::clear();
        registerFrameWindows();
        registerDocument<TfrmDocA>("TfrmDocA", "甲窗口");
        registerDocument<TfrmDocB>("TfrmDocB", "乙窗口");
        registerModal("TfrmStockBill");
        registerModal("TfrmOrder");
        data.session().operatorName = "Admin";
        data.session().operatorCode = "Admin";
        // Admin's rights come from OperatorStore, so the initial menu state reflects what the
        // database stores for Admin.
        data.session().rights = OperatorStore(data.conn()).rights("Admin");
        main = std::make_unique<TfrmMain>(data);
        main->show();
    }
    ~MainFixture() { WindowRegistry::clear(); }
    TfrmData& data;
    std::unique_ptr<TfrmMain> main;
};

QStringList tabTexts(QTabBar* tabs) {
    QStringList out;
    // Each tab is given as its text and tooltip joined by "/"; the tooltip carries the registered
    // window name, as in "甲窗口/TfrmDocA".
    for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i) + "/" + tabs->tabToolTip(i);
    return out;
}

QStringList entriesAfterSeparators(QMenu* menu) {
    QStringList out;
    const auto actions = menu->actions();
    // Starting at 1 keeps actions[i - 1] valid. Each separator contributes the caption just above
    // it, so the lists name the last entry of each group; a separator at index 0 adds nothing.
    for (int i = 1; i < actions.size(); ++i)
        if (actions[i]->isSeparator()) out << actions[i - 1]->text();
    return out;
}

}  // namespace

class TestMain : public QObject {
    Q_OBJECT
private slots:
    void menuEntriesAndSeparators() {
        TestEnv env;
        MainFixture f(env);
        TfrmMain& main = *f.main;
        // At start only the navigator is open.
        QCOMPARE(main.openWindowNames(), QStringList({"TfrmWeb"}));  // the navigator opens first
        for (const MenuEntry& e : MenuTable::entries()) {
            if (e.how == MenuEntry::How::Separator) continue;
            QAction* a = main.menuAction(e.caption);
            QVERIFY2(a, qPrintable(e.caption));
            const bool window = e.how == MenuEntry::How::Document || e.how == MenuEntry::How::Modal;
            // Entries that open a document or modal window are enabled only when that window is
            // registered; every other entry is always enabled.
            QCOMPARE(a->isEnabled(), !window || WindowRegistry::contains(e.window));
        }
        QVERIFY(main.menuAction("操作员管理")->isEnabled());
        QVERIFY(!main.menuAction("货品信息")->isEnabled());  // its window comes later
        auto menu = [&](const char* caption) { return main.topMenuAction(caption)->menu(); };
        QCOMPARE(entriesAfterSeparators(menu("系统管理")),
                 QStringList({"重新登陆", "小票打印设置", "数据库恢复"}));
        QCOMPARE(entriesAfterSeparators(menu("基础信息")),
                 QStringList({"员工管理", "颜色尺码组", "货品款式", "数据导入", "公司信息"}));
        QCOMPARE(entriesAfterSeparators(menu("进货管理")), QStringList({"进货退货单"}));
        QCOMPARE(entriesAfterSeparators(menu("库存管理")), QStringList({"库存调整单", "库存调拨单"}));
        QCOMPARE(entriesAfterSeparators(menu("结算管理")), QStringList({"销货结算单", "销货结算明细统计"}));
        QCOMPARE(entriesAfterSeparators(menu("报表中心")), QStringList({"单据明细查询", "商品销售排行"}));
    }

    // The menu bar from the keyboard: F10 that no window takes (here from
    // inside the navigator) opens the first menu shown.
    void f10OpensTheFirstMenu() {
        TestEnv env;
        MainFixture f(env);
        TfrmMain& main = *f.main;
        main.show();
        // The window is activated and awaited so that focus lands on a child widget, which the
        // next line checks.
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QWidget* inside = QApplication::focusWidget();
        QVERIFY(inside && inside != &main && main.isAncestorOf(inside));
        // F10 is sent to the focused child; the main window must act on it when that child does
        // not take the key.
        QTest::keyClick(inside, Qt::Key_F10);
        QMenu* first = main.topMenuAction(MenuTable::menus().first())->menu();
        // QTRY_VERIFY polls, because the menu pops up through the event loop rather than during
        // keyClick.
        QTRY_VERIFY(first->isVisible());
        first->close();
    }

    void modalEntriesGetTheirModeText() {
        TestEnv env;
        MainFixture f(env);
        ModalRecorder modals;
        f.main->menuAction("批发订单")->trigger();
        f.main->menuAction("进货单")->trigger();
        // The wholesale-order entry passes its own caption as the mode text, while the
        // purchase-bill entry passes an empty one.
        QCOMPARE(modals.modes, QStringList({"批发订单", ""}));
    }

    void openOrFocusKeepsOneWindowPerClass() {
        TestEnv env;
        MainFixture f(env);
        TfrmMain& main = *f.main;
        QWidget* a = main.openOrFocus("TfrmDocA");
        QWidget* b = main.openOrFocus("TfrmDocB");
        QCOMPARE(tabTexts(main.tabRow()),
                 QStringList({"功能导航/TfrmWeb", "甲窗口/TfrmDocA", "乙窗口/TfrmDocB"}));
        // Opening a window selects its tab: index 2, after the navigator and TfrmDocA.
        QCOMPARE(main.tabRow()->currentIndex(), 2);
        QCOMPARE(main.openOrFocus("TfrmDocA"), a);  // brought forward, not opened again
        QCOMPARE(main.documentArea()->subWindowList().size(), 3);
        // Focusing an existing window moves the selection back to its tab, index 1.
        QCOMPARE(main.tabRow()->currentIndex(), 1);
        QCOMPARE(main.documentArea()->activeSubWindow(), main.documentOf("TfrmDocA"));

        // a minimised window comes back at normal size
        main.documentOf("TfrmDocA")->showMinimized();
        // openOrFocus on a minimised window restores it to normal size, not maximised.
        main.openOrFocus("TfrmDocA");
        QVERIFY(!main.documentOf("TfrmDocA")->isMinimized());
        QVERIFY(!main.documentOf("TfrmDocA")->isMaximized());

        // selecting a tab shows its window
        main.tabRow()->setCurrentIndex(2);
        // Changing the current tab activates that tab's subwindow.
        QCOMPARE(main.documentArea()->activeSubWindow()->widget(), b);

        // "关闭" on one tab closes exactly that window; the others still work
        main.tabRow()->setCurrentIndex(1);
        // Closes the window behind the current tab, here index 1, TfrmDocA.
        main.closeSelectedTab();
        QCOMPARE(main.openWindowNames(), QStringList({"TfrmWeb", "TfrmDocB"}));
        QCOMPARE(tabTexts(main.tabRow()), QStringList({"功能导航/TfrmWeb", "乙窗口/TfrmDocB"}));
        main.tabRow()->setCurrentIndex(0);
        QCOMPARE(main.documentArea()->activeSubWindow(), main.documentOf("TfrmWeb"));
        main.tabRow()->setCurrentIndex(1);
        QCOMPARE(main.documentArea()->activeSubWindow()->widget(), b);
        // Deleted windows are destroyed only here, so TfrmDocA is really gone before it is
        // reopened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(main.openOrFocus("TfrmDocA") != nullptr);  // opens anew
        QCOMPARE(main.openWindowNames().size(), 3);
    }

    // A window that closes itself (a query window's 关闭) takes its frame
    // and tab with it, and choosing it again opens a working window; the
    // selected tab always names the active window (Ctrl+Tab, Ctrl+Shift+Tab).
    void theTabRowFollowsTheWindows() {
        TestEnv env;
        MainFixture f(env);
        TfrmMain& main = *f.main;
        // Maps the current tab index to a name in openWindowNames; this relies on the tabs and
        // that list sharing one order, and value() gives an empty string for -1.
        auto selected = [&] { return main.openWindowNames().value(main.tabRow()->currentIndex()); };
        auto active = [&] { return WindowRegistry::classOf(main.documentArea()->activeSubWindow()->widget()); };
        QWidget* a = main.openOrFocus("TfrmDocA");
        main.openOrFocus("TfrmDocB");
        // Alternates previous and next activation, checking after each step that the selected tab
        // names the active window.
        for (int i = 0; i < 4; ++i) {
            if (i % 2) main.documentArea()->activateNextSubWindow();
            else main.documentArea()->activatePreviousSubWindow();
            QCOMPARE(selected(), active());
        }
        // clicking the selected tab brings its window forward
        main.documentArea()->setActiveSubWindow(main.documentOf("TfrmDocB"));
        const int tabA = main.openWindowNames().indexOf("TfrmDocA");
        // Emitting tabBarClicked for TfrmDocA's tab activates that window even though TfrmDocB was
        // active.
        emit main.tabRow()->tabBarClicked(tabA);
        QCOMPARE(active(), QString("TfrmDocA"));

        // The window closes itself; processing events and deferred deletes lets the main window
        // drop its frame and tab before the counts are checked.
        a->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(main.openWindowNames(), QStringList({"TfrmWeb", "TfrmDocB"}));
        QCOMPARE(main.documentArea()->subWindowList().size(), 2);
        QCOMPARE(main.tabRow()->count(), 2);
        QCOMPARE(selected(), active());
        // Opening the same name again builds a new visible window and gives it a third tab, which
        // becomes selected.
        QWidget* again = main.openOrFocus("TfrmDocA");
        QVERIFY(again);
        QVERIFY(again->isVisible());
        QCOMPARE(main.tabRow()->count(), 3);
        QCOMPARE(selected(), QString("TfrmDocA"));
    }

    void reloginClosesDocumentsEvenWhenCancelled() {
        TestEnv env;
        MainFixture f(env);
        TfrmMain& main = *f.main;
        main.openOrFocus("TfrmDocA");
        ModalRecorder modals;  // the login is cancelled
        // Every modal run here returns Rejected, which cancels the login.
        modals.handler = [](QWidget*) { return int(QDialog::Rejected); };
        main.menuAction("重新登陆")->trigger();
        QCOMPARE(modals.opened, QStringList({"TfrmLogin"}));
        // All documents, the navigator included, are closed before the login is shown, so they
        // stay closed after the cancel while the session keeps Admin.
        QVERIFY(main.documentArea()->subWindowList().isEmpty());
        QVERIFY(main.openWindowNames().isEmpty());
        QCOMPARE(f.data.session().operatorName, QString("Admin"));
    }

    void reloginAsAnotherOperatorAppliesTheirRights() {
        TestEnv env;
        addOperator(env.db(), {1, 2, 3, 4, 5});
        MainFixture f(env);
        ModalRecorder modals;
        modals.handler = logInAsSecond;
        // Admin may use 货品信息; after relogin 李四, who holds only rights 1 to 5, may not.
        QVERIFY(f.main->isAllowed(f.main->menuAction("货品信息")));
        f.main->relogin();
        QCOMPARE(f.data.session().operatorName, QString("李四"));
        // Status panel 0 shows the new operator's name.
        QCOMPARE(f.main->statusPanel(0)->text(), QString("当前操作员:李四"));
        QVERIFY(!f.main->isAllowed(f.main->menuAction("货品信息")));
        // Relogin reopens only the navigator.
        QCOMPARE(f.main->openWindowNames(), QStringList{"TfrmWeb"});  // starting from the navigator again
    }

    // Admin leaves a statistic open among the documents and two statistics
    // dialogs; 李四 (rights 1 to 5) may use none but the purchase summary.
    void reloginClosesWhatTheNewOperatorMayNotUse() {
        TestEnv env;
        addOperator(env.db(), {1, 2, 3, 4, 5});
        MainFixture f(env);
        // The statistics windows are registered after the fixture, so TfrmGain and TfrmStockCount
        // can be created.
        registerStatisticsWindows();
        QVERIFY(f.main->openOrFocus("TfrmGain"));
        QVERIFY(f.main->documentOf("TfrmGain"));
        // Two summary windows are created outside the main window with different modes; unique_ptr
        // keeps them owned by the test.
        std::unique_ptr<QWidget> wholesale(WindowRegistry::create("TfrmStockCount", f.data, {"批发单", {}}));
        std::unique_ptr<QWidget> purchase(WindowRegistry::create("TfrmStockCount", f.data, {"进货单", {}}));
        wholesale->show();
        purchase->show();
        ModalRecorder modals;
        modals.handler = logInAsSecond;
        f.main->relogin();
        QCOMPARE(f.data.session().operatorName, QString("李四"));
        QVERIFY(!f.main->documentOf("TfrmGain"));
        QVERIFY(!f.main->openWindowNames().contains("TfrmGain"));
        // After relogin the wholesale summary is hidden, while the purchase summary, which the
        // clerk may use, stays visible.
        QVERIFY(!wholesale->isVisible());
        QVERIFY(purchase->isVisible());
    }

    // The openers let a window through when a menu entry opening it (with
    // its mode, when the mode picks the entry) is allowed; a window no entry
    // opens always. A refusal creates nothing.
    void openersFollowTheRights_data() {
        QTest::addColumn<QList<int>>("granted");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("opened");
        // Rights 1 to 5, as held by 李四.
        const QList<int> clerk{1, 2, 3, 4, 5};
        QTest::newRow("clerk: purchase bill") << clerk << "TfrmStockBill" << "" << true;
        QTest::newRow("clerk: wholesale bill") << clerk << "TfrmBatchBill" << "" << false;
        QTest::newRow("clerk: sales settlement for bills") << clerk << "TfrmSaleBalance" << "bill" << false;
        QTest::newRow("14: sales settlement for bills") << QList<int>{14} << "TfrmSaleBalance" << "bill" << true;
        QTest::newRow("clerk: purchase summary") << clerk << "TfrmStockCount" << "进货单" << true;
        QTest::newRow("clerk: wholesale summary") << clerk << "TfrmStockCount" << "批发单" << false;
        QTest::newRow("13: purchase summary") << QList<int>{13} << "TfrmStockCount" << "进货单" << false;
        QTest::newRow("13: wholesale order") << QList<int>{13} << "TfrmOrder" << "批发订单" << true;
        QTest::newRow("2: wholesale order") << QList<int>{2} << "TfrmOrder" << "批发订单" << false;
        // TfrmBackUp is checked against a different entry depending on its mode: "2" is refused
        // with rights 1 to 9, while "1" is allowed with right 10 alone.
        QTest::newRow("1-9: restore") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << "TfrmBackUp" << "2" << false;
        QTest::newRow("10: backup") << QList<int>{10} << "TfrmBackUp" << "1" << true;
        QTest::newRow("clerk: options") << clerk << "TfrmSet" << "" << false;
        QTest::newRow("16: options") << QList<int>{16} << "TfrmSet" << "" << true;
        // Windows that no entry opens pass even with no rights at all.
        QTest::newRow("none: about") << QList<int>{} << "TfrmAboutUs" << "" << true;
        QTest::newRow("none: partner history") << QList<int>{} << "TfrmHistoryMessage" << "" << true;
        QTest::newRow("clerk: profit statistic") << clerk << "TfrmGain" << "" << false;
        // The profit statistic needs both 8 and 15; 8 alone is refused.
        QTest::newRow("8 and 15: profit statistic") << QList<int>{8, 15} << "TfrmGain" << "" << true;
        QTest::newRow("8: profit statistic") << QList<int>{8} << "TfrmGain" << "" << false;
        QTest::newRow("clerk: goods") << clerk << "TfrmGoods" << "" << false;
        QTest::newRow("12: goods") << QList<int>{12} << "TfrmGoods" << "" << true;
    }
    void openersFollowTheRights() {
        QFETCH(QList<int>, granted);
        QFETCH(QString, window);
        QFETCH(QString, mode);
        QFETCH(bool, opened);
        TestEnv env;
        MainFixture f(env);
        // Registers the remaining names as modal, so that openModal can build a dialog when it is
        // allowed.
        for (const char* name : {"TfrmBatchBill", "TfrmSaleBalance", "TfrmStockCount", "TfrmBackUp", "TfrmSet",
                                 "TfrmAboutUs", "TfrmHistoryMessage"})
            registerModal(name);
        // The two statistic and goods names are registered as documents, built from the test
        // classes.
        registerDocument<TfrmDocA>("TfrmGain", "成本利润统计");
        registerDocument<TfrmDocB>("TfrmGoods", "货品管理");
        Session& s = f.data.session();
        // The fixture's Admin rights are cleared, so only the rights granted in the row hold.
        s.rights = {};
        for (int r : granted) s.rights[r] = true;
        ModalRecorder modals;
        MessageRecorder messages;
        // Documents go through Windows::openOrFocus and everything else through openModal; a
        // recorded-dialog count of 0 shows that a refusal built nothing.
        if (WindowRegistry::kind(window) == WindowRegistry::Kind::Document) {
            QCOMPARE(Windows::openOrFocus(window) != nullptr, opened);
            QCOMPARE(f.main->openWindowNames().contains(window), opened);
        } else {
            Windows::openModal(f.data, window, WindowRequest{mode, {}}, f.main.get());
            QCOMPARE(modals.opened.size(), opened ? 1 : 0);
        }
        // Every refusal shows the same no-permission message under a 提示 title.
        if (!opened) {
            const auto refusal = messages.take();
            QCOMPARE(refusal.text, QString("您没有使用此功能的权限！"));
            QCOMPARE(refusal.title, QString("提示"));
        }
    }

    // Which entries and menus a level's rights leave hidden.
    void rightsHideExactlyTheirEntries_data() {
        QTest::addColumn<QList<int>>("granted");
        QTest::addColumn<QStringList>("hiddenEntries");
        QTest::addColumn<QStringList>("hiddenMenus");
        // Compared with 店长级, this row also hides the bill queries and the sales report entries.
        QTest::newRow("营业员级 (1-5)")
            << QList<int>{1, 2, 3, 4, 5}
            << QStringList{"单据查询",   "单据明细查询", "成本利润统计", "商品销售排行",
                           "数据库备份", "数据库恢复",   "数据初始化",   "操作员管理",   "操作日志",
                           "货品信息",   "类别管理", "数据导入",     "选项设置",     "小票打印设置",
                           "期初应收款", "期初应付款", "账户期初余额"}
            << QStringList{"批发管理", "结算管理", "报表中心"};
        QTest::newRow("店长级 (1-9)") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}
                                      << QStringList{"数据库备份", "数据库恢复", "数据初始化", "操作员管理",
                                                     "操作日志",   "货品信息",   "类别管理", "数据导入",   "选项设置",
                                                     "小票打印设置", "期初应收款", "期初应付款", "账户期初余额"}
                                      << QStringList{"批发管理", "结算管理", "报表中心"};
        // With only rights 2 and 13, every entry of 库存管理 is hidden.
        QTest::newRow("only 2 and 13")
            << QList<int>{2, 13}
            << QStringList{"零售单",     "官方网站",     "库存调拨单",   "库存盘点单",   "库存盈亏单",
                           "库存调整单", "货品库存查询",
                           "单据查询",   "单据明细查询", "成本利润统计", "商品销售排行", "数据库备份",
                           "数据库恢复", "数据初始化",   "操作员管理",   "操作日志",     "货品信息",
                           "类别管理", "数据导入",   "选项设置",     "小票打印设置", "期初库存",
                           "期初应收款", "期初应付款", "账户期初余额"}
            // 库存管理: every entry of it hidden, the menu is not offered empty
            << QStringList{"库存管理", "结算管理", "报表中心"};
    }
    void rightsHideExactlyTheirEntries() {
        QFETCH(QList<int>, granted);
        QFETCH(QStringList, hiddenEntries);
        QFETCH(QStringList, hiddenMenus);
        TestEnv env;
        MainFixture f(env);
        Session& s = f.data.session();
        // The rights are replaced as in openersFollowTheRights, and applyRights must run
        // afterwards to update what is shown.
        s.rights = {};
        for (int r : granted) s.rights[r] = true;
        f.main->applyRights();
        QStringList hidden;
        for (const MenuEntry& e : MenuTable::entries())
            if (e.how != MenuEntry::How::Separator && !f.main->menuAction(e.caption)->isVisible())
                hidden << e.caption;
        // Both entry lists are sorted, so order does not matter; hidden menus are compared in
        // MenuTable order.
        hidden.sort();
        hiddenEntries.sort();
        QCOMPARE(hidden, hiddenEntries);
        QStringList menusHidden;
        for (const QString& m : MenuTable::menus())
            if (!f.main->topMenuAction(m)->isVisible()) menusHidden << m;
        QCOMPARE(menusHidden, hiddenMenus);
    }

    void navigatorTokens_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("entries");
        // The token between $ signs is found in run: addresses and in file paths alike.
        QTest::newRow("purchase bill") << "run:$jhd$" << QStringList{"进货单"};
        QTest::newRow("purchase order") << "run:$jhdd$" << QStringList{"进货订单"};
        QTest::newRow("wholesale bill") << "file:///x/$pfd$.html" << QStringList{"批发单"};
        QTest::newRow("wholesale order") << "run:$pfdd$" << QStringList{"批发订单"};
        QTest::newRow("stocktaking") << "run:$kcpdd$" << QStringList{"库存盘点单"};
        QTest::newRow("profit and loss") << "run:$kcykd$" << QStringList{"库存盈亏单"};
        QTest::newRow("adjustment") << "run:$kctzd$" << QStringList{"库存调整单"};
        QTest::newRow("transfer") << "run:$kcdbd$" << QStringList{"库存调拨单"};
        // Several tokens give several entries; the result lists 供货商 before 客户, the reverse of the
        // order in the address.
        QTest::newRow("several") << "run:$kh$-$gys$" << QStringList{"供货商", "客户"};
        QTest::newRow("either cash token") << "run:$ysktzd$" << QStringList{"现金银行调帐单"};
        QTest::newRow("no token") << "help.html" << QStringList{};
        // A token without its closing $ yields nothing.
        QTest::newRow("no closing sign") << "run:$jhd" << QStringList{};
    }
    void navigatorTokens() {
        QFETCH(QString, address);
        QFETCH(QStringList, entries);
        QCOMPARE(TfrmWeb::entriesFor(address), entries);
    }

    void navigatorLinksRunEntriesAndKeepThePage() {
        TestEnv env;
        // Both pages carry a run:$jhd$ link reading 进货单, and they are written before the fixture
        // so that the navigator starts on nav/index.html.
        QDir(env.programDir()).mkpath("nav");
        for (const char* page : {"index.html", "help.html"}) {
            QFile f(QDir(env.programDir()).filePath(QString("nav/") + page));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(
                QString("<html><body><a href=\"run:$jhd$\">进货单</a>%1</body></html>").arg(page).toUtf8());
        }
        MainFixture f(env);
        auto* web = qobject_cast<TfrmWeb*>(f.main->documentOf("TfrmWeb")->widget());
        QVERIFY(web);
        const QUrl page = web->browser()->source();
        QVERIFY(page.toString().endsWith("nav/index.html"));
        ModalRecorder modals;
        // A run: address opens the bill dialog (registered here as a plain QDialog) and leaves the
        // page where it was.
        web->navigate(QUrl("run:$jhd$"));
        QCOMPARE(modals.opened, QStringList({"QDialog"}));
        QCOMPARE(web->browser()->source(), page);
        web->navigate(QUrl("help.html"));  // no token: followed
        QVERIFY(web->browser()->source().toString().endsWith("nav/help.html"));
        // the menu entry shows the start page again
        QVERIFY(linkColour(*web) != QColor(0xa0, 0xa0, 0xa0));
        f.main->openOrFocus("TfrmWeb");
        QCOMPARE(web->browser()->source(), page);

        // without the right the link is shown grey, and refused
        f.data.session().rights[2] = false;
        f.main->applyRights();
        f.main->openOrFocus("TfrmWeb");
        QCOMPARE(linkColour(*web), QColor(0xa0, 0xa0, 0xa0));
        MessageRecorder messages;
        web->navigate(QUrl("run:$jhd$"));
        QCOMPARE(messages.take().text, QString("您没有使用此功能的权限！"));
        QCOMPARE(modals.opened.size(), 1);
    }

    // The help page laid beside the program leads back to the navigator,
    // and every picture it shows is there too.
    void theHelpPageLeadsBack() {
        // Help.html is read from ../bin beside the test binary; each img source in it must exist
        // relative to that directory, and at least one must be found.
        const QDir bin(QCoreApplication::applicationDirPath() + "/../bin");
        QFile page(bin.filePath("Help.html"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains("href=\"nav/index.html\""));
        const QRegularExpression image("<img src=\"([^\"]+)\"");
        int images = 0;
        // The increment counts each match, so images ends as the number of pictures checked.
        for (auto it = image.globalMatch(html); it.hasNext(); ++images) {
            const QString picture = it.next().captured(1);
            QVERIFY2(QFile::exists(bin.filePath(picture)), qPrintable(picture));
        }
        QVERIFY(images > 0);
    }

    void helpEntriesOpenWithTheDesktop() {
        TestEnv env;
        MainFixture f(env);
        QList<QUrl> opened;
        // setOpener returns the opener it replaces, which is put back once both entries have been
        // triggered.
        const auto previous = Desktop::setOpener([&](const QUrl& u) { opened << u; });
        f.main->menuAction("帮助文件")->trigger();
        f.main->menuAction("技术支持")->trigger();
        Desktop::setOpener(previous);
        QCOMPARE(opened.size(), 2);
        // Help opens Help.html from the program directory as a local file, and technical support
        // opens a mailto address whose subject is 技术支持.
        QCOMPARE(opened[0], QUrl::fromLocalFile(QDir(env.programDir()).filePath("Help.html")));
        QCOMPARE(opened[1].scheme(), QString("mailto"));
        QVERIFY(opened[1].toString(QUrl::FullyDecoded).contains("subject=技术支持"));
        // Nothing here opens a page (no desktop services offscreen): said, with the file's place.
        MessageRecorder messages;
        // With the previous opener back, the help entry fails to open the page, and its message
        // ends with Help.html's path in native separators.
        f.main->menuAction("帮助文件")->trigger();
        QVERIFY(messages.take().text.endsWith(QDir::toNativeSeparators(QDir(env.programDir()).filePath("Help.html"))));
    }

    void closingTheMainWindowClosesTheConnection() {
        TestEnv env;
        MainFixture f(env);
        f.main->openOrFocus("TfrmDocA");
        // Closing the main window, with a document still open, disconnects TfrmData.
        f.main->close();
        QVERIFY(!f.data.isConnected());
    }
};

TARLO_TEST_MAIN(TestMain)
#include "tst_main.moc"
