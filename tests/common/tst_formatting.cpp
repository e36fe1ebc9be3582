/*
 * Tests the formatting and widget helpers used by the forms: amounts in Chinese capitals, widths
 * counted as GB18030 bytes and the padding of receipt lines built on them, number formats, the key
 * filter and validator of numeric fields, kind-code levels and the kind tree. Comparison
 * operators, lists filled from a query, tab order by position and the receipt printer settings are
 * checked too. Each slot stands alone, and those that need a database make their own TestEnv.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/Data.h"
#include "common/Formatting.h"
#include "common/NumericInput.h"
#include "common/WidgetHelpers.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

class TestFormatting : public QObject {
    Q_OBJECT
private slots:
    void amountInCapitals_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234.50") << 1234.50 << "人民币壹仟贰佰叁拾肆元伍角";
        QTest::newRow("1005.00") << 1005.00 << "人民币壹仟零伍元整";
        QTest::newRow("10000.00") << 10000.00 << "人民币壹万元整";
        // With no whole part the text goes from 人民币 straight to 元; zero gets no digit of its own.
        QTest::newRow("0.50") << 0.50 << "人民币元伍角";
        QTest::newRow("0.00") << 0.0 << "人民币元整";
        // Zeros inside the number become a single 零 before the next non-zero digit: 100010.05
        // reads 壹拾万, 零, 壹拾元, then 零伍分 for the missing jiao.
        QTest::newRow("100010.05") << 100010.05 << "人民币壹拾万零壹拾元零伍分";
        // 12.345 rounds up to 12.35, so the result ends 叁角伍分.
        QTest::newRow("rounded to cents") << 12.345 << "人民币壹拾贰元叁角伍分";
    }
    void amountInCapitals() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(::amountInCapitals(amount), text);
    }

    void widthsCountGbBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("latin") << "A01 x" << 5;
        QTest::newRow("two Chinese") << "衬衫" << 4;
        // A Chinese character or full-width mark counts 2 and an ASCII character 1: "T恤-XL" is 1 +
        // 2 + 1 + 1 + 1 = 6.
        QTest::newRow("mixed") << "T恤-XL" << 6;
        QTest::newRow("full-width punctuation") << "（）" << 4;
        QTest::newRow("empty") << "" << 0;
    }
    void widthsCountGbBytes() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QCOMPARE(gbWidth(text), width);
        // The width must equal the length of the GB18030 encoding, the bytes a receipt printer
        // gets.
        QCOMPARE(toGb18030(text).size(), width);
    }

    void padding() {
        const QString left20 = QStringLiteral("衬衫衬衫衬衫") + QString(8, 'a');  // 12 + 8 columns
        // 20 columns on the left and 8 on the right leave 4 blanks to make 32.
        QCOMPARE(padLine32(left20, "12345678"), left20 + "    " + "12345678");
        const QString left30 = QString(30, 'a');
        // 30 + 8 is more than 32, so no blank is added and the line runs past 32.
        QCOMPARE(padLine32(left30, "12345678"), left30 + "12345678");
        QCOMPARE(gbWidth(padLine40("合计", "100.00")), 40);
        // 衬衫 is 4 columns wide, so 8 spaces bring it to 12.
        QCOMPARE(padRight("衬衫", 12), QStringLiteral("衬衫") + QString(8, ' '));
        // Text already wider than the width comes back unchanged, not cut.
        QCOMPARE(padRight("a long text beyond", 12), QString("a long text beyond"));
        QCOMPARE(padRight("", 60).size(), 42);  // at most 42 blanks are added
        // A negative count gives an empty string.
        QCOMPARE(spaces(-3), QString());
    }

    void receiptLines() {
        const QString line = receiptItemLine("2", "35.00", "1", "70.00");
        // 5 + 8 + 4 + 15 columns: "    2", "   35.00", "   1", then ten blanks and "70.00", 32 in
        // all.
        QCOMPARE(line, QString("    2   35.00   1") + QString(10, ' ') + "70.00");
        QCOMPARE(gbWidth(line), 32);
        const QString wide = receiptItemLine40("2", "35.00", "0.9", "63.00");
        // 13 + 12 + 6 + 9 columns make the 40-column form of the same line.
        QCOMPARE(wide, QString(12, ' ') + "2       35.00   0.9" + QString(4, ' ') + "63.00");
        QCOMPARE(gbWidth(wide), 40);
    }

    void numberFormats() {
        QCOMPARE(numberFormat(1, 2), QString("0.00"));
        QCOMPARE(numberFormat(2, 0), QString("0"));
        QCOMPARE(numberFormat(3, 4), QString("0.0000"));
        // An empty result marks a pair the rule rejects: five places for the first argument 3, or
        // first argument 4; gridNumberFormat allows up to ten places.
        QCOMPARE(numberFormat(3, 5), QString());
        QCOMPARE(numberFormat(4, 2), QString());
        QCOMPARE(gridNumberFormat(10), QString("0.0000000000"));
        QCOMPARE(gridNumberFormat(11), QString());
        QCOMPARE(formatNumber(12.5, "0.00"), QString("12.50"));
        // 7.6 with no decimal places rounds to 8.
        QCOMPARE(formatNumber(7.6, "0"), QString("8"));
        // A value that rounds to zero is shown without a minus sign.
        QCOMPARE(formatNumber(-0.001, "0.00"), QString("0.00"));
        // An empty format gives the number's plain text.
        QCOMPARE(formatNumber(2.5, ""), QString("2.5"));
    }

    void toNumberOrZero() {
        QCOMPARE(::toNumberOrZero(""), 0.0);
        QCOMPARE(::toNumberOrZero(" 12.5 "), 12.5);
        // Only blank text gives 0; text with anything beyond the number throws
        // std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ::toNumberOrZero("12元"));
    }

    void numericKeyFilter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selection");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        // Columns are the text, caret position, length of the selection from the caret, field type
        // and key; type 1 takes any key, type 2 is whole numbers and type 3 allows one point with
        // at most two decimals.
        QTest::newRow("digit in whole") << "12" << 2 << 0 << 2 << "3" << true;
        QTest::newRow("letter in whole") << "12" << 2 << 0 << 2 << "a" << false;
        QTest::newRow("anything in type 1") << "12" << 2 << 0 << 1 << "a" << true;
        QTest::newRow("backspace") << "12" << 2 << 0 << 2 << "\b" << true;
        QTest::newRow("escape") << "12" << 2 << 0 << 3 << "\x1b" << true;
        QTest::newRow("point in whole") << "12" << 2 << 0 << 2 << "." << false;
        QTest::newRow("point in decimal") << "12" << 2 << 0 << 3 << "." << true;
        QTest::newRow("point at start") << "12" << 0 << 0 << 3 << "." << false;
        QTest::newRow("second point") << "1.2" << 3 << 0 << 3 << "." << false;
        // The selection of one character at the caret covers the existing point, so typing a point
        // leaves still one point.
        QTest::newRow("point replacing the point") << "1.2" << 1 << 1 << 3 << "." << true;
        // A point after the first digit of "12345" would leave four decimals, more than the two
        // allowed.
        QTest::newRow("point leaving too many decimals") << "12345" << 1 << 0 << 3 << "." << false;
        QTest::newRow("third decimal") << "1.25" << 4 << 0 << 3 << "5" << false;
        QTest::newRow("digit before the point") << "1.25" << 0 << 0 << 3 << "5" << true;
        QTest::newRow("sign at start") << "12" << 0 << 0 << 2 << "-" << true;
        QTest::newRow("sign not at start") << "12" << 1 << 0 << 2 << "-" << false;
        QTest::newRow("second sign") << "-12" << 0 << 0 << 3 << "+" << false;
        QTest::newRow("sign over selected sign") << "-12" << 0 << 1 << 3 << "+" << true;
    }
    void numericKeyFilter() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selection);
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        // 2 is the number of decimals allowed; the key is passed as its single character.
        QCOMPARE(::numericKeyFilter(text, caret, selection, 2, NumericField(type), key[0]), accepted);
    }

    void validatorOnALineEdit() {
        QLineEdit edit;
        edit.setValidator(new NumericValidator(NumericField::Decimal, 2, &edit));
        edit.show();
        // The third decimal and the letter are refused, leaving 12.34; the second point is refused
        // next.
        QTest::keyClicks(&edit, "12.345x");
        QCOMPARE(edit.text(), QString("12.34"));
        QTest::keyClicks(&edit, ".");
        QCOMPARE(edit.text(), QString("12.34"));
        edit.clear();
        QTest::keyClicks(&edit, "-5");
        QCOMPARE(edit.text(), QString("-5"));
    }

    void kindLevel_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        QTest::newRow("01") << "01" << 1;
        QTest::newRow("0101") << "0101" << 2;
        QTest::newRow("010101") << "010101" << 3;
        // A code whose length fits no level of the scheme gets -1, as does an empty code or one of
        // 49 characters.
        QTest::newRow("three characters") << "010" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("49 characters") << QString(49, '1') << -1;
    }
    void kindLevel() {
        QFETCH(QString, code);
        QFETCH(int, level);
        QCOMPARE(::kindLevel(kindCodeScheme(), code), level);
        // An empty scheme gives no level to any code.
        QCOMPARE(::kindLevel("", "01"), -1);
    }

    void kindTreeSkipsCodesWithoutALevel() {
        TestEnv env;
        Database& db = env.db();
        const QStringList rows = {"01:上装",  "0101:衬衫", "010:坏代码", "010101:长袖",
                                  "0102:T恤", "02:下装",   "0201:裤子"};
        for (const QString& r : rows)
            db.exec("INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', ?, ?)",
                    {r.section(':', 0, 0), r.section(':', 1)});
        db.exec("INSERT INTO tKind (TableName, code, name) VALUES ('custKind', '01', '批发客户')");
        QTreeWidget tree;
        // Only goodsKind rows are loaded; 010 has no level and is left out, while 010101 still
        // hangs under 0101 and 0102 under 01.
        loadKindTree(&tree, db, "goodsKind", "货品类别");
        QCOMPARE(tree.topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree.topLevelItem(0);
        QCOMPARE(root->text(0), QString("货品类别"));
        QCOMPARE(tree.currentItem(), root);
        QVERIFY(root->isExpanded());
        QCOMPARE(root->childCount(), 2);
        QTreeWidgetItem* tops = root->child(0);
        QCOMPARE(tops->text(0), QString("01-上装"));
        QCOMPARE(tops->childCount(), 2);
        QCOMPARE(tops->child(0)->text(0), QString("0101-衬衫"));
        QCOMPARE(tops->child(0)->child(0)->text(0), QString("010101-长袖"));
        QCOMPARE(tops->child(1)->text(0), QString("0102-T恤"));
        QCOMPARE(root->child(1)->child(0)->text(0), QString("0201-裤子"));
        QCOMPARE(kindNameOfNode("0102-T恤"), QString("T恤"));
    }

    void comparisonOperators() {
        const QStringList expected = {"", ">", ">=", "<", "<=", "=", "<>"};
        // Index 0 gives an empty operator; 7 is past the list and also gives empty text.
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(comparisonOperator(i), expected[i]);
        QCOMPARE(comparisonOperator(7), QString());
        QCOMPARE(comparisonOperatorCaptions().size(), expected.size());
    }

    void listFromQuery() {
        TestEnv env;
        env.db().exec("INSERT INTO tDepot (depotCode, depotName) VALUES ('01', '总仓'), ('02', '门店')");
        QComboBox list;
        list.addItem("old");
        // Old items are cleared and an empty first entry comes before the query's two rows, so 3
        // items.
        fillListFromQuery(env.db(), "SELECT depotName FROM tDepot ORDER BY depotCode", &list);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.itemText(0), QString());
        QCOMPARE(list.itemText(2), QString("门店"));
    }

    void tabOrderFollowsPosition() {
        QWidget window;
        auto* right = new QLineEdit(&window);
        right->setGeometry(200, 10, 80, 20);
        auto* below = new QLineEdit(&window);
        below->setGeometry(10, 50, 80, 20);
        auto* group = new QWidget(&window);
        group->setGeometry(10, 90, 300, 60);
        auto* inner2 = new QLineEdit(group);
        inner2->setGeometry(150, 5, 80, 20);
        auto* inner1 = new QLineEdit(group);
        inner1->setGeometry(5, 5, 80, 20);
        auto* left = new QLineEdit(&window);
        left->setGeometry(10, 10, 80, 20);
        // The widgets were made out of visual order, so the chain checked below comes only from
        // positions: the top row left to right, then the next row, then the group's children by
        // their own x; next skips widgets without tab focus.
        arrangeTabOrder(&window, true);
        auto next = [](QWidget* w) {
            do w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        QCOMPARE(next(left), right);
        QCOMPARE(next(right), below);
        QCOMPARE(next(below), inner1);
        QCOMPARE(next(inner1), inner2);
    }

    void receiptPort() {
        TestEnv env;
        IniFile& config = env.data().config();
        // With no Port setting the port is empty; after LPT1 is set the device path is
        // /dev/usb/lp0 until a Device setting replaces it.
        QCOMPARE(defaultPrinterPort(config), QString());
        config.writeString("Receipt", "Port", "LPT1");
        QCOMPARE(defaultPrinterPort(config), QString("LPT1"));
        QCOMPARE(receiptDevicePath(config), QString("/dev/usb/lp0"));
        config.writeString("Receipt", "Device", "/tmp/receipt.txt");
        QCOMPARE(receiptDevicePath(config), QString("/tmp/receipt.txt"));
    }
};

TARLO_TEST_MAIN(TestFormatting)
#include "tst_formatting.moc"
