/*
 * Fills a shop database with generated data. Master data goes in one transaction: colours, sizes,
 * kinds, depots, partners, money accounts, staff, and goods with their colours, sizes and
 * barcodes. Then each day gets its own transaction of bills, saved through the same BillStore
 * paths that bills take elsewhere. A seeded QRandomGenerator drives the choices. An in-memory
 * stock table per depot and variant keeps transfers, sales and returns within posted quantities.
 * Lists of recent orders and posted bills let deliveries and returns refer to earlier bills. The
 * ledger's pending entries are applied at the end.
 */
#include "SyntheticShop.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <QRandomGenerator>
#include <QStringList>
#include <QVector>

#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/Transaction.h"
#include "engine/BillNumbering.h"
#include "masters/SizeStore.h"
#include "schema/BillKinds.h"
#include "engine/BillStorages.h"
#include "engine/BillStore.h"
#include "engine/LinkStore.h"
#include "engine/ShopOptionsStore.h"

namespace {
// Counter sales are paid on the spot: the bill is settled as it is written.
// Sales to a known customer go on account, settled later.
class PaidAtTheCounter : public BillWriteHook {
public:
    // An empty partner marks a counter sale, so the head row in the storage's own head table is
    // flagged settled. A sale to a named customer stays open.
    void afterSave(Database& db, const BillStorage& storage, const BillHead& head, bool,
                   const QDate&) const override {
        if (head.partner.isEmpty())
            db.exec("UPDATE " + storage.headTable + " SET isBalance = 1 WHERE billCode = ?", {head.code});
    }
};

struct Kind {
    const char* code;
    const char* name;
    int sizeRow;  // 1: letter sizes, 2: waist sizes, 0: a kind that only groups
};
// Two-digit codes are top groups and four-digit codes are kinds under them. Only kinds with a size
// row get goods.
const Kind kKinds[] = {{"01", "上装", 0},     {"0101", "T恤", 1},    {"0102", "衬衫", 1},
                       {"0103", "外套", 1},   {"0104", "毛衫", 1},   {"02", "下装", 0},
                       {"0201", "牛仔裤", 2}, {"0202", "休闲裤", 2}, {"03", "裙装", 0},
                       {"0301", "连衣裙", 1}, {"0302", "半身裙", 1}};
// A colour's code is its 1-based position here, padded to two digits: 墨绿 at index 8 is "09".
const char* const kColours[] = {"黑色", "白色", "藏青", "灰色", "米色",
                                "卡其", "酒红", "浅蓝", "墨绿", "驼色"};
const char* const kLetterSizes[] = {"S", "M", "L", "XL", "XXL"};
// Waist sizes are stored with the code "W" plus the name, for example W30. Goods take only indices
// 1 to 6, which are 28 to 33.
const char* const kWaistSizes[] = {"27", "28", "29", "30", "31", "32", "33", "34"};
const char* const kStyles[] = {"经典", "修身", "宽松", "休闲", "商务",
                               "复古", "简约", "百搭", "韩版", "基础"};
const char* const kMaterials[] = {"纯棉", "亚麻", "羊毛", "真丝", "涤纶", "牛仔", "针织", "雪纺"};
const char* const kCities[] = {"广州", "杭州", "深圳", "苏州", "福州",
                               "佛山", "宁波", "东莞", "常熟", "泉州"};
const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴"};
const char* const kGiven[] = {"明", "芳", "丽", "强", "静", "伟", "敏", "军", "燕", "涛"};

// colours and sizes are in the order variant numbers follow: colour-major, then size.
struct Goods {
    QString code;
    QString name;
    double buy, trade, sell;
    QStringList colours;  // names
    QStringList sizes;    // names
};

// Day-by-day numbering per prefix, as the bill windows number new bills.
class Codes {
public:
    // Counting is per stem, meaning prefix plus day. The first JH bill of a day ends in
    // padSequence("1") and the next in padSequence("2"), and another day or prefix starts again at
    // 1.
    QString next(const QString& prefix, const QDate& day) {
        const QString stem = prefix + "-" + day.toString("yyyy-MM-dd");
        return stem + "-" + padSequence(QString::number(++m_counts[stem]));
    }

private:
    QHash<QString, int> m_counts;
};

// These are indices into goods and into that item's colours and sizes lists.
struct Variant {
    int goods;
    int colour;
    int size;
};

// A bill kept in mind for what may follow it: an open order and what it
// still awaits, or a bill a return may send goods back against.
struct Followed {
    QString code;
    QString partner;
    int depot = 0;
    QList<std::pair<int, double>> lines;  // variant, quantity still open
};

// Keeps the newest few.
void remember(QList<Followed>& list, Followed bill, int keep = 30) {
    // Once the list grows past keep, the oldest entry is dropped. With keep 8, a ninth order
    // pushes out the first.
    list << std::move(bill);
    if (list.size() > keep) list.removeFirst();
}
}  // namespace

