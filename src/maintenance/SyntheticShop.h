#pragma once

#include <QDate>
#include <functional>

class Database;

// A made-up garment shop written into an empty database: a size grid,
// colours, goods kinds, goods with their colours, sizes and barcodes,
// depots, suppliers, customers and staff, and day after day of purchase,
// return, wholesale, retail and transfer bills (a few left as drafts), with
// sales kept within the stock on hand. Suppliers' prices drift around the
// catalogue's, wholesale customers buy at a discount of their own. The
// bills go through the program's own bill store; the same seed gives the
// same shop.
class SyntheticShop {
public:
    // Changes whenever the same seed would give another shop (benchmarks
    // keep generated shops by it).
    static constexpr int kGeneration = 2;

    struct Size {
        int goods = 40;
        int depots = 2;
        int partners = 6;  // suppliers, and as many customers
        QDate start;       // first bill day
        int days = 90;
        int linesPerDay = 40;  // about
        quint32 seed = 1;
    };

    // A few dozen goods, two depots and three months of bills up to today.
    static Size demonstration();
    // About `lines` bill lines over three years, for benchmarks.
    static Size withLines(int lines);

    // Writes the shop; progress gets the bill lines written so far.
    // Returns the number of bill lines.
    static int generate(Database& db, const Size& size, const std::function<void(int)>& progress = {});
};
