// A keystroke in the goods and partner searches, with 50,000 goods and
// 10,000 suppliers, as a ratio to a plain scan of tGoods into a record set.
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

namespace {}  // namespace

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

    const double baseline = medianMs([&] { db.query("SELECT * FROM tGoods"); });

    TfrmSelectGoods goodsPicker(data, *GoodsPickerMode::find(1));
    QLineEdit* goodsKey = goodsPicker.search()->keyword();
    int n = 0;
    const double goodsKeystroke = medianMs([&] { goodsKey->setText(QString("衬衫%1").arg(++n % 10)); }, 7);

    TfrmSelectProvider partnerPicker(data, 1, {});
    QLineEdit* partnerKey = partnerPicker.search()->keyword();
    const double partnerKeystroke = medianMs([&] { partnerKey->setText(QString("%1号").arg(++n % 100)); });

    std::printf("goods: %d, suppliers: %d\n", goods, partners);
    std::printf("baseline (scan of tGoods into a record set): %.1f ms\n", baseline);
    std::printf("goods picker keystroke (search, grid, layout): %.1f ms  ratio %.2f\n", goodsKeystroke,
                goodsKeystroke / baseline);
    std::printf("partner picker keystroke: %.1f ms  ratio %.2f\n", partnerKeystroke,
                partnerKeystroke / baseline);
    return 0;
}