SyntheticShop::Size SyntheticShop::demonstration() {
    Size s;
    s.goods = 36;
    s.depots = 2;
    s.partners = 5;
    s.days = 90;
    s.linesPerDay = 25;
    // With 90 days, the first day is 89 days back, so the last generated day is today.
    s.start = QDate::currentDate().addDays(-s.days + 1);
    return s;
}

SyntheticShop::Size SyntheticShop::withLines(int lines) {
    Size s;
    s.days = 3 * 365;
    // Sizes scale with the target. For 300000 lines: 1000 goods, 5 depots, 15 partners, and 273
    // lines a day over 1095 days. The days' whole bills can make the actual count differ from the
    // target.
    s.goods = qBound(40, lines / 300, 4000);
    s.depots = lines >= 100000 ? 5 : 2;
    s.partners = qBound(5, lines / 20000, 200);
    s.linesPerDay = qMax(1, lines / s.days);
    s.start = QDate(2024, 1, 1);
    return s;
}

int SyntheticShop::generate(Database& db, const Size& size, const std::function<void(int)>& progress) {
    // bounded(n) returns 0..n-1.
    QRandomGenerator rng(size.seed);
    auto pick = [&rng](int n) { return int(rng.bounded(n)); };
    const QDate start = size.start.isValid() ? size.start : QDate::currentDate().addDays(-size.days + 1);

    // Master data, in one transaction.
    QStringList depots, suppliers, customers, staff;
    QVector<Goods> goods;
    {
        Transaction tx(db);
        int position = 0;
        // A braced list evaluates left to right, so the code and the position get the same number:
        // "01" and 1 for the first colour.
        for (const char* c : kColours)
            db.exec("INSERT INTO Dict_color (colorCode, colorName, position) VALUES (?, ?, ?)",
                    {QString("%1").arg(++position, 2, 10, QChar('0')), QString::fromUtf8(c), position});
        // Letter sizes go in row 1 and waist sizes in row 2, matching Kind::sizeRow. Each row
        // counts its columns from 1.
        int col = 0;
        for (const char* s : kLetterSizes)
            SizeStore::addSize(db, QString::fromUtf8(s), QString::fromUtf8(s), 1, ++col);
        col = 0;
        for (const char* s : kWaistSizes)
            SizeStore::addSize(db, QString("W") + s, QString::fromUtf8(s), 2, ++col);
        // This is called once, after every size is added.
        SizeStore::sizesChanged(db);
        for (const Kind& k : kKinds)
            db.exec("INSERT INTO tKind (TableName, code, name) VALUES ('goodsKind', ?, ?)",
                    {QString(k.code), QString::fromUtf8(k.name)});
        for (int d = 0; d < size.depots; ++d) {
            // Depot 0 is the main depot and depot 1 the shop. Further depots are numbered from 1,
            // and their codes run 01, 02 and so on.
            depots << (d == 0   ? QStringLiteral("总仓")
                       : d == 1 ? QStringLiteral("门店")
                                : QString("分店%1").arg(d - 1));
            db.exec("INSERT INTO tDepot (depotCode, depotName) VALUES (?, ?)",
                    {QString("%1").arg(d + 1, 2, 10, QChar('0')), depots.last()});
        }
        for (int p = 0; p < size.partners; ++p) {
            const QString city = QString::fromUtf8(kCities[p % 10]);
            // The ten cities repeat from p = 10, so names add the number from then on: p 12 gives
            // 深圳服饰12厂. A supplier and a customer share each code.
            suppliers << city + QStringLiteral("服饰") + (p >= 10 ? QString::number(p) : QString()) +
                             QStringLiteral("厂");
            customers << city + QString::fromUtf8(kSurnames[p % 10]) + QStringLiteral("记服装店") +
                             (p >= 10 ? QString::number(p) : QString());
            // Partner codes are digits, as their editors take them.
            const QString code = QString("%1").arg(p + 1, 3, 10, QChar('0'));
            db.exec("INSERT INTO tProvider (providerCode, providerName, providerDiscount, stop) VALUES (?, ?, 1, 0)",
                    {code, suppliers.last()});
            db.exec("INSERT INTO tCustom (customCode, customName, customDiscount, isStop) VALUES (?, ?, 1, 0)",
                    {code, customers.last()});
        }
        // Two money accounts, the till starting with an opening amount.
        db.exec("INSERT INTO Dict_bank (bankCode, bankName, otherName) VALUES ('01', '现金', '柜台'),"
                " ('02', '工商银行', '')");
        // The opening cash movement is dated the day before start, so the till's opening amount
        // comes before every bill.
        db.exec("INSERT INTO tCashMove (billcode, makeDate, saveDate, moveType, aboutBillCode, remark, isDraft)"
                " VALUES ('XT-0000', ?, ?, '其它', '', '期初', 0)",
                {start.addDays(-1), start.addDays(-1)});
        db.exec("INSERT INTO tCashMoveDetail (moveCode, moveObjectCode, moveObjectName, moveMoney)"
                " VALUES ('XT-0000', '01', '现金', 200000)");
        for (int e = 0; e < 4; ++e) {
            staff << QString::fromUtf8(kSurnames[(e * 3) % 10]) + QString::fromUtf8(kGiven[e]);
            db.exec("INSERT INTO tEmployee (empCode, empName) VALUES (?, ?)",
                    {QString("E%1").arg(e + 1), staff.last()});
        }
        Statement goodsRow = db.prepare(
            "INSERT INTO tGoods (goodsCode, goodsName, typeName, buyPrice, tradePrice, sellPrice, addTime, "
            "stop)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, 0)");
        Statement colourRow = db.prepare("INSERT INTO tGoodsColor (goodsCode, colorCode) VALUES (?, ?)");
        Statement sizeRow = db.prepare("INSERT INTO tGoodsSize (goodsCode, sizeCode) VALUES (?, ?)");
        Statement barcode = db.prepare(
            "INSERT INTO tGoodsEntry (entryCode, goodsCode, colorCode, sizeCode) VALUES (?, ?, ?, ?)");
        // These are the eight kinds that carry sizes, and goods cycle through them.
        QVector<const Kind*> leaves;
        for (const Kind& k : kKinds)
            if (k.sizeRow) leaves << &k;
        for (int g = 0; g < size.goods; ++g) {
            const Kind& kind = *leaves[g % leaves.size()];
            Goods item;
            // The letter is the kind's position among the leaves. For g 9, leaf 1 gives "B1010".
            item.code = QString("%1%2").arg(QChar(char16_t('A' + int(g % leaves.size())))).arg(1001 + g);
            item.name = QString::fromUtf8(kStyles[pick(10)]) + QString::fromUtf8(kMaterials[pick(8)]) +
                        QString::fromUtf8(kind.name);
            // buy runs from 20 to 210 in steps of 10. buy 50 gives trade 80 and sell 124.
            item.buy = 20 + 10 * pick(20);
            item.trade = std::round(item.buy * 1.6);
            item.sell = std::round(item.buy * 2.5) - 1;
            goodsRow
                .bind({item.code, item.name, QString::fromUtf8(kind.name), item.buy, item.trade, item.sell,
                       start.addDays(-30).toString(Qt::ISODate)})
                .run();
            // Two to four consecutive colours are taken from a random start, wrapping past the
            // tenth. Each colour code is its index + 1.
            const int colourCount = 2 + pick(3);
            const int first = pick(10);
            for (int c = 0; c < colourCount; ++c) {
                const int index = (first + c) % 10;
                item.colours << QString::fromUtf8(kColours[index]);
                colourRow.bind({item.code, QString("%1").arg(index + 1, 2, 10, QChar('0'))}).run();
            }
            if (kind.sizeRow == 1)
                for (const char* s : kLetterSizes) item.sizes << QString::fromUtf8(s);
            else
                for (int w = 1; w < 7; ++w) item.sizes << QString::fromUtf8(kWaistSizes[w]);
            // Waist codes get the "W" prefix, and letter sizes use their name as their code.
            for (const QString& s : item.sizes)
                sizeRow.bind({item.code, kind.sizeRow == 1 ? s : "W" + s}).run();
            // A barcode is "69", the goods number in five digits, the colour position, then the
            // size position in two digits. Goods 1010, second colour, third size give
            // "6901010102".
            for (int c = 0; c < item.colours.size(); ++c)
                for (int s = 0; s < item.sizes.size(); ++s)
                    barcode
                        .bind({QString("69%1%2%3")
                                   .arg(1001 + g, 5, 10, QChar('0'))
                                   .arg(c)
                                   .arg(s, 2, 10, QChar('0')),
                               item.code, QString("%1").arg((first + c) % 10 + 1, 2, 10, QChar('0')),
                               kind.sizeRow == 1 ? item.sizes[s] : "W" + item.sizes[s]})
                        .run();
            goods << item;
        }
        tx.commit();
    }

    // Stock on hand per depot and variant, so that sales stay within it.
    QVector<Variant> variants;
    // The variant (g, c, s) is at firstVariant[g] + c × sizes of g + s. Purchases use this to find
    // it.
    QVector<int> firstVariant;  // of each goods item; colours × sizes follow
    for (int g = 0; g < goods.size(); ++g) {
        firstVariant << int(variants.size());
        for (int c = 0; c < goods[g].colours.size(); ++c)
            for (int s = 0; s < goods[g].sizes.size(); ++s) variants.push_back({g, c, s});
    }
    // Rows are depots and columns are variants, all starting at 0.
    QVector<QVector<double>> stock(depots.size(), QVector<double>(variants.size(), 0));

    Codes codes;
    BillStore purchase(db, BillStorages::goodsBill(BillKindId::Purchase));
    BillStore purchaseReturn(db, BillStorages::goodsBill(BillKindId::PurchaseReturn));
    BillStore wholesale(db, BillStorages::goodsBill(BillKindId::Wholesale));
    BillStore wholesaleReturn(db, BillStorages::goodsBill(BillKindId::WholesaleReturn));
    BillStore purchaseOrder(db, BillStorages::goodsBill(BillKindId::PurchaseOrder));
    BillStore wholesaleOrder(db, BillStorages::goodsBill(BillKindId::WholesaleOrder));
    LinkStore links(db);
    // Open orders, and posted bills returns may follow.
    QList<Followed> purchaseOrders, wholesaleOrders, purchases, wholesales;
    BillStore transfer(db, BillStorages::stockBill(BillKindId::Transfer));
    BillStorage counter = BillStorages::retailBill(BillKindId::Retail);
    // The hook is added only to this copy of the retail storage, so other bills are not settled
    // this way.
    counter.hooks << std::make_shared<PaidAtTheCounter>();
    BillStore retail(db, counter);
    // Sales over the counter are made out to the walk-in customer (none in a file without one).
    const QString walkIn = ShopOptionsStore(db).load().walkInCustomer;

    // A line at its price and discount; its money rounded to the cent.
    auto line = [&](const Variant& v, double number, double price, double discount = 1) {
        const Goods& g = goods[v.goods];
        // For example, 3 × 79 × 0.95 gives 225.15.
        return BillLine{g.code,   g.colours[v.colour], g.sizes[v.size], number, discount,
                        price,    Money(number * price * discount).rounded(2)};
    };
    // What a supplier charges drifts with the seasons, around the catalogue's
    // purchase price (to the cent), so that average and first-in-first-out
    // costs differ from it.
    auto supplierPrice = [&](const Variant& v, const QDate& day) {
        // The factor moves between 0.92 and 1.08, and each goods item is shifted by 7 days. A buy
        // price of 50 at the peak becomes 54.
        const double drift = 1 + 0.08 * std::sin((start.daysTo(day) + 7 * v.goods) / 45.0);
        return std::round(goods[v.goods].buy * drift * 100) / 100;
    };
    // A wholesale customer's discount, the same on each of its bills.
    auto discountOf = [](const QString& customer) {
        static const double kDiscounts[] = {1, 0.95, 0.9, 0.88, 0.85};
        // The customer's name hashed modulo 5 picks one of five discounts.
        return kDiscounts[qHash(customer) % 5];
    };
    auto head = [&](const QString& prefix, const QDate& day, const QString& partner, const QString& depot) {
        BillHead h;
        h.code = codes.next(prefix, day);
        h.partner = partner;
        h.depot = depot;
        h.date = day;
        h.maker = QStringLiteral("Admin");
        h.handler = staff[pick(staff.size())];
        return h;
    };
    auto amounts = [](BillHead& h, const QList<BillLine>& lines, double paidShare) {
        Money total;
        for (const BillLine& l : lines) total += l.money;
        h.totalMoney = total.toDouble();
        h.rebateMoney = 0;
        // Paid money is rounded to whole units: 1234.5 at half paid gives 617.
        h.payMoney = std::round(total.toDouble() * paidShare);
    };

    int written = 0;
    // At least one line a day, so the day's loop always ends.
    const int perDay = qMax(1, size.linesPerDay);
    for (int day = 0; day < size.days; ++day) {
        const QDate date = start.addDays(day);
        Transaction tx(db);
        int today = 0;
        // today counts lines, or one for an attempt that wrote nothing, so a day can overshoot
        // perDay by the last bill's lines.
        while (today < perDay) {
            const int roll = pick(100);
            // About one bill in thirty is a draft. Drafts never change the stock table.
            const bool draft = pick(30) == 0;
            // A roll under 6 makes a purchase. Until perDay × 3 lines exist, every bill is a
            // purchase, so the shop has stock before anything sells.
            if (roll < 6 || written < perDay * 3) {
                // A purchase into the main depot: several sizes of a few goods,
                // now and then ordered first and delivered in one or two parts.
                const bool delivers = !purchaseOrders.isEmpty() && pick(3) == 0 && written >= perDay * 3;
                Followed ordered;
                // The delivered order leaves the list, and it goes back only while lines stay
                // open.
                if (delivers) ordered = purchaseOrders.takeAt(pick(purchaseOrders.size()));
                // Deliveries are always JH. A new purchase is an order (JD) about one time in six.
                BillHead h = head(delivers ? "JH" : (pick(6) == 0 ? "JD" : "JH"), date,
                                  delivers ? ordered.partner : suppliers[pick(suppliers.size())], depots[0]);
                const bool isOrder = h.code.startsWith("JD");
                Followed bought{h.code, h.partner, 0, {}};
                QList<BillLine> lines;
                if (delivers) {
                    h.orderCode = ordered.code;
                    const bool whole = pick(2) == 0;
                    for (auto& [v, open] : ordered.lines) {
                        // A part delivery sends half, rounded up: 7 open gives 4 now and 3 later.
                        const double n = whole ? open : std::ceil(open / 2);
                        lines << line(variants[v], n, supplierPrice(variants[v], date));
                        open -= n;
                        bought.lines.append({v, n});
                    }
                    ordered.lines.removeIf([](const std::pair<int, double>& l) { return l.second <= 0; });
                    if (!ordered.lines.isEmpty()) purchaseOrders << ordered;
                } else {
                    const int items = 1 + pick(3);
                    for (int i = 0; i < items; ++i) {
                        const int g = pick(goods.size());
                        for (int c = 0; c < goods[g].colours.size(); ++c)
                            for (int s = 0; s < goods[g].sizes.size(); ++s)
                                if (pick(3) > 0) {
                                    // Each colour and size is bought with chance 2/3, in
                                    // quantities from 5 to 20.
                                    lines << line(Variant{g, c, s}, 5 + pick(16), supplierPrice(Variant{g, c, s}, date));
                                    bought.lines.append(
                                        {firstVariant[g] + c * int(goods[g].sizes.size()) + s, lines.last().number});
                                }
                    }
                }
                // This continues without counting, and the loop rolls again.
                if (lines.isEmpty()) continue;
                // Orders are unpaid and purchases are half paid.
                amounts(h, lines, isOrder ? 0 : 0.5);
                if (isOrder) {
                    purchaseOrder.save(h, lines, false, false, date);
                    remember(purchaseOrders, bought, 8);
                    // An order that waited too long is called off.
                    if (purchaseOrders.size() > 3 && pick(2) == 0) links.cancel(purchaseOrders.takeFirst().code, date);
                } else {
                    purchase.save(h, lines, draft, false, date);
                    if (!draft) {
                        // Only posted purchases add to stock, and orders never do.
                        for (const auto& [v, n] : bought.lines) stock[0][v] += n;
                        remember(purchases, bought);
                    }
                }
                today += lines.size();
                written += lines.size();
                continue;
            }
            // Variants in stock in a depot, a handful at random.
            const int depot = pick(depots.size());
            QVector<int> inStock;
            // There are at most 40 random tries, for up to 8 distinct variants with stock.
            for (int tries = 0; tries < 40 && inStock.size() < 8; ++tries) {
                const int v = pick(variants.size());
                if (stock[depot][v] > 0 && !inStock.contains(v)) inStock << v;
            }
            if (inStock.isEmpty()) {
                // This counts as one line so that a day with no stock still ends.
                ++today;  // nothing to sell here today
                continue;
            }
            // Transfers go only from the main depot to one of the others. When another depot was
            // picked, the roll falls through to the later bands.
            if (roll < 45 && depots.size() > 1 && depot == 0) {
                BillHead h = head("DC", date, QString(), depots[0]);
                h.toDepot = depots[1 + pick(depots.size() - 1)];
                const int to = depots.indexOf(h.toDepot);
                QList<BillLine> lines;
                for (int v : inStock) {
                    // The quantity is 1 to 10, capped at the main depot's stock.
                    const double n = std::min(stock[0][v], double(1 + pick(10)));
                    lines << line(variants[v], n, goods[variants[v].goods].buy);
                    if (!draft) stock[0][v] -= n, stock[to][v] += n;
                }
                transfer.save(h, lines, draft, false, date);
                today += lines.size();
                written += lines.size();
            } else if (roll < 70 && pick(8) == 0) {
                // A customer orders what the depot has; it goes out later.
                BillHead h = head("PD", date, customers[pick(customers.size())], depots[depot]);
                Followed ordered{h.code, h.partner, depot, {}};
                QList<BillLine> lines;
                for (int v : inStock) {
                    // The customer orders at trade price less their discount. Orders do not touch
                    // stock.
                    lines << line(variants[v], double(1 + pick(4)), goods[variants[v].goods].trade, discountOf(h.partner));
                    ordered.lines.append({v, lines.last().number});
                }
                amounts(h, lines, 0);
                wholesaleOrder.save(h, lines, false, false, date);
                remember(wholesaleOrders, ordered, 8);
                if (wholesaleOrders.size() > 3 && pick(2) == 0) links.cancel(wholesaleOrders.takeFirst().code, date);
                today += lines.size();
                written += lines.size();
            } else if (roll < 70) {
                // A wholesale, now and then delivering an order as far as stock allows.
                const bool delivers = !wholesaleOrders.isEmpty() && pick(3) == 0;
                Followed ordered;
                if (delivers) ordered = wholesaleOrders.takeAt(pick(wholesaleOrders.size()));
                // A delivery ships from the order's depot. inStock, gathered for the picked depot,
                // is not used for it.
                const int from = delivers ? ordered.depot : depot;
                BillHead h = head("PF", date, delivers ? ordered.partner : customers[pick(customers.size())],
                                  depots[from]);
                Followed sold{h.code, h.partner, from, {}};
                QList<BillLine> lines;
                if (delivers) {
                    h.orderCode = ordered.code;
                    for (auto& [v, open] : ordered.lines) {
                        // The delivery is limited by stock. Lines with nothing available are
                        // skipped and stay open.
                        const double n = std::min(open, stock[from][v]);
                        if (n <= 0) continue;
                        lines << line(variants[v], n, goods[variants[v].goods].trade, discountOf(h.partner));
                        open -= n;
                        sold.lines.append({v, n});
                    }
                    ordered.lines.removeIf([](const std::pair<int, double>& l) { return l.second <= 0; });
                    if (!ordered.lines.isEmpty()) wholesaleOrders << ordered;
                } else {
                    for (int v : inStock) {
                        const double n = std::min(stock[depot][v], double(1 + pick(6)));
                        lines << line(variants[v], n, goods[variants[v].goods].trade, discountOf(h.partner));
                        sold.lines.append({v, n});
                    }
                }
                if (lines.isEmpty()) {
                    ++today;
                    continue;
                }
                // Wholesales are 30% paid.
                amounts(h, lines, 0.3);
                wholesale.save(h, lines, draft, false, date);
                if (!draft) {
                    for (const auto& [v, n] : sold.lines) stock[from][v] -= n;
                    remember(wholesales, sold);
                }
                today += lines.size();
                written += lines.size();
            } else if (roll < 96) {
                // Over the counter: one to three pieces.
                BillHead h;
                h.code = codes.next("LS", date);
                h.maker = QStringLiteral("Admin");
                h.handler = staff[pick(staff.size())];
                // Usually the walk-in customer is used. One sale in eight goes on account to a
                // named customer, and the hook leaves that bill unsettled.
                h.partner = walkIn;
                if (pick(8) == 0) h.partner = customers[pick(customers.size())];  // on account
                h.depot = depots[depot];
                h.date = date;
                QList<BillLine> lines;
                Money total;
                // The sale takes the first one to three variants found in stock, one piece each at
                // the selling price.
                const int pieces = qMin(int(inStock.size()), 1 + pick(3));
                for (int i = 0; i < pieces; ++i) {
                    const int v = inStock[i];
                    lines << line(variants[v], 1, goods[variants[v].goods].sell);
                    lines.last().extra = {{"mlqje", lines.last().money.toDouble()}, {"ml", 0}};
                    stock[depot][v] -= 1;
                    total += lines.last().money;
                }
                h.totalMoney = total.toDouble();
                // Retail bills are always posted, never drafts, which matches the stock reduction
                // above.
                retail.save(h, lines, false, false, date);
                today += pieces;
                written += pieces;
            } else if (depot == 0 && !purchases.isEmpty()) {
                // Back to the supplier, against the purchase it came with.
                Followed& source = purchases[pick(purchases.size())];
                // Only the first line with anything both open and in stock is returned, up to two
                // pieces, against the remembered purchase.
                for (auto& [v, open] : source.lines) {
                    const double n = std::min({open, stock[0][v], 2.0});
                    if (n <= 0) continue;
                    BillHead h = head("JT", date, source.partner, depots[0]);
                    h.orderCode = source.code;
                    const QList<BillLine> lines = {line(variants[v], n, supplierPrice(variants[v], date))};
                    amounts(h, lines, 0);
                    purchaseReturn.save(h, lines, draft, false, date);
                    // Lowering open stops later returns from exceeding what the purchase brought.
                    if (!draft) stock[0][v] -= n, open -= n;
                    ++written;
                    break;
                }
                // This counts one attempt, even when no line could be returned.
                ++today;
            } else if (!wholesales.isEmpty()) {
                // A customer brings a piece back, against the wholesale it left with.
                Followed& source = wholesales[pick(wholesales.size())];
                for (auto& [v, open] : source.lines) {
                    // One piece goes back to the depot the wholesale left from, at the same
                    // discounted trade price.
                    if (open < 1) continue;
                    BillHead h = head("PT", date, source.partner, depots[source.depot]);
                    h.orderCode = source.code;
                    const QList<BillLine> lines = {line(variants[v], 1, goods[variants[v].goods].trade, discountOf(source.partner))};
                    amounts(h, lines, 0);
                    wholesaleReturn.save(h, lines, draft, false, date);
                    if (!draft) stock[source.depot][v] += 1, open -= 1;
                    ++written;
                    break;
                }
                // When the roll is 96 or more and neither return applies, nothing is written and
                // today stays unchanged, so the loop rolls again.
                ++today;
            }
        }
        // Each day commits separately, and progress gets the running total of lines.
        tx.commit();
        if (progress) progress(written);
    }
    // A connection without the ledger's commit step leaves the log to apply.
    LotLedger::applyPending(db);
    // The count includes draft bills, order lines and returned lines.
    return written;
}
