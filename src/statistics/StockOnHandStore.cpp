/*
 * Works out stock on hand for each depot, goods item and, if asked, colour and size by adding up
 * the signed quantity of every bill line and retail line. Each text is first turned into a small
 * number by Numbers, so the running sums are keyed by two 64-bit integers, not by strings. Each of
 * the two passes loads every bill head into a map by bill code, then streams that table's lines
 * and books each line to its head's depot. For a bill head of the transfer type that names a
 * receiving depot, the same quantity is also taken from that depot. The sums are then turned back
 * into texts joined by 0x1f.
 */
#include "StockOnHandStore.h"

#include <QString>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/Database.h"

namespace {

// Small numbers for the few distinct texts of a column (depots, goods,
// colours, sizes), looked up without copying the text.
class Numbers {
public:
    // Numbers are given in first-seen order from 0, so the first depot seen gets 0 and the next
    // new one 1.
    int of(QByteArrayView text) {
        const std::string_view view(text.data(), size_t(text.size()));
        const auto found = m_ids.find(view);
        if (found != m_ids.end()) return found->second;
        // The text is copied once, only when it is new; a deque keeps every string at its address
        // as it grows, so the map's string_view keys stay valid.
        m_texts.emplace_back(view);
        const int id = int(m_texts.size()) - 1;
        m_ids.emplace(m_texts.back(), id);
        return id;
    }
    const std::string& text(int id) const { return m_texts[size_t(id)]; }

private:
    std::deque<std::string> m_texts;  // stable: the map's keys view them
    std::unordered_map<std::string_view, int> m_ids;
};

// A depot, goods, colour and size by their numbers.
struct Key {
    // Depot number in the high 32 bits, goods number in the low 32: depot 3 and goods 7 give 3 <<
    // 32 | 7.
    quint64 depotGoods;
    // Colour and size packed the same way, each 0 when not asked for, so all colours or sizes of
    // an item fall into one sum.
    quint64 colourSize;
    bool operator==(const Key& o) const { return depotGoods == o.depotGoods && colourSize == o.colourSize; }
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        // Mixes both halves, so that keys that differ only in colour or size still hash apart.
        return std::hash<quint64>()(k.depotGoods * 0x9E3779B97F4A7C15ull ^ k.colourSize);
    }
};

}  // namespace

QHash<QByteArray, double> StockOnHandStore::everyGoods(bool byColour, bool bySize) {
    Numbers depots, goods, colours, sizes;
    auto key = [&](int depot, QByteArrayView g, QByteArrayView c, QByteArrayView s) {
        return Key{quint64(depot) << 32 | quint64(goods.of(g)),
                   quint64(byColour ? colours.of(c) : 0) << 32 | quint64(bySize ? sizes.of(s) : 0)};
    };
    std::unordered_map<Key, double, KeyHash> sums;
    sums.reserve(1 << 16);
    const QByteArray transfer = QStringLiteral("调拨单").toUtf8();

    auto pass = [&](const char* headSql, const char* lineSql) {
        // billCode -> depot, receiving depot of a transfer (-1)
        std::unordered_map<std::string, std::pair<int, int>> heads;
        heads.reserve(1 << 17);
        Statement h = m_db.prepare(headSql);
        // Only the tBill head statement has more than two columns, so retail bills never take
        // stock from a receiving depot.
        const bool transfers = h.columnCount() > 2;
        while (h.next()) {
            const QByteArrayView code = h.textView(0);
            // A receiving depot counts only for the transfer type with a non-null DBdepotName.
            const bool in = transfers && h.textView(2) == QByteArrayView(transfer) && !h.isNull(3);
            const int depot = depots.of(h.textView(1));
            // emplace keeps the first head when a bill code repeats.
            heads.emplace(std::string(code.data(), size_t(code.size())),
                          std::make_pair(depot, in ? depots.of(h.textView(3)) : -1));
        }
        Statement lines = m_db.prepare(lineSql);
        // A bill's lines lie together: its head is looked up once.
        std::string billCode;
        const std::pair<int, int>* head = nullptr;
        bool first = true;
        while (lines.next()) {
            const QByteArrayView code = lines.textView(0);
            // The first flag keeps an empty bill code on the first line from matching the empty
            // initial billCode. Lines of one bill that are not adjacent are still booked
            // correctly, just looked up again.
            if (first || std::string_view(billCode) != std::string_view(code.data(), size_t(code.size()))) {
                first = false;
                billCode.assign(code.data(), size_t(code.size()));
                const auto found = heads.find(billCode);
                head = found == heads.end() ? nullptr : &found->second;
            }
            // Lines whose bill has no head are left out of the stock.
            if (!head) continue;
            const double qty = lines.realAt(4);
            const QByteArrayView g = lines.textView(1), c = lines.textView(2), s = lines.textView(3);
            sums[key(head->first, g, c, s)] += qty;
            // The head's depot gains the signed quantity and the receiving depot loses it, so a
            // line of −5 lowers the head's depot by 5 and raises the receiving one by 5.
            if (head->second >= 0) sums[key(head->second, g, c, s)] -= qty;
        }
    };
    pass("SELECT billCode, depotName, billType, DBdepotName FROM tBill",
         "SELECT billCode, goodsCode, colorCode, sizeCode, number * sign FROM tBillDetail WHERE sign <> 0");
    pass("SELECT billCode, depotName FROM tRetail",
         "SELECT billCode, goodsCode, colorCode, sizeCode, number * sign FROM tRetailDetail WHERE sign <> 0");

    QHash<QByteArray, double> stock;
    stock.reserve(qsizetype(sums.size()));
    for (const auto& [k, qty] : sums) {
        // The numbers are turned back into their stored texts, unchanged, joined by 0x1f in the
        // order depot, goods, colour, size.
        QByteArray text = QByteArray::fromStdString(depots.text(int(k.depotGoods >> 32))) + '\x1f' +
                          QByteArray::fromStdString(goods.text(int(k.depotGoods & 0xFFFFFFFF)));
        if (byColour) text += '\x1f' + QByteArray::fromStdString(colours.text(int(k.colourSize >> 32)));
        if (bySize) text += '\x1f' + QByteArray::fromStdString(sizes.text(int(k.colourSize & 0xFFFFFFFF)));
        stock.insert(text, qty);
    }
    return stock;
}
