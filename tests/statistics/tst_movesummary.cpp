// The movement summary against the bill lines: every statistic that reads
// the summary gives what it gives from the lines, at every step of a random
// shop (bills saved, back-dated, posted, edited after posting, removed,
// goods, colours, depots and customers renamed, lines changed by hand, the
// bills cleared by data initialisation), and the kept summary equals one
// built afresh.
#include <QRandomGenerator>

#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/MoveSummary.h"
#include "app/Transaction.h"
#include "maintenance/MaintenanceStore.h"
#include "statistics/StatisticsStore.h"
#include "schema/BillKinds.h"
#include "support/Fixtures.h"
#include "support/RandomShop.h"
#include "support/TestEnv.h"
#include "support/TestMain.h"

namespace {

// An answer as text rows: numbers to the ten-thousandth, codes and names
// folded (a group may show either spelling of a code).
QStringList rowsOf(const StatAnswer& answer) {
    QStringList out;
    const RecordSet& rs = answer.rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant& v = rs.value(r, c);
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                                v.typeId() == QMetaType::Int;
            cells << (number ? QString::number(qRound64(v.toDouble() * 10000) / 10000.0, 'f', 4)
                             : v.toString().toLower());
        }
        out << cells.join('|');
    }
    return out;
}

// The filters every statistic is asked with: the quarter, a part of it
// (bills dated before and after it exist), colours, sizes, goods, depots,
// the average cost, a customer, a goods name, a depot.
QList<QPair<QString, StatFilter>> filters() {
    StatFilter quarter;
    quarter.from = QDate(2026, 1, 1);
    quarter.to = QDate(2026, 3, 31);
    StatFilter part = quarter;
    part.from = QDate(2026, 2, 1);
    part.to = QDate(2026, 2, 20);
    StatFilter grouped = part;
    grouped.byColour = grouped.bySize = grouped.showGoods = grouped.showDepot = true;
    grouped.averageCost = true;
    StatFilter byDepot = quarter;
    byDepot.byDepot = true;
    byDepot.byColour = true;
    byDepot.depot = QStringLiteral("门店");
    StatFilter narrowed = quarter;
    narrowed.partner = QStringLiteral("甲");
    narrowed.goodsName = QStringLiteral("货品2");
    narrowed.averageCost = true;
    return {{"quarter", quarter}, {"part", part}, {"grouped", grouped}, {"by depot", byDepot},
            {"narrowed", narrowed}};
}

// Every statistic that reads the summary, from one store.
QList<QPair<QString, StatAnswer>> answers(StatisticsStore& store, const StatFilter& f) {
    return {{"goodsFlow", store.goodsFlow(f)},
            {"gainByDay", store.gainByDay(f)},
            {"customerGain", store.customerGain(f)},
            {"sellProfit", store.sellProfit(f)},
            {"ranking", store.ranking(f)},
            {"sellers", store.sellers(f, false)},
            {"slowMovers", store.sellers(f, true)},
            {"dailySales", store.dailySales(f)},
            {"depotComparison", store.depotComparison(f)},
            {"monthly", store.monthly(f)}};
}

QStringList keptSummary(Database& db) {
    QStringList rows;
    const RecordSet rs = db.query(
        "SELECT day, lower(billType), retail, side, lower(depotName), lower(custName), lower(goodsCode),"
        " lower(colorCode), lower(sizeCode), price, lines, qty, money, retQty, retCost FROM tMoveSummary"
        " ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
    const RecordSet totals = db.query(
        "SELECT lower(billType), lower(goodsCode), lines, qty, money FROM tMoveTotals ORDER BY 1, 2");
    for (const RecordSet* set : {&rs, &totals})
        for (int r = 0; r < set->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < set->columnCount(); ++c) cells << set->value(r, c).toString();
            rows << cells.join('|');
        }
    return rows;
}

