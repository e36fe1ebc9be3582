#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

#include "StatStatements.h"
#include "common/StatisticsWindow.h"

class Database;

// The statistics' answers: runs their statements and adds what is figured
// per result row (cost, profit, stock on hand, days since the last sale) or
// made from the data (the cross-tabs' columns and their layout rows). The
// profit statistics cost goods that came back from customers at the cost
// they came back at (the lines' costPrice, as the lot ledger has them), the
// rest of the quantity at the cost price the user chooses.
//
// Counted movements come from the movement summary the engine keeps, unless
// the store is asked to read the lines (the reference the summary must
// equal); stock on hand comes from the lot ledger.
class StatisticsStore {
public:
    explicit StatisticsStore(Database& db, StatSource source = StatSource::Summary);

    StatAnswer kindSummary(const StatFilter& f);
    StatAnswer kindDetail(const StatFilter& f);
    StatAnswer goodsFlow(const StatFilter& f);
    StatAnswer gainByDay(const StatFilter& f);
    StatAnswer customerGain(const StatFilter& f);
    StatAnswer sellProfit(const StatFilter& f);
    StatAnswer ranking(const StatFilter& f);
    // Best sellers and slow movers (slow: drugDay first).
    StatAnswer sellers(const StatFilter& f, bool slow);
    StatAnswer dailySales(const StatFilter& f);
    // Cross-tabs: their layout rows are written before the rows are returned.
    StatAnswer depotComparison(const StatFilter& f);
    StatAnswer monthly(const StatFilter& f);

    // The cost price of each goods item of `rows` (goodsCode and buyPrice
    // columns): the catalogue's purchase price (0 when unset), or with
    // `average` Σ money × sign / Σ number × sign over the item's purchases
    // and purchase returns of any date, the catalogue's price when that is
    // empty or 0. Each item is figured once.
    QHash<QString, double> costPrices(const RecordSet& rows, bool average);
    QStringList customerNames();
    // Stock on hand over all dates by "depot\x1fgoods[\x1fcolour][\x1fsize]"
    // in UTF-8 (codes, ASCII in lower case), from the lot ledger.
    QHash<QByteArray, double> depotStock(bool byColour, bool bySize);

private:
    Database& m_db;
    StatSource m_source;
};
