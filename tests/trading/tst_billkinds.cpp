// The contract every bill kind keeps with the bill window family: the shell
// builds its header and tool bar from the description, the session runs its
// checks, the store writes its tables. One row per kind; each bill issue
// adds its kinds.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Data.h"
#include "support/Fixtures.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"
#include "trading/BillKindParts.h"
#include "trading/BillStorages.h"
#include "trading/GoodsLinesPanel.h"
#include "trading/StockBill.h"

namespace {
// A kind of another shape, for this test only: no partner, goods moved
// from one depot to another, money = number × price, no amounts, a
// period row only, and a button of its own on posted bills.
const BillKindDescription& movingKind() {
    static const BillKindDescription kind = [] {
        BillKindDescription k;
        k.windowClass = "TfrmTestMove";
        k.storage = BillStorages::goodsBill(BillKindId::Transfer);
        k.header = {{HeadField::Depot, QStringLiteral("调出仓库："), "cmbOutDepot"},
                    {HeadField::ToDepot, QStringLiteral("调入仓库："), "cmbInDepot"},
                    {HeadField::Handler, QStringLiteral("经办人："), "cmbUserName"},
                    {HeadField::Maker, QStringLiteral("制单人："), "edtMaker"},
                    {HeadField::Remark, QStringLiteral("备    注："), "edtRemark"}};
        k.keyHint = "F2";
        k.actions = BillKindParts::goodsBillActions(QStringLiteral("调拨"), {});
        k.actions.insert(k.actions.size() - 1, ToolAction{BillAction::Extra, "btnApprove", QStringLiteral("批准"), 0,
                                                          {}, ActionWhen::ShownPosted});
        k.radioRows = {BillKindParts::periodRadios()};
        k.listLayout = "billCount";
        k.listFields = {"isDraft", "billCode", "depotName", "maker"};
        k.checks = {{BillCheck::What::Depot, QStringLiteral("请选择调出仓库！")},
                    {BillCheck::What::ToDepot, QStringLiteral("请选择调入仓库！")},
                    {BillCheck::What::HasLines, QStringLiteral("请先在单据中添加货品！")},
                    {BillCheck::What::GoodsLines, {}}};
        GoodsLinesSpec& g = k.goods;
        g.layout = "stock";
        g.callerKey = "removeBill";
        g.amountRule = LineRules::numberPrice;
        g.amountInputs = {"number", "price"};
        g.pickerAddMode = 902;
        g.pickerReplaceMode = 903;
        g.pickerPanelMode = 904;
        return k;
    }();
    return kind;
}

class MovingWindow : public BillEditor {
public:
    explicit MovingWindow(TfrmData& data) : BillEditor(data, movingKind()) {}
    QStringList ran;

protected:
    void runExtraAction(const QString& name) override { ran << name; }
};

using KindFn = const BillKindDescription& (*)();
using WindowFn = BillEditor* (*)(TfrmData&);

// Values typed into a header field.
QString typed(HeadField field) {
    switch (field) {
        case HeadField::Partner: return "供货商甲";
        case HeadField::Depot: return "总仓";
        case HeadField::ToDepot: return "分店";
        case HeadField::Handler: return "小王";
        case HeadField::OldBill: return "手写-7";
        case HeadField::Remark: return "备注文字";
        case HeadField::Link: return "";
        default: return "王店长";
    }
}
}  // namespace

Q_DECLARE_METATYPE(KindFn)
Q_DECLARE_METATYPE(WindowFn)

