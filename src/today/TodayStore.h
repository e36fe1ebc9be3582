#pragma once

#include "TodayFigures.h"
#include "statistics/StatStatements.h"

class Database;

// The start page's figures read from the database, one group at a time.
// Sales and profit come from the movement summary as the statistics read
// them (销货逐日统计 and 销货毛利统计 over the same days total the same),
// stock from the lot ledger (the stock query's totals), what is owed from
// the bills the settlements settle (the settlement windows' amounts), the
// accounts from their movements (现金银行状况表).
class TodayStore {
public:
    explicit TodayStore(Database& db, StatSource source = StatSource::Summary);

    // Fills group `g` of `f` for f.day (and f.coverDays) and marks it filled.
    void fill(TodayFigures& f, TodayFigures::Group g);

    // Sales from..to (both days included).
    SalesFigures sales(const QDate& from, const QDate& to);
    // The 30 days up to `day` (daily rows, see TodayFigures::days).
    RecordSet lastDays(const QDate& day);
    // Variants whose stock over every depot lasts fewer than `coverDays`
    // days at the pace of their sales over the 30 days up to `day`.
    int runningOut(const QDate& day, int coverDays);

    // The running-out rule: a variant that sold `sold` pieces (net) in 30
    // days runs out when it sold something and stock / (sold / 30) <
    // coverDays, i.e. stock × 30 < coverDays × sold. Exactly coverDays days
    // of cover is enough; without sales nothing runs out.
    static bool runsOut(double stock, double sold, int coverDays);
    // How many days the rule looks back.
    static constexpr int kSalesDays = 30;

private:
    int billCount(const QDate& from, const QDate& to);
    void fillAttention(TodayFigures& f);

    Database& m_db;
    StatSource m_source;
};
