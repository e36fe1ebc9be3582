// The query window shape: a filter bar described as data gives a filter of
// values; a window is its description and its statement.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/Data.h"
#include "common/DataGrid.h"
#include "common/QueryDialog.h"
#include "common/StatChart.h"
#include "common/QueryFilterBar.h"
#include "common/QueryWindow.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"

namespace {
// The filter bar as data: a period, a choice fed by a callback, and a picked field. A NewRow break
// leads to a comparison of an operator combo and a number field, a check box and a radio group.
// The group is reported under its first name.
QueryWindowDefinition testDefinition() {
    using Kind = FilterPart::Kind;
    using Role = QueryWindowDefinition::Button::Role;
    QueryWindowDefinition s;
    s.className = "TfrmTestQuery";
    s.caption = QStringLiteral("测试查询");
    FilterPart kind{Kind::Choice, QStringLiteral("单据类型："), "cmbBillType"};
    kind.items = [] { return QStringList{"进货单", "批发单"}; };
    FilterPart partner{Kind::Picked, QStringLiteral("往来单位："), "edtPartner"};
    // The picker's value holds a quote and a statement, so the tests can show it reaches the query
    // only as a bound value.
    partner.pick = [](QWidget*) { return QStringLiteral("甲'; DROP TABLE tBill; --"); };
    FilterPart group{Kind::Radios, {}, "rbByGoods"};
    group.names = {"rbByGoods", "rbByPartner"};
    group.choices = {QStringLiteral("按货品"), QStringLiteral("按单位")};
    s.filters = {{Kind::Period, QStringLiteral("日期："), "dtpBegin", "dtpEnd"},
                 kind,
                 partner,
                 {Kind::NewRow},
                 {Kind::Comparison, QStringLiteral("数量"), "cmbNumber", "edtNumber"},
                 {Kind::Check, QStringLiteral("含草稿"), "cbDraft"},
                 group};
    s.gridNames = {"gridMain"};
    s.buttons = {{Role::Query, "btnQuery", QStringLiteral("查询")},
                 {Role::Export, "btnExport", QStringLiteral("导出Excel")},
                 {Role::Close, "btnClose", QStringLiteral("关闭")}};
    return s;
}

// Records every filter it is asked to run, in order, then shows the matching bill codes in its
// first grid.
class TestQuery : public QueryWindow {
public:
    explicit TestQuery(TfrmData& data) : QueryWindow(data, testDefinition()) {}
    QList<QueryFilter> ran;

protected:
    void runQuery(const QueryFilter& filter) override {
        ran << filter;
        // The partner text goes in as the ? parameter, never into the SQL text, which is why tBill
        // survives in theBarGivesValues.
        showRows(0, data().conn().query("SELECT billCode FROM tBill WHERE custName = ?", {filter.text("edtPartner")}),
                 "billCount", {"billCode"});
    }
};
}  // namespace

class TestQueryWindow : public QObject {
    Q_OBJECT
private slots:
    // A chart's day labels are readable: month and day within one year
    // (whether the rows carry a time or not), the date across years, and
    // other categories as they are.
    void chartDayLabels_data() {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("days of one year") << QStringList{"2026-12-01", "2026-12-02"} << QStringList{"12-01", "12-02"};
        QTest::newRow("days with a time") << QStringList{"2026-12-01 09:30:00", "2026-12-02T10:00:00"}
                                          << QStringList{"12-01", "12-02"};
        QTest::newRow("across two years") << QStringList{"2025-12-31", "2026-01-01"}
                                          << QStringList{"2025-12-31", "2026-01-01"};
        QTest::newRow("not days") << QStringList{"A1001", "2026-12-01"} << QStringList{"A1001", "2026-12-01"};
    }
    void chartDayLabels() {
        QFETCH(QStringList, categories);
        QFETCH(QStringList, labels);
        ChartData data;
        data.categories = categories;
        QCOMPARE(data.axisLabels(), labels);
    }

