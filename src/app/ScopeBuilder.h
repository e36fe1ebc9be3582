#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <string>
#include <utility>
#include <vector>

#include "ByteKeys.h"
#include "LedgerRows.h"

namespace ledger {

// Scopes and their lots from a set of counted lines: every line of the
// variants it is given (the whole ledger, or the variants read again).
class ScopeBuilder {
public:
    // What a line takes from its head, interned.
    struct Head {
        int date = -1;  // -1: none
        int depot = 0;
        int toDepot = -1;  // the entering depot of a transfer, else -1
    };
    Head head(QByteArrayView date, QByteArrayView depot, bool transfer, QByteArrayView toDepot);

    // One line (LedgerSql's movement columns in `st`, head included).
    void add(const Statement& st);

    // One line: its codes as written (a null view: none), its head's part.
    void addLine(QByteArrayView goods, QByteArrayView colour, QByteArrayView size, const Head& head,
                 qint64 lineId, int source, double number, double price, int sign);

    // Inserts the scopes and their lots; scope ids follow the largest stored.
    void write(Database& db);

private:
    struct Spelling {
        QByteArray goods, colour, size, joined;
        int variant = 0;
        int rank = 0;
        bool hasCodes = false;
    };
    struct Depot {
        QByteArray name;  // as first written
        bool null = false;
        int key = 0;  // the folded name's number
    };
    struct Scope {
        int spelling;  // the codes as first written
        int depot;     // -1: every depot
        int next;      // the variant's next depot scope, -1: none
        double received = 0, issued = 0;
        qint64 lines = 0;
        // what its lots in stock come to
        qint64 lotCount = 0;
        double stockQty = 0, stockValue = 0;
        int firstSpelling = -1;
    };
    struct Receipt {
        int scope, spelling, date;
        qint64 lineId;
        int source;
        double number, price;
    };

    int dateOf(QByteArrayView d);

    int depotOf(QByteArrayView d);

    // A variant's scope of a depot (-1: every depot); its depot scopes are
    // a short chain.
    int scopeOf(int spelling, int depot);

    void move(int spelling, int depot, int sign, int date, qint64 lineId, int source, double number,
              double price);

    void rankSpellingsAndDates();

    void writeScopes(Database& db, qint64 base);

    // Walks each scope's receipts oldest first: a receipt stays once the
    // running total reaches what the scope issued; the first to stay counts
    // what is left of it.
    void walk();

    std::string m_exact;
    std::vector<Spelling> m_spellings;
    ByteKeys m_spellingKeys, m_variantNumbers, m_dates, m_depotSpellings, m_depotKeyNumbers;
    std::vector<int> m_dateRank;
    std::vector<Depot> m_depots;
    std::vector<Scope> m_scopes;
    std::vector<int> m_allScopeOf, m_firstDepotScopeOf;  // per variant
    std::vector<Receipt> m_receipts;
    std::vector<QByteArray> m_lots;  // per scope, its lots in stock encoded
};

}  // namespace ledger
