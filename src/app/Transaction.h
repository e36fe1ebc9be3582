#pragma once

#include "Database.h"

// Scope guard: everything between construction and commit() is written
// together or not at all. Leaving the scope without commit() (an exception,
// an early return) rolls back. Guards nest as savepoints.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.begin(); }
    ~Transaction() {
        if (!m_done) m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        m_db.commit();
        m_done = true;
    }
    void rollback() {
        if (!m_done) m_db.rollback();
        m_done = true;
    }

private:
    Database& m_db;
    bool m_done = false;
};