class TestBillKinds : public QObject {
    Q_OBJECT
private slots:
    void kind_data() {
        QTest::addColumn<KindFn>("kind");
        QTest::addColumn<WindowFn>("window");
        QTest::addColumn<double>("money");  // of a line 2 × 10 at discount 0.5
        QTest::addColumn<QString>("firstRefusal");
        QTest::newRow("purchase") << KindFn(&purchaseBillKind)
                                  << WindowFn([](TfrmData& d) -> BillEditor* { return new TfrmStockBill(d); })
                                  << 10.0 << QStringLiteral("请先选择供货商！");
        QTest::newRow("test: two depots") << KindFn(&movingKind)
                                          << WindowFn([](TfrmData& d) -> BillEditor* { return new MovingWindow(d); })
                                          << 20.0 << QStringLiteral("请选择调出仓库！");
    }
    void kind() {
        QFETCH(KindFn, kind);
        QFETCH(WindowFn, window);
        QFETCH(double, money);
        QFETCH(QString, firstRefusal);
        const BillKindDescription& k = kind();
        TestEnv env;
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addDepot(db, "D1", "总仓");
        Fixtures::addDepot(db, "D2", "分店");
        Fixtures::addGoods(db, "A1", "衬衫", {"01"}, {"S"}, 10, 20);
        env.data().session().operatorName = "王店长";
        std::unique_ptr<BillEditor> bill(window(env.data()));

        // The shell is the description: caption, header fields, tool bar, amounts.
        const QString caption = db.scalar("SELECT caption FROM tDictBill WHERE id = ?", {k.storage.kindId}).toString();
        QCOMPARE(bill->windowTitle(), caption);
        QCOMPARE(control<QLabel>(*bill, "lbl9")->text(), caption);
        for (const HeaderFieldSpec& f : k.header) QVERIFY2(bill->headerWidget(f.field), qPrintable(f.objectName));
        QCOMPARE(bill->findChild<QWidget*>("RzBEProvider") != nullptr, k.hasHeader(HeadField::Partner));
        for (const ToolAction& a : k.actions) QCOMPARE(bill->button(a.objectName)->text(), a.caption);
        for (const AmountSpec& a : k.amounts) QVERIFY(bill->findChild<QLineEdit*>(a.objectName));

        // The first check is the kind's own.
        bill->newBill();
        QCOMPARE(bill->mode(), BillEditor::Mode::New);
        const QString prefix = db.scalar("SELECT billType FROM tDictBill WHERE id = ?", {k.storage.kindId}).toString();
        QVERIFY(bill->billCode().startsWith(prefix + "-"));
        {
            MessageRecorder messages;
            bill->saveDraft();
            QCOMPARE(messages.take().text, firstRefusal);
        }
        QCOMPARE(bill->mode(), BillEditor::Mode::New);

        // Header and a line; the kind's amount rule.
        for (const HeaderFieldSpec& f : k.header) {
            QWidget* w = bill->headerWidget(f.field);
            if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(typed(f.field));
            if (auto* list = qobject_cast<QComboBox*>(w)) list->setEditText(typed(f.field));
        }
        WorkingLines& lines = bill->goodsLines()->workingLines();
        lines.append(BillLine{"A1", "红", "S", 2, 0.5, 10, 0}, "衬衫");
        QCOMPARE(lines.model().value(0, "money").toDouble(), money);
        lines.model().setValue(0, "number", 4);
        QCOMPARE(lines.model().value(0, "money").toDouble(), money * 2);

        // The draft lands in the kind's tables and columns, signed 0.
        const QString code = bill->billCode();
        bill->saveDraft();
        QCOMPARE(bill->mode(), BillEditor::Mode::Browse);
        BillStore store(db, k.storage);
        const RecordSet head = store.head(code);
        QCOMPARE(head.rowCount(), 1);
        for (const HeaderFieldSpec& f : k.header)
            QCOMPARE(head.value(0, k.storage.headColumn(f.field)).toString(), typed(f.field));
        QCOMPARE(head.value(0, k.storage.headColumn(HeadField::Draft)).toInt(), 1);
        QCOMPARE(store.lines(code).value(0, "sign").toInt(), 0);
        QCOMPARE(store.lines(code).value(0, "money").toDouble(), money * 2);
        QCOMPARE(bill->billCode(), code);
        QVERIFY(bill->button("btnPost")->isEnabled());

        // Posted from the list: the kind's sign, edit and delete off.
        bill->post();
        QCOMPARE(store.lines(code).value(0, "sign").toInt(), k.storage.postedSign);
        QCOMPARE(store.head(code).value(0, k.storage.headColumn(HeadField::Draft)).toInt(), 0);
        for (const char* off : {"btnEdit", "btnDelete", "btnPost"}) QVERIFY2(!bill->button(off)->isEnabled(), off);
        for (const ToolAction& a : k.actions)
            if (a.role == BillAction::Extra) QVERIFY(bill->button(a.objectName)->isEnabled());
    }

    void aKindsOwnButtonReachesItsWindow() {
        TestEnv env;
        MovingWindow bill(env.data());
        QVERIFY(!bill.button("btnApprove")->isEnabled());  // nothing shown
        Fixtures::addBill(env.db(), {BillKindId::Transfer, "DC-1", "2026-12-01", "总仓", "分店", {}, false,
                                     {{"A1", "01", "S", 1, 10}}});
        bill.showList();
        QVERIFY(bill.button("btnApprove")->isEnabled());
        bill.button("btnApprove")->click();
        QCOMPARE(bill.ran, QStringList{"btnApprove"});
        bill.newBill();
        QVERIFY(!bill.button("btnApprove")->isEnabled());
    }
};

TARLO_TEST_MAIN(TestBillKinds)
#include "tst_billkinds.moc"
