#pragma once

#include <QString>

class Database;

// Bills held by the counter that edits or writes them, so that no other
// counter posts, re-saves or deletes a bill meanwhile (several programs on
// one server database). A hold is the connection's own: it ends when given
// back or when the connection ends, also when the program is killed. A file
// is open in one program only and holds nothing.
namespace BillHolds {

// Takes the hold of a bill for this connection; holds taken twice are given
// back twice. Answers who holds it when another counter does ("操作员（计算机）"),
// empty when taken.
QString take(Database& db, const QString& code);
void release(Database& db, const QString& code) noexcept;

// A hold for the length of one write; `holder` names another counter's.
class Guard {
public:
    Guard(Database& db, const QString& code);
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    bool taken() const { return m_holder.isEmpty(); }
    const QString& holder() const { return m_holder; }

private:
    Database& m_db;
    QString m_code;
    QString m_holder;
};

// "单据【code】正在 holder 上编辑……": what a refused write tells the user.
QString heldMessage(const QString& code, const QString& holder);

}  // namespace BillHolds
