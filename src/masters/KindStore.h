#pragma once

#include <QString>
#include <stdexcept>

class Database;

// The kind trees of tKind: codes of two digits per level.
class KindStore {
public:
    // A level already holds 99 kinds.
    class LevelFull : public std::runtime_error {
    public:
        LevelFull() : std::runtime_error("kind level full") {}
        static QString message() { return QStringLiteral("同一级别最多只能有 99 个类别，不能再增加！"); }
    };

    explicit KindStore(Database& db) : m_db(db) {}

    // The code for a new kind under `parentCode` (empty: the top level):
    // one more than the highest code there, or parent + "01".
    QString proposeCode(const QString& family, const QString& parentCode) const;
    void insert(const QString& family, const QString& code, const QString& name);
    // Whether the family has a kind of that name.
    bool nameExists(const QString& family, const QString& name) const;
    void rename(const QString& family, const QString& code, const QString& name);
    // Deletes the kind and every kind below it.
    void removeWithDescendants(const QString& family, const QString& code);

private:
    Database& m_db;
};
