#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QVariant>
#include <string>
#include <unordered_map>
#include <vector>

#include "CaseFold.h"
#include "CodeNames.h"
#include "Database.h"

class FifoSummary;

// The same into a buffer kept by the caller, for lookups in long loops; the
// view lasts until the buffer changes.
QByteArrayView foldInto(std::string& buffer, QByteArrayView text);
// A name as a grouping key: folded, with null apart from every text.
QByteArray nameKey(const QVariant& name);
// The rows that share a goods code, colour name and size name: of them only
// the first keeps what is left of its receipt.
QByteArray nameGroupKey(const QByteArray& goods, const QVariant& colourName, const QVariant& sizeName);

// Colour and size names by code, as the stock answers show them: codes
// compare without regard to case; an unknown code has no name.
class StockNames {
public:
    explicit StockNames(Database& db);
    const CodeNames::Name& colourOf(QByteArrayView code) const { return m_colours.of(code); }
    const CodeNames::Name& sizeOf(QByteArrayView code) const { return m_sizes.of(code); }
    QVariant colour(QByteArrayView code) const { return colourOf(code).name; }
    QVariant size(QByteArrayView code) const { return sizeOf(code).name; }

private:
    CodeNames m_colours, m_sizes;
};

// tTempDepotCount written from the receipts still in stock, given oldest
// first in the order of their variant key (goods, colour and size code
// joined), date and line: goodscode, ColorName and SizeName (names of the
// codes), number, depotnumber and price. The first row of each goods code,
// colour name and size name keeps only what is left of its receipt; later
// rows keep their own quantity. Rows go in many to a statement
// (SqlDialect::rowsPerInsert).
// The caller holds the transaction.
class StockWorkTable {
public:
    // Empties the four work tables. With a summary given, every row written
    // is also added to it.
    StockWorkTable(Database& db, FifoSummary* summary);

    // A variant's codes as a line spells them; names looked up once.
    int spelling(QByteArrayView goods, QByteArrayView colour, QByteArrayView size);
    // A receipt of that spelling still in stock: its own quantity, what is
    // left of the variant's receipts up to it once the issues are taken, and
    // its price.
    void add(int spelling, double number, double left, double price);
    // A variant (by a spelling of its codes) issued beyond what it received:
    // no row, its shortfall goes to the summary.
    void addShortfall(int spelling, double quantity);
    // Writes what is still pending.
    void finish();

private:
    struct Spelling {
        QByteArray goods;
        QVariant colourName, sizeName;
        QByteArray colourText, sizeText;
        int nameGroup = 0;
        int summaryGroup = -1;
    };
    struct Row {
        int spelling;
        double number, left, price;
    };
    void flush(Statement& statement, size_t first, size_t count);

    Database& m_db;
    FifoSummary* m_summary;
    StockNames m_names;
    std::vector<Spelling> m_spellings;
    std::unordered_map<std::string, int> m_spellingOf;
    std::unordered_map<std::string, int> m_nameGroups;
    std::vector<char> m_started;
    std::vector<Row> m_pending;
    int m_perStatement;
    Statement m_batch, m_single;
};
