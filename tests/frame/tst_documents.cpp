// Every window the menu opens as a document, in the main window at
// 1024 × 768 over the demonstration shop: each closes by its 关闭 button,
// Esc and Ctrl+W without leaving a tab behind and opens again working; the
// tab row follows Ctrl+Tab; every bill reads without scrolling sideways,
// browsed and edited, and so do the windows a stocktaking stacks over it.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>

#include "app/Data.h"
#include "app/MenuTable.h"
#include "app/OperatorStore.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/DocumentWindow.h"
#include "frame/FrameWindows.h"
#include "frame/Main.h"
#include "maintenance/SyntheticShop.h"
#include "support/MessageRecorder.h"
#include "support/WindowDriver.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "trading/BillAmounts.h"
#include "trading/BillEditor.h"
#include "trading/BillListPanel.h"
#include "trading/GoodsLinesPanel.h"

namespace {

// The demonstration shop, shared by the tests (they only read it).
TestEnv& shop() {
    static TestEnv* env = [] {
        auto* e = new TestEnv;
        SyntheticShop::generate(e->db(), SyntheticShop::demonstration());
        return e;
    }();
    return *env;
}

struct Frame {
    std::unique_ptr<TfrmMain> main;
    Frame() {
        TfrmData& data = shop().data();
        data.session().operatorName = "Admin";
        data.session().operatorCode = "Admin";
        data.session().rights = OperatorStore(data.conn()).rights("Admin");
        main = std::make_unique<TfrmMain>(data);
        main->resize(1024, 768);
        main->show();
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main.get())) qWarning("the main window is not active");
    }
    QMdiArea* area() const { return main->documentArea(); }
    QWidget* open(const QString& caption, const QString& className) {
        if (!main->runMenuEntry(caption, true)) return nullptr;
        QMdiSubWindow* sub = main->documentOf(className);
        return sub ? sub->widget() : nullptr;
    }
    // The tab selected names the active window.
    bool tabFollows() const {
        QMdiSubWindow* active = area()->activeSubWindow();
        const int at = main->tabRow()->currentIndex();
        return active && at >= 0 && main->documentOf(main->openWindowNames().value(at)) == active;
    }
};

QAbstractButton* closeButton(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && (b->text().remove('&').startsWith(QStringLiteral("关闭")) ||
                                       b->text().remove('&').startsWith(QStringLiteral("退出"))))
            return b;
    return nullptr;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The columns of the grid shown end within its visible width.
QString cutColumns(DataGrid* grid) {
    QTableView* view = grid->view();
    const int visible = view->viewport()->width();
    QStringList cut;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (view->isColumnHidden(c)) continue;
        const QHeaderView* header = view->horizontalHeader();
        const int right = header->sectionPosition(c) + header->sectionSize(c);
        if (right > visible) cut << grid->columns()[c].caption;
    }
    return cut.join(',');
}

QString outside(QWidget* window, const QList<QWidget*>& widgets) {
    QStringList out;
    const QRect area = window->rect();
    for (QWidget* w : widgets) {
        if (!w || !w->isVisibleTo(window)) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!area.contains(r)) out << w->objectName();
    }
    return out.join(',');
}