void compareEverything(Database& db, const QString& context) {
    StatisticsStore fromSummary(db), fromLines(db, StatSource::Lines);
    for (const auto& [filterName, f] : filters()) {
        const auto expected = answers(fromLines, f);
        const auto actual = answers(fromSummary, f);
        for (int i = 0; i < expected.size(); ++i) {
            const QStringList want = rowsOf(expected[i].second), got = rowsOf(actual[i].second);
            if (want != got)
                QFAIL(qPrintable(QString("%1, %2, %3\nfrom the lines:\n%4\nfrom the summary:\n%5")
                                     .arg(context, expected[i].first, filterName, want.join('\n'),
                                          got.join('\n'))));
        }
    }
    // what the engine kept equals the summary and totals built from every line
    const QStringList kept = keptSummary(db);
    Transaction tx(db);
    MoveSummary::rebuild(db);
    tx.commit();
    QCOMPARE(keptSummary(db), kept);
}

}  // namespace

class TestMoveSummary : public QObject {
    Q_OBJECT
private slots:
    void everyStatisticEqualsTheLinesThroughARandomShop_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {7u, 1234u, 99991u}) QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void everyStatisticEqualsTheLinesThroughARandomShop() {
        QFETCH(quint32, seed);
        TestEnv env;
        Database& db = env.db();
        RandomShop::addCatalogue(db, true);
        RandomShop shop(db, seed, true);
        QStringList done;
        for (int step = 0; step < 70; ++step) {
            if (step == 40) {
                // the bills cleared: the summary empties with them
                MaintenanceStore(db).initialise({QStringLiteral("清除进销存单据")});
                QCOMPARE(db.scalar("SELECT count(*) FROM tMoveSummary").toInt(), 0);
                QCOMPARE(db.scalar("SELECT count(*) FROM tMoveTotals").toInt(), 0);
                shop.forgetBills();
                done << "data initialisation";
            } else {
                done << shop.step();
            }
            compareEverything(db, QString("seed %1 after:\n%2").arg(seed).arg(done.join('\n')));
            if (QTest::currentTestFailed()) return;
        }
        QVERIFY(db.scalar("SELECT count(*) FROM tMoveSummary").toInt() > 0);
    }

    // A line written by another program (no bill store) reaches the summary
    // before a statistic answers.
    void aLineWrittenOutsideTheStoreCounts() {
        TestEnv env;
        Database& db = env.db();
        RandomShop::addCatalogue(db, true);
        RandomShop shop(db, 5, false);
        for (int i = 0; i < 10; ++i) shop.step();
        db.exec("UPDATE tBillDetail SET number = number + 5 WHERE BillDetailID ="
                " (SELECT MIN(BillDetailID) FROM tBillDetail WHERE sign <> 0)");
        QVERIFY(db.scalar("SELECT count(*) FROM tLotChange").toInt() > 0);
        compareEverything(db, "a line changed by hand");
    }

    // A bill of more goods items than one read of a day's rows takes: the
    // second bill of the day adds to the rows of the first (some of its
    // codes spelt in lower case), a row per key however the reads split.
    void aBillOfManyGoodsAddsToItsDaysRows() {
        TestEnv env;
        Database& db = env.db();
        RandomShop::addCatalogue(db, true);
        QList<Fixtures::Line> lines;
        for (int g = 1; g <= 120; ++g) {
            Fixtures::addGoods(db, QString("MG%1").arg(g), QString("多款%1").arg(g), {"01"}, {"S"});
            lines << Fixtures::Line{QString("MG%1").arg(g), "01", "S", 2, 10};
        }
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-02-10", "总仓", lines);
        compareEverything(db, "the first bill");
        for (int g = 0; g < lines.size(); g += 3) lines[g].goods = lines[g].goods.toLower();
        Fixtures::addNumberedBill(db, BillKindId::Purchase, "2026-02-10", "总仓", lines);
        compareEverything(db, "the second bill");
        QCOMPARE(db.scalar("SELECT count(*) FROM tMoveSummary WHERE goodsCode LIKE 'MG%'").toInt(), 120);
    }
};

TARLO_TEST_MAIN(TestMoveSummary)
#include "tst_movesummary.moc"
