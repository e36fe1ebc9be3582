// The line list and its advanced search.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "app/Data.h"
#include "queries/AdvancedSearch.h"
#include "queries/BillDetail.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"
#include "support/WindowDriver.h"

namespace {
// A1 of kind 01 (红, 蓝; S, M; season 春, brand 甲), B2 of kind 0101 (红 S; 夏, 乙).
struct Shop {
    TestEnv env;
    QDate today = QDate::currentDate();
    Shop() {
        Database& db = env.db();
        Fixtures::addColor(db, "01", "红");
        Fixtures::addColor(db, "02", "蓝");
        Fixtures::addSize(db, "S", "S", 1, 1);
        Fixtures::addSize(db, "M", "M", 1, 2);
        Fixtures::addGoods(db, "A1", "衬衫", {"01", "02"}, {"S", "M"}, 10, 20);
        Fixtures::addGoods(db, "B2", "长裤", {"01"}, {"S"}, 30, 60);
        db.exec("UPDATE tGoods SET typeName = '01', seasonName = '春', brandName = '甲' WHERE goodsCode = 'A1'");
        db.exec("UPDATE tGoods SET typeName = '0101', seasonName = '夏', brandName = '乙' WHERE goodsCode = 'B2'");
        db.exec("INSERT INTO Dict_season (seasonCode, seasonName) VALUES ('1', '春'), ('2', '夏')");
        db.exec("INSERT INTO Dict_brand (brandCode, brandName) VALUES ('1', '甲'), ('2', '乙')");
        const QString now = today.toString(Qt::ISODate), old = today.addMonths(-2).toString(Qt::ISODate);
        Fixtures::addBill(db, {BillKindId::Purchase, "JH-1", now, "总仓", {}, "供货商甲", false,
                               {{"A1", "01", "S", 1, 10}, {"A1", "02", "M", 2, 10}, {"B2", "01", "S", 3, 30}}});
        Fixtures::addBill(db, {BillKindId::Wholesale, "PF-1", now, "总仓", {}, "客户乙", false,
                               {{"A1", "01", "S", 4, 20}}});
        Fixtures::addBill(db, {BillKindId::Purchase, "JH-0", old, "总仓", {}, "供货商甲", false,
                               {{"A1", "01", "S", 5, 10}}});
    }
};

QList<int> numbers(TfrmBillDetail& w) {
    QList<int> out;
    for (int r = 0; r < w.model(0).rowCount(); ++r) out << w.model(0).value(r, "number").toInt();
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

class TestBillDetail : public QObject {
    Q_OBJECT
private slots:
    // This month's lines on show; the goods kind is that kind only; goods
    // code and bill kind narrow.
    void lines() {
        Shop shop;
        TfrmBillDetail w(shop.env.data());
        QCOMPARE(numbers(w), (QList<int>{1, 2, 3, 4}));
        control(w, "RzBEGoodsType")->setText("01");
        w.query();
        QCOMPARE(numbers(w), (QList<int>{1, 2, 4}));  // not the lines of kind 0101
        control(w, "RzBEGoodsType")->clear();
        control(w, "RzBEGoodsCode")->setText("B2");
        w.query();
        QCOMPARE(numbers(w), (QList<int>{3}));
        control(w, "RzBEGoodsCode")->clear();
        control<QComboBox>(w, "cmbBillType")->setCurrentText(QStringLiteral("批发单"));
        w.query();
        QCOMPARE(numbers(w), (QList<int>{4}));
        control<QComboBox>(w, "cmbBillType")->setCurrentIndex(0);
        control<QDateEdit>(w, "dtpBegin")->setDate(shop.today.addYears(-1));
        w.query();
        QCOMPARE(numbers(w), (QList<int>{1, 2, 3, 4, 5}));
    }

    // Each advanced field narrows; the dates count only with cbDate; the
    // colour and size lists follow the goods code.
    void advancedSearch_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("nothing: every date") << "" << "" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("kind") << "RzBEGoodsType" << "0101" << QList<int>{3};
        QTest::newRow("bill kind") << "cmbBillType" << "批发单" << QList<int>{4};
        QTest::newRow("bill code") << "edtBillCode" << "JH-0" << QList<int>{5};
        QTest::newRow("partner") << "edtCustName" << "客户乙" << QList<int>{4};
        QTest::newRow("season") << "cmbSeason" << "夏" << QList<int>{3};
        QTest::newRow("brand") << "cmbBrand" << "甲" << QList<int>{1, 2, 4, 5};
        QTest::newRow("colour") << "cmbColor" << "蓝" << QList<int>{2};
        QTest::newRow("size") << "cmbSize" << "S" << QList<int>{1, 3, 4, 5};
        QTest::newRow("goods") << "RzBEGoodsCode" << "A1" << QList<int>{1, 2, 4, 5};
        QTest::newRow("dates ticked") << "cbDate" << "" << QList<int>{1, 2, 3, 4};
    }
    void advancedSearch() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QList<int>, expected);
        Shop shop;
        TfrmBillDetail w(shop.env.data());
        control<QDateEdit>(w, "dtpBegin")->setDate(shop.today.addYears(-1));  // every line above
        ModalDriver<TfrmAdvancedSearch> driver([&](TfrmAdvancedSearch* s) {
            control<QDateEdit>(*s, "dtpBegin")->setDate(shop.today.addDays(-1));  // counts only when ticked
            if (field == "cbDate") control<QCheckBox>(*s, "cbDate")->setChecked(true);
            else if (auto* box = s->findChild<QComboBox*>(field)) box->setCurrentText(value);
            else if (auto* edit = s->findChild<QLineEdit*>(field)) edit->setText(value);
            return int(QDialog::Accepted);
        });
        w.advancedSearch();
        QCOMPARE(numbers(w), expected);
    }

    // The fields above the list stay on screen and hold for the advanced
    // search too: goods A1 of this month above, 红 in the search.
    void fieldsAboveHoldForTheAdvancedSearch() {
        Shop shop;
        TfrmBillDetail w(shop.env.data());
        control(w, "RzBEGoodsCode")->setText("A1");
        QString said;
        ModalDriver<TfrmAdvancedSearch> driver([&](TfrmAdvancedSearch* s) {
            said = control<QLabel>(*s, "lblAlso")->text();
            control<QComboBox>(*s, "cmbColor")->setCurrentText("红");
            return int(QDialog::Accepted);
        });
        w.advancedSearch();
        QCOMPARE(numbers(w), (QList<int>{1, 4}));  // not B2's 3, not last months' 5
        QVERIFY(said.contains("货品代码"));  // the search says so
    }

    void coloursFollowTheGoods() {
        Shop shop;
        TfrmAdvancedSearch s(shop.env.data());
        auto items = [](QComboBox* box) {
            QStringList out;
            for (int i = 1; i < box->count(); ++i) out << box->itemText(i);
            return out;
        };
        QCOMPARE(items(control<QComboBox>(s, "cmbColor")), (QStringList{"红", "蓝"}));
        control(s, "RzBEGoodsCode")->setText("B2");
        s.followGoods();
        QCOMPARE(items(control<QComboBox>(s, "cmbColor")), QStringList{"红"});
        QCOMPARE(items(control<QComboBox>(s, "cmbSize")), QStringList{"S"});
    }
};

TARLO_TEST_MAIN(TestBillDetail)
#include "tst_billdetail.moc"