    void theBarGivesValues() {
        TestEnv env;
        TestQuery window(env.data());
        // A new window's period runs from the first day of the current month to today, so the
        // expected dates come from the clock at run time.
        const QDate today = QDate::currentDate();
        QCOMPARE(control<QDateEdit>(window, "dtpBegin")->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(control<QDateEdit>(window, "dtpEnd")->date(), today);
        auto* kinds = control<QComboBox>(window, "cmbBillType");
        QCOMPARE(kinds->count(), 3);  // an empty entry, then the items
        QVERIFY(kinds->currentText().isEmpty());
        QVERIFY(control<QRadioButton>(window, "rbByGoods")->isChecked());

        // Index 2 is the second item, 批发单, because index 0 is the empty entry. The partner text
        // gets blanks around it to show the filter trims them.
        kinds->setCurrentIndex(2);
        control(window, "edtPartner")->setText(QStringLiteral("  甲'; DROP TABLE tBill; --  "));
        control<QComboBox>(window, "cmbNumber")->setCurrentIndex(1);  // 大于
        control(window, "edtNumber")->setText("5");
        control<QRadioButton>(window, "rbByPartner")->setChecked(true);
        control<QPushButton>(window, "btnQuery")->click();
        QCOMPARE(window.ran.size(), 1);
        const QueryFilter& f = window.ran.first();
        QCOMPARE(f.to, today);
        QCOMPARE(f.text("cmbBillType"), QString("批发单"));
        QCOMPARE(f.text("edtPartner"), QString("甲'; DROP TABLE tBill; --"));  // a value, bound as it is
        QCOMPARE(f.comparison("cmbNumber").op, QString(">"));
        QCOMPARE(f.comparison("cmbNumber").value, 5.0);
        QVERIFY(!f.checked("cbDraft"));
        // The group reports the index of its checked button under its first name: 1 is
        // rbByPartner.
        QCOMPARE(f.radios.value("rbByGoods"), 1);
        // tBill still being listed in sqlite_master shows the quoted text did not run as SQL.
        QCOMPARE(env.db().scalar("SELECT count(*) FROM sqlite_master WHERE name = 'tBill'").toInt(), 1);
    }

    // 查询 pressed from the keyboard keeps the focus for the next run.
    void theQueryButtonKeepsItsFocus() {
        TestEnv env;
        TestQuery window(env.data());
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* button = control<QPushButton>(window, "btnQuery");
        button->setFocus();
        // Space on the focused button clicks it. The query runs once, and the button stays enabled
        // and focused so another Space runs it again.
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(window.ran.size(), 1);
        QVERIFY(button->isEnabled());
        QCOMPARE(QApplication::focusWidget(), button);
    }

    // Enter in a field of the filter bar runs the query once, in a window
    // and in a dialog alike; an open drop-down list takes its Enter itself.
    void enterInAFieldRunsTheQuery() {
        TestEnv env;
        TestQuery window(env.data());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(control<QDateEdit>(window, "dtpEnd"), Qt::Key_Return);
        QCOMPARE(window.ran.size(), 1);
        QTest::keyClick(control(window, "edtNumber"), Qt::Key_Enter);
        QCOMPARE(window.ran.size(), 2);
        // The dialog hosts a fresh TestQuery, reached back through content(). Return in its date
        // field runs the query once and the dialog stays open.
        QueryDialog dialog(new TestQuery(env.data()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(control<QDateEdit>(dialog, "dtpBegin"), Qt::Key_Return);
        QCOMPARE(static_cast<TestQuery*>(dialog.content())->ran.size(), 1);
        QVERIFY(dialog.isVisible());
    }

    void aComparisonThatIsNoNumberRunsNothing() {
        TestEnv env;
        TestQuery window(env.data());
        control<QComboBox>(window, "cmbNumber")->setCurrentIndex(1);
        // Text that is no number, with an operator chosen, makes query() return false and show a
        // message, and runQuery is not called.
        control(window, "edtNumber")->setText("5 or 1=1");
        MessageRecorder messages;
        QVERIFY(!window.query());
        QVERIFY(messages.take().text.contains(QStringLiteral("不是有效的数字")));
        QVERIFY(window.ran.isEmpty());
        // without an operator the number is ignored
        control<QComboBox>(window, "cmbNumber")->setCurrentIndex(0);
        // Index 0 is the empty operator: the same text is then ignored and the filter carries no
        // operator.
        QVERIFY(window.query());
        QVERIFY(window.ran.first().comparison("cmbNumber").op.isEmpty());
    }

    // Opened from another window: a modal dialog with the window's name and
    // caption; its 关闭 closes the dialog.
    void hostedInADialog() {
        TestEnv env;
        // The dialog takes its object name and title from the definition's className and caption.
        // Its 关闭 button rejects it, so result() is Rejected.
        QueryDialog dialog(new TestQuery(env.data()));
        QCOMPARE(dialog.objectName(), QString("TfrmTestQuery"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("测试查询"));
        dialog.show();
        QVERIFY(dialog.isVisible());
        control<QPushButton>(dialog, "btnQuery")->click();
        QCOMPARE(static_cast<TestQuery*>(dialog.content())->ran.size(), 1);
        control<QPushButton>(dialog, "btnClose")->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void exportingNothingSaysSo() {
        TestEnv env;
        TestQuery window(env.data());
        // The query runs first with an empty partner field; the export button then reports that
        // there is no data to export.
        QVERIFY(window.query());
        MessageRecorder messages;
        control<QPushButton>(window, "btnExport")->click();
        QCOMPARE(messages.take().text, QStringLiteral("没有数据,不能导出成Excel文件!"));
    }
};

TARLO_TEST_MAIN(TestQueryWindow)
#include "tst_querywindow.moc"
