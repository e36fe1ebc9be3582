// Exact money and the value rules every entry path shares.
#include "engine/Money.h"
#include "engine/ValueRules.h"
#include "support/TestMain.h"

// Each `*_data` slot fills rows that Qt Test runs through the slot of the same name, fetching the
// columns by name.
class TestMoney : public QObject {
    Q_OBJECT
private slots:
    // Money keeps ten-thousandths as whole units: "12" becomes 120000 and " -0.5 " becomes -5000
    // once the blanks are dropped. A fifth decimal is rounded rather than refused, so 0.00005
    // gives 1 unit. Exponents, a second point, an empty string and a bare sign are all refused.
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("units");
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("blanks and sign") << " -0.5 " << true << qint64(-5000);
        QTest::newRow("three decimals") << "1000.456" << true << qint64(10004560);
        QTest::newRow("fifth decimal rounds") << "0.00005" << true << qint64(1);
        QTest::newRow("leading point") << ".25" << true << qint64(2500);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("sign alone") << "-" << false << qint64(0);
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, units);
        const std::optional<Money> m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        // Units are compared only for accepted text, so the units column of a refused row is never
        // read; a refused parse must just leave the optional empty.
        if (ok) QCOMPARE(m->units(), units);
    }

    // The 2.675 and 1.005 rows are stored as doubles slightly below the half, yet the expected
    // text rounds up, so rounding must not work from the raw binary value. -0.125 giving -0.13
    // shows that halves move away from zero for negatives too.
    void roundsHalfAwayFromZero_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1000.456 at 2") << 1000.456 << 2 << "1000.46";
        QTest::newRow("2.675 at 2 (a double just below)") << 2.675 << 2 << "2.68";
        QTest::newRow("-0.125 at 2") << -0.125 << 2 << "-0.13";
        QTest::newRow("0.5 at 0") << 0.5 << 0 << "1";
        QTest::newRow("1.005 at 2") << 1.005 << 2 << "1.01";
    }
    void roundsHalfAwayFromZero() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        // Formatting at a precision and rounding first then formatting must give the same text, so
        // shown and stored amounts follow one rule.
        QCOMPARE(Money(value).toString(decimals), shown);
        QCOMPARE(Money(value).rounded(decimals).toString(decimals), shown);
    }

    // Sums are exact where doubles drift: 0.1 + 0.2 and three bills of 33.33.
    void sumsAreExact() {
        // With whole units, 1000 + 2000 equals 0.3's 3000 exactly. Likewise 1000 additions of 100
        // units reach 100000, which is Money(10).
        QCOMPARE(Money(0.1) + Money(0.2), Money(0.3));
        Money total;
        for (int i = 0; i < 3; ++i) total += Money(33.33);
        QCOMPARE(total, Money(99.99));
        QCOMPARE(total.toString(2), QString("99.99"));
        Money cents;
        for (int i = 0; i < 1000; ++i) cents += Money(0.01);
        QCOMPARE(cents, Money(10));
    }

    void productRoundsOnce() {
        // 19.99 × 3 × 0.85 is 50.9745, and the full product is rounded once at two decimals,
        // giving 50.97. 0.335 at two decimals gives 0.34, half away from zero.
        QCOMPARE(Money(19.99).times(3, 0.85, 2), Money(50.97));  // 50.9745
        QCOMPARE(Money(10).times(1.5, 1, 2), Money(15));
        QCOMPARE(Money(0.335).times(1, 1, 2), Money(0.34));
    }

    // An empty message means the typed text is accepted. Zero quantity and an empty discount pass,
    // while exponent forms such as 1e3 are refused as not a number, as in the parse rows.
    void valueRules_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity 2") << "quantity" << "2" << "";
        QTest::newRow("quantity 1.5") << "quantity" << "1.5" << "数量必须是整数，请重新输入！";
        QTest::newRow("quantity -2") << "quantity" << "-2" << "数量不能为负数，请重新输入！";
        QTest::newRow("quantity abc") << "quantity" << "abc" << "“数量”不是有效的数字，请重新输入！";
        QTest::newRow("quantity 1e3") << "quantity" << "1e3" << "“数量”不是有效的数字，请重新输入！";
        QTest::newRow("quantity 0") << "quantity" << "0" << "";
        QTest::newRow("price -10") << "price" << "-10" << "单价不能为负数，请重新输入！";
        QTest::newRow("price 12.5") << "price" << "12.5" << "";
        QTest::newRow("price x") << "price" << "x" << "“单价”不是有效的数字，请重新输入！";
        QTest::newRow("discount 5") << "discount" << "5" << "折扣必须在0到1之间，请重新输入！";
        QTest::newRow("discount -0.1") << "discount" << "-0.1" << "折扣必须在0到1之间，请重新输入！";
        QTest::newRow("discount 0.85") << "discount" << "0.85" << "";
        QTest::newRow("discount empty") << "discount" << "" << "";
        QTest::newRow("money 0.5") << "money" << "0.5" << "";
        QTest::newRow("money 1e3") << "money" << "1e3" << "“抹零”不是有效的数字，请重新输入！";
    }
    void valueRules() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QString said;
        // The text overloads are called with 0 decimal places allowed for quantity, which is why
        // 1.5 is refused as not whole.
        if (kind == "quantity") said = ValueRules::quantityRefusal(typed, 0);
        if (kind == "price") said = ValueRules::priceRefusal(typed);
        if (kind == "discount") said = ValueRules::discountRefusal(typed);
        // The caption passed in appears quoted in the not-a-number message.
        if (kind == "money") said = ValueRules::moneyRefusal(typed, QStringLiteral("抹零"));
        QCOMPARE(said, message);
    }

    // The second argument is the number of decimals allowed, so 1.5 passes at 1 and 1.25 is
    // refused. A true third argument lets the negative -3 through.
    void quantityDecimalsAndNegativesByKind() {
        QCOMPARE(ValueRules::quantityRefusal(1.5, 1), QString());
        QCOMPARE(ValueRules::quantityRefusal(1.25, 1), QStringLiteral("数量最多保留1位小数，请重新输入！"));
        QCOMPARE(ValueRules::quantityRefusal(-3, 0, true), QString());
    }
};

TARLO_TEST_MAIN(TestMoney)
#include "tst_money.moc"
