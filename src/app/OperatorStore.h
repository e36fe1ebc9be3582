#pragma once

#include "RecordSet.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "Session.h"

class Database;

struct OperatorRecord {
    QString code;
    QString name;
    QString passwordHash;
    QString phone;
    QString address;
    QString level;  // tUser.Part
};

// Operators (tUser) and their rights (tUserAuthority).
class OperatorStore {
public:
    explicit OperatorStore(Database& db) : m_db(db) {}

    // Display names of all operators, in the table's order.
    QStringList names() const;
    // Every operator row, in the order they were added (the operator list).
    RecordSet all() const;
    std::optional<OperatorRecord> findByName(const QString& name) const;
    std::optional<OperatorRecord> findByCode(const QString& code) const;
    // True when the operator exists and the typed password matches.
    static bool checkPassword(const std::optional<OperatorRecord>& op, const QString& typed);
    // Granted flags by right number; a right without a row is not granted.
    std::array<bool, Session::kMaxRight + 1> rights(const QString& code) const;

    // The rights the operator editor keeps, 1 to 16 (index 0 unused).
    using EditorRights = std::array<bool, Session::kMaxRight + 1>;

    // True when another operator than `except` has this code.
    bool codeTaken(const QString& code, const QString& except = {}) const;
    // Adds the operator and its sixteen rights rows, in one transaction.
    void add(const OperatorRecord& op, const QString& passwordHash, const EditorRights& granted);
    // Rewrites the operator found by its old code and carries its rights to
    // the new code, in one transaction. An empty hash keeps the password.
    void update(const QString& oldCode, const OperatorRecord& op, const QString& passwordHash,
                const EditorRights& granted);
    // Deletes the operator and its rights, in one transaction.
    void remove(const QString& code);
    void setPasswordHash(const QString& code, const QString& passwordHash);

    // The operator and the rights the editor keeps, as the audit trail
    // shows them (never the password). Empty when there is none.
    QString describe(const QString& code) const;

private:
    static constexpr int kEditorRights = 16;
    // The audit trail's entry of a change to the operator now under `code`.
    void trace(const QString& action, const QString& code, const QString& before);
    std::optional<OperatorRecord> findBy(const QString& column, const QString& value) const;
    Database& m_db;
};
