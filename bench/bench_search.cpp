// A keystroke in the goods and partner searches, with 50,000 goods and
// 10,000 suppliers, as a ratio to a plain scan of tGoods into a record set
// (measured before and after; a run where it moved by more than a quarter
// is refused). Each search's rows are checked against a plain count of the
// names holding the typed text: a wrong or empty answer fails the run.
//
//   build/bench/bench_search [goods] [partners]

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/Transaction.h"
#include "masters/SearchList.h"
#include "masters/SelectGoods.h"
#include "masters/SelectProvider.h"

int main(int argc, char** argv) {
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const int goods = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int partners = argc > 2 ? std::atoi(argv[2]) : 10000;

    ScratchProgram program;
    if (!program.isOpen()) return 1;
    TfrmData& data = program.data();
    Database& db = data.conn();
    {
        Transaction tx(db);
        Statement g = db.prepare(
            "INSERT INTO tGoods (goodsCode, goodsName, typeName, buyPrice, tradePrice, sellPrice)"
            " VALUES (?, ?, ?, 50, 80, 120)");
        const QStringList words = {"衬衫", "T恤", "牛仔裤", "夹克", "连衣裙", "卫衣", "风衣", "短裤"};
        for (int i = 0; i < goods; ++i)
            g.bind({QString("G%1").arg(i, 6, 10, QChar('0')), words[i % words.size()] + QString::number(i),
                    QStringLiteral("服装")})
                .run();
        Statement p = db.prepare("INSERT INTO tProvider (providerCode, providerName, stop) VALUES (?, ?, 0)");
        for (int i = 0; i < partners; ++i)
            p.bind({QString("%1").arg(i, 5, 10, QChar('0')), QStringLiteral("供货商%1号").arg(i)}).run();
        tx.commit();
    }

    auto scan = [&] { return medianMs([&] { db.query("SELECT * FROM tGoods"); }); };
    const double baseline = scan();

    // Each keystroke's rows against a plain count of what the typed text is
    // part of (the pickers search the name by default).
    bool right = true;
    auto check = [&](const char* what, int shown, const QString& sql, const QString& typed) {
        const int expected = db.scalar(sql, {"%" + typed + "%"}).toInt();
        std::printf("  %s \"%s\": %d rows shown, %d by a plain count%s\n", what, qPrintable(typed), shown,
                    expected, shown == expected && expected > 0 ? "" : "  WRONG OR EMPTY");
        right = right && shown == expected && expected > 0;
    };

    TfrmSelectGoods goodsPicker(data, *GoodsPickerMode::find(1));
    QLineEdit* goodsKey = goodsPicker.search()->keyword();
    int n = 0;
    QString typed;
    const Spread goodsKeystroke = spreadMs(
        [&] {
            typed = QString("衬衫%1").arg(++n % 10);
            goodsKey->setText(typed);
        },
        7);
    const int goodsShown = goodsPicker.search()->model().rowCount();
    const QString goodsTyped = typed;

    TfrmSelectProvider partnerPicker(data, 1, {});
    QLineEdit* partnerKey = partnerPicker.search()->keyword();
    const Spread partnerKeystroke = spreadMs([&] {
        typed = QString("%1号").arg(++n % 100);
        partnerKey->setText(typed);
    });

    std::printf("goods: %d, suppliers: %d\n", goods, partners);
    std::printf("baseline (scan of tGoods into a record set): %.1f ms\n", baseline);
    printSpread("goods picker keystroke (search, grid, layout)", goodsKeystroke, baseline);
    check("goods", goodsShown, "SELECT count(*) FROM tGoods WHERE goodsName LIKE ?", goodsTyped);
    printSpread("partner picker keystroke", partnerKeystroke, baseline);
    check("suppliers", partnerPicker.search()->model().rowCount(),
          "SELECT count(*) FROM tProvider WHERE providerName LIKE ?", typed);
    const double after = scan();
    const bool steady = std::fabs(after - baseline) <= 0.25 * baseline;
    std::printf("baseline after: %.1f ms%s\n", after, steady ? "" : "  RUN REFUSED: it moved by more than 25 %");
    return right && steady ? 0 : 2;
}