// A bill window reads whole: the lines' and the list's columns, the
// amounts row inside the window, the key help on one line of its own.
void readsWhole(BillEditor* bill, const QString& state) {
    const QString name = bill->kind().windowClass + "/" + state;
    if (GoodsLinesPanel* goods = bill->goodsLines())
        QVERIFY2(cutColumns(goods->grid()).isEmpty(), qPrintable(name + " lines: " + cutColumns(goods->grid())));
    QList<QWidget*> amounts;
    for (QWidget* w : bill->findChildren<QLineEdit*>()) amounts << w;
    QVERIFY2(outside(bill, amounts).isEmpty(), qPrintable(name + " fields: " + outside(bill, amounts)));
    const QList<QLabel*> hints = bill->findChildren<QLabel*>("lblKeyHint");
    QCOMPARE(hints.size(), 1);
    QVERIFY2(hints[0]->sizeHint().width() <= hints[0]->width(), qPrintable(name));
}

}  // namespace

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllWindows();
        shop();
    }

    void eachDocumentClosesAndOpensAgain_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("how");
        for (const MenuEntry& e : MenuTable::entries()) {
            if (e.how != MenuEntry::How::Document || e.window == "TfrmWeb" || !WindowRegistry::contains(e.window))
                continue;
            for (const char* how : {"关闭", "Esc", "Ctrl+W"})
                QTest::addRow("%s, %s", qPrintable(e.caption), how) << e.caption << e.window << QString(how);
        }
    }
    void eachDocumentClosesAndOpensAgain() {
        QFETCH(QString, caption);
        QFETCH(QString, className);
        QFETCH(QString, how);
        Frame f;
        QWidget* window = f.open(caption, className);
        QVERIFY(window);
        QCOMPARE(f.main->openWindowNames(), (QStringList{"TfrmWeb", className}));
        // Ctrl+Tab and back: the tab row names the active window each time.
        QTest::keyClick(f.area()->activeSubWindow(), Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(f.tabFollows());
        QCOMPARE(f.area()->activeSubWindow(), f.main->documentOf("TfrmWeb"));
        QTest::keyClick(f.area()->activeSubWindow(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(f.tabFollows());
        QCOMPARE(f.area()->activeSubWindow(), f.main->documentOf(className));

        if (how == "关闭") {
            QAbstractButton* close = closeButton(window);
            QVERIFY2(close, "no 关闭 button");
            close->click();
        } else if (how == "Esc") {
            window->setFocus();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
        } else {
            QTest::keyClick(f.area()->activeSubWindow(), Qt::Key_W, Qt::ControlModifier);
        }
        settle();
        QCOMPARE(f.main->openWindowNames(), QStringList{"TfrmWeb"});
        QCOMPARE(f.main->tabRow()->count(), 1);
        QCOMPARE(f.area()->subWindowList().size(), 1);
        QVERIFY(f.main->documentOf("TfrmWeb")->isMaximized());  // the one left still fills the area

        // Chosen again: a working window of its own, its tab selected.
        QWidget* again = f.open(caption, className);
        QVERIFY(again);
        QVERIFY(again->isVisible());
        QCOMPARE(f.area()->activeSubWindow()->widget(), again);
        QVERIFY(f.tabFollows());
    }

    // A window the menu opens in a dialog of its own (statistics, the
    // retail settlement) goes with its dialog on Esc, never leaving an
    // empty dialog that blocks the program.
    void escClosesADialogsDocument_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("modeText");
        for (const MenuEntry& e : MenuTable::entries()) {
            if (e.how != MenuEntry::How::Modal || !WindowRegistry::contains(e.window)) continue;
            std::unique_ptr<QWidget> probe(WindowRegistry::create(e.window, shop().data(), {e.modeText, {}}));
            if (probe && probe->findChild<DocumentWindow*>())
                QTest::newRow(qPrintable(e.caption)) << e.window << e.modeText;
        }
    }
    void escClosesADialogsDocument() {
        QFETCH(QString, className);
        QFETCH(QString, modeText);
        std::unique_ptr<QWidget> window(WindowRegistry::create(className, shop().data(), {modeText, {}}));
        auto* dialog = qobject_cast<QDialog*>(window.get());
        QVERIFY(dialog);
        dialog->show();
        auto* document = dialog->findChild<DocumentWindow*>();
        QTest::keyClick(document, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    // Each bill kind at 1024 × 768, its latest bill browsed and a new one
    // edited: every column of its lines within sight, no field outside the
    // window, the key help on its own line.
    void everyBillReadsWholeAtTheSmallScreen_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("modeText");
        for (const MenuEntry& e : MenuTable::entries()) {
            if (e.how != MenuEntry::How::Modal || !WindowRegistry::contains(e.window)) continue;
            std::unique_ptr<QWidget> probe(WindowRegistry::create(e.window, shop().data(), {e.modeText, {}}));
            if (qobject_cast<BillEditor*>(probe.get())) QTest::newRow(qPrintable(e.caption)) << e.window << e.modeText;
        }
    }
    void everyBillReadsWholeAtTheSmallScreen() {
        QFETCH(QString, className);
        QFETCH(QString, modeText);
        Frame f;
        std::unique_ptr<QWidget> window(WindowRegistry::create(className, shop().data(), {modeText, {}}));
        auto* bill = qobject_cast<BillEditor*>(window.get());
        QVERIFY(bill);
        bill->setParent(f.main.get(), bill->windowFlags());
        bill->show();
        settle();
        readsWhole(bill, "browse");
        bill->newBill();
        settle();
        readsWhole(bill, "new");
        bill->cancelEdit();
    }

    // A stocktaking posted opens its profit-and-loss bill over it, whose
    // 确认 opens the adjustment over that: each stays on the screen (as far
    // as it fits) and reads whole.
    void theStackedStockWindowsReadWhole() {
        Frame f;
        std::unique_ptr<QWidget> window(WindowRegistry::create("TfrmPandian", shop().data(), {}));
        auto* count = qobject_cast<BillEditor*>(window.get());
        QVERIFY(count);
        count->setParent(f.main.get(), count->windowFlags());
        count->show();
        count->newBill();
        const RecordSet variant = shop().db().query(
            "SELECT d.goodsCode, g.goodsName, d.colorName, d.sizeName, d.depotName FROM vBillDetail d"
            " JOIN tGoods g ON g.goodsCode = d.goodsCode WHERE d.billType = '进货单' LIMIT 1");
        qobject_cast<QComboBox*>(count->headerWidget(HeadField::Depot))->setEditText(variant.value(0, "depotName").toString());
        count->goodsLines()->workingLines().append(
            BillLine{variant.value(0, "goodsCode").toString(), variant.value(0, "colorName").toString(),
                     variant.value(0, "sizeName").toString(), 999, 1, 10, 0},
            variant.value(0, "goodsName").toString());
        QStringList stacked;
        MessageRecorder messages;
        for (int i = 0; i < 4; ++i) messages.answer(QMessageBox::Yes);
        ModalDriver<BillEditor> driver([&](BillEditor* w) {
            w->show();
            settle();
            stacked << w->kind().windowClass;
            const QRect screen = w->screen()->availableGeometry();
            const bool beyond = w->x() + w->width() > screen.right() + 1 && w->x() > screen.left();
            if (w->x() < screen.left() || beyond) stacked << "not whole";
            readsWhole(w, "stacked");
            if (w->kind().windowClass == "TfrmYingkui") w->post();  // 确认
            return int(QDialog::Rejected);
        });
        count->post();
        QCOMPARE(stacked, (QStringList{"TfrmYingkui", "TfrmCheckBill"}));
        messages.clear();
    }
};

TARLO_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
