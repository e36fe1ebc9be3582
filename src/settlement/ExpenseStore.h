#pragma once

#include <QDate>
#include <QString>

class Database;

// What posting an expense bill writes beyond its own rows.
class ExpenseStore {
public:
    explicit ExpenseStore(Database& db) : m_db(db) {}

    // "支出" and "收入" are settled at once; the account moves by −F ("支出",
    // "我方代付") or +F ("收入"); "对方代付" moves nothing. `posting`: a stored
    // draft posted from the list also gets today's saveDate.
    void post(const QString& code, const QDate& today, bool posting);

private:
    Database& m_db;
};
