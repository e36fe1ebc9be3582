#include "OperatorStore.h"

#include "Database.h"
#include "PasswordHash.h"

QStringList OperatorStore::names() const {
    QStringList out;
    const RecordSet rows = m_db.query("SELECT [Name] FROM tUser ORDER BY rowid");
    for (int i = 0; i < rows.rowCount(); ++i) out << rows.value(i, 0).toString();
    return out;
}

std::optional<OperatorRecord> OperatorStore::findBy(const QString& column, const QString& value) const {
    // column is one of two fixed names, never user text
    const RecordSet rows =
        m_db.query("SELECT [Code], [Name], [Password], Phone, Address, Part FROM tUser WHERE [" + column +
                       "] = ? ORDER BY rowid LIMIT 1",
                   {value});
    if (rows.isEmpty()) return std::nullopt;
    return OperatorRecord{rows.value(0, 0).toString(), rows.value(0, 1).toString(),
                          rows.value(0, 2).toString(), rows.value(0, 3).toString(),
                          rows.value(0, 4).toString(), rows.value(0, 5).toString()};
}

std::optional<OperatorRecord> OperatorStore::findByName(const QString& name) const {
    return findBy("Name", name);
}

std::optional<OperatorRecord> OperatorStore::findByCode(const QString& code) const {
    return findBy("Code", code);
}

bool OperatorStore::checkPassword(const std::optional<OperatorRecord>& op, const QString& typed) {
    return op && PasswordHash::verify(op->passwordHash, typed);
}

std::array<bool, Session::kMaxRight + 1> OperatorStore::rights(const QString& code) const {
    std::array<bool, Session::kMaxRight + 1> granted{};
    const RecordSet rows = m_db.query(
        "SELECT Authority, ifOK FROM tUserAuthority WHERE UserCode = ? ORDER BY Authority", {code});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const int right = rows.value(i, 0).toInt();
        if (right >= 1 && right <= Session::kMaxRight) granted[right] = rows.value(i, 1).toInt() != 0;
    }
    return granted;
}
